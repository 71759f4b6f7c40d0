// Widget tweeners: one per object and kind, styles and their boundaries, start delay, game or
// real time, reset and sampling, and the finished event.
#include <gtest/gtest.h>

#include <cmath>

#include "framework/MgrTool.h"
#include "platform/scene/SceneLoader.h"
#include "platform/tween/TweenAlpha.h"
#include "platform/tween/TweenPosition.h"
#include "platform/tween/TweenRotation.h"
#include "platform/tween/TweenScale.h"
#include "tests/platform/tween/TweenFixture.h"

using WidgetTweenerTest = TweenFixture;

namespace {
// Sets up the slide most tests here share: from 0 to 8 along x, so a slide of 1 s moves 2 units
// per frame of 0.25 s. Begin hands back the object's existing tweener if it has one, so settings
// not written here, such as delay, are not set by this helper.
TweenPosition* Slide(GameObject& go, float duration, TweenStyle style) {
    auto* t = WidgetTweener::Begin<TweenPosition>(go, duration);
    t->from = {0, 0, 0};
    t->to = {8, 0, 0};
    t->style = style;
    return t;
}
}  // namespace

TEST_F(WidgetTweenerTest, OneTweenerPerObjectAndKind) {
    auto* a = WidgetTweener::Begin<TweenPosition>(*go, 1);
    auto* b = WidgetTweener::Begin<TweenPosition>(*go, 2);
    auto* s = WidgetTweener::Begin<TweenScale>(*go, 1);
    EXPECT_EQ(a, b);
    EXPECT_EQ(go->GetComponents<TweenPosition>().size(), 1u);
    // The pointers have different types, so they are compared through their common base.
    EXPECT_NE(static_cast<WidgetTweener*>(a), static_cast<WidgetTweener*>(s));
    EXPECT_EQ(b->duration, 2);
}

TEST_F(WidgetTweenerTest, StylesMeetTheirEndsExactly) {
    struct Row { TweenStyle style; float at1, at2, at2_25; bool enabledAfter; };
    // At 1 s a Loop still shows its end, 8, where a Restart loop of a value tween shows the new
    // loop's start. A quarter second into the third pass, both Loop and PingPong are at 2.
    const Row rows[] = {
        {TweenStyle::Once, 8, 8, 8, false},
        {TweenStyle::Loop, 8, 8, 2, true},
        {TweenStyle::PingPong, 8, 0, 2, true},
    };
    for (const Row& r : rows) {
        SCOPED_TRACE(EnumNames(r.style)[static_cast<size_t>(r.style)]);
        int finished = 0;
        auto* t = Slide(*go, 1, r.style);
        int id = t->onFinished.AddListener([&] { ++finished; });
        Frames(4);
        EXPECT_EQ(tr.localPosition().x, r.at1);
        Frames(4);
        EXPECT_EQ(tr.localPosition().x, r.at2);
        Frames(1);
        EXPECT_EQ(tr.localPosition().x, r.at2_25);
        EXPECT_EQ(t->enabled(), r.enabledAfter);
        EXPECT_EQ(finished, r.style == TweenStyle::Once ? 1 : 0);
        // The next row gets the same component back from Begin, and this listener refers to a
        // counter that ends with this row.
        t->onFinished.RemoveListener(id);
        // Loop and PingPong do not stop by themselves.
        t->SetEnabled(false);
    }
}

TEST_F(WidgetTweenerTest, StartDelayAndTimeScale) {
    auto* t = Slide(*go, 1, TweenStyle::Once);
    // Set before the first frame, so the two frames that follow are spent entirely on the delay.
    t->delay = 0.5f;
    t->ignoreTimeScale = false;
    Frames(2);
    EXPECT_EQ(tr.localPosition().x, 0);
    Frames(2);
    EXPECT_EQ(tr.localPosition().x, 4);
    rt.clock().SetTimeScale(0);
    Frames(4);
    EXPECT_EQ(tr.localPosition().x, 4);  // game time stands still
    // Switched in the middle of the slide: the remaining half takes two frames even though the
    // time scale is still 0.
    t->ignoreTimeScale = true;
    Frames(2);
    EXPECT_EQ(tr.localPosition().x, 8);  // real time does not
    EXPECT_FALSE(t->enabled());
}

TEST_F(WidgetTweenerTest, ResetPlayAndSample) {
    auto* t = Slide(*go, 1, TweenStyle::Once);
    Frames(4);
    EXPECT_FALSE(t->enabled());
    t->method = TweenMethod::EaseInOut;
    // Places the object at once, although the tweener is disabled and no frame runs.
    t->Sample(0.25f, false);
    // f - sin(2 * pi * f) / (2 * pi) at f = 0.25, where the sine is 1: about 0.0908 of the way, or
    // 0.727 of 8.
    EXPECT_NEAR(tr.localPosition().x, 8 * (0.25 - 1 / (2 * 3.14159265)), 1e-5);
    t->ResetToBeginning();
    EXPECT_EQ(tr.localPosition().x, 0);
    t->PlayForward();
    Frames(2);
    EXPECT_FLOAT_EQ(tr.localPosition().x, 4);  // EaseInOut is symmetric about the middle
    t->PlayReverse();  // turns round where it is
    // Half the slide was done, so half a second takes it back; reaching the start in reverse
    // disables the tweener just as reaching the end does.
    Frames(2);
    EXPECT_EQ(tr.localPosition().x, 0);
    EXPECT_FALSE(t->enabled());
}

