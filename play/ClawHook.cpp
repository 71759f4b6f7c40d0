/*
 * Runs one claw through swing, steering, drop, judgement and rise, as coroutines that share
 * clawHookState and catchState. Steering sets a state that FixedUpdate turns into force, while
 * HookDown lowers the transform until a trigger handler or the bottom sets catchState. The rise
 * does not follow by itself: clawCatchBall is raised, HookDown ends, and StartHookUp has to be
 * called before the next drop, because HookUp resets both states, the drag and the constraints.
 * riseDuration carries the length of the descent from one coroutine to the other.
 */
#include "play/ClawHook.h"

#include <algorithm>
#include <cmath>

#include "framework/App.h"
#include "framework/MgrAudio.h"
#include "platform/Runtime.h"
#include "platform/physics/Collider2D.h"
#include "platform/physics/Physics.h"
#include "play/CapsuleBall.h"
#include "play/Collider2DEvent.h"
#include "play/GameManage.h"

TOYCLAW_REGISTER(ClawHook);

namespace {
// Made once: the line is too long for a string's own room, and every drop writes it.
const std::string kDownLine = "ClawHookDownword";
const char* const kBallTag = "CapsuleBall";
// Far smaller than a descent step of 0.08, so it absorbs float error without ending a drop one
// step early.
constexpr float kBottomTolerance = 1e-3f;
// Room reserved up front, not a limit: a 17th ball still goes in, at the cost of one reallocation.
constexpr size_t kBallRoom = 16;
// PlayUpSound draws from this list and StopClawSounds stops each entry, because the drawn clip is
// not remembered. The names are repeated in Describe.
const std::vector<std::string> kUpClips{"catcher_up1", "catcher_up2", "catcher_up3"};
}  // namespace

void ClawHook::Describe(Description<ClawHook>& d) {
    d.Field("clawHookState", &ClawHook::clawHookState);
    d.Field("catchState", &ClawHook::catchState);
    d.Field("claw", &ClawHook::claw);
    d.Field("clawBody", &ClawHook::clawBody);
    d.Field("moveForce", &ClawHook::moveForce);
    d.Field("downSpeed", &ClawHook::downSpeed);
    d.Field("startPosY", &ClawHook::startPosY);
    d.Field("endPosY", &ClawHook::endPosY);
    d.Field("canMove", &ClawHook::canMove);
    d.Field("detectTrigger", &ClawHook::detectTrigger);
    d.Field("catchTrigger", &ClawHook::catchTrigger);
    d.Field("maxDistance", &ClawHook::maxDistance);
    d.Field("ballList", &ClawHook::ballList);
    d.Field("capsuleBallTran", &ClawHook::capsuleBallTran);
    d.Field("riseDuration", &ClawHook::riseDuration);
    d.Field("steering", &ClawHook::steering);
    d.Field("startHeld", &ClawHook::startHeld);
    d.Event("clawIdle", &ClawHook::clawIdle);
    d.Event("clawDownword", &ClawHook::clawDownword);
    d.Event("clawCatchBall", &ClawHook::clawCatchBall);
    d.Event("clawUpword", &ClawHook::clawUpword);
    d.Operation("SteerLeft", &ClawHook::SteerLeft);
    d.Operation("SteerRight", &ClawHook::SteerRight);
    d.Operation("StopSteering", &ClawHook::StopSteering);
    d.Operation("HoldStart", &ClawHook::HoldStart);
    d.Operation("ReleaseStart", &ClawHook::ReleaseStart);
    d.Operation("StartHookDown", &ClawHook::StartHookDown);
    d.Operation("StartHookUp", &ClawHook::StartHookUp);
    d.Operation("StopClawSwing", &ClawHook::StopClawSwing);
    d.Operation("PlayDownSound", &ClawHook::PlayDownSound);
    d.Operation("PlayUpSound", &ClawHook::PlayUpSound);
    d.Operation("StopClawSounds", &ClawHook::StopClawSounds);
    d.Uses(AssetKind::Clip, "catcher_trans");
    d.Uses(AssetKind::Clip, "catcher_down");
    d.Uses(AssetKind::Clip, "catcher_up1");
    d.Uses(AssetKind::Clip, "catcher_up2");
    d.Uses(AssetKind::Clip, "catcher_up3");
    d.Uses(AssetKind::Clip, "pu");
}

