/*
 * Runs two flowers with one set of code: every step takes a flower number and reaches that
 * flower's fields through side(). A trigger plans one shared batch and starts a ComeUp for each
 * flower; from then on the "spit" events of the looping animation set the pace, each one handing
 * out a ball through OnSpit. The third spit of a flower starts its GoDown. The delivered counters
 * also serve as gates: at kPerFlower a flower gives nothing.
 */
#include "themes/Flower.h"

#include <string>

#include "framework/App.h"
#include "framework/MgrAudio.h"
#include "framework/MgrTool.h"
#include "platform/Runtime.h"
#include "platform/physics/Rigidbody2D.h"
#include "platform/skeletal/SkeletonAnimation.h"
#include "platform/tween/TweenScale.h"
#include "platform/ui/UIEventListener.h"
#include "play/AddCapsule.h"
#include "play/CapsuleBall.h"
#include "play/GameManage.h"

TOYCLAW_REGISTER(Flower);

namespace {
float ThemeVolume() { return GameManage::PlayEnabled() ? 1.f : 0.3f; }
}  // namespace

void Flower::Describe(Description<Flower>& d) {
    d.Field("m_Flower_1", &Flower::m_Flower_1);
    d.Field("m_Flower_2", &Flower::m_Flower_2);
    d.Field("flowerAnim_1", &Flower::flowerAnim_1);
    d.Field("flowerAnim_2", &Flower::flowerAnim_2);
    d.Field("_AddCapsule", &Flower::_AddCapsule);
    d.Field("clonePoint_1", &Flower::clonePoint_1);
    d.Field("clonePoint_2", &Flower::clonePoint_2);
    d.Field("addBallForce_1", &Flower::addBallForce_1);
    d.Field("addBallForce_2", &Flower::addBallForce_2);
    d.Field("clickTrigger_1", &Flower::clickTrigger_1);
    d.Field("clickTrigger_2", &Flower::clickTrigger_2);
    d.Field("batchTemplates", &Flower::batchTemplates);
    d.Field("batchKeys", &Flower::batchKeys);
    d.Field("deliveredCount_1", &Flower::deliveredCount_1);
    d.Field("deliveredCount_2", &Flower::deliveredCount_2);
    d.Operation("FlowerAddCapsule", &Flower::FlowerAddCapsule);
    d.Operation("ClickBounce_1", &Flower::ClickBounce_1);
    d.Operation("ClickBounce_2", &Flower::ClickBounce_2);
    d.Uses(AssetKind::Clip, "anm_flowerball");
    for (auto* animation : {"appear", "spit", "idle", "disappear"}) d.Uses(AssetKind::Animation, animation);
    d.Uses(AssetKind::SkeletonEvent, "spit");
}

// The Side holds references, so a change to s.delivered changes the component's own counter, and a
// Side kept across a wait still sees current values. Any number other than 1 means flower 2.
// firstBall is where the flower's share of the batch begins: 0 for flower 1, 3 for flower 2.
Flower::Side Flower::side(int flower) {
    if (flower == 1)
        return {m_Flower_1, flowerAnim_1, clonePoint_1, addBallForce_1, clickTrigger_1, deliveredCount_1, 0, "1"};
    return {m_Flower_2, flowerAnim_2, clonePoint_2, addBallForce_2, clickTrigger_2, deliveredCount_2, kPerFlower, "2"};
}

void Flower::Start() {
    Ref<Flower> self(this);
    for (int flower : {1, 2}) {
        Side s = side(flower);
        if (!s.anim) {
            App::LogWarning("Flower " + transform().Path() + " has no flowerAnim_" + s.name);
            continue;
        }
        Listen(flower);
        // A trigger may arrive before Start. A flower whose ComeUp is already running must not be
        // hidden again, and the same goes for its tap trigger below.
        if (!IsSequenceRunning(std::string("ComeUp") + s.name)) s.anim->gameObject().SetActive(false);
        if (s.trigger) {
            // The listener sits on another object, so it tests its reference to this component
            // before use.
            UIEventListener::Get(*s.trigger).onClick = [self, flower](GameObject&) {
                if (self) self->Bounce(flower);
            };
            if (!IsSequenceRunning(std::string("ComeUp") + s.name)) s.trigger->SetActive(false);
        }
    }
}

// Called from Start and again at each ComeUp, once the flower is active. The handler is assigned,
// not added, so calling it again does not double the balls.
void Flower::Listen(int flower) {
    Side s = side(flower);
    if (!s.anim || !s.anim->Initialize() || !s.anim->state()) return;
    Ref<Flower> self(this);
    s.anim->state()->onEvent = [self, flower](TrackEntry&, const SkeletonEvent& e) {
        if (!self) return;
        if (flower == 1) self->OnSkeletonEvent_1(e);
        else self->OnSkeletonEvent_2(e);
    };
}

void Flower::ClickBounce_1() { Bounce(1); }
void Flower::ClickBounce_2() { Bounce(2); }
void Flower::OnSkeletonEvent_1(const SkeletonEvent& e) { OnSpit(1, e); }
void Flower::OnSkeletonEvent_2(const SkeletonEvent& e) { OnSpit(2, e); }

void Flower::Bounce(int flower) {
    Side s = side(flower);
    if (!s.carrier) return;
    if (MgrTool* tool = App::Tool()) tool->PressBounce(s.carrier.get(), 0);
}

