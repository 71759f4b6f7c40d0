/*
 * Answers mostly by asking the owning game object. gameObject_ is null until GameObject::Attach
 * sets it, so a component's constructor must not call these forwarders.
 */
#include "platform/objects/Component.h"

#include "platform/objects/GameObject.h"
#include "platform/objects/World.h"
#include "platform/reflect/TypeRegistry.h"

Transform& Component::transform() const { return gameObject_->transform(); }
World& Component::world() const { return gameObject_->world(); }
Runtime& Component::runtime() const { return gameObject_->runtime(); }
const std::string& Component::name() const { return gameObject_->name(); }
const std::string& Component::tag() const { return gameObject_->tag(); }
bool Component::CompareTag(const std::string& t) const { return gameObject_->tag() == t; }

const std::string& Component::typeName() const {
    // The result is a reference, so the empty name has to outlive the call.
    static const std::string none;
    return typeInfo_ ? typeInfo_->name : none;
}
