/*
 * Follows one finger from touch to release and reports its movement as a drag. The gesture
 * module's calls to Recognize move the state from Ready to Possible on a touch, to Started past
 * the threshold, then through InProgress to Ended. Raise sets the state before telling the
 * handlers, so positions and deltas must be updated before it is called.
 */
#include "platform/gesture/DragRecognizer.h"

#include "platform/Runtime.h"
#include "platform/objects/GameObject.h"

TOYCLAW_REGISTER(DragRecognizer);

void DragRecognizer::OnEnable() { runtime().Module<GestureModule>().Register(*this); }

void DragRecognizer::OnDisable() {
    // The module is looked up without assuming it still exists, so disabling works when it is not
    // found.
    if (GestureModule* m = runtime().FindModule<GestureModule>()) m->Unregister(*this);
    // Forgotten quietly: its own handlers are going away with it.
    state_ = DragState::Ready;
    fingerId_ = -1;
}

void DragRecognizer::Raise(DragState s) {
    state_ = s;
    onDrag.Invoke();
    if (callback) callback(*this);
}

void DragRecognizer::Cancel() {
    // A touch still in Possible, or a drag that has already Ended, is dropped without an event, so
    // handlers do not hear a second end.
    if (dragging()) {
        delta_ = {};
        Raise(DragState::Ended);
    }
    state_ = DragState::Ready;
    fingerId_ = -1;
}

void DragRecognizer::Recognize(const std::vector<GestureFinger>& fingers) {
    // Started and Ended last one event each.
    if (state_ == DragState::Started) state_ = DragState::InProgress;
    // Control goes on to the Ready check below, so a finger touching in this same call can begin
    // the next drag.
    if (state_ == DragState::Ended) {
        state_ = DragState::Ready;
        fingerId_ = -1;
    }
    if (state_ == DragState::Ready) {
        // Only a finger that touches while we wait can start a drag; others are ignored.
        for (const GestureFinger& f : fingers)
            if (f.began && f.down) {
                fingerId_ = f.id;
                startPosition_ = position_ = reported_ = f.position;
                delta_ = {};
                state_ = DragState::Possible;
                break;
            }
        return;
    }
    const GestureFinger* f = nullptr;
    for (const GestureFinger& g : fingers)
        if (g.id == fingerId_) f = &g;
    // A tracked finger missing from the list counts as a cancelled drag: the end is raised with a
    // zero delta.
    if (!f) {
        Cancel();
        return;
    }
    position_ = f->position;
    if (!f->down) {
        if (dragging()) {
            delta_ = position_ - reported_;
            reported_ = position_;
            Raise(DragState::Ended);
        } else {
            state_ = DragState::Ready;  // a tap, not a drag
            fingerId_ = -1;
        }
        return;
    }
    if (state_ == DragState::Possible) {
        if (Vec2::Distance(position_, startPosition_) > threshold) {
            // reported_ is still the touch point, so the first delta covers the whole move: with
            // threshold 5, a finger going from x 100 to 103 raises nothing, and at 108 it raises
            // Started with a delta of 8.
            delta_ = position_ - reported_;
            reported_ = position_;
            Raise(DragState::Started);
        }
    } else if (!(position_ == reported_)) {
        delta_ = position_ - reported_;
        reported_ = position_;
        Raise(DragState::InProgress);
    }
}
