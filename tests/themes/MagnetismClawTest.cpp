// The magnet claw on a claw hook: the holder under the magnet bobs and turns from the first
// frame, a caught ball is pulled onto it and rides its bob, the rise starts 0.7 s after a
// catch (halfway through the carrying) and 1 s after an empty one, which is silent and keeps
// the magnet's pose; a caught prop ball goes off on the holder and is dropped back while the
// magnet rises.
#include "tests/play/ClawFixture.h"

#include "platform/render/SpriteRenderer.h"
#include "platform/skeletal/SkeletonAnimation.h"
#include "platform/skeletal/SkeletonCache.h"
#include "themes/MagnetismClaw.h"

namespace {

using clawtest::ClawTest;

constexpr const char* kMagnetSkeleton = R"({"bones": [{"name": "root"}], "animations": {
    "idle": {"duration": 1}, "idle-wink": {"duration": 0.5}, "yawn": {"duration": 1}, "happy": {"duration": 0.6},
    "catch-1down": {"duration": 0.3}, "catch-2loop": {"duration": 0.6}}})";

// Puts a magnet claw with a character, a holder and a rod on the base fixture's claw hook. The
// tests advance it in frames of 0.02 s, so a wait of 49 frames is 0.98 s, and they judge it by log
// lines, transforms and the current clip.
class MagnetismClawTest : public ClawTest {
protected:
    MagnetismClaw* magnet = nullptr;
    SkeletonAnimation* character = nullptr;
    Transform* holder = nullptr;
    SpriteRenderer* rod = nullptr;

    void SetUp() override {
        ClawTest::SetUp();
        // The skeleton has to be in the cache before Initialize below looks it up by this name.
        ASSERT_TRUE(rt.Module<SkeletonCache>().AddFromText("magnet_test", kMagnetSkeleton));
        magnet = clawObject->AddComponent<MagnetismClaw>();
        magnet->_clawHook = hook;
        character = rt.world().CreateObject("Character", &clawObject->transform())->AddComponent<SkeletonAnimation>();
        character->skeletonName = "magnet_test";
        character->Initialize();
        character->sortingOrder = 12;
        magnet->clawAnim = character;
        holder = &rt.world().CreateObject("Holder", &clawObject->transform())->transform();
        // This height is the upper end of the bob; the first test expects the holder to swing from
        // -1.2 down to -2.5.
        holder->SetLocalPosition({0, -1.2f, 0});
        magnet->ballParent = holder;
        rod = rt.world().CreateObject("Rod", &clawObject->transform())->AddComponent<SpriteRenderer>();
        rod->sortingOrder = 12;
        magnet->sr_stick = rod;
        // The magnet is driven through these four bindings. They take the place of the bindings a
        // scene would hold, and they read the magnet field when the event fires.
        hook->clawIdle.AddListener([this] { magnet->OnClawIdle(); });
        hook->clawDownword.AddListener([this] { magnet->OnClawDownward(); });
        hook->clawCatchBall.AddListener([this] { magnet->OnClawCatch(); });
        hook->clawUpword.AddListener([this] { magnet->OnClawUpward(); });
    }
    // Gives an empty string when there is no animation state or nothing on track 0, so a
    // comparison with a clip name fails instead of crashing.
    std::string Current() const {
        auto e = character->state() ? character->state()->GetCurrent(0) : nullptr;
        return e ? e->name() : "";
    }
    // Matches part of a line over the whole log, so "catch_electric" also counts
    // "catch_electric_follow" lines. A check for the shorter name has to come before the follow-up
    // sound is logged.
    int Logged(const std::string& part) const {
        int n = 0;
        for (auto& l : logs)
            if (l.find(part) != std::string::npos) ++n;
        return n;
    }
    double Now() { return rt.clock().time(); }
};

}  // namespace

TEST_F(MagnetismClawTest, TheHolderBobsAndTurnsForTheWholeSceneAndTheClawIsNotLocked) {
    Frames(1);
    EXPECT_EQ(hook->clawHookState, ClawHookState::Normal) << "no start lock by default";
    // Both extremes start outside the range -2.5 to -1.2 (low at 0, high at -10), so the first
    // sample replaces them.
    float low = 0, high = -10, lastAngle = 0, turned = 0;
    for (int i = 0; i < 600; ++i) {  // 12 s
        Frames(1);
        float y = holder->localPosition().y;
        low = std::min(low, y);
        high = std::max(high, y);
        float angle = holder->localEulerAngles().z;
        // Takes the shortest signed turn between two frames, so passing 360 does not count as a
        // jump back. From 350 to 10 degrees: 10 - 350 + 540 = 200, less 180 gives +20.
        float step = std::fmod(angle - lastAngle + 540.f, 360.f) - 180.f;
        turned += step;
        lastAngle = angle;
    }
    EXPECT_NEAR(low, -2.5f, 0.02f);
    EXPECT_NEAR(high, -1.2f, 0.02f) << "back and forth between its place and -2.5";
    // 12 s at 5 s a turn is 864 degrees. The sign is dropped because either direction will do, and
    // 15 degrees is about ten frames of turning at 1.44 degrees each.
    EXPECT_NEAR(std::fabs(turned), 12.f / 5 * 360, 15) << "a whole turn every 5 s";
    EXPECT_EQ(rod->sortingOrder, 39);
    EXPECT_EQ(character->sortingOrder, 40);
}

