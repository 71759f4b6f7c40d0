/*
 * Brings a batch of balls with a ghost that takes and throws them in time with its animation.
 * GhostAddCapsule starts Visit, which plans the batch, flies the ghost in and later switches to
 * the looping "throw" animation; that animation's "take" and "throw" events then do the work.
 * held_ links the two: TakeBall fills it, ThrowBall empties it, so one ball at most is in hand.
 * takenCount_ decides whether another may be taken, and deliveredCount tells when the last one has
 * left.
 */
#include "themes/Ghost.h"

#include <algorithm>

#include "framework/App.h"
#include "framework/MgrAudio.h"
#include "framework/MgrTool.h"
#include "platform/Runtime.h"
#include "platform/audio/AudioSource.h"
#include "platform/physics/Rigidbody2D.h"
#include "platform/render/Camera.h"
#include "platform/render/SpriteRenderer.h"
#include "platform/skeletal/SkeletonAnimation.h"
#include "platform/tween/TweenScale.h"
#include "platform/ui/UIModule.h"
#include "play/AddCapsule.h"
#include "play/CapsuleBall.h"
#include "play/GameManage.h"
#include "themes/MyPathMove.h"

TOYCLAW_REGISTER(Ghost);

namespace {
// Theme events are quieter while a panel is open.
float ThemeVolume() { return GameManage::PlayEnabled() ? 1.f : 0.3f; }

// A ball's own drawing order: its sprite, or its skeleton when it has no sprite.
void SetSortingOrder(GameObject& ball, int order) {
    // The search takes in inactive children too, and a sprite wins over a skeleton.
    if (auto* sprite = ball.GetComponentInChildren<SpriteRenderer>(true)) sprite->sortingOrder = order;
    else if (auto* skeleton = ball.GetComponentInChildren<SkeletonAnimation>(true)) skeleton->sortingOrder = order;
}
}  // namespace

void Ghost::Describe(Description<Ghost>& d) {
    d.Field("m_Ghost", &Ghost::m_Ghost);
    d.Field("ghostAnim", &Ghost::ghostAnim);
    d.Field("_PathMove", &Ghost::_PathMove);
    d.Field("_AddCapsule", &Ghost::_AddCapsule);
    d.Field("clonePoint", &Ghost::clonePoint);
    d.Field("clickRadius", &Ghost::clickRadius);
    d.Field("batchTemplates", &Ghost::batchTemplates);
    d.Field("batchKeys", &Ghost::batchKeys);
    d.Field("deliveredCount", &Ghost::deliveredCount);
    d.Operation("GhostAddCapsule", &Ghost::GhostAddCapsule);
    d.Operation("ClickBounce", &Ghost::ClickBounce);
    d.Uses(AssetKind::Clip, "anm_candyghost");
    d.Uses(AssetKind::Animation, "idle");
    d.Uses(AssetKind::Animation, "throw");
    d.Uses(AssetKind::SkeletonEvent, "take");
    d.Uses(AssetKind::SkeletonEvent, "throw");
}

void Ghost::Start() {
    if (!ghostAnim) {
        App::LogWarning("Ghost " + transform().Path() + " has no ghostAnim");
        return;
    }
    if (ghostAnim->Initialize() && ghostAnim->state())
        ghostAnim->state()->onEvent = [this](TrackEntry& entry, const SkeletonEvent& e) { OnSkeletonEvent(entry, e); };
    if (!IsSequenceRunning("Visit")) ghostAnim->gameObject().SetActive(false);  // unless called in at once
}

void Ghost::Update() {
    // The ghost is a world object, out of the interface's reach: its taps are found here.
    if (!m_Ghost || (ghostAnim && !ghostAnim->gameObject().activeInHierarchy())) return;
    Camera* camera = Camera::main(runtime());
    if (!camera) return;
    UIModule* ui = runtime().FindModule<UIModule>();
    for (const Touch& t : runtime().input().touches()) {
        if (t.phase != TouchPhase::Began) continue;
        // A touch on the interface belongs to the interface, even with the ghost behind it.
        if (ui && ui->IsOverInterface(t.position)) continue;
        Vec3 at = camera->ScreenToWorldPoint({t.position.x, t.position.y, 0});
        // Measured in x and y only, so the ghost's depth does not matter. The first hit ends the
        // search: two fingers landing in one frame give one bounce.
        if (Vec2::Distance(at.xy(), m_Ghost->transform().position().xy()) <= clickRadius) {
            ClickBounce();
            return;
        }
    }
}

void Ghost::ClickBounce() {
    if (!m_Ghost) return;
    if (MgrTool* tool = App::Tool()) tool->PressBounce(m_Ghost.get(), 0);
}

void Ghost::GhostAddCapsule() {
    if (!isActiveAndEnabled()) return;  // the set of another theme is shown
    StopSequence("Visit");
    // A rest still due from the last visit would cut the new throwing short by setting "idle".
    StopSequence("Rest");
    App::Log("GhostAddCapsule");
    Hush();
    StartSequence("Visit", Visit());
}

void Ghost::Hush() {
    // Lowered before the ghost's own sound is started, which gets its volume from ThemeVolume.
    SetAllSoundVolumes(kHushVolume);
    if (MgrAudio* audio = App::Audio()) audio->PlaySound("anm_candyghost", false, ThemeVolume(), 1);
    // Back to full, whatever each sound had before the visit. The timed helper keeps the
    // promise even when the ghost's theme is put away during the visit (its sequences stop);
    // a scene change clears it with the scene's sounds.
    if (MgrTool* tool = App::Tool()) tool->DelayCall(kHushTime, [] { SetAllSoundVolumes(1); });
}

