// The two delivery drones: the second arrives 3 s after the first, so their visits overlap;
// each hangs its own three balls of the batch (1-3 and 4-6) under it without physics, lets
// them go one every 0.1 s from 1.9 s after its arrival, and leaves 4 s after its third.
#include <string>
#include <vector>

#include "platform/audio/AudioClip.h"
#include "platform/audio/AudioModule.h"
#include "platform/audio/AudioSource.h"
#include "platform/physics/Rigidbody2D.h"
#include "platform/render/Camera.h"
#include "platform/scene/SceneLoader.h"
#include "platform/skeletal/SkeletonAnimation.h"
#include "play/AddCapsule.h"
#include "play/CapsuleBall.h"
#include "play/GameManage.h"
#include "tests/framework/FrameworkFixture.h"
#include "themes/UAV.h"

namespace {

// Times in these tests are checked in pairs: one frame before an event it must not have happened,
// and just past it, it must have.
constexpr double kFrame = 0.02;

// Pastes name and kind straight into the JSON text, so neither may contain quotes or backslashes.
// The result is a one-ball prefab with the body, collider and CapsuleBall that the tests inspect.
std::string BallTemplate(const std::string& name, const std::string& kind) {
    return R"({"name": ")" + name + R"(", "tag": "NewBall", "components": [
        {"type": "Rigidbody2D"}, {"type": "CircleCollider2D", "radius": 0.45},
        {"type": "CapsuleBall", "capsuleKind": ")" + kind + R"("}]})";
}

// Both paths last 1.5 s, so a drone has reached its place before its first release at 1.9 s. The
// names listed under Refill match the prefab files that SetUp writes, and Anim is the first child
// of each drone, which the index arithmetic of the tests relies on.
const char* kScene = R"({"objects": [
    {"name": "Main Camera", "tag": "MainCamera", "position": [0, 0, -10],
     "components": [{"type": "Camera", "orthographicSize": 7.2}]},
    {"name": "Refill", "components": [{"type": "AddCapsule", "coinObject": "Coin",
        "capsuleBallObjects": ["RedBall", "BlueBall"], "payCapsuleBall": "PayBall"}]},
    {"name": "Balls"},
    {"name": "Path1", "children": [{"name": "W0", "position": [-12, 9]}, {"name": "W1", "position": [-2, 7]}]},
    {"name": "Path2", "children": [{"name": "W0", "position": [12, 9]}, {"name": "W1", "position": [2, 7]}]},
    {"name": "UAV", "components": [
        {"type": "MyPathMove", "paths": ["Path1/W0", "Path1/W1"], "duration": 1.5, "pathType": "Linear"},
        {"type": "UAV", "m_UAV1": "UAV/Drone1", "m_UAV2": "UAV/Drone2", "uav1Anim": "UAV/Drone1/Anim",
         "uav2Anim": "UAV/Drone2/Anim", "_PathMove1": "UAV", "_PathMove2": "UAV/Drone2Path",
         "_AddCapsule": "Refill", "ballParent": "Balls"}],
     "children": [
        {"name": "Drone2Path", "components": [
            {"type": "MyPathMove", "paths": ["Path2/W0", "Path2/W1"], "duration": 1.5, "pathType": "Linear"}]},
        {"name": "Drone1", "position": [-12, 9], "children": [{"name": "Anim", "components": [
            {"type": "SkeletonAnimation", "skeletonName": "uav_test", "animationName": "fly", "loop": true}]}]},
        {"name": "Drone2", "position": [12, 9], "children": [{"name": "Anim", "components": [
            {"type": "SkeletonAnimation", "skeletonName": "uav_test", "animationName": "fly", "loop": true}]}]}]}]})";

// Two named durations are enough: fly while a drone carries its balls, loose once it starts to let
// them go.
const char* kSkeleton = R"({"bones": [{"name": "root"}],
    "animations": {"fly": {"duration": 0.4}, "loose": {"duration": 0.5}}})";

