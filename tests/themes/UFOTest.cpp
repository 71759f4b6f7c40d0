// The flying saucer: six balls one every half second after the lead-in, their kinds from the
// refill chooser's keys, growing from half size, settling like the fill's balls; the saucer's
// animations, sway and flight; a second trigger during a visit; taps on the saucer.
#include <string>
#include <vector>

#include "platform/physics/Rigidbody2D.h"
#include "platform/render/Camera.h"
#include "platform/scene/SceneLoader.h"
#include "platform/skeletal/SkeletonAnimation.h"
#include "platform/tween/TweenRotation.h"
#include "play/AddCapsule.h"
#include "play/CapsuleBall.h"
#include "tests/framework/FrameworkFixture.h"
#include "themes/MyPathMove.h"
#include "themes/UFO.h"

namespace {

// Steps a world built from JSON text in fixed 0.02 s frames, triggers the saucer with
// UFOAddCapsule and compares what happens with a timetable measured from the trigger. SetUp writes
// the ball prefabs and the skeleton, then loads the scene that names them. Until is how the tests
// advance time, and it also records new balls in drops, so timing and placement are checked from
// those records afterwards. ExpectBatch compares the records with the batch the UFO component
// currently holds, so it has to run before another trigger replaces that batch.
constexpr double kFrame = 0.02;

// Name and kind are pasted into the JSON unescaped, so they must not contain quotes or
// backslashes. Every template starts with the tag NewBall; the six-ball test later looks for
// CapsuleBall::kCatchableTag instead.
std::string BallTemplate(const std::string& name, const std::string& kind) {
    return R"({"name": ")" + name + R"(", "tag": "NewBall", "components": [
        {"type": "Rigidbody2D"}, {"type": "CircleCollider2D", "radius": 0.45},
        {"type": "CapsuleBall", "capsuleKind": ")" + kind + R"("}]})";
}

// The saucer flies one leg in 1.5 s and then hovers at (-2, 6.5) above a floor at y 0; its
// clone point is its centre, so the sway does not move it.
const char* kScene = R"({"objects": [
    {"name": "Main Camera", "tag": "MainCamera", "position": [0, 0, -10],
     "components": [{"type": "Camera", "orthographicSize": 7.2}]},
    {"name": "Floor", "position": [0, -0.5],
     "components": [{"type": "Rigidbody2D", "bodyType": "Static"}, {"type": "BoxCollider2D", "size": [30, 1]}]},
    {"name": "Refill", "components": [{"type": "AddCapsule", "coinObject": "Coin",
        "capsuleBallObjects": ["RedBall", "BlueBall"], "payCapsuleBall": "PayBall"}]},
    {"name": "Balls"},
    {"name": "Path", "children": [{"name": "W0", "position": [-12, 9]}, {"name": "W1", "position": [-6, 8]},
                                  {"name": "W2", "position": [-2, 6.5]}]},
    {"name": "UFO", "components": [
        {"type": "MyPathMove", "paths": ["Path/W0", "Path/W1", "Path/W2"], "duration": 1.5, "pathType": "Linear"},
        {"type": "UFO", "m_UFO": "UFO/Carrier", "uFOAnim": "UFO/Carrier/Anim", "_PathMove": "UFO",
         "_AddCapsule": "Refill", "clonePoint": "UFO/Carrier/ClonePoint", "ballParent": "Balls"}],
     "children": [{"name": "Carrier", "position": [-12, 9], "components": [
                      {"type": "TweenRotation", "from": [0, 0, -6], "to": [0, 0, 6], "style": "PingPong",
                       "duration": 1}],
                   "children": [{"name": "Anim", "components": [{"type": "SkeletonAnimation",
                                    "skeletonName": "ufo_test", "animationName": "idle", "loop": true}]},
                                {"name": "ClonePoint"}]}]}]})";

// The animation names are the ones the tests read back from track 0. Both last 1 s, so "motion" at
// the expected time scale of 0.6 runs for about 1.67 s.
const char* kSkeleton = R"({"bones": [{"name": "root"}, {"name": "hatch", "parent": "root"}],
    "animations": {
      "idle": {"bones": {"root": {"translate": [{"time": 0, "x": 0, "y": 0}, {"time": 1, "x": 0, "y": 0.1}]}}},
      "motion": {"bones": {"hatch": {"rotate": [{"time": 0, "angle": 0}, {"time": 1, "angle": 20}]}}}}})";

// What a ball looked like in the frame Until first saw it. The clone point is stored from that
// same frame, so the comparison still holds after the ball has fallen. The ball pointer is
// borrowed from the world, not owned.
struct Drop {
    CapsuleBall* ball;
    double time;
    Vec3 position, scale, clonePoint;
};

