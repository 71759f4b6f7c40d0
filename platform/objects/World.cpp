/*
 * Owns the game objects of one runtime and drives their components from waking to destruction. A
 * registered component is woken at once or held until EndCreation; an enabled behaviour then
 * queues for RunStarts, and the frame passes call only started ones. Destroy marks and queues,
 * while ApplyDestroys does the removal. Removal leaves null slots in objects_ and behaviours_,
 * which Compact closes when no pass is running. Handlers may create or destroy objects at nearly
 * every step, so much of the order here is about what they can change.
 */
#include "platform/objects/World.h"

#include <algorithm>

#include "platform/Runtime.h"

namespace {
constexpr size_t kSpareNames = 32;
constexpr size_t kPendingStarts = 64;  // behaviours enabled in one frame, waiting for Start
}

World::World(Runtime& runtime) : runtime_(runtime) {
    // This also sets the limit on kept names, since KeepName stops when size reaches capacity.
    spareNames_.reserve(kSpareNames);
    pendingStart_.reserve(kPendingStarts);
}

// Destroying here, before the members go, lets the handlers still use the world's lists.
World::~World() { DestroyAll(); }

GameObject* World::CreateObject(std::string name, Transform* parent) {
    auto owned = std::unique_ptr<GameObject>(new GameObject(*this, std::move(name)));
    GameObject* go = owned.get();
    go->sceneIndex_ = activeScene_;
    objects_.push_back(std::move(owned));
    LayoutChanged();
    go->AddComponent<Transform>();
    // The transform is the first component added, so it sits at the front.
    go->transform_ = static_cast<Transform*>(go->components_.front().get());
    if (parent) {
        // Linked directly rather than through SetParent: the object is new, so there is no old
        // parent to leave and no world placement to keep.
        go->transform_->parent_ = parent;
        go->transform_->Moved();
        parent->children_.push_back(go->transform_);
        // A child takes the scene of its root, which need not be the active one. Below a root kept
        // across loads, it is kept as well.
        go->sceneIndex_ = parent->root()->gameObject().sceneIndex_;
    } else {
        roots_.push_back(go->transform_);
    }
    go->activeInHierarchy_ = parent ? parent->gameObject().activeInHierarchy_ : true;
    return go;
}

std::string World::SpareName(size_t length) {
    // Searches from the newest and takes the first with enough room, not the best fit. Moving and
    // clearing the string keep its memory.
    for (size_t i = spareNames_.size(); i-- > 0;)
        if (spareNames_[i].capacity() >= length) {
            std::string name = std::move(spareNames_[i]);
            spareNames_.erase(spareNames_.begin() + static_cast<long>(i));
            name.clear();
            return name;
        }
    std::string name;
    name.reserve(length);
    return name;
}

void World::KeepName(std::string&& name) {
    // Only a name too long for the string's own room has memory worth keeping.
    if (name.capacity() > std::string().capacity() && spareNames_.size() < spareNames_.capacity())
        spareNames_.push_back(std::move(name));
}

void World::Register(Component* c) {
    LayoutChanged();
    auto* b = dynamic_cast<Behaviour*>(c);
    if (b) {
        // The index lets a destroyed behaviour empty its own slot without a search; Compact must
        // keep it current.
        b->worldIndex_ = behaviours_.size();
        behaviours_.push_back(b);
        AddPlaces(*b);
        ++behaviourCount_;
    }
    if (creationDepth_ > 0) {
        // UpdateActivity passes over components marked so, which keeps them asleep until
        // EndCreation even if their object is switched on meanwhile.
        c->creating_ = true;
        pendingCreation_.push_back(Ref<Component>(c));
        return;
    }
    // On an inactive object the component stays asleep until UpdateActivity switches the object
    // on.
    if (c->gameObject_->activeInHierarchy_) Activate(c);
}

// Wakes a component (once) and enables it when it is enabled and its object is active.
void World::Activate(Component* c) {
    // Components that are not behaviours have no moments to call, so they are only marked awake.
    auto* b = dynamic_cast<Behaviour*>(c);
    if (!b) {
        c->awoken_ = true;
        return;
    }
    // Awake and OnEnable may destroy the behaviour itself; the weak reference tells whether b can
    // still be read.
    Ref<Behaviour> alive(b);
    if (!b->awoken_) {
        b->awoken_ = true;
        b->Awake();
        if (!alive) return;
    }
    // Tested after Awake, which may have disabled the behaviour or its object.
    if (b->enabled_ && b->gameObject_->activeInHierarchy_ && !b->enableCalled_ && !b->destroyPending_) {
        // Set before the call so that an activation from inside OnEnable does not enable it twice.
        b->enableCalled_ = true;
        b->OnEnable();
        if (!alive) return;
        // Start runs once in a lifetime, and startQueued_ prevents a second entry when the
        // behaviour is switched off and on before RunStarts.
        if (!b->started_ && !b->startQueued_) {
            b->startQueued_ = true;
            pendingStart_.push_back(alive);
        }
    }
}

