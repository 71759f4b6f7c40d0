// The blue cloud: hidden until called, spits one ball on each "spit" of its animation, the
// first six of a visit only (spits go on until it turns away), at its own position and at
// 0.4 of full size, of the kinds the refill chooser's keys say; turns away half a second
// after the sixth and is gone 10 s after it was called; it speaks softly while a panel holds
// the play; a tap on it bounces it.
#include <string>
#include <vector>

#include "platform/audio/AudioSource.h"
#include "platform/render/Camera.h"
#include "platform/scene/SceneLoader.h"
#include "platform/skeletal/SkeletonAnimation.h"
#include "play/AddCapsule.h"
#include "play/CapsuleBall.h"
#include "play/GameManage.h"
#include "tests/framework/FrameworkFixture.h"
#include "themes/BlueCloud.h"

namespace {

constexpr double kFrame = 0.02;

// Joins the name and kind into the JSON of a ball prefab. The kind is the template's own, which a
// spat ball keeps unless its key says otherwise.
std::string BallTemplate(const std::string& name, const std::string& kind) {
    return R"({"name": ")" + name + R"(", "tag": "NewBall", "components": [
        {"type": "Rigidbody2D"}, {"type": "CircleCollider2D", "radius": 0.45},
        {"type": "CapsuleBall", "capsuleKind": ")" + kind + R"("}]})";
}

// The cloud drifts in over 1 s and hovers at (1, 7); it spits every 0.2 s, faster than it
// turns away, so spits beyond the sixth do arrive.
const char* kScene = R"({"objects": [
    {"name": "GameManage", "components": [{"type": "GameManage", "toyKind": "letter"}]},
    {"name": "Main Camera", "tag": "MainCamera", "position": [0, 0, -10],
     "components": [{"type": "Camera", "orthographicSize": 7.2}]},
    {"name": "Floor", "position": [0, -0.5],
     "components": [{"type": "Rigidbody2D", "bodyType": "Static"}, {"type": "BoxCollider2D", "size": [30, 1]}]},
    {"name": "Refill", "components": [{"type": "AddCapsule", "coinObject": "Coin",
        "capsuleBallObjects": ["RedBall", "BlueBall"], "payCapsuleBall": "PayBall"}]},
    {"name": "Path", "children": [{"name": "W0", "position": [-12, 9]}, {"name": "W1", "position": [1, 7]}]},
    {"name": "BlueCloud", "components": [
        {"type": "MyPathMove", "paths": ["Path/W0", "Path/W1"], "duration": 1, "pathType": "Linear"},
        {"type": "BlueCloud", "m_Cloud": "BlueCloud/Carrier", "cloudAnim": "BlueCloud/Carrier/Anim",
         "_PathMove": "BlueCloud", "_AddCapsule": "Refill"}],
     "children": [{"name": "Carrier", "position": [-12, 9],
                   "children": [{"name": "Anim", "components": [{"type": "SkeletonAnimation",
                                    "skeletonName": "cloud_test", "animationName": "idle-left", "loop": false}]}]}]}]})";

// The event sits halfway through a 0.2 s animation, so when looped it fires 0.1, 0.3, 0.5 s and so
// on after the spitting starts.
const char* kSkeleton = R"({"bones": [{"name": "root"}],
    "events": {"spit": {}},
    "animations": {
      "idle-left": {"duration": 1, "bones": {"root": {"rotate": [{"time": 0, "angle": 0}, {"time": 1, "angle": 5}]}}},
      "idle-right": {"duration": 1, "bones": {"root": {"rotate": [{"time": 0, "angle": 0}, {"time": 1, "angle": -5}]}}},
      "spit": {"duration": 0.2, "events": [{"time": 0.1, "name": "spit"}]}}})";

// A ball as it was in the first frame it was seen. The carrier's position is stored with it
// because both keep moving afterwards, and a later comparison would say nothing about where the
// ball came out.
struct Spat {
    CapsuleBall* ball;
    double time;
    Vec3 position, scale, carrier;
};

class BlueCloudTest : public fwtest::FrameworkTest {
protected:
    BlueCloud* cloud = nullptr;
    std::vector<Spat> spat;

