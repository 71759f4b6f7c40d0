/*
 * Runs one visit for each accepted trigger. ShellAddCapsule restarts the Visit sequence, which
 * shows the animation, sends the carrier along its path, fetches a batch and then opens a time
 * window in which each "spit" event releases a ball. The events arrive through a handler on the
 * animation state, and spitting_ tells whether the window is open. deliveredCount is both the
 * number of slots used and the index of the next one. When the batch is used up, the Close
 * sequence ends the spitting animation ahead of the visit's own end.
 */
#include "themes/Shell.h"

#include <algorithm>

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

TOYCLAW_REGISTER(Shell);

namespace {
float ThemeVolume() { return GameManage::PlayEnabled() ? 1.f : 0.3f; }
}  // namespace

void Shell::Describe(Description<Shell>& d) {
    d.Field("m_Shell", &Shell::m_Shell);
    d.Field("shellAnim", &Shell::shellAnim);
    d.Field("_PathMove", &Shell::_PathMove);
    d.Field("_AddCapsule", &Shell::_AddCapsule);
    d.Field("clickRadius", &Shell::clickRadius);
    d.Field("batchTemplates", &Shell::batchTemplates);
    d.Field("batchKeys", &Shell::batchKeys);
    d.Field("deliveredCount", &Shell::deliveredCount);
    d.Operation("ShellAddCapsule", &Shell::ShellAddCapsule);
    d.Operation("ClickBounce", &Shell::ClickBounce);
    d.Uses(AssetKind::Clip, "anm_shell");
    d.Uses(AssetKind::Animation, "loop");
    d.Uses(AssetKind::Animation, "spit");
    d.Uses(AssetKind::SkeletonEvent, "spit");
}

void Shell::Start() {
    if (!shellAnim) {
        App::LogWarning("Shell " + transform().Path() + " has no shellAnim");
        return;
    }
    HookEvents();
    if (!IsSequenceRunning("Visit")) shellAnim->gameObject().SetActive(false);  // unless called in at once
}

// Start calls this, and so does Visit after each Initialize. The handler is assigned, not added,
// so hooking twice does not make one "spit" count as two. It tests its Ref first, in case the
// shell is gone when an event fires.
void Shell::HookEvents() {
    if (!shellAnim || !shellAnim->state()) return;
    Ref<Shell> self(this);
    shellAnim->state()->onEvent = [self](TrackEntry&, const SkeletonEvent& e) {
        if (self) self->OnSkeletonEvent(e.name);
    };
}

void Shell::Update() {
    // The shell is a world object, out of the interface's reach: its taps are found here.
    if (!m_Shell || (shellAnim && !shellAnim->gameObject().activeInHierarchy())) return;
    Camera* camera = Camera::main(runtime());
    if (!camera) return;
    UIModule* ui = runtime().FindModule<UIModule>();
    for (const Touch& t : runtime().input().touches()) {
        if (t.phase != TouchPhase::Began) continue;
        // A tap on the interface belongs to the interface, so a button drawn over the shell does
        // not bounce it too.
        if (ui && ui->IsOverInterface(t.position)) continue;
        Vec3 at = camera->ScreenToWorldPoint({t.position.x, t.position.y, 0});
        // Only x and y count, so the carrier's depth does not matter. With a radius of 1.3, a tap
        // 1 to the side is a hit, while one 1 to the side and 1 up is about 1.41 away and misses.
        if (Vec2::Distance(at.xy(), m_Shell->transform().position().xy()) <= clickRadius) {
            ClickBounce();
            return;
        }
    }
}

void Shell::ClickBounce() {
    if (!m_Shell) return;
    if (MgrTool* tool = App::Tool()) tool->PressBounce(m_Shell.get(), 0);
}

void Shell::ShellAddCapsule() {
    if (!isActiveAndEnabled()) return;  // the set of another theme is shown
    // Both old sequences must end before a new visit: a leftover Visit would hide the shell
    // halfway through it, and a leftover Close would put "loop" over its "spit". The stopped Visit
    // cannot reset spitting_ any more, so that is done here.
    StopSequence("Visit");
    StopSequence("Close");
    spitting_ = false;
    StartSequence("Visit", Visit());
}

