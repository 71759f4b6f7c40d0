// Finding objects by type answers from a list per type that the world keeps between changes.
// After every kind of change the answer must be what a walk over every object gives: the
// same components, in object order and then component order, without the inactive or the
// ones being destroyed.
#include <gtest/gtest.h>

#include <functional>

#include "platform/Runtime.h"

namespace {

class Part : public Behaviour {};
class Wheel : public Part {};
class Bell : public Behaviour {};

// What the lookup must give: every live, active object in creation order, its parts in order.
template <class T>
std::vector<T*> Walk(World& world, bool includeInactive) {
    std::vector<T*> out;
    for (GameObject* o : world.AllObjects()) {
        if (o->destroyPending() || (!includeInactive && !o->activeInHierarchy())) continue;
        for (T* t : o->GetComponents<T>()) out.push_back(t);
    }
    return out;
}

struct Change {
    const char* what;
    std::function<void(Runtime&)> apply;
};

TEST(FindByTypeTest, EveryChangeIsSeenByTheNextLookup) {
    Runtime rt;
    World& w = rt.world();
    GameObject* a = w.CreateObject("a");
    a->AddComponent<Part>();
    GameObject* b = w.CreateObject("b");
    b->AddComponent<Wheel>();
    GameObject* child = w.CreateObject("child", &b->transform());
    child->AddComponent<Part>();
    Ref<GameObject> later;

    const std::vector<Change> changes = {
        {"nothing changed", [](Runtime&) {}},
        {"a second part on the first object goes after its first",
         [&](Runtime&) { a->AddComponent<Wheel>(); }},
        {"a new object with a part", [&](Runtime& r) { later = r.world().CreateObject("later"); later->AddComponent<Part>(); }},
        {"a part of another type only", [&](Runtime&) { a->AddComponent<Bell>(); }},
        {"a parent switched off hides its child", [&](Runtime&) { b->SetActive(false); }},
        {"and switched on again", [&](Runtime&) { b->SetActive(true); }},
        {"a part destroyed at once", [&](Runtime&) { rt.world().DestroyImmediate(a->GetComponent<Wheel>()); }},
        {"an object to be destroyed at the frame's end is gone already",
         [&](Runtime& r) { r.world().Destroy(later); }},
        {"the frame ends and it is destroyed", [](Runtime& r) { r.Frame(1.0 / 60); }},
        {"a whole parent destroyed at once", [&](Runtime& r) { r.world().DestroyImmediate(b); }},
        {"a part marked for destruction", [&](Runtime& r) { r.world().Destroy(a->GetComponent<Part>()); }},
        {"the frame ends", [](Runtime& r) { r.Frame(1.0 / 60); }},
    };
    for (const Change& c : changes) {
        // Asked before the change too, so a list kept from before would show.
        (void)w.FindObjectsOfType<Part>();
        (void)w.FindObjectsOfType<Wheel>(true);
        c.apply(rt);
        SCOPED_TRACE(c.what);
        EXPECT_EQ(w.FindObjectsOfType<Part>(), Walk<Part>(w, false));
        EXPECT_EQ(w.FindObjectsOfType<Part>(true), Walk<Part>(w, true));
        EXPECT_EQ(w.FindObjectsOfType<Wheel>(), Walk<Wheel>(w, false));
        EXPECT_EQ(w.FindObjectsOfType<Bell>(), Walk<Bell>(w, false));
        auto parts = Walk<Part>(w, false);
        EXPECT_EQ(w.FindObjectOfType<Part>(), parts.empty() ? nullptr : parts.front());
    }
}

TEST(FindByTypeTest, TheFirstThatIsPickedIsFound) {
    Runtime rt;
    World& w = rt.world();
    GameObject* off = w.CreateObject("off");
    off->AddComponent<Wheel>();
    off->SetActive(false);
    Wheel* first = w.CreateObject("first")->AddComponent<Wheel>();
    Wheel* second = w.CreateObject("second")->AddComponent<Wheel>();
    second->gameObject().SetTag("Spare");
    EXPECT_EQ(w.FindObjectOfType<Wheel>([](Wheel& x) { return x.CompareTag("Spare"); }), second);
    EXPECT_EQ(w.FindObjectOfType<Wheel>([](Wheel&) { return true; }), first);
    EXPECT_EQ(w.FindObjectOfType<Wheel>([](Wheel& x) { return x.gameObject().name() == "off"; }), nullptr);
    EXPECT_EQ(w.FindObjectOfType<Wheel>([](Wheel& x) { return x.gameObject().name() == "off"; }, true),
              off->GetComponent<Wheel>());
}

}  // namespace
