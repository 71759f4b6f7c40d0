#pragma once
// Re-publishes an object's 2D trigger and collision moments as delegates, so a behaviour
// elsewhere (the claw hook) can react to the triggers of child objects.
#include <functional>
#include <vector>

#include "platform/objects/GameObject.h"
#include "platform/physics/Collider2D.h"
#include "platform/physics/Collision2D.h"

template <class... Args>
class Delegate {
public:
    using Handler = std::function<void(Args...)>;
    int Add(Handler h) {
        handlers_.emplace_back(next_, std::move(h));
        return next_++;
    }
    void Remove(int id) {
        for (auto it = handlers_.begin(); it != handlers_.end(); ++it)
            if (it->first == id) { handlers_.erase(it); return; }
    }
    bool empty() const { return handlers_.empty(); }
    void Invoke(Args... args) const {
        auto copy = handlers_;  // a handler may subscribe or unsubscribe
        for (auto& [id, h] : copy) h(args...);
    }

private:
    std::vector<std::pair<int, Handler>> handlers_;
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
