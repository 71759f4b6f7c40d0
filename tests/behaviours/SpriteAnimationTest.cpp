// The flip-book on a sprite: frame order and times, delay and hiding, the ends of the film.
#include <gtest/gtest.h>

#include <fstream>

#include "behaviours/SpriteAnimation.h"
#include "platform/Runtime.h"
#include "platform/render/SpriteRenderer.h"
#include "platform/render/SpriteStore.h"
#include "tests/platform/render/RenderFixture.h"

namespace {

constexpr double kDt = 1.0 / 64;  // exact in binary, so frame counts are exact

struct SpriteAnimationTest : ::testing::Test {
    RenderFixture fx{"flipbook"};
    std::unique_ptr<Runtime> rtp;
    SpriteRenderer* sr = nullptr;
    SpriteAnimation* anim = nullptr;

    void SetUp() override {
        RuntimeSettings s;
        s.contentDir = fx.root();
        rtp = std::make_unique<Runtime>(s);
        GameObject* go = rtp->world().CreateObject("Flip");
        sr = go->AddComponent<SpriteRenderer>();
        sr->sprite = "frame_a";
        anim = go->AddComponent<SpriteAnimation>();
        anim->m_Prefix = "frame_";
    }
    void Frames(int n) {
        for (int i = 0; i < n; ++i) rtp->Frame(kDt);
    }
    // The sprite shown after each of n frames.
    std::vector<std::string> Film(int n) {
        std::vector<std::string> out;
        for (int i = 0; i < n; ++i) {
            rtp->Frame(kDt);
            out.push_back(sr->sprite);
        }
        return out;
    }
    // Game time at which the shown sprite first differs from now.
    double TimeOfNextChange(int limit = 1000) {
        std::string now = sr->sprite;
        for (int i = 0; i < limit; ++i) {
            rtp->Frame(kDt);
            if (sr->sprite != now) return rtp->clock().time();
        }
        return -1;
    }
};

TEST_F(SpriteAnimationTest, PlaysTheSortedFramesForwardsAndLoops) {
    sr->sprite = "frame_c";  // the film starts at frame 0 whatever was shown before
    Frames(1);
    ASSERT_EQ(anim->frameNames, (std::vector<std::string>{"frame_a", "frame_b", "frame_c"}));
    EXPECT_EQ(sr->sprite, "frame_a");
    EXPECT_EQ(anim->m_FixedDeltas, (std::vector<float>{0.1f, 0.1f, 0.1f}));
    // A frame changes once more than 0.1 s has been spent on it: on its 7th frame of 1/64 s.
    // The first frame already counted (Start and the first Update share it).
    auto film = Film(21);
    std::vector<std::string> expected(5, "frame_a");
    for (const char* f : {"frame_b", "frame_c"})
        for (int i = 0; i < 7; ++i) expected.push_back(f);
    expected.insert(expected.end(), 2, "frame_a");  // and the film loops
    EXPECT_EQ(film, expected);
    EXPECT_TRUE(anim->IsPlaying());
}

TEST_F(SpriteAnimationTest, OwnFrameTimesAreUsedPerFrame) {
    anim->m_FixedDeltas = {0.05f, 0.3f, 0.05f};
    Frames(1);
    double start = rtp->clock().time();
    double t1 = TimeOfNextChange();
    double t2 = TimeOfNextChange();
    EXPECT_NEAR(t1 - start, 3 * kDt, 1e-9);   // more than 0.05 s, counting the first frame
    EXPECT_NEAR(t2 - t1, 20 * kDt, 1e-9);     // more than 0.3 s
}

TEST_F(SpriteAnimationTest, DelayWithStartHideStaysInvisibleThenRunsTheFirstFrameTime) {
    anim->m_Delay = 1;
    anim->m_StartHide = true;
    Frames(1);  // Start: hidden, Play, Show due in 1 s
    double playedAt = rtp->clock().time() - kDt;
    EXPECT_TRUE(anim->IsHidden());
    EXPECT_EQ(sr->color.a, 0);
    Frames(62);  // just under 1 s since Play
    EXPECT_TRUE(anim->IsHidden());
    Frames(2);
    EXPECT_FALSE(anim->IsHidden());
    EXPECT_EQ(sr->color.a, 1);
    EXPECT_EQ(sr->sprite, "frame_a");
    double changed = TimeOfNextChange();
    // Elapsed starts at -1: the first change needs 1 s + more than 0.1 s.
    EXPECT_GT(changed - playedAt, 1.1);
    EXPECT_LT(changed - playedAt, 1.1 + 2 * kDt);
}

TEST_F(SpriteAnimationTest, FirstFrameEndStopsOnFrameZeroEvenWhenLoopWasSet) {
    anim->m_Loop = true;
    anim->m_LastFrameType = LastFrameType::FirstFrame;
    anim->m_StartFrame = 1;
    Frames(1);
    EXPECT_FALSE(anim->m_Loop);
    EXPECT_EQ(sr->sprite, "frame_b");
    Frames(7 + 7);  // b, c, then past the end
    EXPECT_FALSE(anim->IsPlaying());
    EXPECT_EQ(sr->sprite, "frame_a");
    EXPECT_EQ(anim->frameIndex, 1);  // back to the start frame for the next Play
    Frames(30);
    EXPECT_EQ(sr->sprite, "frame_a");
}

TEST_F(SpriteAnimationTest, EmptyEndHidesAndNullEndWithoutLoopKeepsTheLastFrame) {
    anim->m_LastFrameType = LastFrameType::Empty;
    Frames(1 + 21);
    EXPECT_TRUE(anim->IsHidden());
    EXPECT_FALSE(anim->IsPlaying());

    anim->m_LastFrameType = LastFrameType::Null;
    anim->m_Loop = false;
    anim->Play(true);
    Frames(1);  // the scheduled Show
    EXPECT_FALSE(anim->IsHidden());
    Frames(30);
    EXPECT_FALSE(anim->IsPlaying());
    EXPECT_EQ(sr->sprite, "frame_c");
}

TEST_F(SpriteAnimationTest, BackwardsFromFrameZeroStartsAtTheLastFrame) {
    anim->m_AutoPlay = false;
    Frames(1);
    EXPECT_EQ(anim->frameIndex, 0);
    anim->Play(false);
    EXPECT_EQ(anim->frameIndex, 2);
    EXPECT_EQ(sr->sprite, "frame_c");
    TimeOfNextChange();
    EXPECT_EQ(sr->sprite, "frame_b");
    // From another frame, backwards keeps the current frame.
    anim->Play(false);
    EXPECT_EQ(sr->sprite, "frame_b");
}

TEST_F(SpriteAnimationTest, OneMatchingSpriteNeverChangesFrame) {
    anim->m_Prefix = "frame_b";
    Frames(1);
    EXPECT_EQ(anim->frameNames.size(), 1u);
    EXPECT_EQ(sr->sprite, "frame_b");
    Frames(100);
    EXPECT_EQ(sr->sprite, "frame_b");
    EXPECT_EQ(anim->frameIndex, 0);
}

TEST_F(SpriteAnimationTest, SettingTheSamePrefixDoesNotRebuild) {
    Frames(1);
    ASSERT_EQ(anim->frameNames.size(), 3u);
    // A second page of the same family brings another matching sprite.
    std::ofstream(fx.dir / "Atlases/more.json") << R"({"image": "fix.png", "density": 1,
      "sprites": {"frame_d": {"x": 0, "y": 16, "w": 8, "h": 8, "ppu": 16}}})";
    ASSERT_TRUE(rtp->Module<SpriteStore>().LoadAtlas((fx.dir / "Atlases/more.json").string(), "fix"));
    anim->SetPrefix("frame_");
    EXPECT_EQ(anim->frameNames.size(), 3u);
    anim->SetPrefix("frame");
    EXPECT_EQ(anim->frameNames.size(), 4u);
}

TEST_F(SpriteAnimationTest, PixelPerfectSizesToTheFrame) {
    sr->drawMode = SpriteDrawMode::Sliced;
    sr->size = {5, 5};
    anim->m_PixelPerfect = true;
    Frames(1);
    EXPECT_FLOAT_EQ(sr->size.x, 0.5f);  // 8 px at 16 px per unit
}

}  // namespace
