/*
 * Places the hint from the camera's view of the bottom-right corner, fades it in and listens to a
 * separate trigger zone for the player. Awake sets the place, Start begins the fade and adds the
 * listener, and OnDestroy takes the listener off again. Entering the zone leads through
 * OnZoneEntered to FadeOut, which ends by switching the object off.
 */
#include "menus/GuideButton.h"

#include "behaviours/MyTween.h"
#include "framework/App.h"
#include "framework/MgrTool.h"
#include "platform/Runtime.h"
#include "platform/physics/Collider2D.h"
#include "platform/render/Camera.h"
#include "play/Collider2DEvent.h"

TOYCLAW_REGISTER(GuideButton);

namespace {
const Vec3 kExtremePlace{13.5f, -5.1f, 10};
// Wider than 2:1 or taller than 1:2.
bool ExtremeScreen(const Camera& camera) { return camera.aspect() > 2 || camera.aspect() < 0.5f; }
}  // namespace

void GuideButton::Describe(Description<GuideButton>& d) {
    d.Field("disappearTrigger", &GuideButton::disappearTrigger);
    d.Field("fromCorner", &GuideButton::fromCorner);
    d.Operation("FadeIn", &GuideButton::FadeIn);
    d.Operation("FadeOut", &GuideButton::FadeOut);
    d.Operation("MoveForExtremeScreen", &GuideButton::MoveForExtremeScreen);
}

void GuideButton::Awake() {
    Camera* camera = Camera::main(runtime());
    if (!camera) return;
    // The distance from the camera to the plane z = 0: a camera at z = -10 gives 10.
    float z = -camera->transform().position().z;
    Vec3 corner = camera->ScreenToWorldPoint({static_cast<float>(runtime().system().screenWidth()), 0, z});
    // The corner's own z is dropped. A corner at (9, -5) with the default offset puts the hint at
    // (6.8, -3, 0).
    transform().SetPosition(Vec3{corner.x, corner.y, 0} + fromCorner);
    // Replaces the place just computed with a fixed local one. A 2400 by 1080 screen (2.22) takes
    // this way; exactly 2:1 does not.
    if (ExtremeScreen(*camera)) MoveForExtremeScreen();
}

void GuideButton::Start() {
    FadeIn();
    if (!disappearTrigger) {
        // Without a zone the hint still shows, but nothing here will fade it out.
        App::LogWarning("GuideButton " + transform().Path() + " has no trigger zone");
        return;
    }
    Ref<GuideButton> self(this);
    listener_ = Collider2DEvent::Get(*disappearTrigger)->Event_TriggerEnter2D.Add([self](GameObject&, Collider2D& other) {
        if (self) self->OnZoneEntered(other);
    });
}

void GuideButton::OnDestroy() {
    // The zone or its relay may be destroyed before the hint, so each is checked before the
    // listener is removed.
    if (disappearTrigger && listener_)
        if (auto* relay = disappearTrigger->GetComponent<Collider2DEvent>()) relay->Event_TriggerEnter2D.Remove(listener_);
}

void GuideButton::FadeIn() {
    MyTween::AlphaTo(&gameObject(), kFade, 1);
    if (auto* own = GetComponent<Collider2D>()) own->SetEnabled(true);
}

void GuideButton::FadeOut() {
    MyTween::AlphaTo(&gameObject(), kFade, 0);
    Ref<GameObject> self(&gameObject());
    if (MgrTool* tool = App::Tool())
        tool->DelayCall(kFade, [self] {
            if (self) self->SetActive(false);
        });
}

void GuideButton::MoveForExtremeScreen() { transform().SetLocalPosition(kExtremePlace); }

void GuideButton::OnZoneEntered(Collider2D& other) {
    if (!other.gameObject().CompareTag(kPlayerTag)) return;
    // The zone goes off first, so a player who leaves and comes back does not start the fade
    // again.
    if (disappearTrigger) disappearTrigger->SetActive(false);
    FadeOut();
}
