/*
 * Runs the title screen from one start-up pass plus the callbacks it sets up. Start swaps the
 * music, starts two repeating effects, shows one title, wires the button and sets the machines
 * breathing. busy_ ties the button to time: it is true from construction, a delayed call clears
 * it, and the first accepted tap sets it again for the change of scene. The delayed and click
 * callbacks that reach back to this object hold a Ref and test it, since they can run after the
 * object is gone.
 */
#include "menus/TitleManage.h"

#include "framework/App.h"
#include "framework/MgrAudio.h"
#include "framework/MgrLevel.h"
#include "framework/MgrTool.h"
#include "menus/LanguageChoice.h"
#include "platform/Runtime.h"
#include "platform/ui/UIEventListener.h"

TOYCLAW_REGISTER(TitleManage);

namespace {
const char* const kMusic = "bgm";
const char* const kEye = "monsterapple_eye";
const char* const kWing = "mon_batcar_wing";
const char* const kClick = "button_click";
const char* const kChinaVoice = "subtitle_china";
const char* const kJapanVoice = "subtitle_japan";
const char* const kEnglishVoice = "subtitle_english";
constexpr float kBreatheSeconds = 0.6f;
constexpr float kBreatheDelays[] = {0, 0.05f, 0.1f};
}  // namespace

void TitleManage::Describe(Description<TitleManage>& d) {
    d.Field("startButton", &TitleManage::startButton);
    d.Field("backMachine_1", &TitleManage::backMachine_1);
    d.Field("backMachine_2", &TitleManage::backMachine_2);
    d.Field("backMachine_3", &TitleManage::backMachine_3);
    d.Field("ChineseTitle", &TitleManage::ChineseTitle);
    d.Field("ChineseTraTitle", &TitleManage::ChineseTraTitle);
    d.Field("JapaneseTitle", &TitleManage::JapaneseTitle);
    d.Field("EnglishTitle", &TitleManage::EnglishTitle);
    d.Field("KoreanTitle", &TitleManage::KoreanTitle);
    // The strings "EyeSound" and "WingSound" are repeated in Start's InvokeRepeating calls, so a
    // rename has to be made in both places.
    d.Operation("OnStartClick", &TitleManage::OnStartClick);
    d.Operation("EyeSound", &TitleManage::EyeSound);
    d.Operation("WingSound", &TitleManage::WingSound);
    for (const char* clip : {kMusic, kEye, kWing, kClick, kChinaVoice, kJapanVoice, kEnglishVoice})
        d.Uses(AssetKind::Clip, clip);
    d.Uses(AssetKind::Scene, "selectscene");
}

void TitleManage::Start() {
    MgrAudio* audio = App::Audio();
    // The carousel's ambience and music, if the player came back from there.
    audio->ReleaseSound("amb_gameroom", 0, true);
    audio->ReleaseSound("bgm_background", 0, true);
    audio->PlaySound(kMusic, true, 1, 1);
    InvokeRepeating("EyeSound", 0, 2);
    InvokeRepeating("WingSound", 0.2f, 1);
    ShowTitle();
    Ref<TitleManage> self(this);
    // Until this call runs, busy_ keeps its initial true and OnStartClick returns at once.
    App::Tool()->DelayCall(kReadyAfter, [self] {
        if (self) self->busy_ = false;
    });
    if (startButton) {
        UIEventListener::Get(*startButton).onClick = [self](GameObject&) {
            if (self) self->OnStartClick();
        };
    } else {
        App::LogWarning("TitleManage: no start button");
    }
    Ref<Transform> machines[] = {backMachine_1, backMachine_2, backMachine_3};
    for (int i = 0; i < 3; ++i) {
        if (!machines[i]) continue;
        // One stretch takes 0.6 s and the way back another 0.6 s. The delays of 0, 0.05 and 0.1 s
        // keep the three machines slightly out of step. An empty slot is skipped and its delay is
        // not passed on to the next machine.
        breathe_[i] = Tween::ScaleTo(*machines[i], Vec3{0.95f, 1.05f, 0}, kBreatheSeconds)
                          .SetEase(Ease::InOutFlash)
                          .SetLoops(-1, LoopType::Yoyo)
                          .SetDelay(kBreatheDelays[i]);
    }
}

void TitleManage::ShowTitle() {
    struct Choice {
        Ref<GameObject> title;
        const char* voice;
        float after;
    };
    // English is the starting choice, so the switch's English case has nothing to do, and a
    // language that ChooseLanguage maps to English lands here too.
    Choice c{EnglishTitle, kEnglishVoice, 0.02f};
    switch (ChooseLanguage(runtime().system().language())) {
        case LanguageChoice::Chinese: c = {ChineseTitle, kChinaVoice, 0.06f}; break;
        case LanguageChoice::ChineseTraditional: c = {ChineseTraTitle, kChinaVoice, 0.06f}; break;
        case LanguageChoice::Japanese: c = {JapaneseTitle, kJapanVoice, 0}; break;
        // The Korean title is spoken in English: there is no Korean voice.
        case LanguageChoice::Korean: c = {KoreanTitle, kEnglishVoice, 0.02f}; break;
        case LanguageChoice::English: break;
    }
    if (c.title) c.title->SetActive(true);
    else App::LogWarning("TitleManage: no title for " + runtime().system().language());
    // A missing title only logs a warning; the voice is still played.
    std::string voice = c.voice;
    // Japanese has a delay of 0 and speaks within this call; the others go through DelayCall, 0.02
    // s for English and Korean, 0.06 s for both Chinese titles. The callback owns a copy of the
    // clip name and needs nothing from this object.
    if (c.after <= 0) {
        App::Audio()->PlaySound(voice, false, 1, 1);
        return;
    }
    App::Tool()->DelayCall(c.after, [voice] { App::Audio()->PlaySound(voice, false, 1, 1); });
}

void TitleManage::EyeSound() { App::Audio()->PlaySound(kEye, false, 1, 1); }
void TitleManage::WingSound() { App::Audio()->PlaySound(kWing, false, 1, 1); }

void TitleManage::OnStartClick() {
    if (busy_) return;
    // Set before the load is asked for, so a second tap during the 0.2 s start delay cannot ask
    // for it again. Nothing here clears it after a tap.
    busy_ = true;
    App::Audio()->PlaySound(kClick, false, 1, 1);
    App::Level()->LoadScene("selectscene", kStartDelay, LoadMode::LoadingCacheStreamFadeAsync);
}