// Loads the drones from scene text through the real loader and then only steps time. Balls move
// from a drone's children to those of the Balls object when released, so Held and Released
// together show where a batch is.
class UAVTest : public fwtest::FrameworkTest {
protected:
    UAV* uav = nullptr;

    void SetUp() override {
        FrameworkTest::SetUp();
        // No template is of kind ToyBall or CoinBall, so a delivered ball of either kind must have
        // received it from its batch key.
        Write("Resources/Prefabs/Coin.json", BallTemplate("Coin", "Coin"));
        Write("Resources/Prefabs/PayBall.json", BallTemplate("PayBall", "PayToyBall"));
        Write("Resources/Prefabs/RedBall.json", BallTemplate("RedBall", "PropBall"));
        Write("Resources/Prefabs/BlueBall.json", BallTemplate("BlueBall", "PropBall"));
        Write("Resources/Animations/uav_test.json", kSkeleton);
        // The prefab and skeleton files are written before the start and the scene load, so they
        // exist by the time anything asks for them.
        Start();
        ASSERT_TRUE(rt->loader().LoadSceneText(kScene, "uav.json", "e_04"));
        uav = rt->world().FindObjectOfType<UAV>();
        ASSERT_NE(uav, nullptr);
        rt->Frame(kFrame);
    }
    double Now() const { return rt->clock().time(); }
    // Drones are inactive between visits, so the search has to include inactive objects. The
    // result is dereferenced unchecked: n must be 1 or 2.
    GameObject& Drone(int n) { return *rt->world().FindIncludingInactive("UAV/Drone" + std::to_string(n)); }
    // Index 0 is the animation object, so balls begin at index 1 and a fully loaded drone has 4
    // children.
    std::vector<Transform*> Held(int n) { return Drone(n).transform().children(); }
    // The 1e-9 keeps rounding in the summed clock from adding a frame. Callers that add 1e-6
    // exceed this tolerance on purpose and get one frame beyond the nominal time, so an event due
    // exactly then has happened.
    void Until(double t) {
        while (Now() < t - 1e-9) rt->Frame(kFrame);
    }
    // The balls released so far, in the order they reached the ball container.
    std::vector<Transform*> Released() { return rt->world().Find("Balls")->transform().children(); }
};

}  // namespace

TEST_F(UAVTest, BothDronesStayAwayUntilCalled) {
    EXPECT_FALSE(Drone(1).activeSelf());
    EXPECT_FALSE(Drone(2).activeSelf());
    Until(5);
    EXPECT_TRUE(Released().empty());
}

