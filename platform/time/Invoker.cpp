/*
 * Keeps a list of delayed calls and fires the due ones on Run. Scheduling stamps an entry with its
 * due time, the current frame and a growing id; cancelling only sets a flag, and Run erases
 * flagged entries at its end. That lets a called operation schedule or cancel calls while Run is
 * still working through its list.
 */
#include "platform/time/Invoker.h"

#include <algorithm>

#include "platform/objects/Behaviour.h"
#include "platform/objects/GameObject.h"
#include "platform/time/Clock.h"

void Invoker::Invoke(Behaviour& target, const std::string& operation, float delay) {
    entries_.push_back({Ref<Behaviour>(&target), operation, clock_.time() + std::max(0.0f, delay), 0, false, nextId_++,
                        clock_.frameCount()});
}

void Invoker::InvokeRepeating(Behaviour& target, const std::string& operation, float delay, float rate) {
    entries_.push_back({Ref<Behaviour>(&target), operation, clock_.time() + std::max(0.0f, delay), rate, true, nextId_++,
                        clock_.frameCount()});
}

void Invoker::Cancel(const Behaviour& target, const std::string& operation) {
    for (auto& e : entries_)
        if (e.target.get() == &target && e.operation == operation) e.cancelled = true;
}

void Invoker::CancelAll(const Behaviour& target) {
    for (auto& e : entries_)
        if (e.target.get() == &target) e.cancelled = true;
}

bool Invoker::IsInvoking(const Behaviour& target, const std::string& operation) const {
    for (auto& e : entries_)
        if (!e.cancelled && e.target.get() == &target && e.operation == operation) return true;
    return false;
}

void Invoker::Run() {
    double now = clock_.time();
    uint64_t frame = clock_.frameCount();
    // Kept from frame to frame; a run inside a call (none today) makes a list of its own.
    std::vector<std::pair<double, uint64_t>> order = std::move(order_);
    order.clear();
    // An entry made in this frame waits for a later one, even with delay 0, so an operation that
    // schedules itself again cannot loop within one Run.
    for (auto& e : entries_)
        if (!e.cancelled && e.frame < frame && Clock::Reached(now, e.due)) order.emplace_back(e.due, e.id);
    std::sort(order.begin(), order.end());
    for (auto& [when, id] : order) {
        // Looked up by id because an earlier call may have grown entries_ and moved its elements,
        // or cancelled this very entry.
        auto it = std::find_if(entries_.begin(), entries_.end(), [id = id](const Entry& e) { return e.id == id; });
        if (it == entries_.end() || it->cancelled) continue;
        Behaviour* b = it->target.get();
        if (!b) { it->cancelled = true; continue; }
        std::string op = std::move(opName_);  // a kept copy: the call may add entries
        op.assign(it->operation);
        if (it->repeating) {
            // Counts from the old due time, not from now, so late frames cause no drift: due 1.0
            // with rate 0.5, run at 1.02, is next due at 1.5. An entry that has fallen behind
            // still runs once per Run.
            it->due += it->rate > 0 ? it->rate : 0;
            it->frame = frame;
            if (Clock::Reached(now, it->due)) it->due = it->rate > 0 ? it->due : now;
        } else {
            // Flagged before the call, so the operation no longer finds this entry through
            // IsInvoking.
            it->cancelled = true;
        }
        // An inactive object's calls wait; a repeating one keeps its rhythm.
        if (b->gameObject().activeInHierarchy()) b->CallOperation(op);
        else if (!it->repeating) {
            // The target is inactive, so the flag is taken back and the entry is tried again on
            // the next frame.
            auto again = std::find_if(entries_.begin(), entries_.end(), [id = id](const Entry& e) { return e.id == id; });
            if (again != entries_.end()) again->cancelled = false;
        }
        opName_ = std::move(op);
    }
    order_ = std::move(order);
    entries_.erase(std::remove_if(entries_.begin(), entries_.end(), [](const Entry& e) { return e.cancelled || !e.target; }),
                   entries_.end());
}
