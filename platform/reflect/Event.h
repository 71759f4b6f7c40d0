#pragma once
// A parameterless event list: calls bound in scene files ("Claw" -> "PlierClaw.ClawIdle")
// plus listeners added by code. A handler may change the lists while they are called: they
// are shared, never changed in place (a change makes new ones), so invoking reads the lists
// as they were when it began without copying them.
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "platform/objects/Object.h"
#include "platform/reflect/Arg.h"

class GameObject;

class Event {
public:
    struct Binding {
        Ref<GameObject> target;
        std::string component;  // registered type name, or "GameObject"
        std::string operation;
        Arg arg;
    };
    using Listeners = std::vector<std::pair<int, std::function<void()>>>;
    void AddBinding(Binding binding);
    int AddListener(std::function<void()> listener);
    void RemoveListener(int id);
    void RemoveAllListeners() { listeners_.reset(); }
    void Clear() { listeners_.reset(); bindings_.reset(); }
    void Invoke() const;
    bool empty() const { return !listeners_ && !bindings_; }
    const std::vector<Binding>& bindings() const;
    size_t listenerCount() const { return listeners_ ? listeners_->size() : 0; }

private:
    // Null when empty.
    std::shared_ptr<const std::vector<Binding>> bindings_;
    std::shared_ptr<const Listeners> listeners_;
    int nextId_ = 1;
};
