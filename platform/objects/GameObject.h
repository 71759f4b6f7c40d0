#pragma once
// A thing in the world: a name, a tag, an active flag, a transform and components.
// Create objects through World::CreateObject; destroy them through World::Destroy.
#include <cstdint>
#include <memory>
#include <string>
#include <type_traits>
#include <typeinfo>
#include <unordered_map>
#include <vector>

#include "platform/core/RecyclingAllocator.h"
#include "platform/objects/Behaviour.h"
#include "platform/objects/Transform.h"

// Whether each concrete component type is a T, answered once per pair of types: an open
// table on the type's address (the answers never change, so where a type sits in it is
// nobody's concern but the lookup's).
class TypeAnswers {
public:
    // -1 not asked yet, else 0 or 1.
    int Find(const std::type_info* type) const {
        if (slots_.empty()) return -1;
        for (size_t i = Home(type);; i = (i + 1) & (slots_.size() - 1)) {
            if (slots_[i].type == type) return slots_[i].isT;
            if (!slots_[i].type) return -1;
        }
    }
    void Add(const std::type_info* type, bool isT) {
        if ((used_ + 1) * 2 > slots_.size()) Grow();
        size_t i = Home(type);
        while (slots_[i].type) i = (i + 1) & (slots_.size() - 1);
        slots_[i] = {type, isT};
        ++used_;
    }

private:
    struct Slot {
        const std::type_info* type = nullptr;
        bool isT = false;
    };
    size_t Home(const std::type_info* type) const {
        auto h = static_cast<uint64_t>(reinterpret_cast<uintptr_t>(type)) * 0x9E3779B97F4A7C15ull;
        return static_cast<size_t>(h >> 40) & (slots_.size() - 1);
    }
    void Grow() {
        std::vector<Slot> old = std::move(slots_);
        slots_.assign(old.empty() ? 64 : old.size() * 2, Slot{});
        used_ = 0;
        for (const Slot& s : old)
            if (s.type) Add(s.type, s.isT);
    }
    std::vector<Slot> slots_;  // a power of two long, at most half full
    size_t used_ = 0;
};

// The component as a T, or null. Finding components by type runs every frame for every object,
// and dynamic_cast compares type names: whether a concrete type is a T is a fact of the
// program, so it is worked out once per pair of types (component types live in one binary).
// The same for a component whose concrete type is known already.
template <class T>
T* ComponentAs(Component* c, const std::type_info* type) {
    static_assert(std::is_base_of_v<Component, T>);
    static TypeAnswers isT;
    int known = isT.Find(type);
    if (known < 0) {
        known = dynamic_cast<T*>(c) != nullptr;
        isT.Add(type, known != 0);
    }
    return known ? static_cast<T*>(c) : nullptr;
}

template <class T>
T* ComponentAs(Component* c) {
    if constexpr (std::is_base_of_v<Component, T>) {
        return ComponentAs<T>(c, &typeid(*c));
    } else {
        return dynamic_cast<T*>(c);
    }
}

class GameObject final : public Object {
public:
    ~GameObject() override;

    const std::string& name() const { return name_; }
    void SetName(std::string n) { name_ = std::move(n); }
    const std::string& tag() const { return tag_; }
    void SetTag(std::string t) { tag_ = std::move(t); }
    bool CompareTag(const std::string& t) const { return tag_ == t; }

    bool activeSelf() const { return activeSelf_; }
    bool activeInHierarchy() const { return activeInHierarchy_; }
    // Deactivating disables the moments of everything below; activating wakes and enables it.
    void SetActive(bool value);

    Transform& transform() const { return *transform_; }
    World& world() const { return *world_; }
    Runtime& runtime() const;
    // The scene this object belongs to ("" for objects made outside any scene).
    const std::string& scene() const;
    bool persistent() const;
    // Pending destruction (applied at the end of the frame).
    bool destroyPending() const { return destroyPending_; }

