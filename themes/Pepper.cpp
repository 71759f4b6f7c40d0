/*
 * Runs the single visit of the pepper pot and answers taps on it. PepperComeIn starts the ComeIn
 * sequence, which shows the pot, sends it along its path and spaces out tilts and sneezes before
 * the whole object is destroyed. The pepper cloud is set off by the sneeze animation's event, not
 * by the sequence, and Update handles taps while the pot is visible.
 */
#include "themes/Pepper.h"

#include "framework/App.h"
#include "framework/MgrAudio.h"
#include "framework/MgrTool.h"
#include "platform/Runtime.h"
#include "platform/render/Camera.h"
#include "platform/render/ParticleSystem.h"
#include "platform/skeletal/SkeletonAnimation.h"
#include "platform/tween/Tween.h"
#include "platform/tween/WidgetTweener.h"
#include "platform/ui/UIModule.h"
#include "play/GameManage.h"
#include "themes/MyPathMove.h"

TOYCLAW_REGISTER(Pepper);

namespace {
// Quieter while play is not enabled.
float ThemeVolume() { return GameManage::PlayEnabled() ? 1.f : 0.3f; }
}  // namespace

void Pepper::Describe(Description<Pepper>& d) {
    d.Field("m_Pepper", &Pepper::m_Pepper);
    d.Field("pepperAnim", &Pepper::pepperAnim);
    d.Field("pepperTween", &Pepper::pepperTween);
    d.Field("_PathMove", &Pepper::_PathMove);
    d.Field("pepperParticle", &Pepper::pepperParticle);
    d.Field("clickRadius", &Pepper::clickRadius);
    d.Operation("PepperComeIn", &Pepper::PepperComeIn);
    d.Operation("ClickBounce", &Pepper::ClickBounce);
    d.Uses(AssetKind::Clip, "anm_seasoning");
    d.Uses(AssetKind::Animation, "idle");
    d.Uses(AssetKind::Animation, "sneeze");
    d.Uses(AssetKind::SkeletonEvent, "sneeze");
}

void Pepper::Start() {
    if (!pepperAnim) {
        App::LogWarning("Pepper " + transform().Path() + " has no pepperAnim");
        return;
    }
    if (pepperAnim->Initialize() && pepperAnim->state())
        pepperAnim->state()->onEvent = [this](TrackEntry& entry, const SkeletonEvent& e) { OnSkeletonEvent(entry, e); };
    // The visit may already have begun before Start runs; hiding the pot then would make it vanish
    // in the middle of it.
    if (!IsSequenceRunning("ComeIn")) pepperAnim->gameObject().SetActive(false);
}

void Pepper::Update() {
    // Taps count only while the pot is on show. Without an animation object there is nothing to
    // check, and taps are taken.
    if (!m_Pepper || (pepperAnim && !pepperAnim->gameObject().activeInHierarchy())) return;
    Camera* camera = Camera::main(runtime());
    if (!camera) return;
    UIModule* ui = runtime().FindModule<UIModule>();
    for (const Touch& t : runtime().input().touches()) {
        if (t.phase != TouchPhase::Began) continue;
        // A touch on the interface belongs to the interface, even with the pot behind it.
        if (ui && ui->IsOverInterface(t.position)) continue;
        Vec3 at = camera->ScreenToWorldPoint({t.position.x, t.position.y, 0});
        // Measured in the plane of the screen; depth plays no part.
        if (Vec2::Distance(at.xy(), m_Pepper->transform().position().xy()) <= clickRadius) {
            ClickBounce();
            return;
        }
    }
}

void Pepper::ClickBounce() {
    if (!m_Pepper) return;
    if (MgrTool* tool = App::Tool()) tool->PressBounce(m_Pepper.get(), 0);
}

void Pepper::PepperComeIn() {
    if (!isActiveAndEnabled()) return;  // the set of another theme is shown
    // A repeated event would otherwise restart the flight and the tilts halfway.
    if (IsSequenceRunning("ComeIn")) return;  // one visit: it leaves for good at its end
    App::Log("PepperComeIn");
    StartSequence("ComeIn", ComeIn());
}

Sequence Pepper::ComeIn() {
    if (pepperAnim) pepperAnim->gameObject().SetActive(true);
    if (_PathMove && m_Pepper) _PathMove->MoveBySegments(&m_Pepper->transform());
    else App::LogWarning("Pepper " + transform().Path() + " has no _PathMove or m_Pepper: the pepper stays put");
    if (pepperAnim) pepperAnim->SetAnimation(0, "idle", true);
    if (pepperTween) pepperTween->PlayForward();
    // Runs alongside, so its wait does not shift the steps below.
    StartSequence(PlaySeasoning());
    Tilt(kTilt);
    // Sneezes fall at 6 s and 12 s after the entrance, and the object goes at 21 s, three seconds
    // after the last tilt has ended.
    co_await Seconds(kStep);
    Sneeze();
    Tilt(-kTilt);
    co_await Seconds(kStep);
    Sneeze();
    Tilt(kTilt);
    runtime().world().Destroy(&gameObject(), kGoneAfter);
}

Sequence Pepper::PlaySeasoning() {
    co_await Seconds(kSoundAfter);
    if (MgrAudio* audio = App::Audio()) audio->PlaySound("anm_seasoning", false, ThemeVolume(), 1);
}

// Leans over after a moment and stands up again.
void Pepper::Tilt(float degrees) {
    if (!m_Pepper) return;
    Transform& body = m_Pepper->transform();
    // Waiting 3 s, leaning 1.5 s and righting 1.5 s add up to kStep, so the pot is upright just as
    // the next tilt is ordered. Changing one of these times means checking the others.
    Tween::LocalRotateTo(body, {0, 0, degrees}, kTiltTime)
        .SetDelay(kTiltDelay)
        .SetEase(Ease::InOutQuad)
        .OnComplete([ref = Ref<GameObject>(m_Pepper)] {
            // The body may be gone by the time the lean completes, so it is held by a Ref and
            // checked.
            if (ref) Tween::LocalRotateTo(ref->transform(), {0, 0, 0}, kTiltTime).SetEase(Ease::InOutQuad);
        });
}

void Pepper::Sneeze() {
    if (!pepperAnim) return;
    pepperAnim->SetAnimation(0, "sneeze", false);
    pepperAnim->AddAnimation(0, "idle", true, 0);
}

void Pepper::OnSkeletonEvent(TrackEntry&, const SkeletonEvent& e) {
    // Tied to the animation's event, the cloud appears at the right moment of the sneeze whatever
    // the animation's length.
    if (e.name == "sneeze" && pepperParticle) pepperParticle->Play();
}
