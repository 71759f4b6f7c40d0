// Value tweens: timing (delay, loops, the frame they start in), ends (complete, kill, a
// destroyed target), time scale and update kinds, and each kind of property.
#include <gtest/gtest.h>

#include <cmath>
#include <string>

#include "platform/tween/Tween.h"
#include "platform/tween/TweenModule.h"
#include "tests/platform/tween/TweenFixture.h"

namespace {

using TweenTest = TweenFixture;

// One row of the table below. Both positions are compared with EXPECT_EQ, so they must be
// bit-for-bit what the tween writes, not just close.
struct LoopCase {
    const char* name;
    LoopType type;
    int loops;
    // x after 1 s (the first loop's end) and after 2 s (the end of the second).
    float atOne, atTwo;
};

}  // namespace

TEST_F(TweenTest, LoopBoundariesLandExactlyOnTheirValues) {
    // 0.3 -> 0.7 are not binary fractions, and frames of 0.1 s do not add up to exactly 1 s.
    const float a = 0.3f, b = 0.7f;
    // The last value is spelled b + (b - a), not 1.1f, so that it carries the same float rounding
    // as a step added to an end; a literal could differ in the last bit.
    const LoopCase cases[] = {
        {"yoyo", LoopType::Yoyo, 2, b, a},
        {"restart", LoopType::Restart, 2, a, b},  // a restart shows the new loop's start
        {"incremental", LoopType::Incremental, 2, b, b + (b - a)},
    };
    for (const LoopCase& c : cases) {
        for (double dt : {0.25, 0.1}) {
            // OutQuad (the default) and OutBack: eased values must still end on the bit.
            for (Ease ease : {Ease::OutQuad, Ease::OutBack}) {
                SCOPED_TRACE(std::string(c.name) + " dt=" + std::to_string(dt) + " " +
                             EnumNames(ease)[static_cast<size_t>(ease)]);
                // The transform is shared by all the cases, so x goes back to a each time;
                // otherwise the next tween would start from wherever the last case ended.
                tr.SetLocalPosition({a, 0, 0});
                int completed = 0;
                Tween t = Tween::LocalMoveX(tr, b, 1).SetEase(ease).SetLoops(c.loops, c.type).OnComplete([&] {
                    ++completed;
                });
                // Whole frames per second: 4 for 0.25 and 10 for 0.1. Rounding matters because a
                // plain cast would cut 9.999 down to 9.
                int perSecond = static_cast<int>(std::lround(1 / dt));
                Frames(perSecond, dt);
                EXPECT_EQ(tr.localPosition().x, c.atOne);
                // One loop of two is done, so landing on a loop's end must not finish the tween or
                // call OnComplete yet.
                EXPECT_TRUE(t.IsActive());
                Frames(perSecond, dt);
                EXPECT_EQ(tr.localPosition().x, c.atTwo);
                EXPECT_FALSE(t.IsActive());
                EXPECT_EQ(completed, 1);
            }
        }
    }
}

TEST_F(TweenTest, EndlessYoyoStaysOnItsEndsAfterManyLoops) {
    Tween t = Tween::LocalRotateTo(tr, {0, 0, -8}, 1).SetEase(Ease::InOutQuad).SetLoops(-1, LoopType::Yoyo);
    // Set after the tween is made but before its first step, which is when the start is read. The
    // swing therefore runs from 8 to -8, and an even number of loops ends on 8.
    tr.SetLocalEulerAngles({0, 0, 8});
    Frames(400);  // 100 loops
    // Compared as an angle, because the same rotation can read as -8 or as 352.
    EXPECT_NEAR(mathf::DeltaAngle(tr.localEulerAngles().z, 8), 0, 1e-3);
    Frames(4);
    EXPECT_NEAR(mathf::DeltaAngle(tr.localEulerAngles().z, -8), 0, 1e-3);
    Frames(2);  // half way back: InOutQuad is symmetric, so the middle is 0
    EXPECT_NEAR(mathf::DeltaAngle(tr.localEulerAngles().z, 0), 0, 1e-3);
    EXPECT_TRUE(t.IsActive());
    // 406 frames of 0.25 s are 101.5 loops, and only the whole ones are counted.
    EXPECT_EQ(t.CompletedLoops(), 101);
}

