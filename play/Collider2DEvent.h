#pragma once
// Re-publishes an object's 2D trigger and collision moments as delegates, so a behaviour
// elsewhere (the claw hook) can react to the triggers of child objects.
#include <functional>
#include <memory>
#include <vector>

#include "platform/objects/GameObject.h"
#include "platform/physics/Collider2D.h"
#include "platform/physics/Collision2D.h"

// The handlers are shared and never changed in place (a change makes a new list), so a
// handler may subscribe or unsubscribe while they are called, without a copy per call.
template <class... Args>
class Delegate {
public:
    using Handler = std::function<void(Args...)>;
    using Handlers = std::vector<std::pair<int, Handler>>;
    int Add(Handler h) {
        auto next = handlers_ ? std::make_shared<Handlers>(*handlers_) : std::make_shared<Handlers>();
        next->emplace_back(next_, std::move(h));
        handlers_ = std::move(next);
        return next_++;
    }
    void Remove(int id) {
        if (!handlers_) return;
        for (size_t i = 0; i < handlers_->size(); ++i)
            if ((*handlers_)[i].first == id) {
                auto next = std::make_shared<Handlers>(*handlers_);
                next->erase(next->begin() + static_cast<long>(i));
                handlers_ = next->empty() ? nullptr : std::move(next);
                return;
            }
    }
    bool empty() const { return !handlers_; }
    void Invoke(Args... args) const {
        std::shared_ptr<const Handlers> held = handlers_;  // as they were when the call began
        if (!held) return;
        for (auto& entry : *held) entry.second(args...);
    }

private:
    std::shared_ptr<const Handlers> handlers_;  // null when there are none
    int next_ = 1;
};

class Collider2DEvent : public Behaviour {
public:
    Delegate<GameObject&, Collision2D&> Event_ColliderEnter2D, Event_ColliderStay2D, Event_ColliderExit2D;
    Delegate<GameObject&, Collider2D&> Event_TriggerEnter2D, Event_TriggerStay2D, Event_TriggerExit2D;

    // The relay on the object, added when there is none.
    static Collider2DEvent* Get(GameObject& object);

    void OnCollisionEnter2D(Collision2D& c) override { Event_ColliderEnter2D.Invoke(gameObject(), c); }
    void OnCollisionStay2D(Collision2D& c) override { Event_ColliderStay2D.Invoke(gameObject(), c); }
    void OnCollisionExit2D(Collision2D& c) override { Event_ColliderExit2D.Invoke(gameObject(), c); }
    void OnTriggerEnter2D(Collider2D& other) override { Event_TriggerEnter2D.Invoke(gameObject(), other); }
    void OnTriggerStay2D(Collider2D& other) override { Event_TriggerStay2D.Invoke(gameObject(), other); }
    void OnTriggerExit2D(Collider2D& other) override { Event_TriggerExit2D.Invoke(gameObject(), other); }
};
