// The frame calls FixedUpdate, Update and LateUpdate only on behaviours whose type has its
// own code for them; an override the world cannot see from outside must still be called.
#include <gtest/gtest.h>

#include <string>

#include "platform/Runtime.h"

namespace {

struct Counts {
    int fixed = 0, update = 0, late = 0;
};

class Quiet : public Behaviour {};

class Public : public Behaviour {
public:
    Counts* counts = nullptr;
    void Update() override { ++counts->update; }
};

class Hidden : public Behaviour {
public:
    Counts* counts = nullptr;

private:
    void FixedUpdate() override { ++counts->fixed; }

protected:
    void LateUpdate() override { ++counts->late; }
};

class FromBase : public Public {};

TEST(FrameMomentsTest, OnlyTheMomentsATypeHasAreCalledAndNoneIsMissed) {
    EXPECT_EQ(Behaviour::MomentsOf<Quiet>(), 0);
    EXPECT_EQ(Behaviour::MomentsOf<Public>(), Behaviour::kUpdate);
    EXPECT_EQ(Behaviour::MomentsOf<FromBase>(), Behaviour::kUpdate);

    Runtime rt;
    Counts pub, hidden, base;
    rt.world().CreateObject("quiet")->AddComponent<Quiet>();
    rt.world().CreateObject("public")->AddComponent<Public>()->counts = &pub;
    rt.world().CreateObject("hidden")->AddComponent<Hidden>()->counts = &hidden;
    rt.world().CreateObject("base")->AddComponent<FromBase>()->counts = &base;
    rt.Advance(1, 50);  // 50 frames of exactly one physics step each
    EXPECT_EQ(pub.update, 50);
    EXPECT_EQ(base.update, 50);
    EXPECT_EQ(hidden.fixed, 50);
    EXPECT_EQ(hidden.late, 50);
}

// Writes its name into a shared order when updated; the first one, once, destroys another
// at once and makes a new one, both in the middle of the pass.
class Named : public Behaviour {
public:
    std::string* order = nullptr;
    char name = '?';
    GameObject* destroy = nullptr;
    bool makeOne = false;
    void Update() override {
        *order += name;
        if (destroy) runtime().world().DestroyImmediate(destroy);
        destroy = nullptr;
        if (makeOne) {
            auto* n = runtime().world().CreateObject("new")->AddComponent<Named>();
            n->order = order;
            n->name = 'n';
        }
        makeOne = false;
    }
};

TEST(FrameMomentsTest, UpdateOrderHoldsThroughDestroysAndNewcomersInAPass) {
    Runtime rt;
    std::string order;
    auto make = [&](char name) {
        auto* b = rt.world().CreateObject(std::string(1, name))->AddComponent<Named>();
        b->order = &order;
        b->name = name;
        rt.world().CreateObject("quiet")->AddComponent<Quiet>();  // in between, never called
        return b;
    };
    Named* a = make('a');
    make('b');
    Named* c = make('c');
    make('d');
    rt.Frame(1.0 / 60);
    EXPECT_EQ(order, "abcd");
    a->destroy = &c->gameObject();
    a->makeOne = true;
    order.clear();
    rt.Frame(1.0 / 60);
    EXPECT_EQ(order, "abd");  // c gone at once, the newcomer waits for the next pass
    order.clear();
    rt.Frame(1.0 / 60);
    EXPECT_EQ(order, "abdn");
    rt.world().DestroyImmediate(&a->gameObject());  // outside a pass: the lists close up
    make('e');
    order.clear();
    rt.Frame(1.0 / 60);
    EXPECT_EQ(order, "bdne");
}

}  // namespace