TEST_F(TweenTest, KillLeavesTheValueWhereItWasAndCompleteJumpsToTheEnd) {
    int completed = 0;
    Tween t = Tween::LocalMoveX(tr, 10, 1).OnComplete([&] { ++completed; });
    Frames(2);
    // 1 - 0.5 * 0.5 = 0.75 of the way from 0 to 10.
    EXPECT_FLOAT_EQ(tr.localPosition().x, 7.5f);  // OutQuad at half time
    t.Kill();
    // Two more seconds, past the tween's own end, so a tween that was still running would show up
    // as 10 and a completion.
    Frames(8);
    EXPECT_FLOAT_EQ(tr.localPosition().x, 7.5f);
    EXPECT_EQ(completed, 0);
    // The handle is inert now: nothing it does reaches another tween.
    EXPECT_FALSE(t.IsActive());
    // Kill(true) completes a live tween, as the yoyo below shows; through a dead handle it must
    // not call OnComplete.
    t.SetEase(Ease::Linear).SetDelay(1).Kill(true);
    EXPECT_EQ(completed, 0);

    Tween yoyo = Tween::LocalMoveX(tr, 20, 1).SetLoops(3, LoopType::Yoyo).OnComplete([&] { ++completed; });
    Frames(1);
    // Only a quarter of the first loop has run. Completing skips the rest of all three loops, out,
    // back and out again, so x ends at 20 and the callback runs once, not once per loop.
    yoyo.Kill(true);  // three yoyo loops end on the far side
    EXPECT_EQ(tr.localPosition().x, 20);
    EXPECT_EQ(completed, 1);
    EXPECT_EQ(rt.Module<TweenModule>().activeCount(), 0u);
}

TEST_F(TweenTest, AFinishedTweensHandleDoesNotReachTheTweenInItsSlot) {
    Tween first = Tween::LocalMoveX(tr, 1, 0.25f);
    Frames(1);
    EXPECT_FALSE(first.IsActive());
    Tween second = Tween::LocalMoveY(tr, 5, 1);  // takes the freed slot
    // The old handle must not match the tween now in that slot, even though the slot is the same.
    // The second tween drives y, so reaching 5 proves that it ran on undisturbed.
    first.Kill();
    EXPECT_TRUE(second.IsActive());
    Frames(4);
    EXPECT_EQ(tr.localPosition().y, 5);
}

TEST_F(TweenTest, DestroyedTargetEndsTheTweenSilently) {
    int completed = 0;
    auto* sprite = go->AddComponent<FakeSprite>();
    // The two tweens have different kinds of target, the transform and a component, and both
    // targets go away with the object.
    Tween move = Tween::LocalMoveX(tr, 10, 1).OnComplete([&] { ++completed; });
    Tween fade = Tween::FadeTo(*sprite, 0, 1).OnComplete([&] { ++completed; });
    Frames(1);
    rt.world().Destroy(go);
    // Two seconds, longer than either tween, so a tween that outlived its target would have
    // completed and raised the count.
    Frames(8);
    EXPECT_FALSE(move.IsActive());
    EXPECT_FALSE(fade.IsActive());
    EXPECT_EQ(completed, 0);
    EXPECT_EQ(rt.Module<TweenModule>().activeCount(), 0u);
}

TEST_F(TweenTest, TimeScaleZeroStopsScaledTweensButNotRealTimeOnes) {
    GameObject* other = rt.world().CreateObject("Other");
    // Linear over 1 s makes the position a clock: 2.5 units for each frame of 0.25 s that the
    // tween counts.
    Tween scaled = Tween::LocalMoveX(tr, 10, 1).SetEase(Ease::Linear);
    Tween real = Tween::LocalMoveX(other->transform(), 10, 1).SetEase(Ease::Linear).SetUpdate(TweenUpdate::Unscaled);
    Frames(1);
    rt.clock().SetTimeScale(0);
    // The scaled tween stays at the 2.5 of its first frame, while the unscaled one adds 2 * 2.5
    // and reaches 7.5.
    Frames(2);
    EXPECT_FLOAT_EQ(tr.localPosition().x, 2.5f);
    EXPECT_FLOAT_EQ(other->transform().localPosition().x, 7.5f);
    rt.clock().SetTimeScale(1);
    // The scaled tween needs exactly these three frames to make up its second; the unscaled one
    // ends on the first of them.
    Frames(3);
    EXPECT_EQ(tr.localPosition().x, 10);
    EXPECT_FALSE(scaled.IsActive());
    EXPECT_FALSE(real.IsActive());
}

