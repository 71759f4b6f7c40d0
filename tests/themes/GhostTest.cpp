// The candy ghost: its visit hushes every sound of the scene to 0.2 and 13 s later sets all
// of them to 1 (also those that were quieter before); it takes the six planned balls one by
// one into its hand and throws each into the machine, no more than six however long it goes
// on throwing; it rests 1.2 s after the sixth and is gone 15 s after the trigger. The hush
// ends on time even when the ghost's theme is put away during its visit.
#include <string>
#include <vector>

#include "framework/MgrAudio.h"
#include "platform/physics/Rigidbody2D.h"
#include "platform/render/Camera.h"
#include "platform/scene/SceneLoader.h"
#include "platform/render/SpriteRenderer.h"
#include "platform/skeletal/SkeletonAnimation.h"
#include "play/CapsuleBall.h"
#include "tests/framework/FrameworkFixture.h"
#include "themes/Ghost.h"

namespace {

// One step of the clock in these tests. A moment can be pinned no closer than this, so 12.98 s
// (649 frames) and 13.0 s (650 frames) are neighbours.
constexpr double kFrame = 0.02;

// Pastes both arguments into the JSON unescaped, so neither may hold a quote or a backslash. The
// sprite sits on a child with order 30, so the throwing test can see it become 45 in the hand and
// 50 after the throw.
std::string BallTemplate(const std::string& name, const std::string& kind) {
    return R"({"name": ")" + name + R"(", "components": [
        {"type": "Rigidbody2D"}, {"type": "CircleCollider2D", "radius": 0.45},
        {"type": "CapsuleBall", "capsuleKind": ")" + kind + R"("}],
        "children": [{"name": "Look", "components": [{"type": "SpriteRenderer", "sortingOrder": 30}]}]})";
}

// The carrier's path takes 1.5 s and the throwing begins at its end, so the tests count takes and
// throws from 1.5 s. The ball names must match the prefab files that SetUp writes.
const char* kScene = R"({"objects": [
    {"name": "Main Camera", "tag": "MainCamera", "position": [0, 0, -10],
     "components": [{"type": "Camera", "orthographicSize": 7.2}]},
    {"name": "Refill", "components": [{"type": "AddCapsule", "coinObject": "Coin",
        "capsuleBallObjects": ["RedBall", "BlueBall"], "payCapsuleBall": "PayBall"}]},
    {"name": "Path", "children": [{"name": "W0", "position": [12, 6]}, {"name": "W1", "position": [4, 6]}]},
    {"name": "Ghost", "components": [
        {"type": "MyPathMove", "paths": ["Path/W0", "Path/W1"], "duration": 1.5, "pathType": "Linear"},
        {"type": "Ghost", "m_Ghost": "Ghost/Carrier", "ghostAnim": "Ghost/Carrier/Anim", "_PathMove": "Ghost",
         "_AddCapsule": "Refill", "clonePoint": "Ghost/Carrier/Hand"}],
     "children": [{"name": "Carrier", "position": [12, 6],
                   "children": [{"name": "Anim", "components": [{"type": "SkeletonAnimation",
                                    "skeletonName": "ghost_test", "animationName": "idle", "loop": true}]},
                                {"name": "Hand", "position": [-0.8, -0.2]}]}]}]})";

// One throw a second: the ball is taken at 0.3 and thrown at 0.7.
const char* kSkeleton = R"({"bones": [{"name": "root"}], "events": {"take": {}, "throw": {}},
    "animations": {"idle": {"duration": 1},
      "throw": {"duration": 1, "events": [{"time": 0.3, "name": "take"}, {"time": 0.7, "name": "throw"}]}}})";

class GhostTest : public fwtest::FrameworkTest {
protected:
    Ghost* ghost = nullptr;