TEST_F(UAVTest, TheDronesOverlapEachDroppingItsOwnThreeBallsAndLeaving4SecondsAfterItsThird) {
    double t0 = Now();
    uav->UAVAddCapsule();
    ASSERT_EQ(uav->batchTemplates.size(), 6u);
    // Templates and keys are copied now, so the comparison at the end uses what was drawn at the
    // call, whatever later becomes of the drone's own lists.
    std::vector<TemplateRef> batch = uav->batchTemplates;
    std::vector<int> keys = uav->batchKeys;
    EXPECT_TRUE(Drone(1).activeSelf());
    EXPECT_FALSE(Drone(2).activeSelf());

    // Drone 1 carries balls 1-3 at its belly and sides, small and without physics.
    ASSERT_EQ(Held(1).size(), 4u);  // its animation and three balls
    const Vec3 hold[3] = {{0, -0.6f, 0}, {-0.4f, 0, 0}, {0.4f, 0, 0}};
    for (int i = 0; i < 3; ++i) {
        Transform* ball = Held(1)[static_cast<size_t>(i + 1)];
        EXPECT_EQ(ball->gameObject().name(), batch[static_cast<size_t>(i)].name);
        EXPECT_EQ(ball->localPosition().xy(), hold[i].xy());
        EXPECT_FLOAT_EQ(ball->localScale().x, 0.65f);
        EXPECT_FALSE(ball->gameObject().GetComponent<Rigidbody2D>()->simulated);
    }

    // The clock stops at 1.88 s, the last frame before the first release.
    Until(t0 + 1.9 - kFrame);
    EXPECT_TRUE(Released().empty());
    auto* anim1 = Drone(1).transform().Find("Anim")->gameObject().GetComponent<SkeletonAnimation>();
    EXPECT_EQ(anim1->state()->GetCurrent(0)->name(), "fly");
    Until(t0 + 1.9 + 1e-6);
    ASSERT_EQ(Released().size(), 1u);
    EXPECT_EQ(anim1->state()->GetCurrent(0)->name(), "loose");
    EXPECT_FLOAT_EQ(anim1->state()->GetCurrent(0)->timeScale, 0.5f);
    // Releases at 1.9, 2.0 and 2.1 s: the third is the one from which the 4 s until departure are
    // counted.
    Until(t0 + 2.1 + 1e-6);
    ASSERT_EQ(Released().size(), 3u) << "one every 0.1 s";
    for (Transform* b : Released()) EXPECT_TRUE(b->gameObject().GetComponent<Rigidbody2D>()->simulated);

    Until(t0 + 3 + 1e-6);
    EXPECT_TRUE(Drone(2).activeSelf()) << "the second arrives 3 s after the first";
    EXPECT_TRUE(Drone(1).activeSelf()) << "while the first is still there";
    ASSERT_EQ(Held(2).size(), 4u);
    // The second drone takes the rest of the batch, so its ball i is batch entry i + 3.
    for (int i = 0; i < 3; ++i)
        EXPECT_EQ(Held(2)[static_cast<size_t>(i + 1)]->gameObject().name(), batch[static_cast<size_t>(i + 3)].name);
    // The first ball was let go at 1.9 s at scale 0.65, so its growth was complete at 2.9 s.
    EXPECT_NEAR(Released()[0]->localScale().x, 1, 1e-4f) << "grown to full size in 1 s";

    // The third release at 2.1 s plus 4 s gives 6.1 s; one frame earlier the drone must still be
    // there.
    Until(t0 + 6.1 - kFrame);
    EXPECT_TRUE(Drone(1).activeSelf());
    Until(t0 + 6.1 + 1e-6);
    EXPECT_FALSE(Drone(1).activeSelf()) << "4 s after its third release";
    EXPECT_TRUE(Drone(2).activeSelf());
    ASSERT_EQ(Released().size(), 6u) << "the second's three at 4.9, 5.0 and 5.1 s";
    // The second drone runs the same timetable 3 s later: 3 + 6.1 = 9.1 s.
    Until(t0 + 9.1 + 1e-6);
    EXPECT_FALSE(Drone(2).activeSelf());
    EXPECT_EQ(uav->deliveredCount, 6);

    // In batch order, of the kinds the keys say: 1 makes a toy ball, 2 a coin ball, others keep
    // the template's (the toy templates here are of an odd kind, so only a key can change them).
    for (size_t i = 0; i < 6; ++i) {
        // Released order can be compared with batch order directly, because drone 1 has dropped
        // its last ball at 2.1 s, long before drone 2 starts at 4.9 s.
        auto* ball = Released()[i]->gameObject().GetComponent<CapsuleBall>();
        std::string name = ball->gameObject().name();
        EXPECT_EQ(name, batch[i].name);
        // The key is looked at first; only when it is neither of the two special values does the
        // template's name tell which kind to expect.
        CapsuleKind expected = keys[i] == AddCapsule::kToyBall    ? CapsuleKind::ToyBall
                               : keys[i] == AddCapsule::kCoinBall ? CapsuleKind::CoinBall
                               : name == "Coin"                   ? CapsuleKind::Coin
                               : name == "PayBall"                ? CapsuleKind::PayToyBall
                                                                  : CapsuleKind::PropBall;
        EXPECT_EQ(ball->capsuleKind, expected) << name;
    }
}

