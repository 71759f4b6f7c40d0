#pragma once
// A component with an enabled flag and the fixed moments the world calls, in this order
// within a frame: physics steps (FixedUpdate, contacts), Update, sequences, LateUpdate,
// rendering (visibility), end of frame, destruction.
#include <cstdint>
#include <string>
#include <type_traits>

#include "platform/objects/Component.h"
#include "platform/time/Sequence.h"

class Collider2D;
class Collision2D;

class Behaviour : public Component {
public:
    bool enabled() const { return enabled_; }
    void SetEnabled(bool value);
    // Enabled and on an object that is active in the hierarchy.
    bool isActiveAndEnabled() const;

    // Moments. Awake: at creation (once, when the object is first active).
    virtual void Awake() {}
    virtual void OnEnable() {}
    virtual void OnDisable() {}
    virtual void Start() {}
    virtual void Update() {}
    virtual void LateUpdate() {}
    virtual void FixedUpdate() {}
    virtual void OnTriggerEnter2D(Collider2D& other) {}
    virtual void OnTriggerStay2D(Collider2D& other) {}
    virtual void OnTriggerExit2D(Collider2D& other) {}
    virtual void OnCollisionEnter2D(Collision2D& collision) {}
    virtual void OnCollisionStay2D(Collision2D& collision) {}
    virtual void OnCollisionExit2D(Collision2D& collision) {}
    virtual void OnBecameVisible() {}
    virtual void OnBecameInvisible() {}
    virtual void OnDestroy() {}

    // Timed sequences owned by this behaviour; they stop when it is destroyed or its
    // object is deactivated. Starting runs the sequence at once up to its first wait.
    SequenceHandle StartSequence(Sequence sequence);
    SequenceHandle StartSequence(const std::string& name, Sequence sequence);
    void StopSequence(SequenceHandle handle);
    void StopSequence(const std::string& name);
    void StopAllSequences();
    bool IsSequenceRunning(SequenceHandle handle) const;
    bool IsSequenceRunning(const std::string& name) const;

    // Operations called by name (as described for this type) after a delay, or repeatedly.
    void Invoke(const std::string& operation, float delay);
    void InvokeRepeating(const std::string& operation, float delay, float rate);
    void CancelInvoke(const std::string& operation);
    void CancelInvoke();
    bool IsInvoking(const std::string& operation) const;
    // Calls an operation by name now; false (and a log error) when this type has none.
    bool CallOperation(const std::string& operation);

    // The frame moments a type of behaviour has its own code for: the world calls only those.
    enum Moments : uint8_t { kFixedUpdate = 1, kUpdate = 2, kLateUpdate = 4, kAllMoments = 7 };
    template <class T>
    static constexpr uint8_t MomentsOf();

private:
    friend class World;
    friend class GameObject;
    uint8_t moments_ = kAllMoments;
    bool enabled_ = true;
    bool started_ = false;
    bool startQueued_ = false;
    bool enableCalled_ = false;  // OnEnable ran without a matching OnDisable
};

template <class T>
constexpr uint8_t Behaviour::MomentsOf() {
    // A moment that is still Behaviour's own does nothing. One that cannot be named from
    // here (not public, or overloaded) counts as the type's own.
    uint8_t m = 0;
    if constexpr (requires { &T::FixedUpdate; }) {
        if (!std::is_same_v<decltype(&T::FixedUpdate), void (Behaviour::*)()>) m |= kFixedUpdate;
    } else {
        m |= kFixedUpdate;
    }
    if constexpr (requires { &T::Update; }) {
        if (!std::is_same_v<decltype(&T::Update), void (Behaviour::*)()>) m |= kUpdate;
    } else {
        m |= kUpdate;
    }
    if constexpr (requires { &T::LateUpdate; }) {
        if (!std::is_same_v<decltype(&T::LateUpdate), void (Behaviour::*)()>) m |= kLateUpdate;
    } else {
        m |= kLateUpdate;
    }
    return m;
}