    // The prefab and animation files are written before the scene that names them is loaded. A
    // failed ASSERT here keeps the test body from running, so the tests may use the ghost pointer
    // unchecked.
    void SetUp() override {
        FrameworkTest::SetUp();
        Write("Resources/Prefabs/Coin.json", BallTemplate("Coin", "Coin"));
        Write("Resources/Prefabs/PayBall.json", BallTemplate("PayBall", "PayToyBall"));
        Write("Resources/Prefabs/RedBall.json", BallTemplate("RedBall", "ToyBall"));
        Write("Resources/Prefabs/BlueBall.json", BallTemplate("BlueBall", "ToyBall"));
        Write("Resources/Animations/ghost_test.json", kSkeleton);
        Start();
        ASSERT_TRUE(rt->loader().LoadSceneText(kScene, "ghost.json", "e_05"));
        ghost = rt->world().FindObjectOfType<Ghost>();
        ASSERT_NE(ghost, nullptr);
        rt->Frame(kFrame);
    }
    double Now() const { return rt->clock().time(); }
    // Runs whole frames until the clock reaches t, and none if it is already there. The 1e-9
    // absorbs the rounding of many added 0.02 steps, which could otherwise cost one extra frame
    // and spoil the checks made a single frame apart.
    void Until(double t) {
        while (Now() < t - 1e-9) rt->Frame(kFrame);
    }
    // The lookup includes inactive objects because this one is switched off whenever the ghost is
    // hidden.
    GameObject& Anim() { return *rt->world().FindIncludingInactive("Ghost/Carrier/Anim"); }
    Transform& Hand() { return rt->world().Find("Ghost/Carrier/Hand")->transform(); }
    // A held ball is a child of the hand and a thrown one has no parent, so this gives the thrown
    // balls only. The throwing test compares the list with the batch index by index, and so relies
    // on the search returning balls in the order they were made.
    std::vector<CapsuleBall*> Loose() {
        std::vector<CapsuleBall*> out;
        for (CapsuleBall* b : rt->world().FindObjectsOfType<CapsuleBall>())
            if (!b->transform().parent()) out.push_back(b);
        return out;
    }
    // Gives an empty string when nothing plays on track 0, so a comparison fails instead of
    // dereferencing null.
    std::string Current() {
        auto* a = Anim().GetComponent<SkeletonAnimation>();
        auto e = a->state() ? a->state()->GetCurrent(0) : nullptr;
        return e ? e->name() : "";
    }
};

TEST_F(GhostTest, TheVisitHushesEverySoundTo02AndAfter13sSetsAllToOne) {
    AddClip("amb_dish", 30);
    AddClip("whisper", 30);
    AddClip("anm_candyghost", 20);
    MgrAudio* audio = App::Audio();
    AudioSource* amb = audio->PlaySound("amb_dish", true, 1, 1);
    // The start volumes differ so that 0.2 is proved to be a set value and not a factor: 0.5
    // scaled by 0.2 would give 0.1. In the same way the end value must be 1, not the earlier 0.5
    // or 0.7.
    AudioSource* quiet = audio->PlaySound("whisper", true, 0.5f, 1);
    GameObject* toy = rt->world().CreateObject("Toy");
    AudioSource* onToy = audio->PlaySoundOn(toy, "whisper", true, 0.7f, 1);
    ASSERT_TRUE(amb && quiet && onToy);
    double start = Now();
    ghost->GhostAddCapsule();
    AudioSource* own = audio->SceneSource("anm_candyghost");
    ASSERT_NE(own, nullptr);
    EXPECT_FLOAT_EQ(own->volume, 1) << "the ghost's own laugh starts after the hush, at theme volume";
    for (AudioSource* s : {amb, quiet, onToy}) EXPECT_FLOAT_EQ(s->volume, 0.2f);
    Until(start + 12.98);
    for (AudioSource* s : {amb, quiet, onToy}) EXPECT_FLOAT_EQ(s->volume, 0.2f);
    Until(start + 13.0);
    for (AudioSource* s : {amb, quiet, onToy, own}) EXPECT_FLOAT_EQ(s->volume, 1) << "all of them, at once";
}

TEST_F(GhostTest, TheHushEndsOnTimeEvenWhenTheGhostIsPutAwayDuringItsVisit) {
    AddClip("amb_street", 30);
    AudioSource* amb = App::Audio()->PlaySound("amb_street", true, 1, 1);
    ASSERT_NE(amb, nullptr);
    double start = Now();
    ghost->GhostAddCapsule();
    Until(start + 2);
    // Comes 2 s into the 13 s hush. The volume must stay at 0.2 now and still return later, so the
    // timer that ends the hush must not depend on this object being active.
    rt->world().Find("Ghost")->SetActive(false);  // another theme is applied
    EXPECT_FLOAT_EQ(amb->volume, 0.2f);
    Until(start + 13.0);
    EXPECT_FLOAT_EQ(amb->volume, 1);
}

