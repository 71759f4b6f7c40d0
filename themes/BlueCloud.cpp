/*
 * Brings a batch of balls on a cloud. A visit shows the cloud, sends it along its path and plans
 * the batch; then the looping "spit" animation takes over, and each of its events drops one ball
 * until the batch is delivered. The counter deliveredCount links the two: the visit opens it, the
 * events use it up. Apart from that, taps on the cloud make it bounce.
 */
#include "themes/BlueCloud.h"

#include "framework/App.h"
#include "framework/MgrAudio.h"
#include "framework/MgrTool.h"
#include "platform/Runtime.h"
#include "platform/render/Camera.h"
#include "platform/skeletal/SkeletonAnimation.h"
#include "platform/tween/TweenScale.h"
#include "platform/ui/UIModule.h"
#include "play/AddCapsule.h"
#include "play/CapsuleBall.h"
#include "play/GameManage.h"
#include "themes/MyPathMove.h"

TOYCLAW_REGISTER(BlueCloud);

namespace {
float ThemeVolume() { return GameManage::PlayEnabled() ? 1.f : 0.3f; }
}  // namespace

void BlueCloud::Describe(Description<BlueCloud>& d) {
    d.Field("m_Cloud", &BlueCloud::m_Cloud);
    d.Field("cloudAnim", &BlueCloud::cloudAnim);
    d.Field("_PathMove", &BlueCloud::_PathMove);
    d.Field("_AddCapsule", &BlueCloud::_AddCapsule);
    d.Field("clickRadius", &BlueCloud::clickRadius);
    d.Field("batchTemplates", &BlueCloud::batchTemplates);
    d.Field("batchKeys", &BlueCloud::batchKeys);
    d.Field("deliveredCount", &BlueCloud::deliveredCount);
    d.Operation("CloudAddCapsule", &BlueCloud::CloudAddCapsule);
    d.Operation("ClickBounce", &BlueCloud::ClickBounce);
    d.Operation("TurnAway", &BlueCloud::TurnAway);
    d.Uses(AssetKind::Clip, "anm_cloud");
    for (auto* animation : {"idle-left", "spit", "idle-right"}) d.Uses(AssetKind::Animation, animation);
    d.Uses(AssetKind::SkeletonEvent, "spit");
}

void BlueCloud::Start() {
    if (!cloudAnim) {
        App::LogWarning("BlueCloud " + transform().Path() + " has no cloudAnim");
        return;
    }
    ListenToAnimation();
    // A visit may have been started before Start ran; hiding the cloud then would cut it off.
    if (!IsSequenceRunning("Visit")) cloudAnim->gameObject().SetActive(false);  // unless called in at once
}

void BlueCloud::ListenToAnimation() {
    if (!cloudAnim || !cloudAnim->Initialize() || !cloudAnim->state()) return;
    // The animation state keeps this callback, so it holds a Ref and checks it instead of relying
    // on a bare this. Assigning onEvent replaces the earlier handler, so listening again on each
    // visit doesn't drop two balls per event.
    Ref<BlueCloud> self(this);
    cloudAnim->state()->onEvent = [self](TrackEntry&, const SkeletonEvent& e) {
        if (self) self->OnSkeletonEvent(e);
    };
}

void BlueCloud::Update() {
    // The cloud is a world object, out of the interface's reach: its taps are found here.
    if (!m_Cloud || (cloudAnim && !cloudAnim->gameObject().activeInHierarchy())) return;
    Camera* camera = Camera::main(runtime());
    if (!camera) return;
    UIModule* ui = runtime().FindModule<UIModule>();
    for (const Touch& t : runtime().input().touches()) {
        if (t.phase != TouchPhase::Began) continue;
        // A touch that lands on the interface belongs to it, even with the cloud behind.
        if (ui && ui->IsOverInterface(t.position)) continue;
        Vec3 at = camera->ScreenToWorldPoint({t.position.x, t.position.y, 0});
        // Only x and y count, so the cloud's depth doesn't matter. The first touch that hits ends
        // the search: two fingers in one frame give one bounce.
        if (Vec2::Distance(at.xy(), m_Cloud->transform().position().xy()) <= clickRadius) {
            ClickBounce();
            return;
        }
    }
}

void BlueCloud::ClickBounce() {
    if (!m_Cloud) return;
    if (MgrTool* tool = App::Tool()) tool->PressBounce(m_Cloud.get(), 0);
}

