/*
 * Turns presses of finger 0 into vertical movement of targetPanel. OnFingerDown records where
 * finger and panel stood, LateUpdate moves the panel towards a target frame by frame, and
 * OnFingerUp turns the lag left at release into a coast. A new press cancels a coast, and
 * LateUpdate clamps to the hard limits after its other moves. Drag gestures take a separate path
 * that only sets isDraging.
 */
#include "behaviours/SlideToysPlane.h"

#include <cmath>

#include "platform/Runtime.h"
#include "platform/gesture/DragRecognizer.h"
#include "platform/gesture/GestureInput.h"
#include "platform/render/Camera.h"
#include "platform/ui/UIModule.h"

TOYCLAW_REGISTER(SlideToysPlane);

void SlideToysPlane::Describe(Description<SlideToysPlane>& d) {
    d.Field("m_lastToy", &SlideToysPlane::m_lastToy);
    d.Field("canSlide", &SlideToysPlane::canSlide);
    d.Field("isDraging", &SlideToysPlane::isDraging);
    d.Field("targetPanel", &SlideToysPlane::targetPanel);
    d.Field("slideScaleY", &SlideToysPlane::slideScaleY);
    d.Field("dragSpeed", &SlideToysPlane::dragSpeed);
    d.Field("inertiaRatio", &SlideToysPlane::inertiaRatio);
    d.Field("bufferY", &SlideToysPlane::bufferY);
    d.Field("limitY", &SlideToysPlane::limitY);
    d.Field("hardLimitY", &SlideToysPlane::hardLimitY);
    d.Field("isPressing", &SlideToysPlane::isPressing);
    d.Field("isCoasting", &SlideToysPlane::isCoasting);
    d.Field("fingerScreenPos", &SlideToysPlane::fingerScreenPos);
    d.Field("fingerWorldPos", &SlideToysPlane::fingerWorldPos);
    d.Field("dragDelta", &SlideToysPlane::dragDelta);
    d.Field("pressFingerPos", &SlideToysPlane::pressFingerPos);
    d.Field("pressPanelPos", &SlideToysPlane::pressPanelPos);
    d.Field("dragTarget", &SlideToysPlane::dragTarget);
    d.Field("lagOffset", &SlideToysPlane::lagOffset);
    d.Field("dragRecognizer", &SlideToysPlane::dragRecognizer);
    d.Operation("OnFingerDown", &SlideToysPlane::OnFingerDown);
    d.Operation("OnFingerUp", &SlideToysPlane::OnFingerUp);
    d.Operation("OnDragGesture", &SlideToysPlane::OnDragGesture);
}

void SlideToysPlane::Start() {
    // Replaces any described value: limits -19 and 19 with a buffer of 3 give -22 and 22. Nothing
    // here recomputes it if limitY or bufferY changes later.
    hardLimitY = {limitY.x - bufferY, limitY.y + bufferY};
    if (!dragRecognizer) dragRecognizer = GetComponent<DragRecognizer>();
    if (DragRecognizer* drag = dragRecognizer.get()) {
        // The recogniser holds this callback and may outlive the component, hence the tested Ref.
        Ref<SlideToysPlane> self(this);
        drag->callback = [self](DragRecognizer&) {
            if (self) self->OnDragGesture();
        };
    }
    if (!targetPanel) runtime().log().Warning("SlideToysPlane " + transform().Path() + " has no targetPanel");
}

void SlideToysPlane::OnEnable() {
    GestureModule& gestures = GestureInput::Gestures(runtime());
    Ref<SlideToysPlane> self(this);
    downListener_ = gestures.AddFingerDownListener([self](const GestureFinger& f) {
        if (self && self->isActiveAndEnabled() && f.index == 0) self->OnFingerDown();
    });
    upListener_ = gestures.AddFingerUpListener([self](const GestureFinger& f) {
        if (self && self->isActiveAndEnabled() && f.index == 0) self->OnFingerUp();
    });
}

// Once the listeners are gone no release can arrive, so the press is ended here.
void SlideToysPlane::OnDisable() {
    GestureModule& gestures = GestureInput::Gestures(runtime());
    gestures.RemoveListener(downListener_);
    gestures.RemoveListener(upListener_);
    downListener_ = upListener_ = 0;
    isPressing = false;
    if (Behaviour* toy = m_lastToy.get(); toy && stopLastToy) stopLastToy(*toy);
}