// Throw number n, counted from 0, starts at 1.5 + n seconds, takes its ball 0.3 s later and lets
// it go 0.7 s after its start. The first ball is therefore taken at 1.8 and thrown at 2.2, and the
// sixth is thrown at 7.2. The checks come two frames after these moments.
TEST_F(GhostTest, SixBallsAreTakenIntoTheHandAndThrownOneByOneNoMore) {
    EXPECT_FALSE(Anim().activeSelf()) << "hidden until it comes";
    double start = Now();
    ghost->GhostAddCapsule();
    EXPECT_TRUE(Anim().activeSelf());
    EXPECT_EQ(Current(), "idle");
    ASSERT_EQ(ghost->batchTemplates.size(), 6u);
    Until(start + 1.5);
    EXPECT_EQ(Current(), "throw");
    EXPECT_TRUE(Hand().children().empty());
    Until(start + 1.84);  // the first take, 0.3 s into the throw
    ASSERT_EQ(Hand().children().size(), 1u);
    GameObject& held = Hand().children()[0]->gameObject();
    EXPECT_EQ(held.name(), ghost->batchTemplates[0].name);
    EXPECT_NEAR(held.transform().localPosition().x, 0, 1e-4f);
    EXPECT_NEAR(held.transform().localScale().x, 0.3f, 1e-4f);
    // The template leaves gravity on, so a simulated ball would fall out of the hand.
    EXPECT_FALSE(held.GetComponent<Rigidbody2D>()->simulated);
    EXPECT_EQ(held.GetComponentInChildren<SpriteRenderer>()->sortingOrder, 45);
    Until(start + 2.24);  // thrown at 0.7
    EXPECT_TRUE(Hand().children().empty());
    ASSERT_EQ(Loose().size(), 1u);
    CapsuleBall* thrown = Loose()[0];
    EXPECT_TRUE(thrown->GetComponent<Rigidbody2D>()->simulated);
    EXPECT_EQ(thrown->gameObject().GetComponentInChildren<SpriteRenderer>()->sortingOrder, 50);
    // Read 0.04 s after the throw, before gravity can turn the upward part of the push around.
    Vec2 v = thrown->GetComponent<Rigidbody2D>()->velocity();
    EXPECT_LT(v.x, 0) << "thrown to the left";
    EXPECT_GT(v.y, 0) << "and up";
    // The growth begins at the throw, 2.2 s, and ends at 2.7 s.
    Until(start + 2.8);
    EXPECT_NEAR(thrown->transform().localScale().x, 1, 1e-3f) << "grown to full size over 0.5 s";

    Until(start + 7.24);  // the sixth throw
    EXPECT_EQ(ghost->deliveredCount, 6);
    EXPECT_EQ(Loose().size(), 6u);
    for (size_t i = 0; i < 6; ++i) EXPECT_EQ(Loose()[i]->gameObject().name(), ghost->batchTemplates[i].name);
    EXPECT_EQ(Current(), "throw");
    // The rest is due at 7.2 + 1.2 = 8.4 s. Before that the animation reaches a seventh take at
    // 7.8 s and a seventh throw at 8.2 s, and neither may produce a ball.
    Until(start + 8.46);
    EXPECT_EQ(Current(), "idle") << "resting 1.2 s after the sixth throw";
    Until(start + 14.9);
    EXPECT_EQ(Loose().size(), 6u) << "no seventh ball";
    EXPECT_TRUE(Hand().children().empty());
    EXPECT_TRUE(Anim().activeSelf());
    Until(start + 15.02);
    EXPECT_FALSE(Anim().activeSelf());
}

// No visit runs here: the test shows or hides the ghost directly and feeds real finger input
// through the camera.
TEST_F(GhostTest, ATapOnTheVisibleGhostBouncesIt) {
    Camera* camera = Camera::main(*rt);
    ASSERT_NE(camera, nullptr);
    Transform& carrier = rt->world().Find("Ghost/Carrier")->transform();
    struct Case {
        const char* what;
        bool visible;
        Vec2 offset;  // world units from the carrier
        bool bounces;
    };
    // Each case uses a new finger number, so no touch can be mistaken for a continuation of the
    // one before.
    int finger = 1;
    for (const Case& c : {Case{"hidden", false, {0, 0}, false}, Case{"beside it", true, {2.5f, 0}, false},
                          Case{"on it", true, {0.5f, -0.4f}, true}}) {
        SCOPED_TRACE(c.what);
        Anim().SetActive(c.visible);
        carrier.SetLocalPosition({0, 3, 0});
        // Input is given in screen points, so the offset is added in world units first and then
        // converted. The "on it" case touches world point (0.5, 2.6).
        Vec3 at = camera->WorldToScreenPoint(carrier.position() + Vec3{c.offset.x, c.offset.y, 0});
        rt->input().QueueFingerDown(finger, at.xy());
        // Puts the press and the release in different frames.
        Until(Now() + kFrame);
        rt->input().QueueFingerUp(finger, at.xy());
        ++finger;
        Until(Now() + 0.1);
        if (c.bounces) EXPECT_GT(carrier.localScale().x, 1.2f);
        else EXPECT_FLOAT_EQ(carrier.localScale().x, 1);
        // Lets the bounce die away, so the next case starts from scale 1.
        Until(Now() + 1);
        EXPECT_NEAR(carrier.localScale().x, 1, 1e-4f);
    }
}

}  // namespace