void World::Deactivate(Behaviour* b) {
    // OnDisable is called only to match an earlier OnEnable, so a behaviour that was never enabled
    // gets none.
    if (!b->enableCalled_) return;
    b->enableCalled_ = false;
    b->OnDisable();
}

void World::EndCreation() {
    // Only the outermost End of nested creations goes on; an inner one just lowers the depth.
    if (--creationDepth_ > 0) return;
    creationDepth_ = 0;
    // Moved out first, because handlers run below may begin a creation of their own and fill
    // pendingCreation_ again.
    auto batch = std::move(pendingCreation_);
    pendingCreation_.clear();
    // All marks are cleared before the first Awake, so if one handler activates another object of
    // the batch, UpdateActivity no longer skips its components.
    for (auto& c : batch)
        if (c) c->creating_ = false;
    for (auto& ref : batch) {
        Component* c = ref.get();
        if (c && !c->destroyPending_ && c->gameObject_->activeInHierarchy_) Activate(c);
    }
}

void World::HierarchyActivityChanged(GameObject* object, bool wasActive) {
    Transform* parent = object->transform_->parent_;
    bool parentActive = parent ? parent->gameObject().activeInHierarchy_ : true;
    (void)wasActive;
    // The change is found by comparing with the stored activeInHierarchy_, which is why wasActive
    // is not needed.
    UpdateActivity(object, parentActive);
}

void World::UpdateActivity(GameObject* go, bool parentActive) {
    bool now = parentActive && go->activeSelf_;
    bool before = go->activeInHierarchy_;
    // Stored before the handlers run, so they read the new state, and Activate needs it to enable
    // anything.
    go->activeInHierarchy_ = now;
    Ref<GameObject> alive(go);
    if (now != before) {
        if (now) {
            for (size_t i = 0; i < go->components_.size() && alive; ++i) {
                Component* c = go->components_[i].get();
                if (!c->creating_ && !c->destroyPending_) Activate(c);
            }
        } else {
            for (size_t i = 0; i < go->components_.size() && alive; ++i) {
                if (auto* b = dynamic_cast<Behaviour*>(go->components_[i].get())) {
                    if (b->creating_) continue;
                    runtime_.OnBehaviourDeactivated(*b);
                    Deactivate(b);
                }
            }
        }
    }
    if (!alive) return;
    auto kids = childLists_.Borrow();
    // A copy, since handlers further down may change children_ during the walk. Each depth of the
    // recursion borrows its own list.
    kids->assign(go->transform_->children_.begin(), go->transform_->children_.end());
    for (Transform* t : *kids) {
        Ref<Transform> child(t);
        // If a handler switches this object again, the nested call has already passed the newer
        // state down, and the rest of this walk stops.
        if (child && alive && go->activeInHierarchy_ == now) UpdateActivity(&t->gameObject(), now);
    }
}

void World::Destroy(Object* target, float delay) {
    if (!target) return;
    // Only a destroy due now marks the target. One with a delay stays active and can be found by
    // lookups until its time comes.
    if (delay <= 0) {
        if (auto* go = dynamic_cast<GameObject*>(target)) {
            if (go->destroyPending_) return;
            go->destroyPending_ = true;
        } else if (auto* c = dynamic_cast<Component*>(target)) {
            if (dynamic_cast<Transform*>(c)) return;  // a transform goes with its object
            if (c->destroyPending_) return;
            c->destroyPending_ = true;
        }
    }
    // Stores the shared life rather than the object, so an entry whose target dies earlier is
    // recognised and dropped. A delay of 1.5 at time 10 falls due at 11.5; a negative delay counts
    // as 0.
    pendingDestroy_.push_back({target->life(), runtime_.clock().time() + (delay > 0 ? delay : 0)});
}

void World::DestroyImmediate(Object* target) {
    if (!target) return;
    if (auto* go = dynamic_cast<GameObject*>(target))
        DestroyObjectNow(go);
    else if (auto* c = dynamic_cast<Component*>(target))
        DestroyComponentNow(c);
    Compact();
}

