// The two flowers: hidden until called; flower 2 comes up at once and flower 1 half a second
// later, each spits three balls from its own clone point with its own push, one on each of
// its "spit"s after 1.33 s of "appear" (flower 1 the batch's first three, flower 2 the last
// three); spits after a flower's third ball bring nothing; each sinks and hides on its own
// clock; a tap on a flower's trigger bounces that flower only; their song is quiet while a
// panel holds the play.
#include <cmath>
#include <string>
#include <vector>

#include "platform/audio/AudioClip.h"
#include "platform/audio/AudioModule.h"
#include "platform/audio/AudioSource.h"
#include "platform/physics/Rigidbody2D.h"
#include "platform/scene/SceneLoader.h"
#include "platform/skeletal/SkeletonAnimation.h"
#include "platform/ui/UIEventListener.h"
#include "play/AddCapsule.h"
#include "play/CapsuleBall.h"
#include "play/GameManage.h"
#include "tests/framework/FrameworkFixture.h"
#include "themes/Flower.h"

namespace {

constexpr double kFrame = 0.02;

std::string BallTemplate(const std::string& name, const std::string& kind) {
    return R"({"name": ")" + name + R"(", "tag": "NewBall", "components": [
        {"type": "Rigidbody2D", "gravityScale": 0}, {"type": "CircleCollider2D", "radius": 0.45},
        {"type": "CapsuleBall", "capsuleKind": ")" + kind + R"("}]})";
}

std::string FlowerObject(int n, float x) {
    std::string i = std::to_string(n), xs = std::to_string(x);
    return R"({"name": "Flower)" + i + R"(", "position": [)" + xs + R"(, 1], "children": [
        {"name": "Anim", "components": [{"type": "SkeletonAnimation", "skeletonName": "flower_test",
          "animationName": "appear", "loop": false}]},
        {"name": "Mouth", "position": [0, )" + std::to_string(2 * n) + R"(]},
        {"name": "Tap", "components": [{"type": "UIBoxCollider", "size": [2, 2]}]}]})";
}

// Spits every 0.2 s, so a flower spits twice more between its third ball and its "idle".
const std::string kScene = R"({"objects": [
    {"name": "Main Camera", "tag": "MainCamera", "position": [0, 0, -10],
     "components": [{"type": "Camera", "orthographicSize": 7.2}]},
    {"name": "Round", "components": [{"type": "GameManage"}]},
    {"name": "Refill", "components": [{"type": "AddCapsule", "coinObject": "Coin",
        "capsuleBallObjects": ["RedBall", "BlueBall"], "payCapsuleBall": "PayBall"}]},
    {"name": "Flowers", "components": [
        {"type": "Flower", "m_Flower_1": "Flowers/Flower1", "m_Flower_2": "Flowers/Flower2",
         "flowerAnim_1": "Flowers/Flower1/Anim", "flowerAnim_2": "Flowers/Flower2/Anim",
         "clonePoint_1": "Flowers/Flower1/Mouth", "clonePoint_2": "Flowers/Flower2/Mouth",
         "clickTrigger_1": "Flowers/Flower1/Tap", "clickTrigger_2": "Flowers/Flower2/Tap",
         "addBallForce_1": [300, 0], "addBallForce_2": [-300, 0], "_AddCapsule": "Refill"}],
     "children": [)" + FlowerObject(1, -3) + ", " + FlowerObject(2, 3) + R"(]}]})";

const char* kSkeleton = R"({"bones": [{"name": "root"}],
    "events": {"spit": {}},
    "animations": {
      "appear": {"duration": 1.33, "bones": {"root": {"scale": [{"time": 0, "x": 0.2, "y": 0.2}, {"time": 1.33, "x": 1, "y": 1}]}}},
      "idle": {"duration": 1, "bones": {"root": {"rotate": [{"time": 0, "angle": 0}, {"time": 1, "angle": 3}]}}},
      "disappear": {"duration": 1.3, "bones": {"root": {"scale": [{"time": 0, "x": 1, "y": 1}, {"time": 1.3, "x": 0.2, "y": 0.2}]}}},
      "spit": {"duration": 0.2, "events": [{"time": 0.1, "name": "spit"}]}}})";

struct Spat {
    CapsuleBall* ball;
    double time;
    Vec3 position, scale;
    Vec2 push;  // its velocity one frame after it came out, before it meets another ball
};

class FlowerTest : public fwtest::FrameworkTest {
protected:
    Flower* flower = nullptr;
    std::vector<Spat> spat;

