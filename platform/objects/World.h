#pragma once
// Every game object of one runtime: creation, destruction (deferred to the end of the
// frame), activation, lookups, scenes, and the per-frame behaviour moments.
#include <memory>
#include <string>
#include <typeinfo>
#include <unordered_map>
#include <vector>

#include "platform/core/KeptLists.h"
#include "platform/core/TypeSlot.h"
#include "platform/objects/GameObject.h"

class Runtime;

class World {
public:
    explicit World(Runtime& runtime);
    ~World();
    Runtime& runtime() const { return runtime_; }

    // A new active object at the origin, as the last child of parent (or a new root).
    GameObject* CreateObject(std::string name, Transform* parent = nullptr);
    // An empty string with room for `length` characters, from the name of an object destroyed
    // before when one is kept: a name built in it for an object made in play (a sound's
    // holder) takes no new memory.
    std::string SpareName(size_t length);
    // Keeps a string's memory for SpareName (when it has memory of its own and there is room).
    void KeepName(std::string&& name);

    // Destroys a game object (with everything below it) or one component at the end of the
    // frame, or after delay seconds of scaled time. Safe at any moment, twice is harmless.
    void Destroy(Object* target, float delay = 0);
    void Destroy(const Ref<GameObject>& target, float delay = 0) { Destroy(target.get(), delay); }
    // Destroys at once. Not from inside the target's own moments.
    void DestroyImmediate(Object* target);
    void DestroyAll();

    // Keeps an object (its root) across scene loads.
    void DontDestroyOnLoad(GameObject* object);

    // First active object named so, or found by path "Root/Child" (roots by name).
    GameObject* Find(const std::string& nameOrPath) const;
    // Same, including inactive objects.
    GameObject* FindIncludingInactive(const std::string& nameOrPath) const;
    GameObject* FindWithTag(const std::string& tag) const;
    std::vector<GameObject*> FindGameObjectsWithTag(const std::string& tag) const;
    template <class T>
    T* FindObjectOfType(bool includeInactive = false) const {
        for (const TypedComponent& t : ComponentsOfType<T>())
            if (Findable(t.component, includeInactive)) return static_cast<T*>(t.asType);
        return nullptr;
    }
    // The first such object for which pick(T&) is true.
    template <class T, class Pick>
    T* FindObjectOfType(Pick&& pick, bool includeInactive = false) const {
        for (const TypedComponent& t : ComponentsOfType<T>())
            if (Findable(t.component, includeInactive) && pick(*static_cast<T*>(t.asType))) return static_cast<T*>(t.asType);
        return nullptr;
    }
    template <class T>
    std::vector<T*> FindObjectsOfType(bool includeInactive = false) const {
        std::vector<T*> out;
        FindObjectsOfType(out, includeInactive);
        return out;
    }
    // The same into a list the caller keeps, so a lookup every frame allocates nothing.
    template <class T>
    void FindObjectsOfType(std::vector<T*>& out, bool includeInactive = false) const {
        out.clear();
        for (const TypedComponent& t : ComponentsOfType<T>())
            if (Findable(t.component, includeInactive)) out.push_back(static_cast<T*>(t.asType));
    }
    const std::vector<Transform*>& roots() const { return roots_; }
    size_t objectCount() const;
    // Every live object in creation order (for dumps and checks).
    std::vector<GameObject*> AllObjects() const;

    // Scenes: objects created while a scene is active belong to it.
    const std::string& activeScene() const { return sceneNames_[static_cast<size_t>(activeScene_)]; }
    // How many scenes were begun so far (a new one changes it, even of the same name).
    size_t scenesBegun() const { return scenesBegun_; }
    // Destroys (at once) every object not kept across loads and makes name the active scene.
    void BeginSingleScene(const std::string& name);
    // Makes name the active scene without unloading anything (additive loading).
    void BeginAdditiveScene(const std::string& name);
    void UnloadScene(const std::string& name);
    const std::string& SceneOf(const GameObject& object) const;

    // Creation moments of everything made between Begin and End wait until End, so a
    // loaded scene or template is complete (fields set, references resolved) when they run.
    void BeginCreation() { ++creationDepth_; }
    void EndCreation();

