#include "platform/reflect/Event.h"

#include "platform/Runtime.h"
#include "platform/objects/GameObject.h"
#include "platform/reflect/TypeRegistry.h"

int Event::AddListener(std::function<void()> listener) {
    int id = nextId_++;
    listeners_.emplace_back(id, std::move(listener));
    return id;
}

void Event::RemoveListener(int id) {
    for (auto it = listeners_.begin(); it != listeners_.end(); ++it)
        if (it->first == id) { listeners_.erase(it); return; }
}

void Event::Invoke() const {
    auto bindings = bindings_;
    auto listeners = listeners_;
    for (auto& b : bindings) {
        GameObject* target = b.target.get();
        if (!target) continue;  // its object is gone: the call is skipped, like any dead reference
        if (b.component == "GameObject") {
            if (b.operation == "SetActive") target->SetActive(ArgAs<bool>(b.arg));
            continue;
        }
        Component* c = target->GetComponentByTypeName(b.component);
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
