#pragma once
// Every game object of one runtime: creation, destruction (deferred to the end of the
// frame), activation, lookups, scenes, and the per-frame behaviour moments.
#include <memory>
#include <string>
#include <vector>

#include "platform/objects/GameObject.h"

class Runtime;

class World {
public:
    explicit World(Runtime& runtime);
    ~World();
    Runtime& runtime() const { return runtime_; }

    // A new active object at the origin, as the last child of parent (or a new root).
    GameObject* CreateObject(const std::string& name, Transform* parent = nullptr);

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
        for (auto& o : objects_)
            if (o && !o->destroyPending_ && (includeInactive || o->activeInHierarchy_))
                if (auto* t = o->GetComponent<T>()) return t;
        return nullptr;
    }
    template <class T>
    std::vector<T*> FindObjectsOfType(bool includeInactive = false) const {
        std::vector<T*> out;
        for (auto& o : objects_)
            if (o && !o->destroyPending_ && (includeInactive || o->activeInHierarchy_))
                o->AppendComponents(out);
        return out;
    }
    const std::vector<Transform*>& roots() const { return roots_; }
    size_t objectCount() const;
    // Every live object in creation order (for dumps and checks).
    std::vector<GameObject*> AllObjects() const;

    // Scenes: objects created while a scene is active belong to it.
    const std::string& activeScene() const { return sceneNames_[static_cast<size_t>(activeScene_)]; }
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
        // Slots of behaviours destroyed meanwhile read null; the list is compacted only after.
        ++iterating_;
        size_t n = behaviours_.size();
        for (size_t i = 0; i < n; ++i) {
            Behaviour* b = behaviours_[i];
            if (b && b->started_ && b->enabled_ && b->gameObject_->activeInHierarchy_) f(*b);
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

    Runtime& runtime_;
    std::vector<std::unique_ptr<GameObject>> objects_;
    std::vector<Transform*> roots_;
    std::vector<Behaviour*> behaviours_;
    size_t behaviourCount_ = 0;
    std::vector<Ref<Behaviour>> pendingStart_;
    std::vector<PendingDestroy> pendingDestroy_;
    std::vector<Ref<Component>> pendingCreation_;
    int creationDepth_ = 0;
    bool needsCompact_ = false;
    int iterating_ = 0;
    std::vector<std::string> sceneNames_{"", "DontDestroyOnLoad"};
    int activeScene_ = 0;
    static constexpr int kPersistentScene = 1;
};
