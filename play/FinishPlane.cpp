/*
 * Plays the end-of-visit card as a one-way progression. Show opens the panel and starts Reveal,
 * which waits for the opening, silences the scene, pops the toys into their slots, brings in the
 * mascot and the rating prompt, and at last sets canLeave. From then on Update looks for a press
 * and loads the title scene once. ShowToys stores the toy list before it calls Show, because
 * Reveal reads that list as it runs. The prompt arrives through a callback into ratePrompt_, which
 * LeaveRequested consults before it accepts a press.
 */
#include "play/FinishPlane.h"

#include <string>
#include <utility>
#include <vector>

#include "framework/App.h"
#include "framework/LoadMode.h"
#include "framework/MgrAudio.h"
#include "framework/MgrLevel.h"
#include "framework/MgrPrefab.h"
#include "framework/MgrTool.h"
#include "platform/Runtime.h"
#include "platform/input/Input.h"
#include "platform/render/Camera.h"
#include "platform/tween/Tween.h"
#include "platform/ui/UIModule.h"
#include "platform/ui/UIRoot.h"
#include "play/AmbManager.h"
#include "play/GameManage.h"

TOYCLAW_REGISTER(FinishPlane);

namespace {
const char* const kAppearBar = "anm_appear_displaybar";
const char* const kFirstToy = "appear_toy01";
const char* const kNextToy = "appear_toy02";
const char* const kJump = "jump_zub";
const char* const kYell = "anm_zub_yell";
const char* const kTitle = "title";
const char* const kRateView = "RateView";

// The interface root the prompt goes under: "UI Root" when there are several, the only one otherwise.
GameObject* InterfaceRoot(World& world) {
    auto roots = world.FindObjectsOfType<UIRoot>();
    if (roots.size() == 1) return &roots[0]->gameObject();
    for (UIRoot* r : roots)
        if (r->gameObject().name() == "UI Root") return &r->gameObject();
    // Reached with no root at all, or with several of which none has that name; OpenRatePrompt
    // then logs a warning and goes without the prompt.
    return nullptr;
}

}  // namespace

void FinishPlane::Describe(Description<FinishPlane>& d) {
    d.Field("m_Plane", &FinishPlane::m_Plane);
    d.Field("backShadow", &FinishPlane::backShadow);
    d.Field("gaussianBlur", &FinishPlane::gaussianBlur);
    d.Field("starParticle", &FinishPlane::starParticle);
    d.Field("toysPosition", &FinishPlane::toysPosition);
    d.Field("capsuleToys", &FinishPlane::capsuleToys);
    d.Field("grolloAnim", &FinishPlane::grolloAnim);
    d.Field("icons", &FinishPlane::icons);
    d.Field("canLeave", &FinishPlane::canLeave);
    d.Operation("Show", &FinishPlane::Show);
    // The calls below use these same constants, so the declared names and the played ones cannot
    // drift apart.
    for (const char* clip : {kAppearBar, kFirstToy, kNextToy, kJump, kYell}) d.Uses(AssetKind::Clip, clip);
    d.Uses(AssetKind::Scene, kTitle);
    d.Uses(AssetKind::Template, kRateView);
}

void FinishPlane::Start() {
    if (!grolloAnim) return;
    // Just off the bottom of the screen, near its left edge, whatever the screen's shape.
    Camera* camera = Camera::main(runtime());
    // Without a camera the edge counts as x = 0. With the corner at x = -8 the mascot waits at -8
    // + 1.5 = -6.5.
    float left = camera ? camera->ScreenCornerWorldPoint(ScreenCorner::BottomLeft).x : 0;
    grolloAnim->transform().SetLocalPosition({left + kMascotLeftMargin, kMascotY, 0});
}

void FinishPlane::Show() {
    if (shown_) return;  // one visit ends once
    shown_ = true;
    MgrAudio* audio = App::Audio();
    audio->PlaySound(kAppearBar, false, 1, 1);
    if (icons) icons->SetActive(false);
    if (gaussianBlur) gaussianBlur->SetEnabled(true);
    if (starParticle) {
        starParticle->gameObject().SetActive(true);
        starParticle->Play();
    }
    if (backShadow) {
        backShadow->gameObject().SetActive(true);
        Tween::FadeTo(*backShadow, kShadowAlpha, kOpenSeconds);
    }
    if (m_Plane) {
        m_Plane->SetActive(true);
        Transform& plane = m_Plane->transform();
        // Sets the size the tween grows from: 0.4 to 1 in 0.3 seconds, where OutBack swings a
        // little past full size before it settles.
        plane.SetLocalScale({0.4f, 0.4f, 0.4f});
        Tween::ScaleTo(plane, 1, kOpenSeconds).SetEase(Ease::OutBack);
    } else {
        // A missing panel does not end the visit early: Reveal still starts, so canLeave is still
        // reached and the player can go on to the title.
        App::LogWarning("FinishPlane: no panel object");
    }
    StartSequence(Reveal());
}

void FinishPlane::ShowToys(std::vector<Ref<CapsuleToys>> toys) {
    capsuleToys = std::move(toys);
    Show();
}