    void SetUp() override {
        FrameworkTest::SetUp();
        Write("Resources/Prefabs/Coin.json", BallTemplate("Coin", "Coin"));
        Write("Resources/Prefabs/PayBall.json", BallTemplate("PayBall", "PayToyBall"));
        Write("Resources/Prefabs/RedBall.json", BallTemplate("RedBall", "PropBall"));
        Write("Resources/Prefabs/BlueBall.json", BallTemplate("BlueBall", "PropBall"));
        Write("Resources/Animations/flower_test.json", kSkeleton);
        Start();
        ASSERT_TRUE(rt->loader().LoadSceneText(kScene, "flowers.json", "e_06"));
        flower = rt->world().FindObjectOfType<Flower>();
        ASSERT_NE(flower, nullptr);
        rt->Frame(kFrame);
    }
    double Now() const { return rt->clock().time(); }
    GameObject& Find(const std::string& path) { return *rt->world().FindIncludingInactive(path); }
    std::string Playing(int n) {
        auto* anim = Find("Flowers/Flower" + std::to_string(n) + "/Anim").GetComponent<SkeletonAnimation>();
        auto entry = anim->state() ? anim->state()->GetCurrent(0) : nullptr;
        return entry ? entry->name() : "";
    }
    bool Shown(int n) { return Find("Flowers/Flower" + std::to_string(n) + "/Anim").activeSelf(); }
    bool Tappable(int n) { return Find("Flowers/Flower" + std::to_string(n) + "/Tap").activeSelf(); }
    void Until(double t) {
        while (Now() < t - 1e-9) {
            rt->Frame(kFrame);
            for (auto& s : spat)
                if (s.ball && std::abs(Now() - kFrame - s.time) < 1e-9)
                    s.push = s.ball->GetComponent<Rigidbody2D>()->velocity();
            for (GameObject* o : rt->world().AllObjects()) {
                auto* b = o->GetComponent<CapsuleBall>();
                bool known = false;
                for (auto& s : spat) known = known || s.ball == b;
                if (b && !known) spat.push_back({b, Now(), o->transform().position(), o->transform().localScale(), {}});
            }
        }
    }
};

}  // namespace

TEST_F(FlowerTest, HiddenAndUntappableUntilCalled) {
    for (int n : {1, 2}) {
        EXPECT_FALSE(Shown(n));
        EXPECT_FALSE(Tappable(n));
    }
    Until(8);
    EXPECT_TRUE(spat.empty());
}

TEST_F(FlowerTest, FlowerTwoFirstThenFlowerOneEachSpitsItsOwnThreeBalls) {
    double t0 = Now();
    flower->FlowerAddCapsule();
    ASSERT_EQ(flower->batchTemplates.size(), 6u);
    EXPECT_EQ(flower->batchKeys, rt->world().FindObjectOfType<AddCapsule>()->keyList);
    EXPECT_TRUE(Logged("audio clip : anm_flowerball"));
    EXPECT_TRUE(Shown(2));
    EXPECT_EQ(Playing(2), "appear");
    EXPECT_FALSE(Shown(1));

    Until(t0 + 0.5 - kFrame);
    EXPECT_FALSE(Shown(1));
    Until(t0 + 0.5 + kFrame);
    EXPECT_TRUE(Shown(1));
    EXPECT_EQ(Playing(1), "appear");

    Until(t0 + 1.33 - kFrame);
    EXPECT_FALSE(Tappable(2));
    Until(t0 + 1.33 + kFrame);
    EXPECT_EQ(Playing(2), "spit");
    EXPECT_TRUE(Tappable(2));
    EXPECT_FALSE(Tappable(1));

    // Flower 2's balls at 1.43, 1.63, 1.83 s; flower 1's at 1.93, 2.13, 2.33 s. Each goes on
    // spitting for half a second after its third: those spits bring nothing.
    Until(t0 + 2.2);
    ASSERT_EQ(spat.size(), 5u);
    EXPECT_EQ(Playing(1), "spit");
    EXPECT_EQ(Playing(2), "spit") << "two spits after its third ball, and nothing from them";
    Until(t0 + 3.5);
    ASSERT_EQ(spat.size(), 6u);
    const Vec3 mouth1 = Find("Flowers/Flower1/Mouth").transform().position();
    const Vec3 mouth2 = Find("Flowers/Flower2/Mouth").transform().position();
    struct Expect {
        size_t batchIndex;
        double time;
        Vec3 mouth;
    };
    const Expect expected[] = {{3, 1.43, mouth2}, {4, 1.63, mouth2}, {5, 1.83, mouth2},
                               {0, 1.93, mouth1}, {1, 2.13, mouth1}, {2, 2.33, mouth1}};
    for (size_t i = 0; i < 6; ++i) {
        SCOPED_TRACE("ball " + std::to_string(i + 1) + " out");
        const Spat& s = spat[i];
        EXPECT_NEAR(s.time - t0, expected[i].time, 2 * kFrame + 1e-6);  // frames round up
        EXPECT_NEAR(s.position.x, expected[i].mouth.x, 1e-4f);
        EXPECT_NEAR(s.position.y, expected[i].mouth.y, 1e-4f);
        EXPECT_EQ(s.ball->transform().parent(), nullptr) << "at the scene root";
        EXPECT_NEAR(s.scale.x, 0.4 + 0.6 * kFrame / 0.5, 1e-5) << "grows from 0.4 over 0.5 s";
        EXPECT_EQ(s.ball->gameObject().name(), flower->batchTemplates[expected[i].batchIndex].name);
        // Flower 1 pushes its balls to the right, flower 2 to the left (they float: gravity 0).
        float push = expected[i].batchIndex < 3 ? s.push.x : -s.push.x;
        EXPECT_GT(push, 1.f) << "pushed inward";
        int key = flower->batchKeys[expected[i].batchIndex];
        if (key == AddCapsule::kToyBall || key == AddCapsule::kCoinBall) {
            EXPECT_EQ(s.ball->capsuleKind, key == AddCapsule::kToyBall ? CapsuleKind::ToyBall : CapsuleKind::CoinBall);
        }
    }

    // Flower 2: "idle" 0.5 s after its third ball, "disappear" and untappable 1.3 s later,
    // hidden 1.3 s after that; flower 1 half a second behind.
    // Each flower on its own clock from its third ball: "idle" 0.5 s later, "disappear" and
    // untappable 1.3 s after that, hidden 1.3 s after that.
    const double third2 = spat[2].time, third1 = spat[5].time;
    EXPECT_EQ(Playing(1), "idle");
    EXPECT_EQ(Playing(2), "idle");
    Until(third2 + 1.8 - kFrame);
    EXPECT_TRUE(Tappable(2));
    Until(third2 + 1.8 + kFrame);
    EXPECT_EQ(Playing(2), "disappear");
    EXPECT_FALSE(Tappable(2));
    EXPECT_EQ(Playing(1), "idle");
    EXPECT_TRUE(Tappable(1));
    Until(third2 + 3.1 - kFrame);
    EXPECT_TRUE(Shown(2));
    Until(third2 + 3.1 + kFrame);
    EXPECT_FALSE(Shown(2));
    EXPECT_TRUE(Shown(1));
    EXPECT_EQ(Playing(1), "disappear");
    Until(third1 + 3.1 + kFrame);
    EXPECT_FALSE(Shown(1));
    EXPECT_FALSE(Tappable(1));
    EXPECT_EQ(spat.size(), 6u);
}