class UFOTest : public fwtest::FrameworkTest {
protected:
    // Null until SetUp has loaded the scene.
    UFO* ufo = nullptr;
    // In order of appearance and never cleared within a test, so a second batch starts at the
    // index where the first one stopped.
    std::vector<Drop> drops;

    // The files come before the scene, because the scene's components refer to them by name. A
    // failed ASSERT here makes GoogleTest skip the test body, so the tests can use ufo without a
    // null check.
    void SetUp() override {
        FrameworkTest::SetUp();
        // Toy templates of an odd kind: only the keys can make them toy or coin balls.
        Write("Resources/Prefabs/Coin.json", BallTemplate("Coin", "Coin"));
        Write("Resources/Prefabs/PayBall.json", BallTemplate("PayBall", "PayToyBall"));
        Write("Resources/Prefabs/RedBall.json", BallTemplate("RedBall", "PropBall"));
        Write("Resources/Prefabs/BlueBall.json", BallTemplate("BlueBall", "PropBall"));
        Write("Resources/Animations/ufo_test.json", kSkeleton);
        Start();
        ASSERT_TRUE(rt->loader().LoadSceneText(kScene, "ufo.json", "e_01"));
        ufo = rt->world().FindObjectOfType<UFO>();
        ASSERT_NE(ufo, nullptr);
        // The scene text does not mark Anim inactive, yet the first test expects it hidden right
        // after SetUp, so that has to have happened by the end of this frame.
        rt->Frame(kFrame);
    }
    double Now() const { return rt->clock().time(); }
    // Searches inactive objects too, because Anim is hidden outside a visit and the tests still
    // need to read it then. The result is dereferenced unchecked, so the path must match kScene.
    GameObject& Anim() { return *rt->world().FindIncludingInactive("UFO/Carrier/Anim"); }
    Transform& Carrier() { return rt->world().Find("UFO/Carrier")->transform(); }
    // Frames until time t, noting each ball as it appears (before any physics step moves it).
    void Until(double t) {
        // The clock is a sum of 0.02 steps and may land a hair below t; the 1e-9 keeps that from
        // costing an extra frame. A t between frames is overshot: from 0, Until(0.05) stops at
        // 0.06. A t already past runs nothing.
        while (Now() < t - 1e-9) {
            rt->Frame(kFrame);
            Transform* balls = &rt->world().Find("Balls")->transform();
            for (Transform* c : balls->children()) {
                auto* b = c->gameObject().GetComponent<CapsuleBall>();
                // A ball is recognised by its component pointer, so it is recorded once, with the
                // time and scale of its first frame. Children without a CapsuleBall are passed
                // over.
                bool known = false;
                for (auto& d : drops) known = known || d.ball == b;
                if (b && !known)
                    drops.push_back({b, Now(), c->position(), c->localScale(),
                                     rt->world().Find("UFO/Carrier/ClonePoint")->transform().position()});
            }
        }
    }
    // Drops first.. are the current batch: its templates, and kinds as its keys say (keys 0
    // and 3 keep the template's own kind).
    void ExpectBatch(size_t first) {
        // An exact count, so a missing ball and a surplus one both fail here, before drops is
        // indexed.
        ASSERT_EQ(drops.size(), first + 6);
        for (size_t i = 0; i < 6; ++i) {
            CapsuleBall* ball = drops[first + i].ball;
            std::string name = ball->gameObject().name();
            SCOPED_TRACE("ball " + std::to_string(i + 1) + " " + name);
            EXPECT_EQ(name, ufo->batchTemplates[i].name);
            int key = ufo->batchKeys[i];
            // The key is looked at first and the template's name only when the key does not force
            // a kind. RedBall is written as a PropBall: with kToyBall it must come out as a
            // ToyBall, with key 0 it stays a PropBall.
            CapsuleKind expected = key == AddCapsule::kToyBall    ? CapsuleKind::ToyBall
                                   : key == AddCapsule::kCoinBall ? CapsuleKind::CoinBall
                                   : name == "Coin"               ? CapsuleKind::Coin
                                   : name == "PayBall"            ? CapsuleKind::PayToyBall
                                                                  : CapsuleKind::PropBall;
            EXPECT_EQ(ball->capsuleKind, expected);
        }
    }
};

}  // namespace

TEST_F(UFOTest, HiddenUntilTriggered) {
    EXPECT_FALSE(Anim().activeSelf());
    // Long enough for a whole batch: had a visit begun by itself at load, its sixth ball would
    // have come about 4.8 s later.
    Until(5);
    EXPECT_TRUE(drops.empty());
    EXPECT_FALSE(Anim().activeSelf());
}