    // The prefabs and the skeleton are written before Start and before the scene is loaded, since
    // the scene refers to them by name.
    void SetUp() override {
        FrameworkTest::SetUp();
        // Toy templates of an odd kind: only the keys can make them toy or coin balls.
        Write("Resources/Prefabs/Coin.json", BallTemplate("Coin", "Coin"));
        Write("Resources/Prefabs/PayBall.json", BallTemplate("PayBall", "PayToyBall"));
        Write("Resources/Prefabs/RedBall.json", BallTemplate("RedBall", "PropBall"));
        Write("Resources/Prefabs/BlueBall.json", BallTemplate("BlueBall", "PropBall"));
        Write("Resources/Animations/cloud_test.json", kSkeleton);
        Start();
        ASSERT_TRUE(rt->loader().LoadSceneText(kScene, "cloud.json", "e_03"));
        cloud = rt->world().FindObjectOfType<BlueCloud>();
        ASSERT_NE(cloud, nullptr);
        // One frame passes before any test body runs, so the clock is not at zero; tests therefore
        // measure from their own t0.
        rt->Frame(kFrame);
    }
    double Now() const { return rt->clock().time(); }
    // The animation object is inactive between visits, so the lookup has to include inactive
    // objects.
    GameObject& Anim() { return *rt->world().FindIncludingInactive("BlueCloud/Carrier/Anim"); }
    // Gives the name on track 0, or an empty string when there is no state or nothing is playing.
    std::string Playing() {
        auto* anim = Anim().GetComponent<SkeletonAnimation>();
        auto entry = anim->state() ? anim->state()->GetCurrent(0) : nullptr;
        return entry ? entry->name() : "";
    }
    // Frames until time t, noting each ball as it appears (before any physics step moves it).
    void Until(double t) {
        // The small tolerance absorbs rounding in the summed frame times, so a clock a hair short
        // of t does not run one frame too many.
        while (Now() < t - 1e-9) {
            rt->Frame(kFrame);
            for (GameObject* o : rt->world().AllObjects()) {
                auto* b = o->GetComponent<CapsuleBall>();
                bool known = false;
                // A ball is known by its component's address, so it is noted once, in the frame it
                // first appears.
                for (auto& s : spat) known = known || s.ball == b;
                if (b && !known)
                    spat.push_back({b, Now(), o->transform().position(), o->transform().localScale(),
                                    rt->world().Find("BlueCloud/Carrier")->transform().position()});
            }
        }
    }
};

}  // namespace

TEST_F(BlueCloudTest, HiddenUntilCalled) {
    EXPECT_FALSE(Anim().activeSelf());
    // Longer than a whole 10 s visit, so a cloud that started by itself would have spat by now.
    Until(12);
    EXPECT_TRUE(spat.empty());
}

TEST_F(BlueCloudTest, SpitsExactlySixBallsThenTurnsAwayAndGoes) {
    double t0 = Now();
    cloud->CloudAddCapsule();
    EXPECT_TRUE(Anim().activeSelf());
    EXPECT_EQ(Playing(), "idle-left");
    // The batch is complete as soon as the call returns, before any frame. The size is asserted
    // because the loop below indexes templates and keys by ball number.
    ASSERT_EQ(cloud->batchTemplates.size(), 6u);
    EXPECT_EQ(cloud->batchKeys, rt->world().FindObjectOfType<AddCapsule>()->keyList);

    // Checked one frame before and one frame after 1.5 s, which pins the start of the spitting
    // without depending on the exact frame.
    Until(t0 + 1.5 - kFrame);
    EXPECT_TRUE(spat.empty()) << "nothing before the spitting";
    EXPECT_FALSE(Logged("audio clip : anm_cloud"));
    Until(t0 + 1.5 + kFrame);
    EXPECT_EQ(Playing(), "spit");
    EXPECT_TRUE(Logged("audio clip : anm_cloud"));

    // Six spits of 0.2 s: the sixth ball 1.1 s into the spitting; the seventh and eighth
    // spits before the turn bring nothing.
    Until(t0 + 3.0);
    ASSERT_EQ(spat.size(), 6u);
    for (size_t i = 0; i < spat.size(); ++i) {
        SCOPED_TRACE("ball " + std::to_string(i + 1));
        const Spat& s = spat[i];
        // For the sixth ball, i = 5, this gives 1.5 + 0.1 + 1.0 = 2.6 s, with one frame of leeway.
        EXPECT_NEAR(s.time - t0, 1.5 + 0.1 + 0.2 * static_cast<double>(i), kFrame + 1e-6);
        EXPECT_NEAR(s.position.x, s.carrier.x, 1e-4f);
        EXPECT_NEAR(s.position.y, s.carrier.y, 1e-4f);
        EXPECT_EQ(s.ball->transform().parent(), nullptr) << "at the scene root";
        // The ball has already grown for one frame when it is noted: 0.4 + 0.6 * 0.02 / 0.5 =
        // 0.424.
        EXPECT_NEAR(s.scale.x, 0.4 + 0.6 * kFrame / 0.5, 1e-5) << "grows from 0.4 over 0.5 s";
        std::string name = s.ball->gameObject().name();
        EXPECT_EQ(name, cloud->batchTemplates[i].name);
        // Keys and templates run in parallel, one pair per ball. A toy or coin key decides the
        // kind; with any other key the ball keeps its template's kind, which the name identifies
        // here.
        int key = cloud->batchKeys[i];
        CapsuleKind expected = key == AddCapsule::kToyBall    ? CapsuleKind::ToyBall
                               : key == AddCapsule::kCoinBall ? CapsuleKind::CoinBall
                               : name == "Coin"               ? CapsuleKind::Coin
                               : name == "PayBall"            ? CapsuleKind::PayToyBall
                                                              : CapsuleKind::PropBall;
        EXPECT_EQ(s.ball->capsuleKind, expected);
    }

    // The 10 s count from the call, not from the turn, and the cloud stays visible until then.
    Until(t0 + 10 - kFrame);
    EXPECT_TRUE(Anim().activeSelf());
    Until(t0 + 10 + kFrame);
    EXPECT_FALSE(Anim().activeSelf());
    EXPECT_EQ(spat.size(), 6u);
}