TEST_F(FlowerTest, ATapOnAFlowersTriggerBouncesThatFlowerOnly) {
    flower->FlowerAddCapsule();
    Until(Now() + 2.0);  // both spitting
    GameObject& tap1 = Find("Flowers/Flower1/Tap");
    UIEventListener::Get(tap1).onClick(tap1);
    Until(Now() + 0.1);
    EXPECT_GT(Find("Flowers/Flower1").transform().localScale().x, 1.1f);
    EXPECT_FLOAT_EQ(Find("Flowers/Flower2").transform().localScale().x, 1.f);
}

TEST_F(FlowerTest, ACallDuringAVisitStartsItOverWithANewBatch) {
    double t0 = Now();
    flower->FlowerAddCapsule();
    Until(t0 + 1.7);  // two of flower 2's balls out
    ASSERT_EQ(spat.size(), 2u);
    double t1 = Now();
    flower->FlowerAddCapsule();
    Until(t1 + 1.33 - kFrame);
    EXPECT_EQ(spat.size(), 2u) << "the old batch's other balls never come";
    Until(t1 + 4);
    EXPECT_EQ(spat.size(), 8u);
    Until(t1 + 6);
    EXPECT_FALSE(Shown(1));
    EXPECT_FALSE(Shown(2));
}

TEST_F(FlowerTest, TheFlowersSongIsQuietWhileAPanelHoldsThePlay) {
    rt->Module<AudioModule>().AddClip(AudioClip::FromFloat("anm_flowerball", std::vector<float>(8000, 0.2f), 1, 8000));
    GameManage* round = GameManage::Instance();
    ASSERT_NE(round, nullptr);
    for (bool panelOpen : {false, true}) {
        SCOPED_TRACE(panelOpen ? "panel open" : "playing");
        round->SetCanPlay(!panelOpen);
        flower->FlowerAddCapsule();
        AudioSource* song = nullptr;
        for (AudioSource* a : rt->world().FindObjectsOfType<AudioSource>())
            if (a->clipName == "anm_flowerball" && a->isPlaying()) song = a;
        ASSERT_NE(song, nullptr);
        EXPECT_FLOAT_EQ(song->volume, panelOpen ? 0.3f : 1.f);
        Until(Now() + 1.5);  // the clip has ended
    }
}