Sequence FinishPlane::Reveal() {
    co_await Seconds(kOpenSeconds);
    SilenceScene();
    // Counts the toys that really appear, apart from the index i. If toy 0 is gone, toy 1 is
    // popped in with shown = 0 and so gets the first-toy sound, though it still goes to slot 1.
    int shown = 0;
    for (size_t i = 0; i < capsuleToys.size(); ++i) {
        CapsuleToys* toy = capsuleToys[i].get();
        if (!toy) continue;  // gone with something else: nothing to show
        // Slots go by the toy's index, so a skipped toy leaves its own slot unused and the others
        // keep theirs. With five slots, a sixth toy (i = 5) gets null here and is passed over
        // without a pause.
        Transform* slot = i < toysPosition.size() ? toysPosition[i].get() : nullptr;
        if (!slot) {
            App::LogWarning("FinishPlane: no slot " + std::to_string(i) + " for the toy " + toy->gameObject().name());
            continue;
        }
        PopInToy(*toy, *slot, shown++);
        co_await Seconds(kToyInterval);
    }
    MascotIn();
    OpenRatePrompt();
    co_await Seconds(kLeaveDelay);
    // With three toys shown this comes about 0.3 + 3 x 0.2 + 1.5 = 2.4 seconds after Show; presses
    // before that are ignored.
    canLeave = true;
}

void FinishPlane::SilenceScene() {
    App::Audio()->DestroySceneSounds();
    // The ambience manager sits on the round controller's object; scenes that keep it on its
    // own object are found too.
    AmbManager* amb = nullptr;
    if (GameManage* round = GameManage::Instance()) amb = round->gameObject().GetComponent<AmbManager>();
    // Also the way taken when the scene has no round controller.
    if (!amb) amb = runtime().world().FindObjectOfType<AmbManager>();
    if (amb) amb->StopBgm();
}

void FinishPlane::PopInToy(CapsuleToys& toy, Transform& slot, int shown) {
    toy.gameObject().SetActive(true);
    slot.gameObject().SetActive(true);
    // No starting scale is set here, so the slot grows from whatever scale it has at this moment.
    Tween::ScaleTo(slot, 1, kOpenSeconds).SetEase(Ease::OutBack);
    toy.transform().SetPosition(slot.position());
    toy.PopInFinish();
    MgrAudio* audio = App::Audio();
    if (shown == 0) audio->PlaySound(kFirstToy, false, 1, 1);
    else audio->PlayOneShot(kNextToy, 1, 1);
}

void FinishPlane::MascotIn() {
    MgrAudio* audio = App::Audio();
    if (grolloAnim) {
        grolloAnim->gameObject().SetActive(true);
        grolloAnim->Initialize();
        grolloAnim->SetAnimation(0, "1-appear", false);
        // The cheering clip loops and so has no end of its own to wait for; the standby clip
        // queued after it therefore carries an explicit delay.
        grolloAnim->AddAnimation(0, "2-happy2", true);
        grolloAnim->AddAnimation(0, "3-standby", true, kStandbyDelay);
    } else {
        App::LogWarning("FinishPlane: no mascot");
    }
    audio->PlaySound(kJump, false, 1, 1);
    MgrTool* tool = App::Tool();
    // Neither delayed call captures the panel, so both may run after it is gone, and each looks
    // the audio manager up again and tests it.
    tool->DelayCall(kYellDelay, [] {
        if (MgrAudio* a = App::Audio()) a->PlaySound(kYell, true, 1, 1);
    });
    // The yell loops, so it needs this call to end it: started at 1.5 seconds and stopped at 4, it
    // sounds for 2.5 seconds.
    tool->DelayCall(kYellStop, [] {
        if (MgrAudio* a = App::Audio()) a->StopSound(kYell);
    });
}

void FinishPlane::OpenRatePrompt() {
    GameObject* root = InterfaceRoot(runtime().world());
    if (!root) {
        App::LogWarning("FinishPlane: no interface root for the rating prompt");
        return;
    }
    // The callback tests this reference before it writes, as the panel may be gone by the time the
    // prompt is delivered.
    Ref<FinishPlane> self(this);
    App::Template()->CreateFromTemplate(root, kRateView, Vec3{0, 0, 0}, [self](GameObject* prompt) {
        if (self) self->ratePrompt_ = prompt;
    });
}

bool FinishPlane::LeaveRequested() {
    Input& input = runtime().input();
    // A key (the first finger, or the mouse, also counts as "any key": it is a press below).
    if (input.anyKeyDown() && !input.GetMouseButtonDown(0)) return true;
    // Collects every press of the frame, since one finger may touch the prompt while another lands
    // outside it. The first finger can be listed twice, but one press outside is enough, so a
    // repeat does not change the answer.
    std::vector<Vec2> presses;
    for (const Touch& touch : input.touches())
        if (touch.phase == TouchPhase::Began) presses.push_back(touch.position);
    // The first finger's press also when it went up again within the same frame.
    if (input.GetMouseButtonDown(0)) presses.push_back(input.mousePosition());
    GameObject* prompt = ratePrompt();
    // A prompt that is hidden or about to be destroyed no longer shields its area.
    bool promptOpen = prompt && prompt->activeInHierarchy() && !prompt->destroyPending();
    for (Vec2 at : presses) {
        // A finger on the rating prompt (or on the parental gate it holds) is a grown-up
        // answering it, not the child leaving; anywhere else still leaves.
        GameObject* hit = promptOpen ? runtime().Module<UIModule>().HitTest(at) : nullptr;
        if (hit && hit->transform().IsChildOf(&prompt->transform())) continue;
        return true;
    }
    return false;
}

void FinishPlane::Update() {
    if (!canLeave || left_) return;
    if (!LeaveRequested()) return;
    // Set before the load is requested, so that frames that still run during the asynchronous load
    // cannot request it again.
    left_ = true;
    App::Level()->LoadScene(kTitle, 0, LoadMode::LoadingCacheStreamFadeAsync);
}
