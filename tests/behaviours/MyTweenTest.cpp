// The tween shortcuts: what each starts from and ends on, instant tweens, replacing a
// running tween, and following the game's time scale.
#include <gtest/gtest.h>

#include "behaviours/MyTween.h"
#include "tests/platform/tween/TweenFixture.h"

using MyTweenTest = TweenFixture;

// Checks the MyTween shortcuts on the fixture's one object, go, reading the results through its
// transform tr and a FakeSprite. Each fixture frame advances the clock by a quarter of a second,
// so a tween of 1 second takes four frames and the expected values can be worked out by hand. The
// shortcuts return the tweener, whose settings and enabled state are checked as well.
TEST_F(MyTweenTest, ZeroDurationSetsTheEndAtOnceAndLeavesNothingRunning) {
    auto* sprite = go->AddComponent<FakeSprite>();
    auto* move = MyTween::MoveTo(go, 0, {3, 4, 0}, TweenMethod::EaseIn, TweenStyle::Loop, 0.5f);
    auto* rot = MyTween::RotateTo(go, 0, Quat::Euler(0, 0, 45), 0);
    // A negative duration is treated like zero.
    auto* scale = MyTween::ScaleTo(go, -1, {2, 2, 1}, 0);
    auto* color = MyTween::ColorTo(go, 0, Color{0, 1, 0, 1}, 0);
    auto* alpha = MyTween::AlphaTo(go, 0, 0.25f, 0);
    EXPECT_EQ(tr.localPosition(), (Vec3{3, 4, 0}));
    EXPECT_NEAR(tr.localEulerAngles().z, 45, 1e-3);
    EXPECT_EQ(tr.localScale(), (Vec3{2, 2, 1}));
    // ColorTo set green with alpha 1, then AlphaTo changed the alpha alone, so the order of the
    // two calls matters for this value.
    EXPECT_EQ(sprite->color, (Color{0, 1, 0, 0.25f}));
    for (WidgetTweener* t : std::initializer_list<WidgetTweener*>{move, rot, scale, color, alpha})
        EXPECT_FALSE(t->enabled());
    // The settings are still taken, for a later PlayForward.
    EXPECT_EQ(move->style, TweenStyle::Loop);
    EXPECT_EQ(move->method, TweenMethod::EaseIn);
    // Moves the object away from the end value; a tween still running would pull it back within
    // these frames.
    tr.SetLocalPosition({0, 0, 0});
    Frames(4);
    EXPECT_EQ(tr.localPosition(), (Vec3{0, 0, 0}));
}

TEST_F(MyTweenTest, ANewMoveReplacesTheRunningOneFromWhereTheObjectIs) {
    auto* first = MyTween::MoveTo(go, 1, {10, 0, 0}, 0);
    Frames(2);
    EXPECT_FLOAT_EQ(tr.localPosition().x, 5);
    auto* second = MyTween::MoveTo(go, 1, {0, 0, 0}, TweenMethod::Linear, TweenStyle::Once, 0);
    // The same component is used again, so the first pointer now describes the second move.
    EXPECT_EQ(first, second);
    Frames(2);
    // The second move starts at 5, where the first had got to, and half of its time is over: 2.5.
    EXPECT_FLOAT_EQ(tr.localPosition().x, 2.5f);
    Frames(2);
    EXPECT_EQ(tr.localPosition().x, 0);
    EXPECT_FALSE(second->enabled());
}

TEST_F(MyTweenTest, FollowsTheGameTimeScaleAndItsDelay) {
    auto* t = MyTween::ScaleTo(go, 0.5f, {3, 3, 3}, TweenMethod::Linear, TweenStyle::Once, 0.25f);
    EXPECT_FALSE(t->ignoreTimeScale);
    Frames(1);
    EXPECT_EQ(tr.localScale(), (Vec3{1, 1, 1}));
    rt.clock().SetTimeScale(0);
    Frames(4);
    EXPECT_EQ(tr.localScale(), (Vec3{1, 1, 1}));
    rt.clock().SetTimeScale(1);
    // The first frame used up the delay and the stopped frames added nothing, so this is the first
    // of two moving frames: the scale goes from 1 to 2, then to 3.
    Frames(1);
    EXPECT_EQ(tr.localScale(), (Vec3{2, 2, 2}));
    Frames(1);
    EXPECT_EQ(tr.localScale(), (Vec3{3, 3, 3}));
}

TEST_F(MyTweenTest, RotateToInterpolatesEulerAnglesAndColourGoesToTheSprite) {
    tr.SetLocalEulerAngles({0, 0, 10});
    auto* rot = MyTween::RotateTo(go, 1, Quat::Euler(0, 0, 90), 0);
    EXPECT_NEAR(rot->from.z, 10, 1e-3);
    EXPECT_NEAR(rot->to.z, 90, 1e-3);
    // Half of the second has passed: 10 + (90 - 10) / 2 = 50.
    Frames(2);
    EXPECT_NEAR(tr.localEulerAngles().z, 50, 1e-3);

    auto* sprite = go->AddComponent<FakeSprite>();
    sprite->color = Color{1, 1, 1, 1};
    MyTween::ColorTo(go, 0.5f, Color{0.7f, 0.7f, 0.7f, 1}, TweenMethod::EaseInOut, TweenStyle::Once, 0);
    Frames(2);
    EXPECT_EQ(sprite->color, (Color{0.7f, 0.7f, 0.7f, 1}));
}

TEST_F(MyTweenTest, NoObjectIsLoggedAndSkipped) {
    int warnings = 0;
    rt.log().AddSink([&](double, LogLevel l, const std::string&) { warnings += l == LogLevel::Warning; });
    EXPECT_EQ(MyTween::MoveTo(nullptr, 1, {1, 1, 1}, 0), nullptr);
    EXPECT_EQ(MyTween::AlphaTo(nullptr, 1, 0, 0), nullptr);
    // One warning for each call.
    EXPECT_EQ(warnings, 2);
}
