/*
 * Brings a planned batch of balls on two drones and answers taps on them. UAVAddCapsule plans the
 * batch, sends drone 1 at once and drone 2 by a delayed call; each runs its own ComeIn sequence,
 * which loads its share, waits, releases the balls one by one and switches the carrier off. Both
 * sequences read the shared batchTemplates and batchKeys, so Plan has to run before either loads.
 * Update works apart from this, testing new touches against whichever drones are active.
 */
#include "themes/UAV.h"

#include <algorithm>

#include "framework/App.h"
#include "framework/MgrAudio.h"
#include "framework/MgrTool.h"
#include "platform/Runtime.h"
#include "platform/physics/Rigidbody2D.h"
#include "platform/render/Camera.h"
#include "platform/skeletal/SkeletonAnimation.h"
#include "platform/tween/Tween.h"
#include "platform/tween/TweenRotation.h"
#include "platform/ui/UIModule.h"
#include "play/AddCapsule.h"
#include "play/CapsuleBall.h"
#include "play/GameManage.h"
#include "themes/MyPathMove.h"

namespace {
// Where a drone's three balls hang: under its belly, then left and right.
const Vec3 kHold[UAV::kPerDrone] = {{0, -0.6f, 0}, {-0.4f, 0, 0}, {0.4f, 0, 0}};
float ThemeVolume() { return GameManage::PlayEnabled() ? 1.f : 0.3f; }
}  // namespace

TOYCLAW_REGISTER(UAV);

void UAV::Describe(Description<UAV>& d) {
    d.Field("m_UAV1", &UAV::m_UAV1);
    d.Field("m_UAV2", &UAV::m_UAV2);
    d.Field("uav1Anim", &UAV::uav1Anim);
    d.Field("uav2Anim", &UAV::uav2Anim);
    d.Field("_PathMove1", &UAV::_PathMove1);
    d.Field("_PathMove2", &UAV::_PathMove2);
    d.Field("_AddCapsule", &UAV::_AddCapsule);
    d.Field("ballParent", &UAV::ballParent);
    d.Field("clickRadius", &UAV::clickRadius);
    d.Field("batchTemplates", &UAV::batchTemplates);
    d.Field("batchKeys", &UAV::batchKeys);
    d.Field("deliveredCount", &UAV::deliveredCount);
    d.Operation("UAVAddCapsule", &UAV::UAVAddCapsule);
    d.Operation("UAV1ComeIn", &UAV::UAV1ComeIn);
    d.Operation("UAV2ComeIn", &UAV::UAV2ComeIn);
    d.Operation("ClickBounce1", &UAV::ClickBounce1);
    d.Operation("ClickBounce2", &UAV::ClickBounce2);
    d.Uses(AssetKind::Clip, "anm_uav");
    d.Uses(AssetKind::Animation, "fly");
    d.Uses(AssetKind::Animation, "loose");
}

void UAV::Start() {
    for (int which : {1, 2}) {
        Drone drone = DroneOf(which);
        if (!drone.carrier || !drone.anim) {
            App::LogWarning("UAV " + transform().Path() + ": drone " + std::to_string(which) +
                            " lacks its carrier or animation");
            continue;
        }
        // Out of sight until called in (unless called in at once).
        if (!IsSequenceRunning(which == 1 ? "ComeIn1" : "ComeIn2")) {
            drone.anim->gameObject().SetActive(false);
            drone.carrier->SetActive(false);
        }
    }
}

// The pointers are borrowed from the Refs and may be null. A caller that waits must take its own
// Ref first, as ComeIn does for the carrier and the animation; it uses the path before its first
// wait. Any number but 1 means drone 2.
UAV::Drone UAV::DroneOf(int which) const {
    if (which == 1) return {m_UAV1.get(), uav1Anim.get(), _PathMove1.get()};
    return {m_UAV2.get(), uav2Anim.get(), _PathMove2.get()};
}

void UAV::Update() {
    // The drones are world objects, out of the interface's reach: their taps are found here.
    Camera* camera = Camera::main(runtime());
    if (!camera) return;
    UIModule* ui = runtime().FindModule<UIModule>();
    for (const Touch& t : runtime().input().touches()) {
        if (t.phase != TouchPhase::Began) continue;
        if (ui && ui->IsOverInterface(t.position)) continue;
        Vec2 at = camera->ScreenToWorldPoint({t.position.x, t.position.y, 0}).xy();
        for (int which : {1, 2}) {
            GameObject* drone = DroneOf(which).carrier;
            if (!drone || !drone->activeInHierarchy()) continue;
            // Only x and y count, so depth does not matter. Drone 1 is tested first and the return
            // ends the whole pass, so where the two overlap one drone bounces, and a frame yields
            // at most one bounce.
            if (Vec2::Distance(at, drone->transform().position().xy()) <= clickRadius) {
                which == 1 ? ClickBounce1() : ClickBounce2();
                return;
            }
        }
    }
}

void UAV::ClickBounce1() {
    if (MgrTool* tool = App::Tool(); tool && m_UAV1) tool->PressBounce(m_UAV1.get(), 0);
}

void UAV::ClickBounce2() {
    if (MgrTool* tool = App::Tool(); tool && m_UAV2) tool->PressBounce(m_UAV2.get(), 0);
}

