// Timed helpers: delayed calls wait at least a frame, ClearTimers drops them, the bounce
// guard, random repeats whose owners die.
#include "framework/MgrTool.h"
#include "platform/tween/TweenScale.h"
#include "tests/framework/FrameworkFixture.h"

namespace {

using fwtest::FrameworkTest;

// The count is still 0 straight after the call, so a zero delay never runs the callback inside
// DelayCall itself. The three extra frames show that it fires once and does not repeat.
TEST_F(FrameworkTest, DelayCallOfZeroRunsOnTheNextFrame) {
    Start();
    int calls = 0;
    App::Tool()->DelayCall(0, [&] { ++calls; });
    EXPECT_EQ(calls, 0);
    Frames(1);
    EXPECT_EQ(calls, 1);
    Frames(3);
    EXPECT_EQ(calls, 1);
}

TEST_F(FrameworkTest, DelayCallWaitsGameTimeAndSurvivesSceneChanges) {
    Runtime& r = Start();
    int calls = 0;
    // A frame is 1/60 s, so 0.5 s falls due at about frame 30. Frame 27 is still short of it, and
    // frame 32 leaves two frames of slack for rounding.
    App::Tool()->DelayCall(0.5f, [&] { ++calls; });
    r.LoadScene("B");
    Frames(27);  // 0.45 s
    EXPECT_EQ(calls, 0);
    Frames(5);
    EXPECT_EQ(calls, 1);
}

TEST_F(FrameworkTest, ClearTimersDropsPendingCallsAndRepeats) {
    Runtime& r = Start();
    MgrTool* tool = App::Tool();
    int delayed = 0, repeated = 0, endOfFrame = 0;
    GameObject* owner = r.world().CreateObject("Owner");
    tool->DelayCall(0.1f, [&] { ++delayed; });
    tool->EndOfFrameCall([&] { ++endOfFrame; });
    tool->AddRandomRepeat(owner, std::function<void()>([&] { ++repeated; }), 0.05f, 0.1f);
    // No frame has run yet, so all three callbacks are still pending here. The 30 frames that
    // follow last 0.5 s, well past the 0.1 s delay and the longest 0.1 s interval, so a survivor
    // would show.
    tool->ClearTimers();
    EXPECT_EQ(tool->repeatCount(), 0u);
    Frames(30);
    EXPECT_EQ(delayed + repeated + endOfFrame, 0);
    // The manager still works afterwards.
    tool->DelayCall(0, [&] { ++delayed; });
    Frames(1);
    EXPECT_EQ(delayed, 1);
}

TEST_F(FrameworkTest, RepeatEntryOfADeadOwnerGoesAndTheOthersStillAdvance) {
    Runtime& r = Start();
    MgrTool* tool = App::Tool();
    GameObject* doomed = r.world().CreateObject("Doomed");
    GameObject* kept = r.world().CreateObject("Kept");
    int doomedCalls = 0;
    std::vector<float> intervals;
    tool->AddRandomRepeat(doomed, std::function<void()>([&] { ++doomedCalls; }), 0.2f, 0.2f);
    tool->AddRandomRepeat(kept, std::function<void(float)>([&](float i) { intervals.push_back(i); }), 0.2f, 0.3f);
    // The owner dies before the first frame, and its entry was added ahead of the kept one.
    // Removing it must not cost the later entry its turn.
    r.world().DestroyImmediate(doomed);
    Frames(1);
    EXPECT_EQ(tool->repeatCount(), 1u);
    Frames(60);
    EXPECT_EQ(doomedCalls, 0);
    // A second of frames at 0.2..0.3 s intervals (plus the frame that fires).
    EXPECT_GE(intervals.size(), 3u);
    // The 61 frames make about 1.02 s: intervals of 0.3 s fit three times, intervals of 0.2 s five
    // times.
    EXPECT_LE(intervals.size(), 5u);
    for (float i : intervals) {
        EXPECT_GE(i, 0.2f);
        EXPECT_LE(i, 0.3f);
    }
}

TEST_F(FrameworkTest, PressBounceIgnoresTheSameObjectWithinHalfASecond) {
    Runtime& r = Start();
    MgrTool* tool = App::Tool();
    GameObject* a = r.world().CreateObject("A");
    GameObject* b = r.world().CreateObject("B");
    // Each bounce's first step is its only one above these heights.
    auto countPeaks = [&](GameObject* o, float threshold, int frames, bool& above) {
        // Counts rises through the threshold, not frames above it. The caller owns `above`, so a
        // bounce that is still high when one window ends is not counted again in the next.
        int peaks = 0;
        for (int i = 0; i < frames; ++i) {
            Frames(1);
            bool now = o->transform().localScale().x > threshold;
            if (now && !above) ++peaks;
            above = now;
        }
        return peaks;
    };
    struct Case {
        bool strong;
        float gap;
        // A gap of 0.3 s is 18 frames, inside the half second, so the second press is ignored. A
        // gap of 0.6 s is 36 frames, so it bounces again.
        int bounces;
    } cases[] = {{true, 0.3f, 1}, {true, 0.6f, 2}, {false, 0.3f, 1}, {false, 0.6f, 2}};
    for (auto c : cases) {
        Frames(60);  // the guard of the previous case has long run out
        float threshold = c.strong ? 1.25f : 1.08f;
        bool above = false;
        auto press = [&] { c.strong ? tool->PressBounce(a, 0) : tool->SoftBounce(a, 0); };
        press();
        int bounces = countPeaks(a, threshold, static_cast<int>(c.gap * 60), above);
        press();
        bounces += countPeaks(a, threshold, 60, above);
        EXPECT_EQ(bounces, c.bounces) << (c.strong ? "press " : "soft ") << c.gap;
        EXPECT_NEAR(a->transform().localScale().x, 1.f, 1e-4f);  // back to where it started
    }
    // Another object right after is not guarded.
    tool->PressBounce(a, 0);
    // Both presses fall in the same frame, so a guard shared by all objects would swallow this
    // one.
    tool->PressBounce(b, 0);
    bool above = false;
    EXPECT_EQ(countPeaks(b, 1.25f, 30, above), 1);
}

TEST_F(FrameworkTest, RandomExceptNeverDrawsTheExcludedValue) {
    Start();
    MgrTool* tool = App::Tool();
    std::set<int> seen;
    for (int i = 0; i < 200; ++i) seen.insert(tool->RandomExcept(0, 3, 1));
    EXPECT_EQ(seen, (std::set<int>{0, 2}));
    // The upper bound is exclusive: 4 to 6 without 5 leaves only 4.
    EXPECT_EQ(tool->RandomExcept(4, 6, 5), 4);
}

}  // namespace
