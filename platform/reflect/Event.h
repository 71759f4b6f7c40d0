#pragma once
// A parameterless event list: calls bound in scene files ("Claw" -> "PlierClaw.ClawIdle")
// plus listeners added by code. Invoking copies the list first, so a handler may change it.
#include <functional>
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
    void AddBinding(Binding binding) { bindings_.push_back(std::move(binding)); }
    int AddListener(std::function<void()> listener);
    void RemoveListener(int id);
    void RemoveAllListeners() { listeners_.clear(); }
    void Clear() { listeners_.clear(); bindings_.clear(); }
    void Invoke() const;
    bool empty() const { return listeners_.empty() && bindings_.empty(); }
    const std::vector<Binding>& bindings() const { return bindings_; }
    size_t listenerCount() const { return listeners_.size(); }

private:
    std::vector<Binding> bindings_;
    std::vector<std::pair<int, std::function<void()>>> listeners_;
    int nextId_ = 1;
};