const std::vector<World::PlacedComponent>& World::Placed() const {
    // The list holds plain pointers, so each removal of a component has to change layout_ before
    // the next lookup.
    if (placedLayout_ != layout_) {
        placed_.clear();
        for (auto& o : objects_)
            if (o)
                for (auto& c : o->components_) placed_.push_back({c.get(), &typeid(*c)});
        placedLayout_ = layout_;
    }
    return placed_;
}

// Takes the last root until none are left, which includes roots that handlers create on the way.
// The queues are emptied afterwards, as handlers may have added to them.
void World::DestroyAll() {
    while (!roots_.empty()) DestroyObjectNow(&roots_.back()->gameObject());
    pendingDestroy_.clear();
    pendingStart_.clear();
    Compact();
}

// Parents come before their children, an order that DestroyObjectNow relies on when it frees in
// reverse.
void World::CollectSubtree(GameObject* go, std::vector<GameObject*>& out) {
    out.push_back(go);
    for (Transform* t : go->transform_->children_) CollectSubtree(&t->gameObject(), out);
}

void World::DestroyObjectNow(GameObject* go) {
    if (!go || !go->life()->object) return;
    go->destroyPending_ = true;
    // Borrowed rather than shared, since a handler may destroy another object and enter this
    // method again.
    auto subtreeLease = subtreeLists_.Borrow();
    std::vector<GameObject*>& subtree = *subtreeLease;
    CollectSubtree(go, subtree);
    auto refs = subtreeRefLists_.Borrow();
    // Weak references, because a handler of one object may destroy another in the list.
    refs->assign(subtree.begin(), subtree.end());
    // Disabled first, then destroyed, so OnDestroy handlers see a quiet world.
    for (auto& r : *refs) {
        if (!r) continue;
        r->destroyPending_ = true;
        for (size_t i = 0; r && i < r->components_.size(); ++i)
            if (auto* b = dynamic_cast<Behaviour*>(r->components_[i].get())) {
                runtime_.OnBehaviourDeactivated(*b);
                Deactivate(b);
            }
    }
    for (auto& r : *refs) {
        if (!r) continue;
        for (size_t i = 0; r && i < r->components_.size(); ++i) {
            Component* c = r->components_[i].get();
            c->destroyPending_ = true;
            if (auto* b = dynamic_cast<Behaviour*>(c)) {
                runtime_.OnBehaviourDestroyed(*b);
                // A behaviour that never woke gets no OnDestroy, as on an object that was inactive
                // all its life.
                if (b->awoken_) b->OnDestroy();
            }
        }
    }
    if (!go->life()->object) return;
    // Detach the whole subtree from the hierarchy, then free it children first.
    if (Transform* p = go->transform_->parent_) {
        auto& s = p->children_;
        s.erase(std::remove(s.begin(), s.end(), go->transform_), s.end());
        go->transform_->parent_ = nullptr;
        go->transform_->Moved();
    } else {
        RemoveRoot(go);
    }
    // Gathered again, as handlers may have moved or destroyed objects from the first list, which
    // holds plain pointers.
    subtree.clear();
    CollectSubtree(go, subtree);
    // For parent A with child B the list is [A, B], so B is freed before A.
    for (auto it = subtree.rbegin(); it != subtree.rend(); ++it) {
        GameObject* g = *it;
        for (auto& c : g->components_)
            if (auto* b = dynamic_cast<Behaviour*>(c.get())) {
                // Emptied, not erased: a running pass and the place lists refer to behaviours by
                // index, and erasing would shift all later ones.
                if (b->worldIndex_ < behaviours_.size()) behaviours_[b->worldIndex_] = nullptr;
                --behaviourCount_;
            }
        LayoutChanged();
        g->components_.clear();
        // Taken just before the object is freed, so SpareName can hand the memory out again.
        KeepName(std::move(g->name_));
        for (auto& slot : objects_)
            if (slot.get() == g) { slot.reset(); break; }
    }
    // Changed again after the frees, so a list built by a lookup during them is not taken as
    // current.
    LayoutChanged();
    needsCompact_ = true;
}

void World::DestroyComponentNow(Component* c) {
    // A transform is refused because the object's hierarchy links run through it; it goes only
    // with the whole object.
    if (!c || !c->life()->object || dynamic_cast<Transform*>(c)) return;
    c->destroyPending_ = true;
    Ref<Component> alive(c);
    if (auto* b = dynamic_cast<Behaviour*>(c)) {
        runtime_.OnBehaviourDeactivated(*b);
        Deactivate(b);
        runtime_.OnBehaviourDestroyed(*b);
        if (b->awoken_) b->OnDestroy();
        // OnDestroy may itself have had this component destroyed, and then the removal below is
        // already done.
        if (!alive) return;
        if (b->worldIndex_ < behaviours_.size()) behaviours_[b->worldIndex_] = nullptr;
        --behaviourCount_;
    }
    auto& list = c->gameObject_->components_;
    LayoutChanged();
    for (auto it = list.begin(); it != list.end(); ++it)
        if (it->get() == c) { list.erase(it); break; }
    needsCompact_ = true;
}