void UAV::UAVAddCapsule() {
    if (!isActiveAndEnabled()) return;  // the set of another theme is shown
    Plan();
    if (MgrAudio* audio = App::Audio()) audio->PlaySound("anm_uav", false, ThemeVolume(), 1);
    UAV1ComeIn();
    Invoke("UAV2ComeIn", kSecondDrone);
}

void UAV::UAV1ComeIn() {
    // Stopping first restarts a visit in progress instead of running two on one carrier. Each
    // drone has its own sequence name because the visits overlap: drone 2 starts at 3 s, while
    // drone 1 is out until about 6.1 s.
    StopSequence("ComeIn1");
    StartSequence("ComeIn1", ComeIn(1));
}

void UAV::UAV2ComeIn() {
    StopSequence("ComeIn2");
    StartSequence("ComeIn2", ComeIn(2));
}

void UAV::Plan() {
    // Cleared before the check, so without _AddCapsule the previous batch is not brought again.
    batchTemplates.clear();
    batchKeys.clear();
    deliveredCount = 0;
    if (!_AddCapsule) {
        App::LogError("UAV " + transform().Path() + " has no _AddCapsule: no balls to bring");
        return;
    }
    batchTemplates = _AddCapsule->NextBatch();
    batchKeys = _AddCapsule->keyList;
}

// With three balls loaded, the releases fall 1.9, 2.0 and 2.1 s after the start and the carrier
// goes at 6.1 s. A ball that failed to load is not in held, so the others close up: with two, the
// carrier goes at 6.0 s.
Sequence UAV::ComeIn(int which) {
    Drone drone = DroneOf(which);
    if (!drone.carrier) co_return;
    Ref<GameObject> carrier(drone.carrier);
    carrier->SetActive(true);
    if (auto* sway = carrier->GetComponent<TweenRotation>()) {
        sway->PlayForward();
        sway->ResetToBeginning();
    }
    Ref<SkeletonAnimation> anim(drone.anim);
    if (anim) {
        anim->gameObject().SetActive(true);
        anim->Initialize();
        anim->SetAnimation(0, "fly", true);
    }
    if (drone.path) drone.path->MoveBySegments(&carrier->transform());
    else App::LogWarning("UAV " + transform().Path() + ": drone " + std::to_string(which) + " has no path");

    // Balls of a visit cut short by a new call are let go, not left hanging without physics.
    std::vector<GameObject*> leftover;
    // Collected first because Release reparents the ball, which would change the children list
    // under this loop. Letting go also has to precede LoadBall, or the new balls would be released
    // at once.
    for (Transform* child : carrier->transform().children())
        if (child->gameObject().GetComponent<CapsuleBall>()) leftover.push_back(&child->gameObject());
    for (GameObject* ball : leftover) Release(*ball);
    // Drone 1 carries the batch's balls 1-3, drone 2 balls 4-6.
    std::vector<Ref<GameObject>> held;
    // For drone 2 this is (2 - 1) * 3 = 3, so it loads indexes 3, 4 and 5.
    int first = (which - 1) * kPerDrone;
    for (int slot = 0; slot < kPerDrone; ++slot)
        if (GameObject* ball = LoadBall(*carrier, first + slot, slot)) held.emplace_back(ball);

    co_await Seconds(kLetGo);
    if (anim) {
        if (auto entry = anim->SetAnimation(0, "loose", false)) entry->timeScale = 0.5f;
        anim->AddAnimation(0, "fly", true, 0);
    }
    for (size_t i = 0; i < held.size(); ++i) {
        if (i > 0) co_await Seconds(kReleaseInterval);
        if (held[i]) Release(*held[i]);
    }
    co_await Seconds(kLeaveAfter);
    if (carrier) carrier->SetActive(false);
}

GameObject* UAV::LoadBall(GameObject& drone, int index, int slot) {
    if (index >= static_cast<int>(batchTemplates.size()) || batchTemplates[static_cast<size_t>(index)].empty()) {
        App::LogError("UAV " + transform().Path() + ": ball " + std::to_string(index + 1) + " has no template; skipped");
        return nullptr;
    }
    GameObject* ball = runtime().Instantiate(batchTemplates[static_cast<size_t>(index)].name, &drone.transform());
    if (!ball) return nullptr;  // the loader said why
    ball->transform().SetLocalPosition(kHold[slot]);
    ball->transform().SetLocalScale({kHeldScale, kHeldScale, 1});
    // With physics on, the ball would fall instead of hanging at its slot while the drone flies.
    if (auto* body = ball->GetComponent<Rigidbody2D>()) body->SetSimulated(false);
    // A missing key becomes -1. A key that matches neither constant leaves the kind the template
    // came with.
    int key = index < static_cast<int>(batchKeys.size()) ? batchKeys[static_cast<size_t>(index)] : -1;
    if (auto* capsule = ball->GetComponent<CapsuleBall>()) {
        if (key == AddCapsule::kToyBall) capsule->capsuleKind = CapsuleKind::ToyBall;
        else if (key == AddCapsule::kCoinBall) capsule->capsuleKind = CapsuleKind::CoinBall;
    }
    return ball;
}

void UAV::Release(GameObject& ball) {
    // The ball must leave the carrier: a child would be hidden when ComeIn switches the carrier
    // off.
    ball.transform().SetParent(ballParent.get(), true);
    if (auto* body = ball.GetComponent<Rigidbody2D>()) body->SetSimulated(true);
    Tween::ScaleTo(ball.transform(), 1, 1);
    ++deliveredCount;
}