TEST_F(TweenTest, PhysicsStepTweensMoveOncePerStep) {
    // With physics steps of 0.02 s, a tween of 0.1 s takes five steps of 0.2 each.
    Tween t = Tween::LocalMoveY(tr, 1, 0.1f).SetEase(Ease::Linear).SetUpdate(TweenUpdate::Fixed);
    rt.Frame(0.04);  // two steps
    EXPECT_NEAR(tr.localPosition().y, 0.4f, 1e-5);
    rt.clock().SetTimeScale(0);  // no steps at all
    rt.Frame(0.04);
    EXPECT_NEAR(tr.localPosition().y, 0.4f, 1e-5);
    rt.clock().SetTimeScale(1);
    // Three steps, which bring 0.4 up to the end. The last value is checked exactly, although the
    // ones on the way need a tolerance.
    rt.Frame(0.06);
    EXPECT_EQ(tr.localPosition().y, 1);
    EXPECT_FALSE(t.IsActive());
}

TEST_F(TweenTest, StartsInTheFrameAfterItsOwnAndReadsItsStartAfterTheDelay) {
    rt.Frame(0.25);
    // Six frames in all: two of delay, then four of movement.
    Tween t = Tween::LocalMoveX(tr, 10, 1).SetEase(Ease::Linear).SetDelay(0.5f);
    Frames(1);
    tr.SetLocalPosition({6, 0, 0});  // moved during the delay: the tween starts from here
    Frames(1);
    // The delay ends exactly on this frame, so the tween has spent no time moving and shows its
    // start.
    EXPECT_EQ(tr.localPosition().x, 6);
    Frames(2);
    // Half way from 6 to 10. A start read when the tween was made would give 5 here.
    EXPECT_FLOAT_EQ(tr.localPosition().x, 8);
    Frames(2);
    EXPECT_EQ(tr.localPosition().x, 10);
    EXPECT_FALSE(t.IsActive());
}

TEST_F(TweenTest, TweenStartedInOnCompleteWaitsForTheNextFrame) {
    // Declared outside the callback so that the handle can be checked after the callback has
    // returned.
    Tween second;
    Tween::LocalMoveX(tr, 1, 0.25f).SetEase(Ease::Linear).OnComplete([&] {
        second = Tween::LocalMoveX(tr, 2, 0.5f).SetEase(Ease::Linear);
    });
    Frames(1);
    // Had the new tween also stepped in this frame, x would already be 1.5.
    EXPECT_EQ(tr.localPosition().x, 1);
    EXPECT_TRUE(second.IsActive());
    Frames(1);
    EXPECT_FLOAT_EQ(tr.localPosition().x, 1.5f);
}

TEST_F(TweenTest, RelativeAndWorldAndAxisMoves) {
    GameObject* parent = rt.world().CreateObject("Parent");
    parent->transform().SetLocalPosition({100, 0, 0});
    tr.SetParent(&parent->transform(), false);
    tr.SetLocalPosition({5, 5, 0});
    // Relative makes the target an offset from the start: (5, 5, 0) + (1, 2, 0) = (6, 7, 0).
    Tween::LocalMoveTo(tr, {1, 2, 0}, 1).SetRelative();
    Frames(4);
    EXPECT_EQ(tr.localPosition(), (Vec3{6, 7, 0}));

    Tween::MoveX(tr, 0, 1);  // world x: the local x becomes -100, y is left alone
    // Runs at the same time as the x move on the same transform, so each tween must write its own
    // axis and leave the other's value in place.
    Tween::LocalMoveY(tr, -1, 1);
    Frames(4);
    EXPECT_NEAR(tr.position().x, 0, 1e-4);
    EXPECT_EQ(tr.localPosition().y, -1);

    Tween::ScaleTo(tr, 2.0f, 0.5f);
    Frames(2);
    EXPECT_EQ(tr.localScale(), (Vec3{2, 2, 2}));
}

