/*
 * Answers questions about a collision by forwarding to its two colliders: the plain names describe
 * the other side, while otherRigidbody() describes the side being told.
 */
#include "platform/physics/Collision2D.h"

#include "platform/objects/GameObject.h"
#include "platform/physics/Collider2D.h"

Rigidbody2D* Collision2D::rigidbody() const { return other_->attachedRigidbody(); }
Rigidbody2D* Collision2D::otherRigidbody() const { return self_->attachedRigidbody(); }
GameObject& Collision2D::gameObject() const { return other_->gameObject(); }
Transform& Collision2D::transform() const { return other_->transform(); }
const std::string& Collision2D::tag() const { return other_->tag(); }
bool Collision2D::CompareTag(const std::string& t) const { return other_->CompareTag(t); }