TEST_F(BlueCloudTest, TheTurnComesHalfASecondAfterTheSixthBall) {
    double t0 = Now();
    cloud->CloudAddCapsule();
    Until(t0 + 2.6 + 0.5 - kFrame);  // sixth ball at 2.6 s
    ASSERT_EQ(spat.size(), 6u);
    // All six balls are out, yet the spit animation is still running; only the turn ends it.
    EXPECT_EQ(Playing(), "spit");
    Until(t0 + 2.6 + 0.5 + kFrame);
    EXPECT_EQ(Playing(), "idle-right");
}

TEST_F(BlueCloudTest, ACallDuringAVisitStartsItOverWithANewBatch) {
    double t0 = Now();
    cloud->CloudAddCapsule();
    // Balls came at 1.6 and 1.8 s and the third is due at 2.0 s, so the second call falls between
    // two spits.
    Until(t0 + 1.9);  // two balls out
    ASSERT_EQ(spat.size(), 2u);
    double t1 = Now();
    cloud->CloudAddCapsule();
    EXPECT_TRUE(Logged("第二次添加球"));
    // The first batch's last four balls were due by 2.6 s. This point is about 3.4 s after the
    // first call, so a count still at 2 shows they were dropped.
    Until(t1 + 1.5 - kFrame);
    EXPECT_EQ(spat.size(), 2u) << "the old batch's other balls never come";
    // The new six are out 2.6 s after the second call: 2 + 6 = 8.
    Until(t1 + 4);
    EXPECT_EQ(spat.size(), 8u);
    Until(t1 + 10 + kFrame);
    EXPECT_FALSE(Anim().activeSelf());
}

TEST_F(BlueCloudTest, ItSpeaksSoftlyWhileAPanelHoldsThePlay) {
    // The clip must last: it starts 1.5 s into the visit and has to be still playing when the
    // voice is looked for at 1.6 s.
    AddClip("anm_cloud", 1.5f);
    for (bool panelOpen : {false, true}) {
        SCOPED_TRACE(panelOpen ? "panel open" : "playing");
        GameManage::Instance()->SetCanPlay(!panelOpen);
        cloud->CloudAddCapsule();
        Until(Now() + 1.6);
        AudioSource* voice = nullptr;
        for (AudioSource* s : rt->world().FindObjectsOfType<AudioSource>())
            if (s->clipName == "anm_cloud" && s->isPlaying()) voice = s;
        ASSERT_NE(voice, nullptr);
        EXPECT_FLOAT_EQ(voice->volume, panelOpen ? 0.3f : 1.f);
        // Lets the visit and its clip end, 11.6 s after the call, so the next case starts a fresh
        // visit and finds only its own voice.
        Until(Now() + 10);
    }
}

TEST_F(BlueCloudTest, ATapOnTheVisibleCloudBouncesIt) {
    Camera* camera = Camera::main(*rt);
    ASSERT_NE(camera, nullptr);
    Transform& carrier = rt->world().Find("BlueCloud/Carrier")->transform();
    struct Case {
        const char* what;
        bool visible;
        Vec2 offset;  // world units from the carrier
        bool bounces;
    };
    int finger = 1;
    for (const Case& c : {Case{"hidden", false, {0, 0}, false}, Case{"beside it", true, {2.5f, 0}, false},
                          Case{"on it", true, {0.5f, 0.3f}, true}}) {
        SCOPED_TRACE(c.what);
        // Shown directly rather than by a call, so no visit is under way to move the carrier from
        // where the test puts it.
        Anim().SetActive(c.visible);
        carrier.SetLocalPosition({0, 4, 0});
        carrier.SetLocalScale({1, 1, 1});
        // Taps arrive in screen points, so the world offset goes through the camera.
        Vec3 at = camera->WorldToScreenPoint(carrier.position() + Vec3{c.offset.x, c.offset.y, 0});
        rt->input().QueueFingerDown(finger, at.xy());
        // Down and up are handled in separate frames, and each tap uses a new finger number.
        Until(Now() + kFrame);
        rt->input().QueueFingerUp(finger, at.xy());
        ++finger;
        // Read 0.1 s after the release, while the bounce is still large; a second later the scale
        // must be back at 1.
        Until(Now() + 0.1);
        float scale = carrier.localScale().x;
        if (c.bounces) EXPECT_GT(scale, 1.2f);
        else EXPECT_FLOAT_EQ(scale, 1);
        Until(Now() + 1);
        EXPECT_NEAR(carrier.localScale().x, 1, 1e-4f);
    }
}
