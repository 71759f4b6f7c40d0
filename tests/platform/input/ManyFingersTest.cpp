// Thousands of fingers at once (a child's palm, a broken touch screen, a test rig): the input,
// the interface and the gestures keep their books in proportion to the fingers and events of
// a frame, never to their product. Counted in finger records visited, not timed.
#include <gtest/gtest.h>

#include "platform/Runtime.h"
#include "platform/gesture/GestureInput.h"
#include "platform/gesture/GestureModule.h"
#include "platform/ui/UIModule.h"
#include "platform/ui/UIRoot.h"

namespace {

struct Steps {
    size_t input = 0, ui = 0, gestures = 0;
};

// Per phase of a crowd of n fingers: all down in one frame, all moving, all held still, all
// up in one frame; each the most steps of a module in that frame.
std::vector<Steps> Crowd(int n) {
    Runtime rt;
    rt.world().CreateObject("UI Root")->AddComponent<UIRoot>();
    UIModule& ui = rt.Module<UIModule>();
    GestureModule& gestures = GestureInput::Gestures(rt);
    rt.world().CreateObject("Input")->AddComponent<GestureInput>();
    std::vector<Steps> phases;
    auto frame = [&] {
        rt.Frame(1.0 / 60);
        phases.push_back({rt.input().bookkeepingSteps(), ui.bookkeepingSteps(), gestures.bookkeepingSteps()});
    };
    auto at = [](int finger, float shift) { return Vec2{static_cast<float>(finger % 1280) + shift, 100.0f + finger / 1280}; };
    for (int f = 1; f <= n; ++f) rt.input().QueueFingerDown(f, at(f, 0));
    frame();
    for (int f = 1; f <= n; ++f) {
        rt.input().QueueFingerMove(f, at(f, 1));
        rt.input().QueueFingerMove(f, at(f, 2));  // two moves in a frame merge into one
    }
    frame();
    frame();
    for (int f = 1; f <= n; ++f) rt.input().QueueFingerUp(f, at(f, 2));
    frame();
    EXPECT_EQ(rt.input().touchCount(), n) << "the lifted fingers show as ended in their frame";
    frame();
    EXPECT_EQ(rt.input().touchCount(), 0);
    EXPECT_TRUE(ui.touches().empty());
    return phases;
}

TEST(ManyFingersTest, BookkeepingGrowsWithTheFingersNotTheirSquare) {
    const int small = 500, large = 4000;  // eight times the fingers
    auto few = Crowd(small), many = Crowd(large);
    const char* phase[] = {"all down", "all moving", "all held", "all up", "after"};
    for (size_t i = 0; i < few.size(); ++i) {
        SCOPED_TRACE(phase[i]);
        // Linear: eight times the work, give or take; a square would be sixty-four times.
        auto linear = [&](size_t a, size_t b) { return b <= 10 * std::max<size_t>(a, 1); };
        EXPECT_TRUE(linear(few[i].input, many[i].input)) << few[i].input << " -> " << many[i].input;
        EXPECT_TRUE(linear(few[i].ui, many[i].ui)) << few[i].ui << " -> " << many[i].ui;
        // Each lift shows the gesture recognisers every finger of its moment, by design.
        if (i != 3) {
            EXPECT_TRUE(linear(few[i].gestures, many[i].gestures)) << few[i].gestures << " -> " << many[i].gestures;
        }
        EXPECT_LE(many[i].input, 8u * large) << "a few records per finger and event";
    }
}

}  // namespace