TEST_F(TweenTest, RotationModes) {
    // Fast goes the short way: 350 to 10 passes through 0.
    tr.SetLocalEulerAngles({0, 0, 350});
    Tween::LocalRotateTo(tr, {0, 0, 10}, 1).SetEase(Ease::Linear);
    Frames(2);
    EXPECT_NEAR(mathf::DeltaAngle(tr.localEulerAngles().z, 0), 0, 1e-3);
    // Lets the tween finish, so that it no longer writes the rotation when the next part sets it.
    Frames(2);

    // Adding 360 about local Z turns once: half way it is upside down.
    tr.SetLocalEulerAngles({0, 0, 0});
    // Each loop adds a full turn, so a frame is worth 90 degrees: 180 after two, 270 after three.
    Tween spin = Tween::LocalRotateTo(tr, {0, 0, 360}, 1, RotateMode::LocalAxisAdd).SetEase(Ease::Linear).SetLoops(-1);
    Frames(2);
    EXPECT_NEAR(mathf::DeltaAngle(tr.localEulerAngles().z, 180), 0, 1e-3);
    Frames(1);
    EXPECT_NEAR(mathf::DeltaAngle(tr.localEulerAngles().z, 270), 0, 1e-3);
    // The tween is endless; left running, it would fight the next one over the same rotation.
    spin.Kill();

    // FastBeyond360 takes the angles as given.
    tr.SetLocalEulerAngles({0, 0, 0});
    Tween::LocalRotateTo(tr, {0, 0, 360}, 1, RotateMode::FastBeyond360).SetEase(Ease::Linear);
    Frames(1);
    // A quarter of 360. By the short way, 0 to 360 is no turn at all and z would stay at 0.
    EXPECT_NEAR(mathf::DeltaAngle(tr.localEulerAngles().z, 90), 0, 1e-3);
}

TEST_F(TweenTest, ColourFadeAndFloat) {
    auto* sprite = go->AddComponent<FakeSprite>();
    sprite->color = Color{1, 0, 0, 1};
    Tween::ColorTo(*sprite, Color{0, 0, 1, 0.5f}, 1).SetEase(Ease::Linear);
    Frames(2);
    EXPECT_FLOAT_EQ(sprite->color.r, 0.5f);
    EXPECT_FLOAT_EQ(sprite->color.a, 0.75f);
    Frames(2);
    EXPECT_EQ(sprite->color, (Color{0, 0, 1, 0.5f}));

    sprite->color = Color{0.2f, 0.3f, 0.4f, 1};
    Tween::FadeTo(*sprite, 0, 0.5f);
    Frames(2);
    EXPECT_EQ(sprite->color, (Color{0.2f, 0.3f, 0.4f, 0}));  // only the alpha moves

    float volume = 1;
    // The last argument links the tween to an object, since a getter and a setter alone name no
    // target whose end could stop it. After one frame: 1 + (0.25 - 1) * 0.25 = 0.8125.
    Tween v = Tween::To([&] { return volume; }, [&](float x) { volume = x; }, 0.25f, 1, go).SetEase(Ease::Linear);
    Frames(1);
    EXPECT_FLOAT_EQ(volume, 0.8125f);
    rt.world().DestroyImmediate(go);  // linked: ends with the object
    Frames(4);
    EXPECT_FLOAT_EQ(volume, 0.8125f);
    EXPECT_FALSE(v.IsActive());
}

TEST_F(TweenTest, KillTweensOfAnObject) {
    auto* sprite = go->AddComponent<FakeSprite>();
    Tween a = Tween::LocalMoveX(tr, 10, 1);
    Tween b = Tween::ScaleTo(tr, 3.0f, 1);
    Tween c = Tween::FadeTo(*sprite, 0, 1);
    GameObject* other = rt.world().CreateObject("Other");
    Tween d = Tween::LocalMoveX(other->transform(), 10, 1);
    EXPECT_EQ(Tween::KillTweensOf(*go), 2);  // the object's transform
    // Still 1 after the call on the object, so that call ended the tweens of its transform and
    // left the sprite component's fade running.
    EXPECT_EQ(Tween::KillTweensOf(*sprite), 1);
    EXPECT_FALSE(a.IsActive() || b.IsActive() || c.IsActive());
    EXPECT_TRUE(d.IsActive());
}

