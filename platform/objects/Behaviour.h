#pragma once
// A component with an enabled flag and the fixed moments the world calls, in this order
// within a frame: physics steps (FixedUpdate, contacts), Update, sequences, LateUpdate,
// rendering (visibility), end of frame, destruction.
#include <string>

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

private:
    friend class World;
    friend class GameObject;
    bool enabled_ = true;
    bool started_ = false;
    bool startQueued_ = false;
    bool enableCalled_ = false;  // OnEnable ran without a matching OnDisable
};