TEST_F(UAVTest, ANewCallDuringAVisitLetsTheHangingBallsGo) {
    uav->UAVAddCapsule();
    // 1 s is well before the first release at 1.9 s, so all three balls still hang when the second
    // call comes.
    Until(Now() + 1);
    uav->UAVAddCapsule();
    EXPECT_EQ(Released().size(), 3u) << "the first drone's three, let go at once";
    for (Transform* b : Released()) EXPECT_TRUE(b->gameObject().GetComponent<Rigidbody2D>()->simulated);
    EXPECT_EQ(Held(1).size(), 4u) << "and three new ones";
}

TEST_F(UAVTest, ATapOnADroneThatIsOutBouncesThatDroneOnly) {
    Camera* camera = Camera::main(*rt);
    ASSERT_NE(camera, nullptr);
    uav->UAVAddCapsule();
    // Drone 2 has been out since 3 s and drone 1 stays until 6.1 s. The three rounds below take
    // 0.72 s each and end at about 5.66 s, so both drones are present throughout.
    Until(Now() + 3.5);  // both out
    ASSERT_TRUE(Drone(1).activeSelf() && Drone(2).activeSelf());
    struct Case {
        const char* what;
        int drone;
        Vec2 offset;
        bool bounces;
    };
    // A new finger number for each tap keeps the rounds apart as separate touches.
    int finger = 1;
    for (const Case& c : {Case{"beside drone 1", 1, {2.5f, 0}, false}, Case{"on drone 1", 1, {0.3f, 0.2f}, true},
                          Case{"on drone 2", 2, {-0.3f, 0.4f}, true}}) {
        SCOPED_TRACE(c.what);
        Transform& hit = Drone(c.drone).transform();
        // 3 - drone turns 1 into 2 and 2 into 1.
        Transform& other = Drone(3 - c.drone).transform();
        // Touches are given in screen coordinates, so the point is worked out anew in each round
        // from where the drone is at that moment.
        Vec3 at = camera->WorldToScreenPoint(hit.position() + Vec3{c.offset.x, c.offset.y, 0});
        rt->input().QueueFingerDown(finger, at.xy());
        Until(Now() + kFrame);
        rt->input().QueueFingerUp(finger, at.xy());
        ++finger;
        // 0.1 s after the tap the bounce is still under way, which is when the enlarged scale can
        // be seen.
        Until(Now() + 0.1);
        if (c.bounces) EXPECT_GT(hit.localScale().x, 1.2f);
        else EXPECT_FLOAT_EQ(hit.localScale().x, 1);
        EXPECT_FLOAT_EQ(other.localScale().x, 1);
        // Lets the bounce die away, as the next round expects the drone it does not tap to be at
        // scale 1.
        Until(Now() + 0.6);
    }
}

TEST_F(UAVTest, TheDronesSpeakAtThemeVolumeQuietlyWhileAPanelIsOpen) {
    // 16000 samples at 8000 a second make a clip of 2 s, long enough to be found playing right
    // after the call.
    rt->Module<AudioModule>().AddClip(AudioClip::FromFloat("anm_uav", std::vector<float>(16000, 0.2f), 1, 8000));
    auto* round = rt->world().CreateObject("GameManage")->AddComponent<GameManage>();
    for (bool canPlay : {true, false}) {
        SCOPED_TRACE(canPlay ? "playing" : "a panel is open");
        round->SetCanPlay(canPlay);
        // 10 s is more than the 9.1 s of a full visit, so the voice found below belongs to the new
        // call and has the volume of this round.
        Until(Now() + 10);  // the last visit's drones are gone and its sound has ended
        uav->UAVAddCapsule();
        AudioSource* voice = nullptr;
        // Several sources may exist, so the voice is identified by its clip name and by still
        // playing.
        for (AudioSource* s : rt->world().FindObjectsOfType<AudioSource>())
            if (s->clipName == "anm_uav" && s->isPlaying()) voice = s;
        ASSERT_NE(voice, nullptr);
        EXPECT_FLOAT_EQ(voice->volume, canPlay ? 1.f : 0.3f);
    }
}