TEST_F(TweenTest, PathsRunAtConstantSpeedFromWhereTheObjectStands) {
    // Linear path (0,0) -> (10,0) -> (10,10): 20 long, so half time is the corner.
    Tween p = Tween::LocalPath(tr, {{10, 0, 0}, {10, 10, 0}}, 1, PathType::Linear).SetEase(Ease::Linear);
    // A quarter of the length of 20 is 5 along the first leg. The start is the object's own
    // position and is not listed among the points.
    Frames(1);
    EXPECT_NEAR(tr.localPosition().x, 5, 1e-4);
    Frames(1);
    EXPECT_NEAR(tr.localPosition().x, 10, 1e-4);
    EXPECT_NEAR(tr.localPosition().y, 0, 1e-4);
    Frames(2);
    EXPECT_EQ(tr.localPosition(), (Vec3{10, 10, 0}));
    EXPECT_FALSE(p.IsActive());

    // Catmull-Rom passes through every point; a yoyo brings it back to its start.
    tr.SetLocalPosition({0, 0, 0});
    std::vector<Vec3> pts{{2, 3, 0}, {4, 0, 0}, {6, -3, 0}, {8, 0, 0}};
    Tween::LocalPath(tr, pts, 1, PathType::CatmullRom, PathMode::Ignore, 20).SetEase(Ease::Linear)
        .SetLoops(2, LoopType::Yoyo);
    float maxY = -100, minY = 100;
    // 64 frames of 1/64 s add up to exactly 1 s in binary, so the first loop ends on the last
    // frame and the last point can be compared exactly.
    for (int i = 0; i < 64; ++i) {
        rt.Frame(1.0 / 64);
        maxY = std::max(maxY, tr.localPosition().y);
        minY = std::min(minY, tr.localPosition().y);
    }
    EXPECT_EQ(tr.localPosition(), pts.back());
    // The samples may miss the peak and the curve may swing slightly past its points, hence the
    // wide tolerance.
    EXPECT_NEAR(maxY, 3, 0.3);
    EXPECT_NEAR(minY, -3, 0.3);
    Frames(4);
    EXPECT_EQ(tr.localPosition(), (Vec3{0, 0, 0}));
}

TEST_F(TweenTest, PathOrientationModes) {
    struct Row { PathMode mode; Vec3 to; Vec3 euler; };
    const Row rows[] = {
        {PathMode::Ignore, {10, 0, 0}, {0, 0, 0}},
        {PathMode::TopDown2D, {10, 0, 0}, {0, 0, 270}},        // up (Y) points along +X
        {PathMode::TopDown2D, {0, 10, 0}, {0, 0, 0}},
        {PathMode::Sidescroller2D, {0, 10, 0}, {0, 0, 90}},    // right (X) points up
        {PathMode::Sidescroller2D, {-10, 0, 0}, {0, 180, 0}},  // going left: flipped, upright
        {PathMode::Full3D, {10, 0, 0}, {0, 90, 0}},            // forward (Z) looks along +X
    };
    for (const Row& r : rows) {
        // Every row starts from the origin and unrotated; the Ignore row passes only if the path
        // leaves that rotation alone.
        tr.SetLocalPosition({0, 0, 0});
        tr.SetLocalRotation(Quat::Identity());
        Tween::LocalPath(tr, {r.to}, 1, PathType::Linear, r.mode).SetEase(Ease::Linear).SetLookAhead(0.1f);
        // Half way along a straight path, where the direction of travel is the row's target
        // direction.
        Frames(2);
        Vec3 e = tr.localEulerAngles();
        SCOPED_TRACE(EnumNames(r.mode)[static_cast<size_t>(r.mode)]);
        // The angles are compared one by one, so the table depends on the form localEulerAngles
        // returns: (0, 180, 0) and (180, 0, 180) are the same rotation but would not both pass.
        EXPECT_NEAR(mathf::DeltaAngle(e.x, r.euler.x), 0, 1e-2);
        EXPECT_NEAR(mathf::DeltaAngle(e.y, r.euler.y), 0, 1e-2);
        EXPECT_NEAR(mathf::DeltaAngle(e.z, r.euler.z), 0, 1e-2);
        Frames(2);
    }
}

