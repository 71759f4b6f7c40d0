/*
 * Ties components to their object and looks them up by registered type name, leaving activity
 * changes and registration to the world.
 */
#include "platform/objects/GameObject.h"

#include "platform/objects/World.h"
#include "platform/reflect/TypeRegistry.h"

GameObject::GameObject(World& world, std::string name) : world_(&world), name_(std::move(name)) {}

GameObject::~GameObject() = default;

Runtime& GameObject::runtime() const { return world_->runtime(); }

const std::string& GameObject::scene() const { return world_->SceneOf(*this); }

bool GameObject::persistent() const {
    // The root decides: a child under a persistent root is persistent whatever its own
    // sceneIndex_.
    return transform_->root()->gameObject().sceneIndex_ == World::kPersistentScene;
}

void GameObject::SetActive(bool value) {
    if (activeSelf_ == value) return;
    // Taken before the change, so the world can compare the old state with the new one.
    bool was = activeInHierarchy_;
    activeSelf_ = value;
    world_->HierarchyActivityChanged(this, was);
}

void GameObject::Attach(std::unique_ptr<Component> component, const std::type_info* type) {
    Component* c = component.get();
    c->gameObject_ = this;
    c->typeInfo_ = TypeRegistry::Global().Find(*type);
    components_.push_back(std::move(component));
    // Comes last, so the world receives a component that already has its owner, type and place in
    // the list.
    world_->Register(c);
}

Component* GameObject::AddComponent(const std::string& typeName) {
    const TypeInfo* info = TypeRegistry::Global().Find(typeName);
    if (!info || !info->create) return nullptr;
    return info->create(*this);
}

Component* GameObject::GetComponentByTypeName(const std::string& typeName) const {
    for (auto& c : components_) {
        if (c->destroyPending_) continue;
        // Climbs from the concrete type through its bases, so a base's name finds a derived
        // component. Unregistered types have no typeInfo_ and match nothing.
        for (const TypeInfo* t = c->typeInfo_; t; t = t->base())
            if (t->name == typeName) return c.get();
    }
    return nullptr;
}