void ClawHook::Start() {
    ballList.reserve(kBallRoom);  // a drop's catches fit without growing the list in play
    clawBody = gameObject().GetComponent<Rigidbody2D>();
    swingRoutine = StartSequence(ClawSwing());
    canMove = true;
    RegisterTriggers();
}

void ClawHook::FixedUpdate() {
    // canMove is false from the start of a drop until HookUp has finished, so no force reaches the
    // body while the transform is being moved directly.
    if (!canMove || !clawBody) return;
    if (clawHookState == ClawHookState::RightMove) clawBody->AddForce(Vec2{1, 0} * moveForce);
    else if (clawHookState == ClawHookState::LeftMove) clawBody->AddForce(Vec2{-1, 0} * moveForce);
}

void ClawHook::Steer(ClawHookState direction) {
    // Recorded before the state is checked, so a direction given during the start hold is still
    // known when ReleaseStart replays it.
    steering = direction;
    MgrAudio* audio = App::Audio();
    if (direction == ClawHookState::Normal) {
        if (audio) audio->StopSound("catcher_trans");
        // Letting go of the stick must not free a claw that is dropping or held, so Clawing stays.
        if (clawHookState != ClawHookState::Clawing) clawHookState = ClawHookState::Normal;
        return;
    }
    if (clawHookState == ClawHookState::Clawing) return;
    clawHookState = direction;
    if (audio) audio->PlaySound("catcher_trans", true, 1, 1);
}

void ClawHook::HoldStart() {
    // During a drop startHeld stays false, which makes the matching ReleaseStart do nothing
    // instead of resetting the drop's state.
    if (clawHookState == ClawHookState::Clawing) return;
    if (clawHookState != ClawHookState::Normal)
        if (MgrAudio* audio = App::Audio()) audio->StopSound("catcher_trans");
    startHeld = true;
    // The hold borrows the drop's state: Steer and the drop button both test for Clawing, so one
    // value locks them both.
    clawHookState = ClawHookState::Clawing;
}

void ClawHook::ReleaseStart() {
    if (!startHeld) return;
    startHeld = false;
    clawHookState = ClawHookState::Normal;
    // A stick held through the hold steers now: the joystick sends a direction only when it changes.
    if (steering != ClawHookState::Normal) Steer(steering);
}

void ClawHook::StartHookDown() { StartSequence(HookDown()); }

void ClawHook::StartHookUp() { StartSequence(HookUp()); }

// Meant to run once per claw, from Start: Add appends without looking for duplicates, so a second
// run would handle each contact twice. The handlers capture a Ref and test it on each call, since
// the relays sit on other objects and may outlive the claw.
void ClawHook::RegisterTriggers() {
    Ref<ClawHook> self(this);
    if (auto* detect = detectTrigger.get()) {
        Collider2DEvent::Get(*detect)->Event_TriggerEnter2D.Add([self](GameObject& s, Collider2D& o) {
            if (auto* h = self.get()) h->OnDetectTriggerEnter(s, o);
        });
    } else {
        App::LogWarning("ClawHook: no detectTrigger, a drop only ends at the bottom");
    }
    if (auto* c = catchTrigger.get()) {
        auto* relay = Collider2DEvent::Get(*c);
        relay->Event_TriggerEnter2D.Add([self](GameObject& s, Collider2D& o) {
            if (auto* h = self.get()) h->OnCatchTriggerEnter(s, o);
        });
        relay->Event_TriggerExit2D.Add([self](GameObject& s, Collider2D& o) {
            if (auto* h = self.get()) h->OnCatchTriggerExit(s, o);
        });
    } else {
        App::LogWarning("ClawHook: no catchTrigger, every catch is empty");
    }
}

Sequence ClawHook::ClawSwing() {
    if (clawTween.IsActive()) clawTween.Kill();
    if (!claw) {
        swingRoutine = {};
        co_return;
    }
    // First a half swing from rest to 8 degrees in 0.5 s, then the full 16 degrees to the other
    // side in 1 s, repeated back and forth. The half swing keeps the endless part symmetric about
    // the middle.
    clawTween = Tween::LocalRotateTo(*claw, {0, 0, 8}, 0.5f).SetEase(Ease::InOutQuad);
    co_await Seconds(0.5);
    // The claw is looked up again because it may have gone during the wait.
    if (claw)
        clawTween = Tween::LocalRotateTo(*claw, {0, 0, -8}, 1).SetEase(Ease::InOutQuad).SetLoops(-1, LoopType::Yoyo);
    // From here the endless tween alone keeps the swing going, which is why StopClawSwing deals
    // with both the routine and the tween.
    swingRoutine = {};
}

