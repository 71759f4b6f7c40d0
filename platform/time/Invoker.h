#pragma once
// Operations of behaviours called by name after a delay, or repeatedly, until cancelled.
#include <string>
#include <vector>

#include "platform/objects/Object.h"

class Behaviour;
class Clock;

class Invoker {
public:
    explicit Invoker(Clock& clock) : clock_(clock) {}
    void Invoke(Behaviour& target, const std::string& operation, float delay);
    // rate <= 0 repeats every frame.
    void InvokeRepeating(Behaviour& target, const std::string& operation, float delay, float rate);
    void Cancel(const Behaviour& target, const std::string& operation);
    void CancelAll(const Behaviour& target);
    bool IsInvoking(const Behaviour& target, const std::string& operation) const;
    // Runs what is due, in order of due time, then of scheduling.
    void Run();
    size_t pendingCount() const { return entries_.size(); }

private:
    struct Entry {
        Ref<Behaviour> target;
        std::string operation;
        double due;
        float rate;
        bool repeating;
        uint64_t id;
        uint64_t frame;
        bool cancelled = false;
    };
    Clock& clock_;
    std::vector<Entry> entries_;
    std::vector<std::pair<double, uint64_t>> order_;  // Run's, kept
    std::string opName_;
    uint64_t nextId_ = 1;
};
