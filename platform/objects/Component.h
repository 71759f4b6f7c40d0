#pragma once
#include <cstddef>
#include <string>

#include "platform/objects/Object.h"

class GameObject;
class Transform;
class World;
class Runtime;
struct TypeInfo;

// Something attached to a game object. The transform is one; behaviours are the rest.
class Component : public Object {
public:
    ~Component() override = default;

    GameObject& gameObject() const { return *gameObject_; }
    Transform& transform() const;
    World& world() const;
    Runtime& runtime() const;
    // The registered type name ("ClawHook"), or "" for a type nobody registered.
    const std::string& typeName() const;
    const TypeInfo* typeInfo() const { return typeInfo_; }

    const std::string& name() const;
    const std::string& tag() const;
    bool CompareTag(const std::string& t) const;

    template <class T>
    T* GetComponent() const;

private:
    friend class GameObject;
    friend class World;
    friend class Behaviour;
    GameObject* gameObject_ = nullptr;
    const TypeInfo* typeInfo_ = nullptr;
    bool awoken_ = false;
    bool destroyPending_ = false;
    bool creating_ = false;  // made inside a creation batch, moments not yet run
    size_t worldIndex_ = static_cast<size_t>(-1);
};