void World::ApplyDestroys(double scaledTime) {
    // Handlers may queue more; those due now are applied in the same pass.
    for (size_t i = 0; i < pendingDestroy_.size();) {
        // The small margin absorbs rounding in the sum of time and delay. The index advances only
        // here, since erasing brings the next entry to the same place.
        if (pendingDestroy_[i].at > scaledTime + 1e-9) { ++i; continue; }
        // Copied and erased before the destroy, because handlers may append to pendingDestroy_ and
        // move its entries in memory.
        auto life = pendingDestroy_[i].life;
        pendingDestroy_.erase(pendingDestroy_.begin() + static_cast<long>(i));
        Object* o = life->object;
        if (!o) continue;
        if (auto* go = dynamic_cast<GameObject*>(o))
            DestroyObjectNow(go);
        else if (auto* c = dynamic_cast<Component*>(o))
            DestroyComponentNow(c);
    }
    Compact();
}

void World::Compact() {
    // While a pass runs the flag stays set, so a later call does the work once the indexes are no
    // longer in use.
    if (!needsCompact_ || iterating_ > 0) return;
    needsCompact_ = false;
    objects_.erase(std::remove(objects_.begin(), objects_.end(), nullptr), objects_.end());
    size_t j = 0;
    // The places are indexes into behaviours_, so they are all rebuilt as the entries move.
    for (auto& places : byMoment_) places.clear();
    // Slides the live ones down in order: [A, null, C] becomes [A, C], and C's index changes from
    // 2 to 1.
    for (size_t i = 0; i < behaviours_.size(); ++i)
        if (behaviours_[i]) {
            behaviours_[j] = behaviours_[i];
            behaviours_[j]->worldIndex_ = j;
            AddPlaces(*behaviours_[j]);
            ++j;
        }
    behaviours_.resize(j);
}

void World::AddRoot(GameObject* o) { roots_.push_back(o->transform_); }

void World::RemoveRoot(GameObject* o) {
    roots_.erase(std::remove(roots_.begin(), roots_.end(), o->transform_), roots_.end());
}

void World::SetRootIndex(GameObject* o, int index) {
    RemoveRoot(o);
    // Clamped after the removal, so a huge index such as that of SetAsLastSibling means the end.
    index = std::clamp(index, 0, static_cast<int>(roots_.size()));
    roots_.insert(roots_.begin() + index, o->transform_);
}

void World::DontDestroyOnLoad(GameObject* o) {
    if (!o) return;
    GameObject& root = o->transform_->root()->gameObject();
    std::vector<GameObject*> all;
    // The whole tree is marked, from the root down, even when a child was passed in.
    CollectSubtree(&root, all);
    for (auto* g : all) g->sceneIndex_ = kPersistentScene;
}

GameObject* World::FindImpl(const std::string& path, bool includeInactive) const {
    if (path.empty()) return nullptr;
    auto visible = [&](const GameObject* g) { return g && !g->destroyPending_ && (includeInactive || g->activeInHierarchy_); };
    size_t slash = path.find('/');
    // A name without a slash is compared with every object at any depth, not just the roots.
    if (slash == std::string::npos) {
        for (auto& o : objects_)
            if (visible(o.get()) && o->name_ == path) return o.get();
        return nullptr;
    }
    std::string first = path.substr(0, slash), rest = path.substr(slash + 1);
    // A leading slash is dropped: "/Root/Child" gives first "Root" and rest "Child", and "/Root"
    // gives an empty rest, which means the root itself.
    size_t start = path[0] == '/' ? 1 : 0;
    if (start) {
        first = path.substr(1, path.find('/', 1) - 1);
        rest = path.find('/', 1) == std::string::npos ? "" : path.substr(path.find('/', 1) + 1);
    }
    // Roots sharing the name are tried in turn until one leads to a visible object. The root's own
    // activity is not tested, only that of the object found.
    for (Transform* r : roots_) {
        if (r->gameObject().name_ != first) continue;
        Transform* t = rest.empty() ? r : r->Find(rest);
        if (t && visible(&t->gameObject())) return &t->gameObject();
    }
    return nullptr;
}