TEST_F(WidgetTweenerTest, DisabledWhileInactiveAndPlacedFromScenes) {
    const char* scene = R"({"objects": [
        {"name": "Badge", "components": [
            {"type": "TweenScale", "from": [0, 0, 0], "to": [2, 2, 2], "duration": 0.5,
             "method": "BounceOut", "style": "PingPong", "ignoreTimeScale": false},
            {"type": "TweenRotation", "from": [0, 0, 0], "to": [0, 0, 90], "duration": 1, "delay": 0.25}]}]})";
    ASSERT_TRUE(rt.loader().LoadSceneText(scene, "tween-scene", "TweenScene"));
    EXPECT_TRUE(rt.lastLoadErrors().empty());
    GameObject* badge = rt.world().Find("Badge");
    ASSERT_NE(badge, nullptr);
    auto* scale = badge->GetComponent<TweenScale>();
    auto* rot = badge->GetComponent<TweenRotation>();
    ASSERT_TRUE(scale && rot);
    EXPECT_EQ(scale->method, TweenMethod::BounceOut);
    EXPECT_EQ(scale->style, TweenStyle::PingPong);
    EXPECT_FALSE(scale->ignoreTimeScale);
    // The scale has finished its first 0.5 s and stands at the top. The rotation lost 0.25 s to
    // its delay, so it is a quarter of the way to 90.
    Frames(2);
    EXPECT_EQ(badge->transform().localScale(), (Vec3{2, 2, 2}));
    EXPECT_NEAR(badge->transform().localEulerAngles().z, 22.5f, 1e-3);
    badge->SetActive(false);
    // A tweener that ran on while inactive would already have left 2.
    Frames(1);
    badge->SetActive(true);
    Vec3 held = badge->transform().localScale();
    EXPECT_EQ(held, (Vec3{2, 2, 2}));
    Frames(1);  // back on its way down
    EXPECT_LT(badge->transform().localScale().x, 2);
}

TEST_F(WidgetTweenerTest, AlphaNeedsSomethingWithAColour) {
    std::vector<std::string> warnings;
    rt.log().AddSink([&](double, LogLevel l, const std::string& text) {
        if (l == LogLevel::Warning) warnings.push_back(text);
    });
    // This object has no component with a colour, so there is nothing for the alpha to be written
    // to.
    auto* bare = WidgetTweener::Begin<TweenAlpha>(*go, 0.5f);
    bare->to = 0;
    Frames(3);
    EXPECT_EQ(warnings.size(), 1u);  // said once, not every frame
    GameObject* lit = rt.world().CreateObject("Lit");
    auto* sprite = lit->AddComponent<FakeSprite>();
    sprite->color = Color{1, 0.5f, 0.25f, 1};
    auto* a = WidgetTweener::Begin<TweenAlpha>(*lit, 0.5f);
    a->from = 1;
    a->to = 0.5f;
    Frames(1);
    // Half way from 1 to 0.5; the other channels must keep the sprite's own values.
    EXPECT_FLOAT_EQ(sprite->color.a, 0.75f);
    EXPECT_FLOAT_EQ(sprite->color.g, 0.5f);
}

namespace {
// Starts a tweener from its own object's frame update, as game code does.
class SlideOnUpdate : public Behaviour {
public:
    // Matches no frame until a test sets it.
    int startFrame = -1;
    void Update() override {
        // Equality starts the slide in one frame only; calling Begin on every later frame would
        // keep starting it over.
        if (static_cast<int>(runtime().clock().frameCount()) == startFrame) Slide(gameObject(), 1, TweenStyle::Once);
    }
};
}  // namespace

TEST_F(WidgetTweenerTest, ATweenerStartedInAFrameMovesInThatFrame) {
    auto* s = go->AddComponent<SlideOnUpdate>();
    s->startFrame = 2;
    // The slide starts during the second frame's update and is moved later in that same frame,
    // unlike a value tween, which waits for the next one.
    Frames(2);
    EXPECT_EQ(tr.localPosition().x, 2);  // a quarter of the way after its first frame
    Frames(3);
    EXPECT_EQ(tr.localPosition().x, 8);
    EXPECT_FALSE(go->GetComponent<TweenPosition>()->enabled());
}

TEST_F(WidgetTweenerTest, TheButtonBounceReachesEveryStep) {
    // Each step of the press bounce is cut off by the next one when its wait ends: it has to
    // start moving at once to reach its scale in time.
    auto* tool = rt.world().CreateObject("Tool")->AddComponent<MgrTool>();
    Frames(3, 1.0 / 60);
    tool->PressBounce(go, 0);
    // Starts with the scale before the press, so that the first rise is seen as a movement.
    std::vector<float> scales{1};
    for (int i = 0; i < 40; ++i) {
        rt.Frame(1.0 / 60);
        scales.push_back(tr.localScale().x);
    }
    std::vector<float> turns;  // where the scale turns round, and where it settles
    int direction = 0;
    for (size_t i = 1; i < scales.size(); ++i) {
        float d = scales[i] - scales[i - 1];
        // Frames without movement are skipped and the last direction is kept, so a pause at a
        // step's end does not count as a turn.
        if (std::fabs(d) < 1e-6f) continue;
        int now = d > 0 ? 1 : -1;
        // The first movement sets the direction without recording a turn. After that, a change of
        // sign means the sample before it was the peak or the dip: 1 up to 1.3, then down, records
        // 1.3.
        if (direction != 0 && now != direction) turns.push_back(scales[i - 1]);
        direction = now;
    }
    // The resting scale is not followed by a change of direction, so it is added by hand as the
    // sixth value.
    turns.push_back(scales.back());
    const std::vector<float> expected{1.3f, 0.9f, 1.2f, 1.0f, 1.05f, 1.0f};
    // Stops the test on a wrong count, since the loop below indexes both lists by the expected
    // length.
    ASSERT_EQ(turns.size(), expected.size());
    for (size_t i = 0; i < expected.size(); ++i) EXPECT_NEAR(turns[i], expected[i], 1e-4) << "step " << i;
}
