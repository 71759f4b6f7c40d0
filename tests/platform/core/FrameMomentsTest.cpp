// The frame calls FixedUpdate, Update and LateUpdate only on behaviours whose type has its
// own code for them; an override the world cannot see from outside must still be called.
#include <gtest/gtest.h>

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

}  // namespace
