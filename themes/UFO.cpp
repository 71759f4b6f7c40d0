/*
 * Flies a saucer in at each refill call and drops a batch of balls from it. UFOAddCapsule restarts
 * the Visit sequence, which shows the saucer, starts its flight, calls Plan for a fresh batch,
 * then times the sway, the animation and each DropBall before hiding it. deliveredCount is the
 * loop's position in the batch, so Plan, which zeroes it, has to come before the drops. Update
 * runs beside this and turns touches into ClickBounce.
 */
#include "themes/UFO.h"

#include <algorithm>

#include "framework/App.h"
#include "framework/MgrTool.h"
#include "platform/Runtime.h"
#include "platform/render/Camera.h"
#include "platform/skeletal/SkeletonAnimation.h"
#include "platform/tween/TweenRotation.h"
#include "platform/tween/TweenScale.h"
#include "platform/ui/UIModule.h"
#include "play/AddCapsule.h"
#include "play/CapsuleBall.h"
#include "themes/MyPathMove.h"

TOYCLAW_REGISTER(UFO);

void UFO::Describe(Description<UFO>& d) {
    d.Field("m_UFO", &UFO::m_UFO);
    d.Field("uFOAnim", &UFO::uFOAnim);
    d.Field("_PathMove", &UFO::_PathMove);
    d.Field("_AddCapsule", &UFO::_AddCapsule);
    d.Field("clonePoint", &UFO::clonePoint);
    d.Field("ballParent", &UFO::ballParent);
    d.Field("rotationTween", &UFO::rotationTween);
    d.Field("clickRadius", &UFO::clickRadius);
    d.Field("batchTemplates", &UFO::batchTemplates);
    d.Field("batchKeys", &UFO::batchKeys);
    d.Field("deliveredCount", &UFO::deliveredCount);
    d.Operation("UFOAddCapsule", &UFO::UFOAddCapsule);
    d.Operation("ClickBounce", &UFO::ClickBounce);
    d.Uses(AssetKind::Animation, "idle");
    d.Uses(AssetKind::Animation, "motion");
}

void UFO::Start() {
    if (!uFOAnim) App::LogWarning("UFO " + transform().Path() + " has no uFOAnim");
    else if (!IsSequenceRunning("Visit")) uFOAnim->gameObject().SetActive(false);  // unless called in at once
}

// A visit ends by hiding uFOAnim and not the carrier, so uFOAnim tells whether the saucer can be
// tapped. Without one, the carrier answers taps whenever it is set.
void UFO::Update() {
    // The saucer is a world object, out of the interface's reach: its taps are found here.
    if (!m_UFO || (uFOAnim && !uFOAnim->gameObject().activeInHierarchy())) return;
    Camera* camera = Camera::main(runtime());
    if (!camera) return;
    UIModule* ui = runtime().FindModule<UIModule>();
    for (const Touch& t : runtime().input().touches()) {
        if (t.phase != TouchPhase::Began) continue;
        if (ui && ui->IsOverInterface(t.position)) continue;
        Vec3 at = camera->ScreenToWorldPoint({t.position.x, t.position.y, 0});
        if (Vec2::Distance(at.xy(), m_UFO->transform().position().xy()) <= clickRadius) {
            ClickBounce();
            return;
        }
    }
}

void UFO::ClickBounce() {
    if (!m_UFO) return;
    if (MgrTool* tool = App::Tool()) tool->PressBounce(m_UFO.get(), 0);
}

void UFO::UFOAddCapsule() {
    if (!isActiveAndEnabled()) return;  // the set of another theme is shown
    // Ending the old visit first leaves one sequence moving deliveredCount and hiding the saucer;
    // two would share the same batch.
    StopSequence("Visit");
    StartSequence("Visit", Visit());
}

Sequence UFO::Visit() {
    if (uFOAnim) {
        uFOAnim->gameObject().SetActive(true);
        uFOAnim->Initialize();
        uFOAnim->SetAnimation(0, "idle", false);
    }
    if (_PathMove && m_UFO) {
        _PathMove->MoveBySegments(&m_UFO->transform());
    } else App::LogWarning("UFO " + transform().Path() + " has no _PathMove or m_UFO: the saucer stays put");
    Plan();
    co_await Seconds(0.5);
    RestartRotation();
    co_await Seconds(1);
    if (uFOAnim) {
        if (auto entry = uFOAnim->SetAnimation(0, "motion", false)) entry->timeScale = 0.6f;
        uFOAnim->AddAnimation(0, "idle", false, 0);
    }
    // The 1.5 is the sum of the two waits above (0.5 + 1), which leaves 0.8 s here. Change one of
    // them and this has to follow, or the first ball no longer comes at kLeadIn.
    co_await Seconds(kLeadIn - 1.5f);
    int count = std::min(kBatchSize, static_cast<int>(batchTemplates.size()));
    while (deliveredCount < count) {
        DropBall(deliveredCount);
        // Counted even when DropBall skipped the ball, so the loop ends and later balls keep their
        // times and keys.
        ++deliveredCount;
        if (deliveredCount < count) co_await Seconds(kBallInterval);
    }
    co_await Seconds(kHideAfter);
    if (uFOAnim) uFOAnim->gameObject().SetActive(false);
}

void UFO::Plan() {
    batchTemplates.clear();
    batchKeys.clear();
    deliveredCount = 0;
    if (!_AddCapsule) {
        App::LogError("UFO " + transform().Path() + " has no _AddCapsule: no balls to bring");
        return;
    }
    batchTemplates = _AddCapsule->NextBatch();
    batchKeys = _AddCapsule->keyList;
}

void UFO::RestartRotation() {
    TweenRotation* sway = rotationTween.get();
    if (!sway && m_UFO) sway = m_UFO->GetComponent<TweenRotation>();
    if (!sway) return;  // a saucer without a sway flies level
    sway->PlayForward();
    sway->ResetToBeginning();
}

void UFO::DropBall(int index) {
    const TemplateRef& pick = batchTemplates[static_cast<size_t>(index)];
    if (pick.empty() || !clonePoint) {
        App::LogError("UFO " + transform().Path() + ": ball " + std::to_string(index + 1) +
                      (clonePoint ? " has no template" : " has no clonePoint") + "; skipped");
        return;
    }
    GameObject* ball = runtime().Instantiate(pick.name, ballParent.get());
    if (!ball) return;  // the loader said why
    ball->transform().SetPosition(clonePoint->position());
    // A key list shorter than the batch gives -1; a key matching neither constant leaves the
    // template's kind.
    int key = index < static_cast<int>(batchKeys.size()) ? batchKeys[static_cast<size_t>(index)] : -1;
    if (auto* capsule = ball->GetComponent<CapsuleBall>()) {
        if (key == AddCapsule::kToyBall) capsule->capsuleKind = CapsuleKind::ToyBall;
        else if (key == AddCapsule::kCoinBall) capsule->capsuleKind = CapsuleKind::CoinBall;
    }
    // Set at once as well as in the tween, so the ball does not show at full size before the
    // tween's first step.
    ball->transform().SetLocalScale({0.5f, 0.5f, 1});
    auto* grow = WidgetTweener::Begin<TweenScale>(*ball, 0.6f);
    grow->ignoreTimeScale = false;
    grow->from = {0.5f, 0.5f, 1};
    grow->to = {1, 1, 1};
}