void ClawHook::StopClawSwing() {
    if (swingRoutine) {
        // The routine goes first: left running in its opening half second, it would start the
        // endless tween after the kill below.
        StopSequence(swingRoutine);
        swingRoutine = {};
    }
    if (clawTween.IsActive()) clawTween.Kill();
    if (claw) Tween::LocalRotateTo(*claw, {0, 0, 0}, 0.5f).SetEase(Ease::InOutQuad);
}

Sequence ClawHook::HookDown() {
    App::Log(kDownLine);
    canMove = false;
    clawHookState = ClawHookState::Clawing;
    startHeld = false;  // the drop owns the claw now; a late release must not free it
    StopClawSwing();
    if (clawBody) clawBody->SetLinearDrag(10);  // brakes what is left of the sideways push
    co_await Seconds(0.1);

    // From here the descent moves the transform; physics must not move the body.
    if (clawBody) clawBody->SetConstraints(RigidbodyConstraints2D::FreezeAll);
    // Old entries can remain from the last drop, because exits are ignored once a catch is
    // decided, and from the start hold, which also counts as undecided.
    ballList.clear();
    clawDownword.Invoke();
    PlayDownSound();
    // The trigger handlers end the descent by changing catchState between two steps; the test
    // against endPosY ends it when nothing was touched.
    while (catchState == CatchState::Normal) {
        transform().Translate({0, -downSpeed * Physics::StepLength(), 0}, Space::Self);
        // Counts steps here; HookUp turns the count into seconds, so a deeper drop gets a longer
        // rise.
        riseDuration += 1;
        // Steps of 0.08 do not add up exactly: a full drop of 7.2 must end on its 90th step.
        if (transform().localPosition().y <= endPosY + kBottomTolerance) {
            catchState = CatchState::CatchEmpty;
            clawCatchBall.Invoke();
            StopClawSounds();
            App::Log("CatchBack");
        }
        co_await NextPhysicsStep();
    }
}

void ClawHook::DecideEmpty() {
    // Set before the event is raised, so listeners read the outcome and further contacts fail the
    // Undecided test.
    catchState = CatchState::CatchEmpty;
    clawCatchBall.Invoke();
}

void ClawHook::OnCatchTriggerEnter(GameObject&, Collider2D& other) {
    if (!Undecided()) return;
    GameObject& object = other.gameObject();
    if (object.CompareTag(kBallTag)) {
        Transform* t = &object.transform();
        // Compared by transform, so a ball that enters again while listed does not get a second
        // entry.
        bool known = std::any_of(ballList.begin(), ballList.end(), [t](const Ref<Transform>& r) { return r.get() == t; });
        if (!known) ballList.emplace_back(t);
    }
    if (object.name() == "IceTrigger") {
        DecideEmpty();
        StopClawSounds();
    }
}

void ClawHook::OnCatchTriggerExit(GameObject&, Collider2D& other) {
    if (!Undecided() || !other.gameObject().CompareTag(kBallTag)) return;
    Transform* t = &other.gameObject().transform();
    // Also drops entries whose ball no longer exists.
    std::erase_if(ballList, [t](const Ref<Transform>& r) { return r.get() == t || !r; });
}