// Needs no Ghost instance, which lets the delayed call in Hush run without holding on to one.
void Ghost::SetAllSoundVolumes(float volume) {
    for (AudioSource* source : Runtime::Current().world().FindObjectsOfType<AudioSource>(true)) source->volume = volume;
}

Sequence Ghost::Visit() {
    if (ghostAnim) {
        ghostAnim->gameObject().SetActive(true);
        ghostAnim->SetAnimation(0, "idle", true);
    }
    if (_PathMove && m_Ghost) _PathMove->MoveBySegments(&m_Ghost->transform());
    else App::LogWarning("Ghost " + transform().Path() + " has no _PathMove or m_Ghost: the ghost stays put");
    // The batch is ready before the throwing starts, and Plan also shuts the gate in TakeBall for
    // the flight in.
    Plan();
    co_await Seconds(kThrowsAfter);
    deliveredCount = 0;
    // Opens that gate: from here a "take" event brings a ball.
    takenCount_ = 0;
    if (ghostAnim) ghostAnim->SetAnimation(0, "throw", true);
    // The first wait is taken off, so kHideAfter counts from the start of the visit and not from
    // the first throw.
    co_await Seconds(kHideAfter - kThrowsAfter);
    if (ghostAnim) ghostAnim->gameObject().SetActive(false);
}

// Everything is reset before _AddCapsule is tested, so without one the batch is empty and TakeBall
// finds nothing to take. Templates and keys share their indices, and the keys are read after
// NextBatch has run.
void Ghost::Plan() {
    batchTemplates.clear();
    batchKeys.clear();
    deliveredCount = 0;
    takenCount_ = kBatchSize;  // nothing is taken before the throwing starts
    held_ = nullptr;
    if (!_AddCapsule) {
        App::LogError("Ghost " + transform().Path() + " has no _AddCapsule: no balls to bring");
        return;
    }
    batchTemplates = _AddCapsule->NextBatch();
    batchKeys = _AddCapsule->keyList;
}

void Ghost::OnSkeletonEvent(TrackEntry&, const SkeletonEvent& e) {
    if (e.name == "take") TakeBall();
    else if (e.name == "throw") ThrowBall();
}

void Ghost::TakeBall() {
    // A short batch lowers the limit: with four templates, indices 0 to 3 are taken and a fifth
    // "take" does nothing.
    int count = std::min(kBatchSize, static_cast<int>(batchTemplates.size()));
    if (takenCount_ >= count || held_) return;  // the sixth is out, or one is in hand
    // Moved on before the checks below, so a ball that cannot be made is passed over and the next
    // "take" tries the one after it.
    int index = takenCount_++;
    const TemplateRef& pick = batchTemplates[static_cast<size_t>(index)];
    if (pick.empty() || !clonePoint) {
        App::LogError("Ghost " + transform().Path() + ": ball " + std::to_string(index + 1) +
                      (clonePoint ? " has no template" : " has no clonePoint") + "; skipped");
        return;
    }
    GameObject* ball = runtime().Instantiate(pick.name, clonePoint.get());
    if (!ball) return;  // the loader said why
    // The ball is a child of clonePoint, so zero puts it right on that point and it follows the
    // ghost's movement.
    ball->transform().SetLocalPosition({0, 0, 0});
    ball->transform().SetLocalScale({kHeldScale, kHeldScale, 1});
    // Out of the physics while held, or gravity and collisions could pull it from the hand.
    if (auto* body = ball->GetComponent<Rigidbody2D>()) body->SetSimulated(false);
    // A missing key becomes -1; a key that is neither toy nor coin leaves the template's own kind.
    int key = index < static_cast<int>(batchKeys.size()) ? batchKeys[static_cast<size_t>(index)] : -1;
    if (auto* capsule = ball->GetComponent<CapsuleBall>()) {
        if (key == AddCapsule::kToyBall) capsule->capsuleKind = CapsuleKind::ToyBall;
        else if (key == AddCapsule::kCoinBall) capsule->capsuleKind = CapsuleKind::CoinBall;
    }
    SetSortingOrder(*ball, kHeldOrder);
    held_ = ball;
}

void Ghost::ThrowBall() {
    GameObject* ball = held_.get();
    // Nothing in hand: the "take" before this was refused or failed, or the ball is gone.
    if (!ball) return;
    held_ = nullptr;
    // Let go before the physics takes over, so the ghost's flight no longer carries the ball
    // along.
    ball->transform().SetParent(nullptr, true);
    if (auto* body = ball->GetComponent<Rigidbody2D>()) {
        // Switched back on before the push, because a body out of the simulation does not respond
        // to forces.
        body->SetSimulated(true);
        body->AddForce({-300, 200});
        body->AddTorque(5);
    }
    SetSortingOrder(*ball, kThrownOrder);
    auto* grow = WidgetTweener::Begin<TweenScale>(*ball, 0.5f);
    grow->ignoreTimeScale = false;
    grow->from = {kHeldScale, kHeldScale, 1};
    grow->to = {1, 1, 1};
    ++deliveredCount;
    // Counts balls that were really thrown. With a full batch the sixth throw starts the rest,
    // with a batch of four the fourth.
    if (deliveredCount == std::min(kBatchSize, static_cast<int>(batchTemplates.size())))
        StartSequence("Rest", RestAfterLastThrow());
}

// Gives the last throw time to play out, then leaves the "throw" loop for a single "idle". Hiding
// the ghost remains the job of Visit.
Sequence Ghost::RestAfterLastThrow() {
    co_await Seconds(kRestAfter);
    if (ghostAnim) ghostAnim->SetAnimation(0, "idle", false);
}
