// Timed sequences and calls by name on the runtime's own clock.
#include <gtest/gtest.h>

#include "platform/Runtime.h"
#include "platform/reflect/TypeRegistry.h"

namespace {

// Drives coroutine sequences and calls by name through a Runtime stepped by hand, and checks the
// frame on which each part runs. Stepper's sequences write a mark with the frame number after
// their waits, and the tests read those marks once Frame or Advance has moved the clock. Nothing
// resumes between frames, so a test sets up its state first, steps, and then checks. The last two
// tests cover the clock's physics steps and the random ranges without Stepper.
class Stepper : public Behaviour {
public:
    std::vector<std::pair<std::string, uint64_t>> marks;  // what happened, on which frame
    int pings = 0;

    // Invoke looks operations up by the name given here; a name not described, such as Nope below,
    // ends in an error in the log.
    static void Describe(Description<Stepper>& d) {
        d.Operation("Ping", &Stepper::Ping);
    }
    void Ping() { ++pings; }
    void Mark(const std::string& what) { marks.emplace_back(what, runtime().clock().frameCount()); }

    Sequence WaitSeconds(double s) {
        Mark("start");
        co_await Seconds(s);
        Mark("after");
    }
    Sequence WaitReal(double s) {
        co_await RealSeconds(s);
        Mark("real");
    }
    Sequence Child() {
        Mark("child-start");
        co_await NextFrame();
        Mark("child-end");
    }
    Sequence Parent() {
        co_await Child();
        Mark("parent-end");
    }
    Sequence Steps(int n) {
        for (int i = 0; i < n; ++i) {
            co_await NextPhysicsStep();
            Mark("step" + std::to_string(runtime().clock().physicsStepCount()));
        }
    }
    Sequence Forever() {
        for (;;) {
            co_await NextFrame();
            Mark("tick");
        }
    }
    Sequence EndOfFrameThenAgain() {
        co_await EndOfFrame();
        Mark("eof1");
        co_await EndOfFrame();
        Mark("eof2");
    }
    // The flag comes by pointer so that the waiting sequence sees later changes; the caller's bool
    // must outlive the wait.
    Sequence WaitFlag(bool* flag) {
        co_await Until([flag] { return *flag; });
        Mark("flag");
    }
};
TOYCLAW_REGISTER(Stepper);

struct SequenceTest : ::testing::Test {
    Runtime rt;
    Stepper* s = nullptr;
    void SetUp() override { s = rt.world().CreateObject("s")->AddComponent<Stepper>(); }
    // Gives the frame of the first mark with this name, or 0 if there is none. Frames count from
    // 1, so an expected 0 reads as "not yet".
    uint64_t FrameOf(const std::string& what) const {
        for (auto& [w, f] : s->marks)
            if (w == what) return f;
        return 0;
    }
};

TEST_F(SequenceTest, SecondsResumeOnTheRightFrameUnderTimeScale) {
    struct Case {
        float scale;
        double wait;
        uint64_t frame;  // frames of 1/60 s counted from 1
    };
    for (Case c : {Case{1.0f, 0.5, 30}, Case{0.5f, 0.5, 60}, Case{2.0f, 1.0, 30}, Case{1.0f, 0.0, 1}}) {
        // A runtime for each case, so frames count from 1 again and no time scale carries over.
        Runtime local;
        auto* st = local.world().CreateObject("s")->AddComponent<Stepper>();
        local.clock().SetTimeScale(c.scale);
        st->StartSequence(st->WaitSeconds(c.wait));
        // The longest wait, 0.5 s at half speed, needs 60 frames; running 200 makes a late resume
        // show as a wrong frame number, not as a missing mark.
        for (int i = 0; i < 200; ++i) local.Frame(1.0 / 60);
        ASSERT_EQ(st->marks.size(), 2u) << "scale " << c.scale;
        EXPECT_EQ(st->marks[1].second, c.frame) << "scale " << c.scale << " wait " << c.wait;
    }
}

TEST_F(SequenceTest, TimeScaleZeroHoldsScaledWaitsButNotRealOnes) {
    rt.clock().SetTimeScale(0);
    s->StartSequence(s->WaitSeconds(0.1));
    s->StartSequence(s->WaitReal(0.1));
    rt.Advance(1.0);
    EXPECT_EQ(FrameOf("after"), 0u);
    EXPECT_EQ(FrameOf("real"), 6u);
    rt.clock().SetTimeScale(1);
    rt.Advance(0.1);
    // The first 60 frames added no scaled time, so the whole 0.1 s was still to wait: six more
    // frames make 66.
    EXPECT_EQ(FrameOf("after"), 66u);
}

TEST_F(SequenceTest, StartRunsToFirstWaitAndNestedSequencesContinueTheParent) {
    s->StartSequence(s->Parent());
    ASSERT_EQ(s->marks.size(), 1u);
    EXPECT_EQ(s->marks[0].first, "child-start");
    rt.Frame(1.0 / 60);
    EXPECT_EQ(FrameOf("child-end"), 1u);
    // The parent goes on in the same frame in which its child ends, not one frame later.
    EXPECT_EQ(FrameOf("parent-end"), 1u);
}

TEST_F(SequenceTest, PhysicsStepWaitsFollowSteps) {
    s->StartSequence(s->Steps(3));
    rt.Frame(0.05);  // two steps of 0.02 (0.01 carried over)
    rt.Frame(0.01);  // the carried 0.01 completes the third step
    std::vector<std::string> names;
    for (auto& m : s->marks) names.push_back(m.first);
    // The first frame holds two steps and must resume the sequence twice; resuming once a frame
    // would lose a mark.
    EXPECT_EQ(names, (std::vector<std::string>{"step1", "step2", "step3"}));
}

TEST_F(SequenceTest, EndOfFrameAndUntil) {
    bool flag = false;
    s->StartSequence(s->EndOfFrameThenAgain());
    s->StartSequence(s->WaitFlag(&flag));
    rt.Frame(1.0 / 60);
    EXPECT_EQ(FrameOf("eof1"), 1u);
    // The second wait begins during the end of frame 1 and must not be met by that same end, or
    // both marks would fall on one frame.
    EXPECT_EQ(FrameOf("eof2"), 0u);
    rt.Frame(1.0 / 60);
    EXPECT_EQ(FrameOf("eof2"), 2u);
    flag = true;
    rt.Frame(1.0 / 60);
    EXPECT_EQ(FrameOf("flag"), 3u);
}

TEST_F(SequenceTest, StopsByHandleByNameAndWithItsOwner) {
    SequenceHandle h = s->StartSequence(s->Forever());
    s->StartSequence("named", s->Forever());
    rt.Frame(1.0 / 60);
    EXPECT_EQ(s->marks.size(), 2u);
    s->StopSequence(h);
    EXPECT_FALSE(s->IsSequenceRunning(h));
    EXPECT_TRUE(s->IsSequenceRunning("named"));
    rt.Frame(1.0 / 60);
    // Only the named sequence still ticks, so this frame adds one mark, not two.
    EXPECT_EQ(s->marks.size(), 3u);
    s->StopSequence("named");
    rt.Frame(1.0 / 60);
    EXPECT_EQ(s->marks.size(), 3u);

    // Deactivating the object stops what it runs; destroying it too.
    s->StartSequence(s->Forever());
    s->gameObject().SetActive(false);
    // Switching the object on again does not bring its stopped sequence back, so the count stays
    // at 3.
    s->gameObject().SetActive(true);
    rt.Frame(1.0 / 60);
    EXPECT_EQ(s->marks.size(), 3u);
    s->StartSequence(s->Forever());
    EXPECT_EQ(rt.sequences().runningCount(), 1u);
    rt.world().Destroy(&s->gameObject());
    rt.Frame(1.0 / 60);  // the destroy lands at the end of this frame, after one more tick
    rt.Frame(1.0 / 60);
    // Asked of the runtime and not of s, whose object is destroyed by now.
    EXPECT_EQ(rt.sequences().runningCount(), 0u);
}

TEST_F(SequenceTest, CallsByNameAfterADelayAndRepeating) {
    s->Invoke("Ping", 0.5f);
    // Stops one frame short of the delay: 29 of the 30 frames that make 0.5 s.
    rt.Advance(0.5 - 1.0 / 60);
    EXPECT_EQ(s->pings, 0);
    rt.Frame(1.0 / 60);
    EXPECT_EQ(s->pings, 1);
    EXPECT_FALSE(s->IsInvoking("Ping"));

    s->InvokeRepeating("Ping", 0.0f, 0.25f);
    EXPECT_TRUE(s->IsInvoking("Ping"));
    rt.Advance(1.0);  // at 0 (next frame), 0.25, 0.5, 0.75, 1.0
    // Five repeated calls and the single one from before.
    EXPECT_EQ(s->pings, 6);
    s->CancelInvoke("Ping");
    EXPECT_FALSE(s->IsInvoking("Ping"));
    rt.Advance(2.0);
    EXPECT_EQ(s->pings, 6);
}

TEST_F(SequenceTest, ACallToAMissingOperationIsLoggedNotRun) {
    std::vector<std::string> errors;
    rt.log().AddSink([&](double, LogLevel l, const std::string& t) {
        if (l == LogLevel::Error) errors.push_back(t);
    });
    s->Invoke("Nope", 0);
    rt.Frame(1.0 / 60);
    // A second frame shows that the failed call is dropped after one message and not tried again.
    rt.Frame(1.0 / 60);
    ASSERT_EQ(errors.size(), 1u);
    EXPECT_NE(errors[0].find("Nope"), std::string::npos);
}

TEST(ClockTest, PhysicsStepsAreCappedPerFrame) {
    Runtime rt;
    rt.clock().SetMaxPhysicsStepsPerFrame(5);
    rt.Frame(0.3);  // would be 15 steps
    EXPECT_EQ(rt.clock().physicsStepCount(), 5u);
    // One step's worth of time gives just one step, so the ten steps cut off by the cap are
    // dropped and not caught up later.
    rt.Frame(0.02);
    EXPECT_EQ(rt.clock().physicsStepCount(), 6u);
    // 50 frames of 1/50 s make exactly 50 steps despite rounding.
    Runtime exact;
    for (int i = 0; i < 50; ++i) exact.Frame(1.0 / 50);
    EXPECT_EQ(exact.clock().physicsStepCount(), 50u);
    exact.clock().SetTimeScale(0);
    exact.Frame(1.0 / 50);
    EXPECT_EQ(exact.clock().physicsStepCount(), 50u);
    // Real time also counts the frame at scale 0, which made no physics step.
    EXPECT_DOUBLE_EQ(exact.clock().realTime(), 51.0 / 50);
}

TEST(RandomTest, RangesAndSeeds) {
    Random a(7), b(7), c(8);
    bool sawHigh = false, sawLow = false, differs = false;
    for (int i = 0; i < 5000; ++i) {
        int v = a.Range(0, 3);
        EXPECT_EQ(v, b.Range(0, 3));
        ASSERT_GE(v, 0);
        ASSERT_LT(v, 3);
        differs |= v != c.Range(0, 3);
        float f = a.Range(0.0f, 1.0f);
        // The result is not needed, but b must draw as often as a or the two equal seeds would
        // fall out of step.
        b.Range(0.0f, 1.0f);
        ASSERT_GE(f, 0.0f);
        ASSERT_LE(f, 1.0f);
        sawHigh |= v == 2;
        sawLow |= v == 0;
    }
    EXPECT_TRUE(sawHigh && sawLow && differs);
    EXPECT_EQ(a.Range(5, 5), 5);
    EXPECT_EQ(a.Range(2.0f, 2.0f), 2.0f);
    EXPECT_EQ(a.Range(9, 4), 9);  // an empty range gives its lower end
}

}  // namespace