TEST_F(TweenTest, ShakeIsSeededBoundedAndEndsWhereItBegan) {
    // Each run builds its own Runtime, so the seed is the only thing that differs between runs.
    auto run = [](uint64_t seed) {
        RuntimeSettings s;
        s.seed = seed;
        Runtime r(s);
        Transform& t = r.world().CreateObject("Ball")->transform();
        t.SetLocalEulerAngles({0, 0, 30});
        Tween::ShakeRotation(t, 1, 45.0f, 30, 90, true);
        std::vector<float> zs;
        for (int i = 0; i < 64; ++i) {
            r.Frame(1.0 / 64);
            // The signed offset from the starting 30 degrees, so 0 means at rest.
            zs.push_back(mathf::DeltaAngle(30, t.localEulerAngles().z));
        }
        return zs;
    };
    std::vector<float> a = run(7), b = run(7), c = run(8);
    EXPECT_EQ(a, b);
    EXPECT_NE(a, c);
    float biggest = 0;
    for (float z : a) biggest = std::max(biggest, std::fabs(z));
    // Without a lower bound, a shake that never moved would pass the limits below.
    EXPECT_GT(biggest, 10);
    EXPECT_LE(biggest, 45.01f);
    EXPECT_NEAR(a.back(), 0, 1e-3);
    // Fading out: the last tenth shakes less than the first.
    float early = 0, late = 0;
    // A tenth of 64 samples is 6.4, rounded up to 7 at each end.
    for (size_t i = 0; i < 7; ++i) early = std::max(early, std::fabs(a[i]));
    for (size_t i = 57; i < 64; ++i) late = std::max(late, std::fabs(a[i]));
    EXPECT_LT(late, early);
}

TEST_F(TweenTest, ZeroDurationCompletesOnItsFirstStep) {
    int completed = 0;
    Tween t = Tween::LocalMoveX(tr, 3, 0).OnComplete([&] { ++completed; });
    EXPECT_EQ(tr.localPosition().x, 0);  // tweens never move in the call that makes them
    Frames(1);
    EXPECT_EQ(tr.localPosition().x, 3);
    EXPECT_EQ(completed, 1);
    Tween endless = Tween::LocalMoveX(tr, 4, 0).SetLoops(-1);
    Frames(3);  // must not spin forever inside one frame
    EXPECT_TRUE(endless.IsActive());
    EXPECT_EQ(tr.localPosition().x, 4);
}

namespace {
class MoveThenLook : public Behaviour {
public:
    // Stays at -1 if the sequence never gets past its wait, which tells that apart from a tween
    // seen short of its end.
    float seen = -1;
    // Starts the move and then waits for the same length of time, so what it reads depends on the
    // wait not ending a frame before the tween does.
    Sequence Run(float seconds) {
        Tween::LocalMoveTo(transform(), {6, 0, 0}, seconds).SetEase(Ease::Linear);
        co_await Seconds(seconds);
        seen = transform().localPosition().x;
    }
};
}  // namespace

TEST_F(TweenTest, AWaitAsLongAsATweenStartedWithItSeesTheTweenAtItsEnd) {
    // 0.3 s is 18 frames or 9, but sums of 1/60 and 1/30 are rounded, so the tween and the wait
    // must decide alike whether 0.3 s has been reached.
    for (double dt : {1.0 / 60, 1.0 / 30}) {
        // Without this the second pass would begin at 6, and the check would pass whatever the
        // tween did.
        tr.SetLocalPosition({0, 0, 0});
        auto* probe = go->AddComponent<MoveThenLook>();
        Frames(2, dt);
        probe->StartSequence(probe->Run(0.3f));
        Frames(20, dt);
        EXPECT_EQ(probe->seen, 6) << dt;
        rt.world().DestroyImmediate(probe);
    }
}