TEST_F(MagnetismClawTest, AnEmptyCatchPlaysNothingAndRisesAfterOneSecond) {
    Frames(2);
    hook->StartHookDown();
    Frames(6);
    EXPECT_EQ(Current(), "catch-1down");
    EXPECT_EQ(Logged("audio clip : deliver_electric_catch"), 1) << "the hum on the way down";
    FramesUntilDecided(400);
    ASSERT_EQ(catches, 1);
    ASSERT_FALSE(hook->capsuleBallTran);
    // The clip and the log length are noted at the moment of the decision. The hum of the descent
    // is already in the log by then, so the search for sounds has to begin after it.
    std::string pose = Current();
    size_t sounds = logs.size();
    Frames(49);  // 0.98 s
    EXPECT_EQ(Logged("ClawHookUpward"), 0);
    EXPECT_EQ(Current(), pose) << "no catch animation";
    for (size_t i = sounds; i < logs.size(); ++i) EXPECT_EQ(logs[i].find("audio clip"), std::string::npos) << logs[i];
    // 49 and 51 frames are 0.98 s and 1.02 s, one frame either side of the 1 s wait.
    Frames(2);
    EXPECT_EQ(Logged("ClawHookUpward"), 1);
    EXPECT_EQ(Logged("audio clip : catch_electric"), 0);
}

TEST_F(MagnetismClawTest, ACaughtBallIsPulledOntoTheHolderRidesItsBobAndTheRiseStartsHalfway) {
    CapsuleBall* ball = Ball("Ball", {0.0f, 2.1f});
    Frames(2);
    hook->StartHookDown();
    FramesUntilDecided();
    ASSERT_EQ(magnet->caughtBall.get(), ball);
    EXPECT_EQ(ball->transform().parent(), holder);
    // The body is static while it is carried, so physics does not pull the ball away from the
    // holder.
    EXPECT_EQ(ball->GetComponent<Rigidbody2D>()->bodyType, RigidbodyType2D::Static);
    EXPECT_EQ(Logged("audio clip : catch_electric"), 1);
    // The checks fall at 0.38 s and 0.42 s for the second sound, then at 0.68 s and 0.72 s for the
    // rise.
    Frames(19);
    EXPECT_EQ(Logged("audio clip : catch_electric_follow"), 0);
    Frames(2);
    EXPECT_EQ(Logged("audio clip : catch_electric_follow"), 1) << "0.4 s after the catch sound";
    Frames(13);  // 0.68 s
    EXPECT_EQ(Logged("ClawHookUpward"), 0);
    Frames(2);
    EXPECT_EQ(Logged("ClawHookUpward"), 1) << "0.1 s + 0.6 s after the catch";
    // On the holder, the ball goes where the holder goes.
    for (int i = 0; i < 40; ++i) {
        Frames(1);
        if (!ball) break;
        // World positions are compared because the holder bobs inside a claw that is itself
        // rising; the ball has to follow both movements.
        Vec3 a = ball->transform().position(), b = holder->position();
        EXPECT_NEAR(a.x, b.x, 1e-3f);
        EXPECT_NEAR(a.y, b.y, 1e-3f);
    }
    // By now 76 frames, 1.52 s, have passed since the catch, beyond the 1.2 s at which the magnet
    // forgets the ball. Forgetting it does not change its parent.
    EXPECT_FALSE(magnet->caughtBall) << "let go 0.5 s into the rise";
    EXPECT_EQ(ball->transform().parent(), holder) << "a toy ball stays on the holder up to the top";
}

TEST_F(MagnetismClawTest, APropBallGoesOffOnTheHolderAndIsDroppedBackWhileTheMagnetRises) {
    CapsuleBall* prop = Ball("Prop", {0.0f, 2.1f}, CapsuleKind::PropBall);
    // A negative time means the event has not been raised yet.
    double raisedAt = -1;
    prop->propEvent.AddListener([&] { raisedAt = Now(); });
    Frames(2);
    hook->StartHookDown();
    FramesUntilDecided();
    double caughtAt = Now();
    Frames(36);
    ASSERT_EQ(Logged("ClawHookUpward"), 1);
    EXPECT_LT(raisedAt, 0);
    Frames(25);
    // 0.7 s until the rise plus 0.5 s into it. The tolerance is just over one frame, since the
    // event can only be seen on a frame boundary.
    EXPECT_NEAR(raisedAt - caughtAt, 1.2, 0.021) << "0.5 s into the rise";
    EXPECT_EQ(prop->transform().parent(), holder);
    // 87 frames, 1.74 s, after the catch. The drop therefore comes between 1.22 s, when the prop
    // was still on the holder, and this point.
    Frames(26);
    EXPECT_EQ(prop->transform().parent(), nullptr) << "dropped back into the machine";
    EXPECT_EQ(prop->GetComponent<Rigidbody2D>()->bodyType, RigidbodyType2D::Dynamic);
    EXPECT_EQ(hook->clawHookState, ClawHookState::Clawing) << "still rising";
    EXPECT_FALSE(magnet->caughtBall);
}

TEST_F(MagnetismClawTest, AStartDelaySetInTheSceneLocksTheClawAndDrawsItInFront) {
    // Has to be set before the first frame, because the lock and the front drawing orders are
    // already in force after it.
    magnet->delayStartTime = 1;
    Frames(1);
    EXPECT_EQ(hook->clawHookState, ClawHookState::Clawing);
    EXPECT_EQ(rod->sortingOrder, 74);
    EXPECT_EQ(character->sortingOrder, 75);
    Frames(50);
    EXPECT_EQ(hook->clawHookState, ClawHookState::Normal);
    EXPECT_EQ(rod->sortingOrder, 39);
    EXPECT_EQ(character->sortingOrder, 40);
}