TEST_F(UFOTest, SixBallsOneEveryHalfSecondAfterTheLeadInOfTheKindsTheKeysSay) {
    auto* sway = Carrier().gameObject().GetComponent<TweenRotation>();
    Until(0.64);  // the sway is well into its swing
    // The sway must be far from its start here, or the small factor expected after the trigger
    // would not prove a restart.
    ASSERT_GT(sway->tweenFactor(), 0.5f);
    double t0 = Now();
    // No frame runs between this call and the checks up to the log line, so the saucer's
    // appearance, the planned batch and the jump to the first waypoint must all happen inside the
    // call.
    ufo->UFOAddCapsule();

    auto* anim = Anim().GetComponent<SkeletonAnimation>();
    EXPECT_TRUE(Anim().activeSelf());
    EXPECT_EQ(anim->state()->GetCurrent(0)->name(), "idle");
    // The scene sets idle to loop, so this shows that the trigger plays it afresh as a single run.
    EXPECT_FALSE(anim->state()->GetCurrent(0)->loop);
    EXPECT_EQ(Carrier().localPosition().xy(), (Vec2{-12, 9})) << "the flight starts at the first waypoint";
    ASSERT_EQ(ufo->batchTemplates.size(), 6u);
    EXPECT_EQ(ufo->batchKeys, rt->world().FindObjectOfType<AddCapsule>()->keyList);
    EXPECT_TRUE(Logged("第一次添加球"));

    Until(t0 + 0.5 + kFrame);
    // One or two frames into a 1 s tween the factor is about 0.02 to 0.04. Left alone, the
    // ping-pong would be on its way back by now, which the direction check would also catch.
    EXPECT_LT(sway->tweenFactor(), 0.05f) << "the sway starts over half a second in";
    EXPECT_EQ(sway->direction(), 1);
    Until(t0 + 1.5 + kFrame);
    auto motion = anim->state()->GetCurrent(0);
    EXPECT_EQ(motion->name(), "motion");
    EXPECT_FLOAT_EQ(motion->timeScale, 0.6f);
    EXPECT_EQ(anim->state()->QueuedCount(0), 1u) << "idle queued behind";
    EXPECT_TRUE(drops.empty());

    // One frame short of the first ball, due 2.3 s after the trigger. The sixth is due at 2.3 + 5
    // * 0.5 = 4.8 s, so 4.9 s below covers them all.
    Until(t0 + 2.3 - kFrame);
    EXPECT_TRUE(drops.empty());
    Until(t0 + 4.9);
    ASSERT_EQ(drops.size(), 6u);
    for (size_t i = 0; i < drops.size(); ++i) {
        SCOPED_TRACE("ball " + std::to_string(i + 1));
        const Drop& d = drops[i];
        // A ball is seen only at the end of a frame, so it may be noted up to one frame away from
        // its exact time.
        EXPECT_NEAR(d.time - t0, 2.3 + 0.5 * static_cast<double>(i), kFrame + 1e-6);
        EXPECT_NEAR(d.position.x, d.clonePoint.x, 1e-4f);
        EXPECT_NEAR(d.position.y, d.clonePoint.y, 1e-4f);
        EXPECT_NEAR(d.clonePoint.y, 6.5f, 1e-4f) << "dropped from the hover point";
        // Dropped at half size, it grows over 0.6 s from the frame it appears in.
        EXPECT_NEAR(d.scale.x, 0.5 + 0.5 * kFrame / 0.6, 1e-5);
    }
    ExpectBatch(0);
    EXPECT_EQ(ufo->deliveredCount, 6);

    // Grown to full size 0.6 s after it appeared; 3 s after the sixth ball the saucer is gone.
    double sixth = drops[5].time;
    // Halfway through the growth a steady rate gives 0.5 + 0.5 * 0.3 / 0.6 = 0.75; the bounds
    // leave room around that.
    Until(sixth + 0.3);
    float half = drops[5].ball->transform().localScale().x;
    EXPECT_GT(half, 0.6f);
    EXPECT_LT(half, 0.9f);
    Until(sixth + 0.6 + kFrame);
    EXPECT_NEAR(drops[5].ball->transform().localScale().x, 1, 1e-4f);
    // One frame either side of the moment of hiding. Counted from the trigger that is 4.8 + 3 =
    // 7.8 s, the figure the second-trigger test uses.
    Until(sixth + 3 - kFrame);
    EXPECT_TRUE(Anim().activeSelf());
    Until(sixth + 3 + kFrame);
    EXPECT_FALSE(Anim().activeSelf());
    EXPECT_FALSE(ufo->IsSequenceRunning("Visit"));

    // Like the machine's own fill, the new balls become catchable once they have settled.
    Until(sixth + 5);
    for (const Drop& d : drops) EXPECT_TRUE(d.ball->gameObject().CompareTag(CapsuleBall::kCatchableTag));
}