GameObject* World::Find(const std::string& p) const { return FindImpl(p, false); }
GameObject* World::FindIncludingInactive(const std::string& p) const { return FindImpl(p, true); }

GameObject* World::FindWithTag(const std::string& tag) const {
    for (auto& o : objects_)
        if (o && !o->destroyPending_ && o->activeInHierarchy_ && o->tag_ == tag) return o.get();
    return nullptr;
}

std::vector<GameObject*> World::FindGameObjectsWithTag(const std::string& tag) const {
    std::vector<GameObject*> out;
    for (auto& o : objects_)
        if (o && !o->destroyPending_ && o->activeInHierarchy_ && o->tag_ == tag) out.push_back(o.get());
    return out;
}

size_t World::objectCount() const {
    size_t n = 0;
    // Slots of destroyed objects read null until Compact, so the size of objects_ could be too
    // high.
    for (auto& o : objects_)
        if (o) ++n;
    return n;
}

std::vector<GameObject*> World::AllObjects() const {
    std::vector<GameObject*> out;
    for (auto& o : objects_)
        if (o) out.push_back(o.get());
    return out;
}

void World::BeginSingleScene(const std::string& name) {
    std::vector<Transform*> doomed;
    for (Transform* r : roots_)
        if (r->gameObject().sceneIndex_ != kPersistentScene) doomed.push_back(r);
    // Weak references, since the handlers of one root may destroy another that is waiting here.
    std::vector<Ref<GameObject>> refs;
    for (Transform* t : doomed) refs.emplace_back(&t->gameObject());
    for (auto& r : refs)
        if (r) DestroyObjectNow(r.get());
    Compact();
    // Keeps the first two entries, the unnamed scene and the persistent one, so the new scene has
    // index 2 however many were loaded before. Done after the destroys, so handlers can still ask
    // for the old names.
    sceneNames_.resize(2);
    sceneNames_.push_back(name);
    activeScene_ = static_cast<int>(sceneNames_.size()) - 1;
    ++scenesBegun_;
}

void World::BeginAdditiveScene(const std::string& name) {
    // Appended without looking for the same name, so a scene added twice has two indexes, and
    // UnloadScene removes the objects of both.
    sceneNames_.push_back(name);
    activeScene_ = static_cast<int>(sceneNames_.size()) - 1;
    ++scenesBegun_;
}

void World::UnloadScene(const std::string& name) {
    std::vector<Ref<GameObject>> refs;
    for (Transform* r : roots_) {
        int idx = r->gameObject().sceneIndex_;
        // Indexes 0 and 1 are excluded, so unnamed and persistent objects stay whatever name is
        // given. The entry in sceneNames_ remains, as objects refer to scenes by position.
        if (idx > kPersistentScene && sceneNames_[static_cast<size_t>(idx)] == name) refs.emplace_back(&r->gameObject());
    }
    for (auto& r : refs)
        if (r) DestroyObjectNow(r.get());
    Compact();
}

const std::string& World::SceneOf(const GameObject& o) const {
    // The root decides, so an object moved below a root of another scene counts as part of that
    // scene.
    int idx = o.transform_->root()->gameObject().sceneIndex_;
    return sceneNames_[static_cast<size_t>(std::clamp(idx, 0, static_cast<int>(sceneNames_.size()) - 1))];
}

void World::RunStarts() {
    // The size is read each turn: behaviours enabled by a Start are appended and started in this
    // same run.
    for (size_t i = 0; i < pendingStart_.size(); ++i) {
        Behaviour* b = pendingStart_[i].get();
        if (!b) continue;
        // Cleared even when Start is skipped below, so a behaviour disabled before its Start can
        // queue again when it is next enabled.
        b->startQueued_ = false;
        if (b->started_ || b->destroyPending_ || !b->isActiveAndEnabled()) continue;
        b->started_ = true;
        b->Start();
    }
    pendingStart_.clear();
}

void World::RunFixedUpdate() {
    // Asking for a single moment selects its place list, so types without their own code for it
    // cost nothing. A behaviour must have gone through RunStarts before it is called.
    ForEachActiveBehaviour(Behaviour::kFixedUpdate, [](Behaviour& b) { b.FixedUpdate(); });
}

void World::RunUpdate() {
    // The state is tested just before each call, so a behaviour disabled by an earlier Update in
    // the same pass is left out at once.
    ForEachActiveBehaviour(Behaviour::kUpdate, [](Behaviour& b) { b.Update(); });
}

void World::RunLateUpdate() {
    ForEachActiveBehaviour(Behaviour::kLateUpdate, [](Behaviour& b) { b.LateUpdate(); });
}
