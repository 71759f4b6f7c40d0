// Emission, bursts, limits, stopping and determinism of particle systems.
#include <gtest/gtest.h>

#include "platform/Runtime.h"
#include "platform/render/ParticleSystem.h"

namespace {

// Nothing is emitted until a test sets a rate or a burst, and the equal bounds fix each lifetime
// at 10 seconds. Unless a test shortens it, particleCount is therefore the number emitted so far.
ParticleSystem* Make(Runtime& rt) {
    auto* ps = rt.world().CreateObject("PS")->AddComponent<ParticleSystem>();
    ps->startLifetime = {10, 10};
    ps->rateOverTime = 0;
    return ps;
}

TEST(ParticleSystemTest, RateAndBurstsEmitOnTimeAndLoopsRepeatThem) {
    Runtime rt;
    auto* ps = Make(rt);
    ps->rateOverTime = 10;
    ps->duration = 1;
    ps->bursts = {{0.5f, 7}};
    // Steps of 1/64 second are exact in binary, so the times add up without rounding. After 0.25 s
    // the rate has earned 2.5 particles, and only whole ones appear.
    rt.Advance(0.25, 64);
    EXPECT_EQ(ps->particleCount(), 2);  // 10 per second
    rt.Advance(0.5, 64);
    // At 0.75 s the rate has given 7 of its 7.5, and the burst at 0.5 s adds 7 more.
    EXPECT_EQ(ps->particleCount(), 7 + 7);
    rt.Advance(0.875, 64);  // 1.625 s: the burst came again in the second cycle
    EXPECT_EQ(ps->particleCount(), 16 + 2 * 7);
}

TEST(ParticleSystemTest, NotLoopingStopsEmittingAndEndsWhenTheLastParticleDies) {
    Runtime rt;
    auto* ps = Make(rt);
    ps->looping = false;
    ps->duration = 0.5f;
    ps->startLifetime = {1, 1};
    ps->bursts = {{0, 5}};
    rt.Advance(0.1, 64);
    EXPECT_EQ(ps->particleCount(), 5);
    EXPECT_TRUE(ps->isPlaying());
    // Now at 0.7 s, past the duration of 0.5, so emission is over; the burst's particles live for
    // 1 s and keep the system playing until they die.
    rt.Advance(0.6, 64);
    EXPECT_FALSE(ps->isEmitting());
    EXPECT_TRUE(ps->isPlaying());
    rt.Advance(0.5, 64);
    EXPECT_EQ(ps->particleCount(), 0);
    EXPECT_FALSE(ps->isPlaying());
}

TEST(ParticleSystemTest, StopKeepsOrClearsAndMaxParticlesCaps) {
    Runtime rt;
    auto* ps = Make(rt);
    ps->maxParticles = 30;
    ps->bursts = {{0, 50}};
    rt.Advance(0.05, 64);
    EXPECT_EQ(ps->particleCount(), 30);
    // A plain Stop only ends emission, while passing true also removes the living particles at
    // once.
    ps->Stop();
    rt.Advance(0.05, 64);
    EXPECT_EQ(ps->particleCount(), 30);  // they live on
    EXPECT_TRUE(ps->isPlaying());
    ps->Stop(true);
    EXPECT_EQ(ps->particleCount(), 0);
    EXPECT_FALSE(ps->isPlaying());
    // Playing again starts the clock from zero, so the burst at time 0 fires a second time and is
    // again cut from 50 to 30.
    ps->CallOperation("Play");
    rt.Advance(0.05, 64);
    EXPECT_EQ(ps->particleCount(), 30);
}

TEST(ParticleSystemTest, SameSeedSameParticlesAndGravityPullsDown) {
    // Each run builds its own Runtime, so the seed is the only thing that can differ between them.
    auto run = [](uint64_t seed) {
        RuntimeSettings s;
        s.seed = seed;
        Runtime rt(s);
        auto* ps = Make(rt);
        ps->bursts = {{0, 20}};
        ps->shape = ParticleShape::Circle;
        ps->radius = 1;
        ps->startSpeed = {1, 3};
        ps->gravityModifier = 1;
        ps->simulationSpace = ParticleSpace::World;
        rt.Advance(1, 64);
        return ps->WorldBounds();
    };
    Bounds2D a = run(3), b = run(3), c = run(4);
    EXPECT_EQ(a.min, b.min);
    EXPECT_EQ(a.max, b.max);
    // Guards against a seed that is ignored, which would pass the equality checks above.
    EXPECT_NE(a.min, c.min);
    // After a second of gravity from speeds of at most 3, everything fell below -1.
    EXPECT_LT(a.max.y, 0);
}

}  // namespace
