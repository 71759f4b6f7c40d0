/*
 * Queues finger events on the runtime's input, runs frames, and checks what the gesture module and
 * the drag recogniser report. Queued events take effect when the next frame runs, so each check
 * follows a Frame call. GestureTest records finger downs and ups, DragTest adds a recogniser to
 * the same input object and records its state at each onDrag call, and the last test makes the
 * same connection from scene text.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/Runtime.h"
#include "platform/gesture/DragRecognizer.h"
#include "platform/gesture/GestureInput.h"
#include "platform/gesture/GestureModule.h"
#include "platform/objects/GameObject.h"
#include "platform/scene/SceneLoader.h"

// Stands in for a scene handler such as the carousel's: bound to onDrag in a scene file, it
// reads the recogniser's state.
class DragProbe : public Behaviour {
public:
    Ref<DragRecognizer> recognizer;
    bool isDragging = false;
    std::vector<DragState> seen;
    static void Describe(Description<DragProbe>& d) {
        d.Field("recognizer", &DragProbe::recognizer);
        d.Operation("OnDragGesture", &DragProbe::OnDragGesture);
    }
    // The call brings no arguments, so recognizer must be set before the first drag; in the scene
    // test the scene text does that.
    void OnDragGesture() {
        DragState s = recognizer->state();
        seen.push_back(s);
        if (s == DragState::Started) isDragging = true;
        if (s == DragState::Ended) isDragging = false;
    }
};
TOYCLAW_REGISTER(DragProbe);

// id is the number the input was given, while index is the place among the fingers now down and
// shifts when an earlier one leaves: id 3 starts at index 1 and later becomes index 0.
struct Seen {
    std::string what;  // "down" or "up"
    int id, index;
    Vec2 position;
};

class GestureTest : public ::testing::Test {
protected:
    Runtime rt;
    // Set from rt, which must therefore stay declared above it.
    GestureModule& gestures = GestureInput::Gestures(rt);
    GestureInput* input = nullptr;
    std::vector<Seen> events;

    void SetUp() override {
        input = rt.world().CreateObject("Input")->AddComponent<GestureInput>();
        gestures.AddFingerDownListener([this](const GestureFinger& f) { events.push_back({"down", f.id, f.index, f.position}); });
        gestures.AddFingerUpListener([this](const GestureFinger& f) { events.push_back({"up", f.id, f.index, f.position}); });
    }
    void Frame() { rt.Frame(1.0 / 60); }
    Input& in() { return rt.input(); }
};

TEST_F(GestureTest, FingerDownAndUpForAnyFingerWithPositions) {
    in().QueueFingerDown(0, {10, 20});
    Frame();
    ASSERT_EQ(events.size(), 1u);
    EXPECT_EQ(events[0].what, "down");
    EXPECT_EQ(events[0].index, 0);
    EXPECT_EQ(events[0].position, Vec2(10, 20));

    in().QueueFingerDown(3, {200, 50});
    in().QueueFingerMove(0, {12, 25});
    Frame();
    ASSERT_EQ(events.size(), 2u);
    EXPECT_EQ(events[1].id, 3);
    EXPECT_EQ(events[1].index, 1);
    EXPECT_EQ(gestures.FingerPosition(0), Vec2(12, 25));
    EXPECT_EQ(gestures.FingerPosition(1), Vec2(200, 50));

    // The first finger leaves: the second is finger 0 from then on.
    in().QueueFingerUp(0, {14, 26});
    Frame();
    ASSERT_EQ(events.size(), 3u);
    EXPECT_EQ(events[2].what, "up");
    EXPECT_EQ(events[2].id, 0);
    EXPECT_EQ(events[2].position, Vec2(14, 26));
    ASSERT_NE(gestures.FindFinger(0), nullptr);
    EXPECT_EQ(gestures.FindFinger(0)->id, 3);
    // One more frame shows that the new numbering lasts and is not just a state of the frame in
    // which the finger left.
    Frame();
    ASSERT_NE(gestures.FindFinger(0), nullptr);
    EXPECT_EQ(gestures.FindFinger(0)->id, 3);
    EXPECT_FALSE(gestures.IsFingerDown(1));

    // With no finger left, finger 0 reads where the last one was.
    in().QueueFingerMove(3, {210, 60});
    in().QueueFingerUp(3, {220, 70});
    Frame();
    Frame();
    EXPECT_FALSE(gestures.IsFingerDown(0));
    // The place of the lift counts, not that of the move queued just before it in the same frame.
    EXPECT_EQ(gestures.FingerPosition(0), Vec2(220, 70));
    EXPECT_EQ(events.size(), 4u);
}

TEST_F(GestureTest, TapWithinOneFrameIsBothDownAndUp) {
    in().QueueFingerDown(0, {5, 5});
    in().QueueFingerUp(0, {5, 5});
    Frame();
    ASSERT_EQ(events.size(), 2u);
    EXPECT_EQ(events[0].what, "down");
    EXPECT_EQ(events[1].what, "up");
    Frame();
    // Still two: neither event is raised again on the next frame.
    EXPECT_EQ(events.size(), 2u);
}

// Both touches have the same id, so comparing only the state at the ends of the two frames would
// show one finger that jumped. The module must raise both events, and the new touch gets its own
// start position.
TEST_F(GestureTest, AFingerLiftedAndPutDownElsewhereWithinOneFrameIsUpThenDown) {
    in().QueueFingerDown(0, {100, 100});
    Frame();
    in().QueueFingerUp(0, {100, 100});
    in().QueueFingerDown(0, {900, 80});
    Frame();
    ASSERT_EQ(events.size(), 3u);
    EXPECT_EQ(events[1].what, "up");
    EXPECT_EQ(events[1].position, Vec2(100, 100));
    EXPECT_EQ(events[2].what, "down");
    EXPECT_EQ(events[2].position, Vec2(900, 80));
    ASSERT_TRUE(gestures.IsFingerDown(0));
    EXPECT_EQ(gestures.FindFinger(0)->startPosition, Vec2(900, 80));
    in().QueueFingerUp(0, {900, 80});
    Frame();
    ASSERT_EQ(events.size(), 4u);
    EXPECT_EQ(events[3].what, "up");
    EXPECT_FALSE(gestures.IsFingerDown(0));
}

TEST_F(GestureTest, DisabledInputSuspendsEvents) {
    input->SetEnabled(false);
    in().QueueFingerDown(0, {5, 5});
    Frame();
    EXPECT_TRUE(events.empty());
    EXPECT_TRUE(gestures.IsFingerDown(0));  // positions are still tracked
    input->SetEnabled(true);
    in().QueueFingerUp(0, {6, 6});
    Frame();
    // The up is raised although its down was not, so a listener can meet an up without a down
    // before it.
    ASSERT_EQ(events.size(), 1u);
    EXPECT_EQ(events[0].what, "up");

    // No input object at all: nothing is raised either.
    rt.world().Destroy(&input->gameObject());
    // The destroy lands at the end of this frame; only then is the input object gone for the touch
    // that follows.
    Frame();
    in().QueueFingerDown(0, {5, 5});
    Frame();
    EXPECT_EQ(events.size(), 1u);
}

class DragTest : public GestureTest {
protected:
    DragRecognizer* drag = nullptr;
    struct Report {
        DragState state;
        Vec2 delta, total;
    };
    std::vector<Report> reports;
    // The base SetUp must come first, as it creates the input object that the recogniser is added
    // to.
    void SetUp() override {
        GestureTest::SetUp();
        drag = input->gameObject().AddComponent<DragRecognizer>();
        drag->threshold = 10;
        // Copies the values during the call, because delta and state change from frame to frame.
        drag->onDrag.AddListener([this] { reports.push_back({drag->state(), drag->delta(), drag->totalMove()}); });
    }
};

TEST_F(DragTest, StartsPastTheThresholdMovesAndEnds) {
    in().QueueFingerDown(0, {100, 100});
    Frame();
    EXPECT_EQ(drag->state(), DragState::Possible);
    in().QueueFingerMove(0, {108, 100});  // within the threshold
    Frame();
    EXPECT_TRUE(reports.empty());
    in().QueueFingerMove(0, {115, 100});
    Frame();
    ASSERT_EQ(reports.size(), 1u);
    EXPECT_EQ(reports[0].state, DragState::Started);
    // The first delta covers the whole way from the touch, 100 to 115, and not just the 5 beyond
    // the threshold.
    EXPECT_EQ(reports[0].delta, Vec2(15, 0));
    in().QueueFingerMove(0, {120, 103});
    Frame();
    Frame();  // no move, no event
    ASSERT_EQ(reports.size(), 2u);
    EXPECT_EQ(reports[1].state, DragState::InProgress);
    EXPECT_EQ(reports[1].delta, Vec2(5, 3));
    EXPECT_TRUE(drag->dragging());
    in().QueueFingerUp(0, {130, 103});
    Frame();
    ASSERT_EQ(reports.size(), 3u);
    EXPECT_EQ(reports[2].state, DragState::Ended);
    EXPECT_EQ(reports[2].delta, Vec2(10, 0));
    // The sum of the three deltas: 15 + 5 + 10 across and 0 + 3 + 0 up. The move that comes with
    // the lift is part of it.
    EXPECT_EQ(reports[2].total, Vec2(30, 3));
    Frame();
    // The recogniser goes back to Ready one frame after Ended, and does so without calling onDrag.
    EXPECT_EQ(drag->state(), DragState::Ready);
    EXPECT_EQ(reports.size(), 3u);
}

TEST_F(DragTest, ATapIsNoDragAndASecondFingerIsIgnored) {
    in().QueueFingerDown(0, {100, 100});
    Frame();
    // Lifted 4 away from the touch, within the threshold of 10.
    in().QueueFingerUp(0, {104, 100});
    Frame();
    EXPECT_TRUE(reports.empty());
    EXPECT_EQ(drag->state(), DragState::Ready);

    in().QueueFingerDown(1, {300, 300});
    Frame();
    in().QueueFingerDown(2, {50, 50});
    in().QueueFingerMove(2, {0, 50});  // far, but not the finger that is followed
    Frame();
    EXPECT_TRUE(reports.empty());
    in().QueueFingerMove(1, {300, 330});
    Frame();
    ASSERT_EQ(reports.size(), 1u);
    EXPECT_EQ(drag->fingerId(), 1);
    // Lifting the finger that is not followed must leave the drag running.
    in().QueueFingerUp(2, {0, 50});
    Frame();
    EXPECT_EQ(reports.size(), 1u);
    EXPECT_TRUE(drag->dragging());
}

TEST_F(DragTest, ADragEndsWhereItsFingerLiftsEvenIfItTouchesAgainInTheSameFrame) {
    in().QueueFingerDown(0, {100, 100});
    Frame();
    in().QueueFingerMove(0, {150, 100});
    Frame();
    ASSERT_EQ(reports.size(), 1u);
    in().QueueFingerMove(0, {160, 100});
    in().QueueFingerUp(0, {160, 100});
    in().QueueFingerDown(0, {600, 400});
    Frame();
    ASSERT_EQ(reports.size(), 2u);
    EXPECT_EQ(reports[1].state, DragState::Ended);
    // Counted from 150 to the lift at 160; the new touch at 600 must not enter into it.
    EXPECT_EQ(reports[1].delta, Vec2(10, 0));
    // The new touch may start a drag of its own, from where it went down.
    in().QueueFingerMove(0, {600, 450});
    Frame();
    ASSERT_EQ(reports.size(), 3u);
    EXPECT_EQ(reports[2].state, DragState::Started);
    EXPECT_EQ(reports[2].total, Vec2(0, 50));
}

TEST_F(DragTest, SuspendingGesturesEndsADragInProgress) {
    in().QueueFingerDown(0, {100, 100});
    Frame();
    in().QueueFingerMove(0, {150, 100});
    Frame();
    ASSERT_EQ(reports.size(), 1u);
    input->SetEnabled(false);
    // Checked with no frame in between: switching the input off ends the drag within the call
    // itself.
    ASSERT_EQ(reports.size(), 2u);
    EXPECT_EQ(reports[1].state, DragState::Ended);
    in().QueueFingerMove(0, {200, 100});
    in().QueueFingerUp(0, {200, 100});
    Frame();
    // The move and lift queued while the input is off add no report, so the drag is not ended
    // twice.
    EXPECT_EQ(reports.size(), 2u);
}

TEST(GestureScene, DragStartAndEndReachAHandlerBoundInTheScene) {
    Runtime rt;
    // The onDrag target, Carousel, stands later in the text than the object that names it, so
    // loading has to cope with names not yet met. The probe's recognizer field names the object
    // Input and gets the DragRecognizer on it.
    ASSERT_TRUE(rt.loader().LoadSceneText(R"({"objects": [
        {"name": "Input", "components": [{"type": "GestureInput"},
            {"type": "DragRecognizer", "threshold": 5,
             "onDrag": [{"target": "Carousel", "call": "DragProbe.OnDragGesture"}]}]},
        {"name": "Carousel", "components": [{"type": "DragProbe", "recognizer": "Input"}]}
    ]})", "selection.json", "selection"));
    // The message is built only when the check fails, so the first error is not read from an empty
    // list.
    ASSERT_TRUE(rt.lastLoadErrors().empty()) << rt.lastLoadErrors()[0].ToString();
    auto* probe = rt.world().Find("Carousel")->GetComponent<DragProbe>();
    Input& in = rt.input();
    in.QueueFingerDown(0, {400, 300});
    rt.Frame(1.0 / 60);
    // A move of 10 against the scene's threshold of 5, so the drag starts on this frame.
    in.QueueFingerMove(0, {390, 300});
    rt.Frame(1.0 / 60);
    EXPECT_TRUE(probe->isDragging);
    in.QueueFingerMove(0, {380, 300});
    rt.Frame(1.0 / 60);
    // Lifted where the last move ended; Ended is reported even without further movement.
    in.QueueFingerUp(0, {380, 300});
    rt.Frame(1.0 / 60);
    EXPECT_FALSE(probe->isDragging);
    EXPECT_EQ(probe->seen, (std::vector<DragState>{DragState::Started, DragState::InProgress, DragState::Ended}));
}
