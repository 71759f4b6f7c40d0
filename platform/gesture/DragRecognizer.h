#pragma once
// Recognises a one-finger drag anywhere on the screen: a finger that went down and moved
// more than `threshold` pixels from where it touched. Each state change (and each move while
// dragging) raises onDrag; handlers read the state, the moves and the positions from here.
#include "platform/gesture/GestureModule.h"
#include "platform/objects/Behaviour.h"
#include "platform/reflect/TypeRegistry.h"

enum class DragState { Ready, Possible, Started, InProgress, Ended };
TOYCLAW_ENUM_NAMES(DragState, "Ready", "Possible", "Started", "InProgress", "Ended")

class DragRecognizer : public Behaviour {
public:
    float threshold = 5;  // pixels the finger moves before it counts as a drag
    Event onDrag;
    // Code that prefers a callback over the event list.
    std::function<void(DragRecognizer&)> callback;

    static void Describe(Description<DragRecognizer>& d) {
        d.Field("threshold", &DragRecognizer::threshold);
        d.Event("onDrag", &DragRecognizer::onDrag);
    }

    DragState state() const { return state_; }
    // Move since the previous onDrag (pixels).
    Vec2 delta() const { return delta_; }
    // Move since the finger touched.
    Vec2 totalMove() const { return position_ - startPosition_; }
    Vec2 position() const { return position_; }
    Vec2 startPosition() const { return startPosition_; }
    int fingerId() const { return fingerId_; }
    bool dragging() const { return state_ == DragState::Started || state_ == DragState::InProgress; }

    // One frame of recognition (the gesture module calls it).
    void Recognize(const std::vector<GestureFinger>& fingers);
    // Ends a drag in progress (gestures suspended), else forgets the finger.
    void Cancel();

    void OnEnable() override;
    void OnDisable() override;

private:
    void Raise(DragState s);
    DragState state_ = DragState::Ready;
    int fingerId_ = -1;
    Vec2 position_, startPosition_, reported_, delta_;
};
