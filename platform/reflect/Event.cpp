/*
 * Runs an event's scene bindings and then its code listeners, each list in the order it was
 * filled. A change copies the current list, edits the copy and swaps the pointer, so an Invoke
 * already under way goes on with the list it holds. Bindings are resolved by name at every Invoke,
 * through the target's component and that component's registered operations, while listeners are
 * called directly.
 */
#include "platform/reflect/Event.h"

#include "platform/Runtime.h"
#include "platform/objects/GameObject.h"
#include "platform/reflect/TypeRegistry.h"

void Event::AddBinding(Binding binding) {
    auto next = bindings_ ? std::make_shared<std::vector<Binding>>(*bindings_) : std::make_shared<std::vector<Binding>>();
    next->push_back(std::move(binding));
    bindings_ = std::move(next);
}

const std::vector<Event::Binding>& Event::bindings() const {
    static const std::vector<Binding> none;
    return bindings_ ? *bindings_ : none;
}

// Ids count up from 1 and are not reused, even after Clear, so an old id cannot remove a newer
// listener.
int Event::AddListener(std::function<void()> listener) {
    int id = nextId_++;
    auto next = listeners_ ? std::make_shared<Listeners>(*listeners_) : std::make_shared<Listeners>();
    next->emplace_back(id, std::move(listener));
    listeners_ = std::move(next);
    return id;
}

// An unknown id changes nothing. A listener removed during Invoke is still called in that round if
// its turn had not come.
void Event::RemoveListener(int id) {
    if (!listeners_) return;
    for (auto it = listeners_->begin(); it != listeners_->end(); ++it)
        if (it->first == id) {
            // The last listener leaves a null pointer, not an empty list, because empty() tests
            // only the pointers.
            if (listeners_->size() == 1) {
                listeners_.reset();
                return;
            }
            auto next = std::make_shared<Listeners>(*listeners_);
            // The iterator belongs to the old list, so its offset is used to find the same entry
            // in the copy.
            next->erase(next->begin() + (it - listeners_->begin()));
            listeners_ = std::move(next);
            return;
        }
}

void Event::Invoke() const {
    // Held for the whole call: a handler that changes the lists leaves these as they were.
    std::shared_ptr<const std::vector<Binding>> held = bindings_;
    std::shared_ptr<const Listeners> heldListeners = listeners_;
    static const std::vector<Binding> noBindings;
    static const Listeners noListeners;
    const std::vector<Binding>& bindings = held ? *held : noBindings;
    const Listeners& listeners = heldListeners ? *heldListeners : noListeners;
    for (auto& b : bindings) {
        GameObject* target = b.target.get();
        if (!target) continue;  // its object is gone: the call is skipped, like any dead reference
        if (b.component == "GameObject") {
            if (b.operation == "SetActive") target->SetActive(ArgAs<bool>(b.arg));
            continue;
        }
        Component* c = target->GetComponentByTypeName(b.component);
        // A missing component, a component without type information and an unknown operation all
        // end as a null op, and the next binding still runs.
        const OperationInfo* op = c && c->typeInfo() ? c->typeInfo()->FindOperation(b.operation) : nullptr;
        if (!op) {
            if (Runtime* rt = Runtime::CurrentOrNull())
                rt->log().Error("event call " + b.component + "." + b.operation + " has no target on " +
                                target->transform().Path());
            continue;
        }
        op->call(*c, b.arg);
    }
    for (auto& l : listeners) l.second();
}