TEST_F(UFOTest, ASecondTriggerDuringAVisitStartsItOverWithANewBatchOfSix) {
    ufo->UFOAddCapsule();
    double t0 = Now();
    // Balls are due at 2.3, 2.8 and 3.3 s, so the second trigger comes with half of the first
    // batch delivered.
    Until(t0 + 3.3 + kFrame);
    ASSERT_EQ(drops.size(), 3u);
    std::vector<TemplateRef> first = ufo->batchTemplates;

    double t1 = Now();
    ufo->UFOAddCapsule();
    EXPECT_EQ(ufo->deliveredCount, 0);
    EXPECT_TRUE(Logged("第二次添加球")) << "the chooser planned a second batch";
    for (int key : ufo->batchKeys) EXPECT_NE(key, AddCapsule::kPayBall) << "only the first batch holds one";
    // The carrier had already reached its hover point at (-2, 6.5), so being back here shows that
    // the flight restarted.
    EXPECT_EQ(Carrier().localPosition().xy(), (Vec2{-12, 9})) << "the saucer flies in again";
    Until(t1 + 2.3 - kFrame);
    EXPECT_EQ(drops.size(), 3u) << "the rest of the first batch never comes";
    // 7.8 s after the first trigger is when the first visit would have hidden the saucer; a
    // leftover timer from it would show up here.
    Until(t0 + 7.8 + kFrame);
    EXPECT_TRUE(Anim().activeSelf()) << "not hidden on the first visit's schedule";
    Until(t1 + 7.8 - kFrame);
    EXPECT_TRUE(Anim().activeSelf());
    ASSERT_EQ(drops.size(), 9u);
    for (size_t i = 3; i < 9; ++i)
        EXPECT_NEAR(drops[i].time - t1, 2.3 + 0.5 * static_cast<double>(i - 3), kFrame + 1e-6);
    // The second batch holds toy balls (the first may not): their key makes them toy balls.
    ExpectBatch(3);
    Until(t1 + 7.8 + kFrame);
    EXPECT_FALSE(Anim().activeSelf());
    Until(t1 + 12);
    EXPECT_EQ(drops.size(), 9u);
}

TEST_F(UFOTest, WithoutAChooserTheSaucerFliesByEmptyAndSaysSo) {
    ufo->_AddCapsule = Ref<AddCapsule>();
    ufo->UFOAddCapsule();
    // Just past the 7.8 s of a full visit, so the saucer has had time to come, drop nothing and
    // hide again.
    Until(Now() + 8);
    EXPECT_TRUE(drops.empty());
    EXPECT_TRUE(Logged("has no _AddCapsule"));
    EXPECT_FALSE(Anim().activeSelf());
}

TEST_F(UFOTest, ATapOnTheVisibleSaucerBouncesIt) {
    Camera* camera = Camera::main(*rt);
    ASSERT_NE(camera, nullptr);
    struct Case {
        const char* what;
        bool visible;
        Vec2 offset;  // world units from the carrier
        bool bounces;
    };
    int finger = 1;
    for (const Case& c : {Case{"hidden", false, {0, 0}, false}, Case{"beside it", true, {2.5f, 0}, false},
                          Case{"on it", true, {0.4f, -0.3f}, true}}) {
        SCOPED_TRACE(c.what);
        // Shown directly rather than through a visit, so no flight moves the carrier while it is
        // being tapped.
        Anim().SetActive(c.visible);
        // The scene starts the carrier at y 9, above the camera's upper edge at 7.2; here it is in
        // view, and the tap can be given as a screen point.
        Carrier().SetLocalPosition({0, 4, 0});
        Carrier().SetLocalScale({1, 1, 1});
        Vec3 at = camera->WorldToScreenPoint(Carrier().position() + Vec3{c.offset.x, c.offset.y, 0});
        rt->input().QueueFingerDown(finger, at.xy());
        // A frame passes between down and up, so the press is handled before its release is
        // queued. Each case uses a new finger number, so no touch state carries over.
        Until(Now() + kFrame);
        rt->input().QueueFingerUp(finger, at.xy());
        ++finger;
        Until(Now() + 0.1);
        float s = Carrier().localScale().x;
        if (c.bounces) EXPECT_GT(s, 1.2f);
        else EXPECT_FLOAT_EQ(s, 1);
        // Lets the bounce run out, so the next case starts at rest and a scale that fails to
        // return to 1 is caught.
        Until(Now() + 1);
        EXPECT_NEAR(Carrier().localScale().x, 1, 1e-4f);
    }
}