void Flower::FlowerAddCapsule() {
    if (!isActiveAndEnabled()) return;  // the set of another theme is shown
    // All four have to stop before the new plan: a GoDown left from the last visit would hide a
    // flower in the middle of this one, and an old ComeUp would reset its counter.
    for (const char* name : {"ComeUp1", "ComeUp2", "GoDown1", "GoDown2"}) StopSequence(name);
    Plan();
    if (MgrAudio* audio = App::Audio()) audio->PlaySound("anm_flowerball", false, ThemeVolume(), 1);
    StartSequence("ComeUp2", ComeUp(2, 0));
    StartSequence("ComeUp1", ComeUp(1, kFlower1After));
}

// Emptied first, so a missing _AddCapsule leaves no balls from the previous batch. The flowers
// still come up, count their spits and sink. Templates and keys belong together by index, and the
// keys are read after NextBatch has run.
void Flower::Plan() {
    batchTemplates.clear();
    batchKeys.clear();
    if (!_AddCapsule) {
        App::LogError("Flower " + transform().Path() + " has no _AddCapsule: no balls to bring");
        return;
    }
    batchTemplates = _AddCapsule->NextBatch();
    batchKeys = _AddCapsule->keyList;
}

// With the 0.5 s delay of flower 1, flower 2 starts spitting 1.33 s after the trigger and flower 1
// at 1.83 s.
Sequence Flower::ComeUp(int flower, float delay) {
    Side s = side(flower);
    // Until this flower spits, a "spit" left over from an earlier visit brings nothing.
    s.delivered = kPerFlower;
    if (delay > 0) co_await Seconds(delay);
    if (s.anim) {
        s.anim->gameObject().SetActive(true);
        Listen(flower);
        s.anim->SetAnimation(0, "appear", false);
    }
    co_await Seconds(kSpitAfter);
    // Opens the gate in OnSpit just before the looping "spit" begins.
    s.delivered = 0;
    if (s.anim) s.anim->SetAnimation(0, "spit", true);
    if (s.trigger) s.trigger->SetActive(true);
}

void Flower::OnSpit(int flower, const SkeletonEvent& e) {
    Side s = side(flower);
    if (e.name != "spit" || s.delivered >= kPerFlower) return;
    // Flower 1 takes indices 0, 1, 2 and flower 2 takes 3, 4, 5. With a batch of four, flower 2
    // brings only index 3, but its empty spits are counted too, so it still reaches three and
    // sinks.
    int index = s.firstBall + s.delivered++;
    if (index < static_cast<int>(batchTemplates.size())) SpitBall(s, index);
    // Reached once a visit, since the test above turns away every later spit.
    if (s.delivered == kPerFlower) StartSequence(std::string("GoDown") + s.name, GoDown(flower));
}

// Counted from the third ball: "idle" at 0.5 s, "disappear" at 1.8 s, hidden at 3.1 s. The "spit"
// loop runs on for the first half second, and OnSpit ignores its events. Taps work until the
// flower starts to sink.
Sequence Flower::GoDown(int flower) {
    Side s = side(flower);
    co_await Seconds(kIdleAfter);
    if (s.anim) s.anim->SetAnimation(0, "idle", false);
    co_await Seconds(kSinkAfter);
    if (s.trigger) s.trigger->SetActive(false);
    if (s.anim) s.anim->SetAnimation(0, "disappear", false);
    co_await Seconds(kHideAfter);
    if (s.anim) s.anim->gameObject().SetActive(false);
}

// The spit is already counted when this runs, so a ball that cannot be made is lost from the batch
// and not tried again.
void Flower::SpitBall(const Side& s, int index) {
    const TemplateRef& pick = batchTemplates[static_cast<size_t>(index)];
    if (pick.empty() || !s.clonePoint) {
        App::LogError("Flower " + transform().Path() + ": ball " + std::to_string(index + 1) +
                      (s.clonePoint ? " has no template" : std::string(" has no clonePoint_") + s.name) +
                      "; skipped");
        return;
    }
    GameObject* ball = runtime().Instantiate(pick.name, nullptr);
    if (!ball) return;  // the loader said why
    ball->transform().SetPosition(s.clonePoint->position());
    // A key list shorter than the batch gives -1 here. A key that is neither toy nor coin leaves
    // the kind the template came with.
    int key = index < static_cast<int>(batchKeys.size()) ? batchKeys[static_cast<size_t>(index)] : -1;
    if (auto* capsule = ball->GetComponent<CapsuleBall>()) {
        if (key == AddCapsule::kToyBall) capsule->capsuleKind = CapsuleKind::ToyBall;
        else if (key == AddCapsule::kCoinBall) capsule->capsuleKind = CapsuleKind::CoinBall;
    }
    if (auto* body = ball->GetComponent<Rigidbody2D>()) body->AddForce(s.force);
    // Set at once as well as in the tween, so the ball does not show at full size before the
    // tween's first step.
    ball->transform().SetLocalScale({kBallScale, kBallScale, 1});
    auto* grow = WidgetTweener::Begin<TweenScale>(*ball, kGrowTime);
    grow->ignoreTimeScale = false;
    grow->from = {kBallScale, kBallScale, 1};
    grow->to = {1, 1, 1};
}
