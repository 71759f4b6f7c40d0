/*
 * Keeps two independent layers of sound going for a scene. ApplyTheme picks the looping ambience
 * from the scene type and theme number, and SwitchAmb swaps it, with currentAmb naming the loop
 * that is on. The music is a chain in which PlayNextBgm plays one track and schedules itself for
 * the next, until StopBgm cancels it. Some themes add a further sound, a wind loop or a bamboo
 * sequence, which currentAmb does not track and which ApplyTheme therefore stops by itself.
 */
#include "play/AmbManager.h"

#include <vector>

#include "framework/App.h"
#include "framework/MgrAudio.h"
#include "platform/Runtime.h"
#include "platform/audio/AudioClip.h"
#include "platform/audio/AudioModule.h"
#include "play/GameManage.h"
#include "play/RockingBar.h"

TOYCLAW_REGISTER(AmbManager);

namespace {
const char* const kBgm1 = "bgm_1";
const char* const kBgm2 = "bgm_2";
const char* const kBambooSequence = "BambooSequence";
const std::vector<std::string> kBamboo{"bamboo1", "bamboo2", "bamboo3"};
}  // namespace

void AmbManager::Describe(Description<AmbManager>& d) {
    d.Field("playBgmFlag", &AmbManager::playBgmFlag);
    d.Field("m_sceneType", &AmbManager::m_sceneType);
    d.Field("currentAmb", &AmbManager::currentAmb);
    d.Field("bgmRunning", &AmbManager::bgmRunning);
    d.Operation("StartBgm", &AmbManager::StartBgm);
    d.Operation("StopBgm", &AmbManager::StopBgm);
    d.Operation("PlayNextBgm", &AmbManager::PlayNextBgm);
    d.Operation("SwitchAmb", &AmbManager::SwitchAmb);
    // Every bed ApplyTheme can choose, for every kind of machine.
    for (const char* clip : {kBgm1, kBgm2, "abm_vacuum", "amb_evening", "amb_clock", "amb_universe", "amb_harbour",
                             "abm_underwater", "amb_teahouse", "amb_happyhouse", "windandwarm", "amb_bigclock",
                             "amb_scf", "amb_traffic", "amb_electric", "amb_bgm_fantacy", "amb_street", "amb_dish",
                             "windandsnow"})
        d.Uses(AssetKind::Clip, clip);
    for (const std::string& clip : kBamboo) d.Uses(AssetKind::Clip, clip.c_str());
}

AmbManager::SceneType AmbManager::SceneTypeOf(const std::string& toyKind) {
    if (toyKind == "monster") return SceneType::Monster;
    if (toyKind == "letter") return SceneType::Letter;
    if (toyKind == "vehicle") return SceneType::Vehicle;
    if (toyKind == "food") return SceneType::Food;
    if (toyKind == "jewelry") return SceneType::Jewelry;
    return SceneType::Machine;
}

void AmbManager::Awake() {
    // Without a GameManage the scene type keeps the value it already has.
    if (GameManage* round = GameManage::Instance()) m_sceneType = SceneTypeOf(round->toyKind);
}

void AmbManager::StartMusic() {
    // ApplyTheme calls this on every theme change; the guard keeps a second chain of tracks from
    // being scheduled beside the first.
    if (!bgmRunning) StartBgm();
}