    // Frame phases, called by the runtime.
    void RunStarts();
    void RunFixedUpdate();
    void RunUpdate();
    void RunLateUpdate();
    void ApplyDestroys(double scaledTime);
    size_t behaviourCount() const { return behaviourCount_; }
    // Calls f for every live behaviour that is active and enabled (and started).
    template <class F>
    void ForEachActiveBehaviour(F&& f) {
        ForEachActiveBehaviour(Behaviour::kAllMoments, f);
    }
    // The same for the behaviours whose type has its own code for one of these moments.
    template <class F>
    void ForEachActiveBehaviour(uint8_t moments, F&& f) {
        // Slots of behaviours destroyed meanwhile read null; the list is compacted only after.
        // Behaviours made meanwhile wait for the next pass.
        ++iterating_;
        if (const std::vector<size_t>* places = PlacesWith(moments)) {
            size_t n = places->size();
            for (size_t k = 0; k < n; ++k) {
                Behaviour* b = behaviours_[(*places)[k]];
                if (b && b->started_ && b->enabled_ && b->gameObject_->activeInHierarchy_) f(*b);
            }
        } else {
            size_t n = behaviours_.size();
            for (size_t i = 0; i < n; ++i) {
                Behaviour* b = behaviours_[i];
                if (b && (b->moments_ & moments) && b->started_ && b->enabled_ && b->gameObject_->activeInHierarchy_) f(*b);
            }
        }
        --iterating_;
    }

private:
    friend class GameObject;
    friend class Transform;
    friend class Behaviour;
    struct PendingDestroy {
        std::shared_ptr<ObjectLife> life;
        double at;
    };
    void AddRoot(GameObject* object);
    void RemoveRoot(GameObject* object);
    void SetRootIndex(GameObject* object, int index);
    void Register(Component* component);
    void Activate(Component* component);
    void Deactivate(Behaviour* behaviour);
    void HierarchyActivityChanged(GameObject* object, bool wasActive);
    void UpdateActivity(GameObject* object, bool parentActive);
    void DestroyObjectNow(GameObject* object);
    void DestroyComponentNow(Component* component);
    void CollectSubtree(GameObject* object, std::vector<GameObject*>& out);
    void Compact();
    GameObject* FindImpl(const std::string& nameOrPath, bool includeInactive) const;

    // Lookups by type read a list of every component of that type in object order, whatever
    // its state, made again only after an object or a component came or went (layout_).
    struct TypedComponent {
        Component* component;
        void* asType;
    };
    struct TypeIndex {
        uint64_t layout = ~uint64_t{0};
        std::vector<TypedComponent> components;
    };
    template <class T>
    const std::vector<TypedComponent>& ComponentsOfType() const {
        size_t slot = TypeSlot<T>();
        if (slot >= byType_.size()) byType_.resize(slot + 1);
        if (!byType_[slot]) byType_[slot] = std::make_unique<TypeIndex>();  // stays put as the table grows
        TypeIndex& index = *byType_[slot];
        if (index.layout != layout_) {
            index.components.clear();
            for (const PlacedComponent& p : Placed())
                if (T* t = ComponentAs<T>(p.component, p.type)) index.components.push_back({p.component, t});
            index.layout = layout_;
        }
        return index.components;
    }
    // Every component in object order with its concrete type, made again after a change of
    // the layout: each type's list is read from it without visiting the objects.
    struct PlacedComponent {
        Component* component;
        const std::type_info* type;
    };
    const std::vector<PlacedComponent>& Placed() const;
    static bool Findable(const Component* c, bool includeInactive) {
        const GameObject& o = *c->gameObject_;
        return !o.destroyPending_ && (includeInactive || o.activeInHierarchy_) && !c->destroyPending_;
    }
    void LayoutChanged() { ++layout_; }
    // For one frame moment, the places in behaviours_ (in order) of the behaviours whose type
    // has its own code for it: a pass visits only those. Null for a mix of moments.
    const std::vector<size_t>* PlacesWith(uint8_t moment) const {
        switch (moment) {
            case Behaviour::kFixedUpdate: return &byMoment_[0];
            case Behaviour::kUpdate: return &byMoment_[1];
            case Behaviour::kLateUpdate: return &byMoment_[2];
            default: return nullptr;
        }
    }
    void AddPlaces(const Behaviour& b) {
        for (int m = 0; m < 3; ++m)
            if (b.moments_ & (1 << m)) byMoment_[m].push_back(b.worldIndex_);
    }

    Runtime& runtime_;
    std::vector<std::unique_ptr<GameObject>> objects_;
    size_t scenesBegun_ = 0;
    std::vector<Transform*> roots_;
    std::vector<Behaviour*> behaviours_;
    std::vector<size_t> byMoment_[3];  // fixed update, update, late update (see PlacesWith)
    size_t behaviourCount_ = 0;
    std::vector<Ref<Behaviour>> pendingStart_;
    std::vector<PendingDestroy> pendingDestroy_;
    std::vector<Ref<Component>> pendingCreation_;
    KeptLists<Transform*> childLists_;          // UpdateActivity, by depth
    KeptLists<GameObject*> subtreeLists_;       // DestroyObjectNow, by depth
    KeptLists<Ref<GameObject>> subtreeRefLists_;
    int creationDepth_ = 0;
    bool needsCompact_ = false;
    int iterating_ = 0;
    std::vector<std::string> spareNames_;  // reserved: keeping one never allocates
    std::vector<std::string> sceneNames_{"", "DontDestroyOnLoad"};
    int activeScene_ = 0;
    uint64_t layout_ = 0;
    mutable std::vector<std::unique_ptr<TypeIndex>> byType_;  // by TypeSlot<T>()
    mutable std::vector<PlacedComponent> placed_;
    mutable uint64_t placedLayout_ = ~uint64_t{0};
    static constexpr int kPersistentScene = 1;
};