Sequence Shell::Visit() {
    if (shellAnim) {
        shellAnim->gameObject().SetActive(true);
        shellAnim->Initialize();
        // Hooked after Initialize, so the handler sits on the state the animation now uses.
        HookEvents();
    }
    if (MgrAudio* audio = App::Audio()) audio->PlaySound("anm_shell", false, ThemeVolume(), 1);
    if (shellAnim) shellAnim->SetAnimation(0, "loop", false);
    if (_PathMove && m_Shell) {
        _PathMove->MoveBySegments(&m_Shell->transform());
    } else App::LogWarning("Shell " + transform().Path() + " has no _PathMove or m_Shell: the shell stays put");
    Plan();
    co_await Seconds(kSpitAfter);
    deliveredCount = 0;
    spitting_ = true;
    if (shellAnim) shellAnim->SetAnimation(0, "spit", true);
    // The second wait is 10 - 1.5 = 8.5 seconds, which keeps kHideAfter counted from the trigger
    // and not from the first ball.
    co_await Seconds(kHideAfter - kSpitAfter);
    spitting_ = false;
    if (shellAnim) shellAnim->gameObject().SetActive(false);
}

// The old batch is dropped first, so a shell without a chooser has nothing left to spit: the count
// in OnSkeletonEvent is then 0 and the events are ignored.
void Shell::Plan() {
    batchTemplates.clear();
    batchKeys.clear();
    deliveredCount = 0;
    if (!_AddCapsule) {
        App::LogError("Shell " + transform().Path() + " has no _AddCapsule: no balls to bring");
        return;
    }
    batchTemplates = _AddCapsule->NextBatch();
    batchKeys = _AddCapsule->keyList;
}

void Shell::OnSkeletonEvent(const std::string& name) {
    if (name != "spit" || !spitting_) return;
    // A short batch ends early and a long one is cut: 4 templates give a count of 4 and the fourth
    // "spit" starts Close, while 8 templates still give 6.
    int count = std::min(kBatchSize, static_cast<int>(batchTemplates.size()));
    if (deliveredCount >= count) return;  // the batch is out: a late spit brings nothing
    SpitBall();
    // Counted even if SpitBall skipped the slot, so a bad template costs one ball and does not
    // block the ones after it.
    ++deliveredCount;
    if (deliveredCount == count) StartSequence("Close", Close());
}

Sequence Shell::Close() {
    co_await Seconds(kCloseAfter);
    if (shellAnim) shellAnim->SetAnimation(0, "loop", false);
}

void Shell::SpitBall() {
    int index = deliveredCount;
    // The index is in range because OnSkeletonEvent calls this only while deliveredCount is below
    // the batch size.
    const TemplateRef& pick = batchTemplates[static_cast<size_t>(index)];
    if (pick.empty() || !m_Shell) {
        App::LogError("Shell " + transform().Path() + ": ball " + std::to_string(index + 1) + " has no template; skipped");
        return;
    }
    GameObject* ball = runtime().Instantiate(pick.name, nullptr);
    if (!ball) return;  // the loader said why
    ball->transform().SetPosition(m_Shell->transform().position());
    // The key list may be shorter than the batch. A key that matches neither constant below leaves
    // the ball with the kind it was made with.
    int key = index < static_cast<int>(batchKeys.size()) ? batchKeys[static_cast<size_t>(index)] : -1;
    if (auto* capsule = ball->GetComponent<CapsuleBall>()) {
        if (key == AddCapsule::kToyBall) capsule->capsuleKind = CapsuleKind::ToyBall;
        else if (key == AddCapsule::kCoinBall) capsule->capsuleKind = CapsuleKind::CoinBall;
        // In the water with the fill's balls, so it knocks like them.
        GameManage* round = GameManage::Instance();
        if (round && round->toyKind == "monster") capsule->m_hitType = HitType::UnderWater;
    }
    // Set here as well as in the tween, so the ball does not show at full size before the tween
    // first runs.
    ball->transform().SetLocalScale({kBallScale, kBallScale, 1});
    auto* grow = WidgetTweener::Begin<TweenScale>(*ball, kGrowTime);
    grow->ignoreTimeScale = false;
    grow->from = {kBallScale, kBallScale, 1};
    grow->to = {1, 1, 1};
}