void AmbManager::ApplyTheme(int n, RockingBar* rockingBar) {
    MgrAudio* audio = App::Audio();
    switch (m_sceneType) {
    case SceneType::Machine:
        StartMusic();
        // Themes without a case of their own, such as 1, 4 and 5, get the vacuum bed.
        SwitchAmb(n == 2 ? "amb_evening" : n == 3 ? "amb_clock" : n == 6 ? "amb_universe" : "abm_vacuum");
        break;
    case SceneType::Monster:
        StartMusic();
        if (n == 2 || n == 4) {
            SwitchAmb("amb_harbour");
            if (n == 2 && rockingBar) rockingBar->barType = RockingBarType::Wheel;  // a ship's wheel
        } else {
            SwitchAmb("abm_underwater");
        }
        break;
    case SceneType::Letter:
        StartMusic();
        if (n == 4) {
            SwitchAmb("amb_teahouse");
            // This wind plays beside the ambience, so SwitchAmb does not end it when the theme
            // moves on from 6.
            audio->StopSound("windandwarm");
        } else if (n == 6) {
            SwitchAmb("amb_happyhouse");
            audio->PlaySound("windandwarm", true, 1, 1);
        } else {
            SwitchAmb("amb_happyhouse");
            audio->StopSound("windandwarm");
        }
        break;
    case SceneType::Vehicle:
        StartMusic();
        SwitchAmb(n == 3   ? "amb_bigclock"
                  : n == 4 ? "windandwarm"
                  : n == 5 ? "amb_scf"
                  : n == 6 ? "amb_traffic"
                           : "amb_electric");
        break;
    case SceneType::Food:
        if (n >= 3 && n <= 6) {
            // Cancels the waiting track as well as the sounding one, so no music starts over the
            // theme's own.
            StopBgm();
            SwitchAmb("amb_bgm_fantacy");  // these themes bring their own music
        } else if (!audio->IsSoundPlaying(kBgm1) && !audio->IsSoundPlaying(kBgm2)) {
            // Going from theme 4 to theme 2, StopBgm has silenced both tracks, so this branch
            // brings the music back and replaces the fantasy bed with the street.
            StartMusic();
            SwitchAmb(n == 2 ? "amb_street" : "amb_dish");
        }
        break;
    case SceneType::Jewelry:
        StartMusic();
        if (n == 3) {
            SwitchAmb("windandsnow");
            StopSequence(kBambooSequence);
        } else if (n == 6) {
            // Theme 6 has no looping bed; the bamboo sounds take its place.
            SwitchAmb("");
            StartBamboo();
        } else {
            SwitchAmb("");
            StopSequence(kBambooSequence);
        }
        break;
    }
}

void AmbManager::StartBgm() {
    // The beds are long: read them during the wait, not in the frame that starts one.
    AudioModule& sound = runtime().Module<AudioModule>();
    sound.PrefetchClip(kBgm1);
    sound.PrefetchClip(kBgm2);
    Invoke("PlayNextBgm", kBgmStartDelay);
    // Set while the first track is still waiting out its delay, so that a theme applied in those
    // seconds does not start a second chain.
    bgmRunning = true;
}

void AmbManager::StopBgm() {
    bgmRunning = false;
    // A track waiting for its turn would otherwise still start after the stop.
    CancelInvoke("PlayNextBgm");
    MgrAudio* audio = App::Audio();
    audio->StopSound(kBgm1);
    audio->StopSound(kBgm2);
}

void AmbManager::PlayNextBgm() {
    AudioSource* source = App::Audio()->PlaySound(playBgmFlag ? kBgm1 : kBgm2, false, 1, 1);
    float length = source && source->clip ? source->clip->length() : 0.f;
    // With no source, no clip or no length there is nothing to time the next track by, so the
    // chain ends here.
    if (length == 0) return;
    // The flag names the next track, so it flips only once this one has started; from its default
    // of false, "bgm_2" is heard first.
    playBgmFlag = !playBgmFlag;
    // Counted from the start of the track: one of 90 seconds is followed by the next after 100.
    Invoke("PlayNextBgm", length + kBgmPause);
}

void AmbManager::SwitchAmb(std::string name) {
    // Applying the same theme again leaves the loop running instead of starting it over.
    if (name == currentAmb) return;
    MgrAudio* audio = App::Audio();
    if (!currentAmb.empty()) audio->StopSound(currentAmb);
    // The empty name switches the ambience off.
    if (!name.empty()) audio->PlaySound(name, true, 1, 1);
    currentAmb = name;
}

void AmbManager::StartBamboo() {
    // One bamboo cycle at a time, however often the theme is applied.
    StopSequence(kBambooSequence);
    StartSequence(kBambooSequence, BambooSequence());
}

Sequence AmbManager::BambooSequence() {
    // Sounds come about 5, 25 and 45 seconds after the start, and so on. The loop tests the
    // component before each one, so it ends by itself once the component is off.
    co_await Seconds(kBambooFirstPause);
    while (isActiveAndEnabled()) {
        App::Audio()->PlayRandom(kBamboo, false);
        co_await Seconds(kBambooInterval);
    }
}