void ClawHook::OnDetectTriggerEnter(GameObject&, Collider2D& other) {
    if (!Undecided() || !other.gameObject().CompareTag(kBallTag)) return;
    auto* touched = other.gameObject().GetComponent<CapsuleBall>();
    // A frozen ball makes the catch empty at once, even when another ball lies within reach.
    if (touched && touched->isFrozen) {
        DecideEmpty();
    } else {
        // The ball that touched is only the cue: the nearest candidate between the fingers is caught.
        Transform* best = nullptr;
        if (catchTrigger) {
            Vec3 p = catchTrigger->transform().position();
            // With the default maxDistance the farthest accepted offset is about 0.89, so 2
            // rejects nothing there; it limits the reach only when maxDistance is set much larger.
            float bestDistance = 2;
            for (auto& ref : ballList) {
                Transform* ball = ref.get();
                if (!ball) continue;
                Vec3 b = ball->position();
                float dx = b.x - p.x, dy = b.y - p.y;
                // The box is tested before the distance. With the defaults, offsets of (0.5, 0.1)
                // and (0.3, 0.3) both pass and the second wins at 0.42 against 0.51, while (0.1,
                // 0.5) is out because 0.5 is not below 0.4.
                if (!(std::fabs(dx) < maxDistance.x && std::fabs(dy) < maxDistance.y)) continue;
                float distance = std::sqrt(dx * dx + dy * dy);
                if (distance < bestDistance) {
                    bestDistance = distance;
                    best = ball;
                }
            }
        }
        if (!best) {
            catchState = CatchState::CatchEmpty;
            App::Log("CatchEmpty");
        } else {
            // Stored before clawCatchBall is raised, so a listener can already find the ball.
            capsuleBallTran = best;
            catchState = CatchState::CatchBall;
            App::Log("CatchBall");
        }
        clawCatchBall.Invoke();
    }
    StopClawSounds();
}

Sequence ClawHook::HookUp() {
    App::Log("ClawHookUpward");
    clawUpword.Invoke();
    PlayUpSound();
    // Thirty steps become one second, with at least 2 s. A full drop of 90 steps gives 3 s: the
    // tween runs 2.9 s, the ball is handed over at 2.8 s and the claw is idle at 3 s. A drop of 60
    // steps or fewer takes 2 s.
    riseDuration = std::max(riseDuration / 30, 2.0f);
    Tween::LocalMoveY(transform(), startPosY, riseDuration - 0.1f).SetEase(Ease::InOutBack);
    co_await Seconds(riseDuration - 0.2f);

    HandOver();
    co_await Seconds(0.2);

    // HookDown adds to this without resetting it, so the next count depends on the zero set here.
    riseDuration = 0;
    if (clawBody) {
        clawBody->SetLinearDrag(1.2f);
        // The body is released only after the rise tween has had time to end, so physics and the
        // tween do not both move the claw.
        clawBody->SetConstraints(RigidbodyConstraints2D::FreezeRotation);
    }
    swingRoutine = StartSequence(ClawSwing());
    clawIdle.Invoke();
    App::Log("待机");
    StopClawSounds();
    // Listeners of clawIdle still see the finished drop's states. Clawing lasts until the frame
    // ends, which keeps the drop button from starting another descent before then.
    co_await EndOfFrame();
    clawHookState = ClawHookState::Normal;
    catchState = CatchState::Normal;
    canMove = true;
}

void ClawHook::HandOver() {
    Transform* ball = capsuleBallTran.get();
    if (!ball) return;  // an empty catch hands nothing over
    GameManage* round = GameManage::Instance();
    auto* capsule = ball->gameObject().GetComponent<CapsuleBall>();
    if (!capsule) {
        App::LogWarning("ClawHook: the caught object has no CapsuleBall: " + ball->gameObject().name());
    } else {
        switch (capsule->capsuleKind) {
            case CapsuleKind::CoinBall:
            case CapsuleKind::Coin:
                if (round) round->ShowAward(0);
                else App::LogWarning("ClawHook: no GameManage in the scene, the coin award is skipped");
                break;
            case CapsuleKind::ToyBall:
            case CapsuleKind::PayToyBall:
                // The award panel turns the scene down for the toy; the fanfare stands out over it.
                if (round) round->ShowAward(1);
                else App::LogWarning("ClawHook: no GameManage in the scene, the toy award is skipped");
                if (auto* audio = App::Audio()) audio->PlaySound("pu", false, 1, 1);
                break;
            case CapsuleKind::PropBall:
                break;  // its effect was raised during the catch
        }
    }
    runtime().world().Destroy(&ball->gameObject(), 0.2f);
    // Cleared here because an empty catch leaves the field alone: a stale ball would be awarded
    // again on the next empty rise.
    capsuleBallTran = nullptr;
}

void ClawHook::PlayDownSound() {
    if (auto* audio = App::Audio()) audio->PlaySound("catcher_down", true, 1, 1);
}

void ClawHook::PlayUpSound() {
    if (auto* audio = App::Audio()) audio->PlayRandom(kUpClips, false);
}

void ClawHook::StopClawSounds() {
    if (auto* audio = App::Audio()) {
        audio->StopSound("catcher_down");
        for (auto& clip : kUpClips) audio->StopSound(clip);
    }
}
