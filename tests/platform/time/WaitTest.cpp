// Waits and delayed calls end on the first frame at which their time has passed, for the
// round numbers the game uses (given as floats, as game code writes them).
#include <gtest/gtest.h>

#include "platform/Runtime.h"
#include "platform/reflect/TypeRegistry.h"

namespace {

class WaitProbe : public Behaviour {
public:
    uint64_t scaledFrame = 0, realFrame = 0, callFrame = 0;
    static void Describe(Description<WaitProbe>& d) { d.Operation("Call", &WaitProbe::Call); }
    void Call() { callFrame = runtime().clock().frameCount(); }
    Sequence Scaled(float s) {
        co_await Seconds(s);
        scaledFrame = runtime().clock().frameCount();
    }
    Sequence Real(float s) {
        co_await RealSeconds(s);
        realFrame = runtime().clock().frameCount();
    }
};
TOYCLAW_REGISTER(WaitProbe);

}  // namespace

TEST(WaitTest, AWaitEndsOnTheFrameItsTimeHasPassed) {
    const float waits[] = {0.1f, 0.2f, 0.3f, 0.5f, 1.0f, 1.5f};
    for (int fps : {60, 30}) {
        for (float s : waits) {
            SCOPED_TRACE(std::to_string(s) + " s at " + std::to_string(fps) + " fps");
            Runtime rt;
            auto* probe = rt.world().CreateObject("Probe")->AddComponent<WaitProbe>();
            double dt = 1.0 / fps;
            for (int i = 0; i < 7; ++i) rt.Frame(dt);  // not from time 0
            uint64_t start = rt.clock().frameCount();
            probe->StartSequence(probe->Scaled(s));
            probe->StartSequence(probe->Real(s));
            probe->Invoke("Call", s);
            auto frames = static_cast<uint64_t>(std::lround(s * static_cast<float>(fps)));
            for (uint64_t i = 0; i < frames + 3; ++i) rt.Frame(dt);
            EXPECT_EQ(probe->scaledFrame - start, frames);
            EXPECT_EQ(probe->realFrame - start, frames);
            EXPECT_EQ(probe->callFrame - start, frames);
        }
    }
}

TEST(WaitTest, AWaitJustShortOfItsTimeGoesOnWaiting) {
    // A hair past whole frames is not rounded away: 0.3 s + 1 ms takes a 19th frame.
    Runtime rt;
    auto* probe = rt.world().CreateObject("Probe")->AddComponent<WaitProbe>();
    probe->StartSequence(probe->Scaled(0.301f));
    probe->Invoke("Call", 0.301f);
    for (int i = 0; i < 25; ++i) rt.Frame(1.0 / 60);
    EXPECT_EQ(probe->scaledFrame, 19u);
    EXPECT_EQ(probe->callFrame, 19u);
}
