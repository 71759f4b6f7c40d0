/*
 * Keeps the enabled flag in step with the world and passes sequences and delayed calls on to the
 * runtime's services. Those services hold the running state; starts, delayed calls and lookups by
 * name hand over this behaviour, so equal names on two behaviours can be told apart.
 */
#include "platform/objects/Behaviour.h"

#include "platform/Runtime.h"
#include "platform/reflect/TypeRegistry.h"

bool Behaviour::isActiveAndEnabled() const { return enabled_ && gameObject().activeInHierarchy(); }

void Behaviour::SetEnabled(bool value) {
    if (enabled_ == value) return;
    enabled_ = value;
    // The flag is stored by now, but the world is told only if the behaviour is past creation, not
    // about to be destroyed and on an active object. Otherwise the new value just waits in
    // enabled_.
    if (creating_ || destroyPending_ || !gameObject().activeInHierarchy()) return;
    if (value)
        world().Activate(this);
    else
        world().Deactivate(this);
}

SequenceHandle Behaviour::StartSequence(Sequence sequence) { return StartSequence("", std::move(sequence)); }

SequenceHandle Behaviour::StartSequence(const std::string& name, Sequence sequence) {
    // Tests the object's activity, not enabled_: a disabled behaviour on an active object can
    // still start sequences. A refusal returns a default handle.
    if (destroyPending_ || !gameObject().activeInHierarchy()) {
        runtime().log().Warning("a sequence was not started: " + gameObject().transform().Path() + " is inactive");
        return {};
    }
    return runtime().sequences().Start(this, name, std::move(sequence));
}

void Behaviour::StopSequence(SequenceHandle handle) { runtime().sequences().Stop(handle); }
void Behaviour::StopSequence(const std::string& name) { runtime().sequences().Stop(this, name); }
void Behaviour::StopAllSequences() { runtime().sequences().StopAll(this); }
bool Behaviour::IsSequenceRunning(SequenceHandle handle) const { return runtime().sequences().IsRunning(handle); }
bool Behaviour::IsSequenceRunning(const std::string& name) const { return runtime().sequences().IsRunning(this, name); }

void Behaviour::Invoke(const std::string& operation, float delay) { runtime().invoker().Invoke(*this, operation, delay); }
void Behaviour::InvokeRepeating(const std::string& operation, float delay, float rate) {
    runtime().invoker().InvokeRepeating(*this, operation, delay, rate);
}
void Behaviour::CancelInvoke(const std::string& operation) { runtime().invoker().Cancel(*this, operation); }
void Behaviour::CancelInvoke() { runtime().invoker().CancelAll(*this); }
bool Behaviour::IsInvoking(const std::string& operation) const { return runtime().invoker().IsInvoking(*this, operation); }

bool Behaviour::CallOperation(const std::string& operation) {
    // A type nobody registered has no typeInfo() and ends in the same error as an unknown name.
    // True means the operation was found and called, with an empty Arg.
    const OperationInfo* op = typeInfo() ? typeInfo()->FindOperation(operation) : nullptr;
    if (!op) {
        runtime().log().Error(typeName() + " has no operation " + operation + " (" + gameObject().transform().Path() + ")");
        return false;
    }
    op->call(*this, Arg{});
    return true;
}