void BlueCloud::CloudAddCapsule() {
    if (!isActiveAndEnabled()) return;  // the set of another theme is shown
    // A turn still pending from the last visit would otherwise break into the new one's animation.
    if (IsInvoking("TurnAway")) CancelInvoke("TurnAway");
    StopSequence("Visit");
    StartSequence("Visit", Visit());
}

Sequence BlueCloud::Visit() {
    // Until the spitting starts, a "spit" left over from an earlier visit brings nothing.
    deliveredCount = kBatchSize;
    if (cloudAnim) {
        cloudAnim->gameObject().SetActive(true);
        ListenToAnimation();
        cloudAnim->SetAnimation(0, "idle-left", false);
    }
    if (_PathMove && m_Cloud) _PathMove->MoveBySegments(&m_Cloud->transform());
    else App::LogWarning("BlueCloud " + transform().Path() + " has no _PathMove or m_Cloud: the cloud stays put");
    // Planned before the first wait, so the batch is ready when the first event comes.
    Plan();
    co_await Seconds(kSpitAfter);
    if (MgrAudio* audio = App::Audio()) audio->PlaySound("anm_cloud", false, ThemeVolume(), 1);
    deliveredCount = 0;
    if (cloudAnim) cloudAnim->SetAnimation(0, "spit", true);
    // Both times count from the start of the visit, so only the difference is left to wait.
    co_await Seconds(kHideAfter - kSpitAfter);
    if (cloudAnim) cloudAnim->gameObject().SetActive(false);
}

void BlueCloud::Plan() {
    batchTemplates.clear();
    batchKeys.clear();
    if (!_AddCapsule) {
        App::LogError("BlueCloud " + transform().Path() + " has no _AddCapsule: no balls to bring");
        return;
    }
    batchTemplates = _AddCapsule->NextBatch();
    // Keys and templates are matched by index in SpitBall, so both are taken from the same batch.
    batchKeys = _AddCapsule->keyList;
}

void BlueCloud::OnSkeletonEvent(const SkeletonEvent& e) {
    if (e.name != "spit" || deliveredCount >= kBatchSize) return;
    // The count goes up even when the batch is short or a ball is skipped, so the cloud still
    // reaches kBatchSize and turns away.
    int index = deliveredCount++;
    if (index < static_cast<int>(batchTemplates.size())) SpitBall(index);
    if (deliveredCount == kBatchSize) Invoke("TurnAway", kTurnAfter);
}

void BlueCloud::TurnAway() {
    // By the time this delayed call runs the cloud may be hidden already; then there is nothing to
    // turn.
    if (cloudAnim && cloudAnim->gameObject().activeInHierarchy()) cloudAnim->SetAnimation(0, "idle-right", false);
}

void BlueCloud::SpitBall(int index) {
    const TemplateRef& pick = batchTemplates[static_cast<size_t>(index)];
    if (pick.empty() || !m_Cloud) {
        App::LogError("BlueCloud " + transform().Path() + ": ball " + std::to_string(index + 1) +
                      (m_Cloud ? " has no template" : " has no m_Cloud") + "; skipped");
        return;
    }
    GameObject* ball = runtime().Instantiate(pick.name, nullptr);
    if (!ball) return;  // the loader said why
    ball->transform().SetPosition(m_Cloud->transform().position());
    // -1 stands for "no key" when the key list is shorter than the batch. A key that is neither
    // constant leaves the ball's kind as its template set it.
    int key = index < static_cast<int>(batchKeys.size()) ? batchKeys[static_cast<size_t>(index)] : -1;
    if (auto* capsule = ball->GetComponent<CapsuleBall>()) {
        if (key == AddCapsule::kToyBall) capsule->capsuleKind = CapsuleKind::ToyBall;
        else if (key == AddCapsule::kCoinBall) capsule->capsuleKind = CapsuleKind::CoinBall;
    }
    // Set at once as well as in the tween's "from", so the ball is small from the start and
    // doesn't rely on the tween's first step.
    ball->transform().SetLocalScale({kBallScale, kBallScale, 1});
    auto* grow = WidgetTweener::Begin<TweenScale>(*ball, kGrowTime);
    // Growth follows the game's time scale, so it slows or halts along with the game.
    grow->ignoreTimeScale = false;
    grow->from = {kBallScale, kBallScale, 1};
    grow->to = {1, 1, 1};
}