    template <class T, class... Args>
    T* AddComponent(Args&&... args) {
        auto owned = std::make_unique<T>(std::forward<Args>(args)...);
        T* raw = owned.get();
        if constexpr (std::is_base_of_v<Behaviour, T>) static_cast<Behaviour*>(raw)->moments_ = Behaviour::MomentsOf<T>();
        Attach(std::move(owned), &typeid(T));
        return raw;
    }
    // Adds a component of a registered type by name; null when no such type.
    Component* AddComponent(const std::string& typeName);

    template <class T>
    T* GetComponent() const {
        for (auto& c : components_)
            if (auto* t = ComponentAs<T>(c.get()); t && !c->destroyPending_) return t;
        return nullptr;
    }
    template <class T>
    std::vector<T*> GetComponents() const {
        std::vector<T*> out;
        AppendComponents(out);
        return out;
    }
    // Calls f(T*) for each, making no list: f must not add or remove components here.
    template <class T, class F>
    void ForEachComponent(F&& f) const {
        for (auto& c : components_)
            if (auto* t = ComponentAs<T>(c.get()); t && !c->destroyPending_) f(t);
    }
    template <class T>
    void AppendComponents(std::vector<T*>& out) const {
        for (auto& c : components_)
            if (auto* t = ComponentAs<T>(c.get()); t && !c->destroyPending_) out.push_back(t);
    }
    // Depth first, this object first; inactive objects only when asked.
    template <class T>
    T* GetComponentInChildren(bool includeInactive = false) const {
        if (!includeInactive && !activeInHierarchy_) return nullptr;
        if (auto* t = GetComponent<T>()) return t;
        for (Transform* c : transform_->children())
            if (auto* t = c->gameObject().GetComponentInChildren<T>(includeInactive)) return t;
        return nullptr;
    }
    // Calls f(T*) for each in GetComponentsInChildren's order, making no list; f must not add
    // or remove components or objects here.
    template <class T, class F>
    void ForEachComponentInChildren(F&& f, bool includeInactive = false) const {
        if (!includeInactive && !activeInHierarchy_) return;
        ForEachComponent<T>(f);
        for (Transform* c : transform_->children()) c->gameObject().ForEachComponentInChildren<T>(f, includeInactive);
    }
    template <class T>
    std::vector<T*> GetComponentsInChildren(bool includeInactive = false) const {
        std::vector<T*> out;
        CollectInChildren<T>(out, includeInactive);
        return out;
    }
    template <class T>
    T* GetComponentInParent() const {
        for (const GameObject* g = this; g; g = g->transform_->parent() ? &g->transform_->parent()->gameObject() : nullptr)
            if (auto* t = g->GetComponent<T>()) return t;
        return nullptr;
    }
    // A component whose registered type is typeName or derives from it.
    Component* GetComponentByTypeName(const std::string& typeName) const;
    // Its memory comes from the Recycler: objects are made and let go of all through play.
    using ComponentList = std::vector<std::unique_ptr<Component>, RecyclingAllocator<std::unique_ptr<Component>>>;
    const ComponentList& components() const { return components_; }

private:
    friend class World;
    friend class Transform;
    GameObject(World& world, std::string name);
    void Attach(std::unique_ptr<Component> component, const std::type_info* type);
    template <class T>
    void CollectInChildren(std::vector<T*>& out, bool includeInactive) const {
        if (!includeInactive && !activeInHierarchy_) return;
        AppendComponents(out);
        for (Transform* c : transform_->children()) c->gameObject().CollectInChildren<T>(out, includeInactive);
    }

    World* world_;
    std::string name_;
    std::string tag_ = "Untagged";
    bool activeSelf_ = true;
    bool activeInHierarchy_ = false;
    bool destroyPending_ = false;
    int sceneIndex_ = 0;
    Transform* transform_ = nullptr;
    ComponentList components_;
};

template <class T>
T* Component::GetComponent() const {
    return gameObject_->GetComponent<T>();
}