void SlideToysPlane::OnDragGesture() {
    DragRecognizer* drag = dragRecognizer.get();
    if (!drag) return;
    if (drag->state() == DragState::Started) isDraging = true;
    else if (drag->state() == DragState::Ended) isDraging = false;
}

bool SlideToysPlane::OverInterface() { return GestureInput::FingerOverInterface(runtime(), 0); }

// Also refreshes fingerScreenPos and fingerWorldPos; LateUpdate calls it for that effect alone.
Vec3 SlideToysPlane::GetFingerWorldPosition() {
    fingerWorldPos = GestureInput::FingerWorldPoint(runtime(), 0, &fingerScreenPos);
    return fingerWorldPos;
}

void SlideToysPlane::OnFingerDown() {
    if (!canSlide || !targetPanel || OverInterface()) return;
    isPressing = true;
    isCoasting = false;
    // Dragging measures from these two starting points rather than adding up frame steps.
    pressFingerPos = GetFingerWorldPosition();
    pressPanelPos = targetPanel->position();
}

void SlideToysPlane::OnFingerUp() {
    if (!canSlide || !targetPanel || !isPressing) return;
    // A press always ends with its finger, or the panel would hang past a limit until the
    // next touch; a release over an interface control only gives no fling.
    isPressing = false;
    if (OverInterface()) return;
    if (std::fabs(lagOffset.y) > kFlingLag) {
        // With the panel at 5, a lag of 2 and a ratio of 1, the coast aims for 7. Clearing the lag
        // keeps a tap released before the next LateUpdate from repeating the fling.
        dragTarget = targetPanel->position() + Vec3{0, lagOffset.y * inertiaRatio, 0};
        isCoasting = true;
        lagOffset = {};
    }
}

void SlideToysPlane::SetPanelY(float y) {
    Vec3 p = targetPanel->position();
    targetPanel->SetPosition({p.x, y, p.z});
}

void SlideToysPlane::LateUpdate() {
    if (!canSlide || !targetPanel) return;
    float dt = Time::deltaTime();
    Transform& panel = *targetPanel;
    if (isPressing) {
        GetFingerWorldPosition();
        dragDelta = fingerWorldPos - pressFingerPos;
        dragTarget = {pressPanelPos.x, pressPanelPos.y + dragDelta.y * slideScaleY, pressPanelPos.z};
        // At speed 10 and a 0.02 s frame the panel covers a fifth of the gap; the cap at 1 stops a
        // long frame from overshooting. The lag is taken after the move, so a gap of 5 leaves 4.
        float t = std::fmin(dragSpeed * dt, 1.f);
        panel.SetPosition(Vec3::Lerp(panel.position(), dragTarget, t));
        lagOffset = dragTarget - panel.position();
    } else {
        float y = panel.position().y;
        if (y > limitY.y) {
            isCoasting = false;
            // Only the excess shrinks: with limit 19 and a 0.02 s frame, 21 becomes 20.72.
            SetPanelY(mathf::Lerp(y, limitY.y, std::fmin(dt * kSpringBack, 1.f)));
        } else if (y < limitY.x) {
            isCoasting = false;
            SetPanelY(mathf::Lerp(y, limitY.x, std::fmin(dt * kSpringBack, 1.f)));
        }
    }
    float y = panel.position().y;
    // The scale damps the next frame's drag: with limit 19 and buffer 3, a panel at 20.5 gets 0.5.
    // A zero buffer is skipped, as it would divide by zero.
    if (bufferY > 0) {
        if (y >= limitY.y) slideScaleY = std::fmax(0.f, 1 - (y - limitY.y) / bufferY);
        else if (y <= limitY.x) slideScaleY = std::fmax(0.f, 1 - (limitY.x - y) / bufferY);
    }
    if (isCoasting) {
        // The lerp covers a fraction of the remaining gap, so a small distance has to count as
        // arrival.
        if (std::fabs(y - dragTarget.y) < kCoastArrived) isCoasting = false;
        else SetPanelY(mathf::Lerp(y, dragTarget.y, std::fmin(dt * kCoastFollow, 1.f)));
    }
    // Read again because the coast may have just moved the panel.
    y = panel.position().y;
    if (y > hardLimitY.y) {
        isCoasting = false;
        SetPanelY(hardLimitY.y);
    } else if (y < hardLimitY.x) {
        isCoasting = false;
        SetPanelY(hardLimitY.x);
    }
}
