// The grown-ups' sound settings: an effects and a music volume that reach every sound of their
// kind however it was started, playing or new, and outlive a restart; the mute of the whole
// mix, shared with the M key, that gives every level back when lifted and shows its sign; and
// the start over that leaves a save a fresh start reads as a first launch.
#include <algorithm>
#include <cmath>

#include "framework/GameData.h"
#include "framework/MgrAudio.h"
#include "framework/MgrBundle.h"
#include "framework/MutedSign.h"
#include "framework/MgrLevel.h"
#include "platform/audio/AudioSource.h"
#include "platform/prefs/PrefsStore.h"
#include "platform/prefs/SqlitePrefsStore.h"
#include "tests/framework/FrameworkFixture.h"

namespace {

using fwtest::FrameworkTest;

class SoundSettingsTest : public FrameworkTest {
protected:
    std::string SaveFile() const { return (dir / "save.db").string(); }
    // A fresh process over the same save file.
    Runtime& Restart() {
        rt.reset();
        Runtime& r = Start();
        r.SetPrefs(SqlitePrefsStore::Open(SaveFile()));
        App::Instance();
        return r;
    }
    // What a voice of the source is given now: the caller's volume times its kind's level.
    static float Gain(const AudioSource* s) { return s->VoiceParamsFor(false, 1).gain; }
};

TEST(SoundKindTest, MusicAndTheAmbienceBedsAreMusicEverythingElseAnEffect) {
    struct Case {
        const char* clip;
        SoundKind kind;
    } cases[] = {
        {"bgm", SoundKind::Music},           {"bgm_background", SoundKind::Music},
        {"amb_gameroom", SoundKind::Music},  {"abm_underwater", SoundKind::Music},
        {"windandsnow", SoundKind::Music},   {"amb_bgm_fantacy", SoundKind::Music},
        {"button_press", SoundKind::Effects}, {"coin", SoundKind::Effects},
        {"ambulance", SoundKind::Effects},   {"up_showcase1", SoundKind::Effects},
        {"", SoundKind::Effects},
    };
    for (const Case& c : cases) EXPECT_EQ(MgrAudio::KindOf(c.clip), c.kind) << c.clip;
    EXPECT_EQ(MgrAudio::LevelOfStep(0), 0.f);
    EXPECT_EQ(MgrAudio::LevelOfStep(GameData::kVolumeSteps), 1.f);
    for (int step = 1; step <= GameData::kVolumeSteps; ++step)
        EXPECT_GT(MgrAudio::LevelOfStep(step), MgrAudio::LevelOfStep(step - 1)) << step;
}

TEST_F(SoundSettingsTest, AVolumeReachesEverySoundOfItsKindPlayingAndNewAndNoOther) {
    WriteClipArchive("bgm_archived", 3.0f);
    Start();
    for (const char* clip : {"bgm", "bgm_background", "amb_gameroom", "coin", "pop", "ding", "voice"})
        AddClip(clip, 3.0f);
    MgrAudio* audio = App::Audio();
    GameObject* caller = rt->world().CreateObject("Toy");
    // Every way a sound starts: keyed, persistent, archived, one-shot, on a caller's object,
    // and a source the scene made itself that plays its own clip.
    AudioSource* music[] = {audio->PlaySound("bgm", true, 1, 1), audio->PlayPersistent("bgm_background", true),
                            audio->PlaySoundOn(caller, "amb_gameroom", true, 0.5f, 1), nullptr};
    audio->PlayArchived("bgm_archived", [&music](AudioSource* s) { music[3] = s; }, true, 1);
    AudioSource* effects[] = {audio->PlaySound("coin", true, 1, 1), audio->PlayOneShot("pop"), nullptr};
    GameObject* own = rt->world().CreateObject("Speaker");
    effects[2] = own->AddComponent<AudioSource>();
    effects[2]->clipName = "ding";
    effects[2]->loop = true;
    effects[2]->Play();
    Frames(10);
    for (AudioSource* s : music) ASSERT_NE(s, nullptr);
    for (AudioSource* s : effects) ASSERT_NE(s, nullptr);

    audio->SetVolumeStep(SoundKind::Music, 1);
    float quiet = MgrAudio::LevelOfStep(1);
    for (AudioSource* s : music) {
        EXPECT_TRUE(s->isPlaying()) << s->clipName << " plays on, quieter";
        EXPECT_FLOAT_EQ(Gain(s), s->volume * quiet) << s->clipName;
    }
    for (AudioSource* s : effects) EXPECT_FLOAT_EQ(Gain(s), 1.f) << s->clipName;

    // A caller turning its own sound down later keeps both: its volume under the kind's level.
    music[2]->volume = 0.4f;
    EXPECT_FLOAT_EQ(Gain(music[2]), 0.4f * quiet);
    // New sounds of either kind start at their level.
    audio->SetVolumeStep(SoundKind::Effects, 0);
    EXPECT_FLOAT_EQ(Gain(audio->PlayOneShot("voice")), 0.f);
    EXPECT_FLOAT_EQ(Gain(effects[2]), 0.f);
    AudioSource* later = audio->PlayOneShot("bgm");
    EXPECT_FLOAT_EQ(Gain(later), quiet);
    // Full again: every level back.
    audio->SetVolumeStep(SoundKind::Music, GameData::kVolumeSteps);
    audio->SetVolumeStep(SoundKind::Effects, GameData::kVolumeSteps);
    for (AudioSource* s : music) EXPECT_FLOAT_EQ(Gain(s), s->volume) << s->clipName;
    for (AudioSource* s : effects) EXPECT_FLOAT_EQ(Gain(s), 1.f) << s->clipName;
}

TEST_F(SoundSettingsTest, VolumesAndTheMuteOutliveARestartAndReachTheFirstSounds) {
    Restart();
    EXPECT_EQ(App::Audio()->VolumeStep(SoundKind::Effects), GameData::kVolumeSteps) << "a fresh save plays at full";
    EXPECT_EQ(App::Audio()->VolumeStep(SoundKind::Music), GameData::kVolumeSteps);
    EXPECT_FALSE(App::Audio()->IsMuted());
    App::Audio()->SetVolumeStep(SoundKind::Effects, 2);
    App::Audio()->SetVolumeStep(SoundKind::Music, 7);  // out of range: the loudest step
    App::Audio()->SetVolumeStep(SoundKind::Music, -1);  // and the quietest
    App::Audio()->SetMuted(true);

    Restart();
    AddClip("bgm", 1.0f);
    AddClip("coin", 1.0f);
    MgrAudio* audio = App::Audio();
    EXPECT_EQ(audio->VolumeStep(SoundKind::Effects), 2);
    EXPECT_EQ(audio->VolumeStep(SoundKind::Music), 0);
    EXPECT_TRUE(audio->IsMuted());
    EXPECT_TRUE(rt->Module<AudioModule>().muted()) << "the mix itself is muted, not only the flag";
    EXPECT_FLOAT_EQ(Gain(audio->PlaySound("coin", true, 1, 1)), MgrAudio::LevelOfStep(2));
    EXPECT_FLOAT_EQ(Gain(audio->PlaySound("bgm", true, 1, 1)), 0.f);
}

TEST_F(SoundSettingsTest, MuteSilencesTheMixAndUnmuteGivesBackEveryLevel) {
    Start();
    AddClip("coin", 5.0f);
    AddClip("bgm", 5.0f);
    MgrAudio* audio = App::Audio();
    audio->SetVolumeStep(SoundKind::Effects, 2);
    audio->SetVolumeStep(SoundKind::Music, 1);
    audio->PlaySound("coin", true, 1, 1);
    audio->PlaySound("bgm", true, 0.5f, 1);
    float peak = 0;
    rt->Module<AudioModule>().AddMixTap([&peak](const float* s, size_t n) {
        for (size_t i = 0; i < n * AudioModule::kChannels; ++i) peak = std::max(peak, std::fabs(s[i]));
    });
    auto heard = [&](int frames) {
        Frames(3);  // past the 5 ms fades
        peak = 0;
        Frames(frames);
        return peak;
    };
    float before = heard(10);
    ASSERT_GT(before, 0.01f);

    // The switch and the M key are one state: either way, silent, and either lifts it.
    for (bool byKey : {false, true}) {
        if (byKey) rt->input().QueueKeyDown("M");
        else audio->SetMuted(true);
        Frames(1);
        EXPECT_TRUE(audio->IsMuted()) << byKey;
        EXPECT_EQ(heard(10), 0.f) << byKey;
        EXPECT_TRUE(rt->prefs().GetInt(GameData::kSoundMutedKey) == 1) << "kept in the save, " << byKey;
        EXPECT_NE(MutedSign::Find(*rt), nullptr) << byKey;
        if (byKey) {
            rt->input().QueueKeyUp("M");
            Frames(1);
            audio->SetMuted(false);
        } else {
            rt->input().QueueKeyDown("M");
            Frames(1);
            rt->input().QueueKeyUp("M");
        }
        EXPECT_FALSE(audio->IsMuted()) << byKey;
        EXPECT_NEAR(heard(10), before, before * 0.01f) << "every level as it was, " << byKey;
        EXPECT_EQ(audio->VolumeStep(SoundKind::Effects), 2);
        EXPECT_EQ(audio->VolumeStep(SoundKind::Music), 1);
        EXPECT_FALSE(rt->prefs().HasKey(GameData::kSoundMutedKey));
        Frames(1);
        EXPECT_EQ(MutedSign::Find(*rt), nullptr) << byKey;
    }
}

TEST_F(SoundSettingsTest, TheMutedSignStaysAcrossSceneChanges) {
    Start();
    App::Audio()->SetMuted(true);
    ASSERT_NE(MutedSign::Find(*rt), nullptr);
    ASSERT_TRUE(rt->LoadScene("B"));
    Frames(2);
    EXPECT_NE(MutedSign::Find(*rt), nullptr);
}

TEST_F(SoundSettingsTest, StartOverLeavesASaveThatAFreshStartReadsAsAFirstLaunch) {
    // What a first launch writes into a bare save, to compare with.
    Restart();
    std::vector<std::string> bare = rt->prefs().Keys();
    rt.reset();
    std::filesystem::remove(SaveFile());

    Restart();
    EXPECT_TRUE(App::FirstRun());
    PrefsStore& save = rt->prefs();
    // A long-played save: toys, counts, last toys, coins, themes bought and chosen, the
    // present box, the first purchase, every guide seen, the last machine, the prompts' counters.
    GameData::RecordToy("machine", "machine-3-2");
    GameData::RecordToy("jewelry", "jewelry-6-3");
    GameData::SetPlayerCoin(420);
    GameData::SetThemeBought("machineTheme2", 1);
    GameData::SetSceneTheme("machineSceneTheme", 2);
    GameData::SetPresentBoxOpened(true);
    GameData::SetFirstBought(true);
    GameData::SetFirstPlay("e_01", false);
    GameData::SetSelectSceneSign(4);
    save.SetInt("RateInterval", 3);
    App::Audio()->SetVolumeStep(SoundKind::Music, 1);
    App::Audio()->SetMuted(true);
    Frames(1);

    GameData::StartOver();
    std::vector<std::string> left = save.Keys();
    EXPECT_EQ(left, (std::vector<std::string>{GameData::kMusicVolumeKey, GameData::kSoundMutedKey}))
        << "only the grown-ups' settings stay";

    Restart();
    EXPECT_TRUE(App::FirstRun());
    EXPECT_EQ(GameData::GetPlayerCoin(), 0);
    EXPECT_EQ(GameData::GetSelectSceneSign(), 1);
    EXPECT_TRUE(GameData::IsFirstPlay("e_01"));
    EXPECT_FALSE(GameData::IsPresentBoxOpened());
    EXPECT_FALSE(GameData::HasFirstBought());
    for (const char* kind : GameData::kKinds) {
        EXPECT_EQ(GameData::GetToyCount(kind), 0) << kind;
        EXPECT_EQ(GameData::GetLastToyName(kind), "") << kind;
    }
    EXPECT_EQ(GameData::GetToyGot("machine-3-2"), 0);
    EXPECT_EQ(GameData::GetThemeBought("machineTheme2"), 0);
    EXPECT_EQ(GameData::GetSceneTheme("machineSceneTheme"), 0);
    // The save now is the bare first launch's, plus the settings.
    std::vector<std::string> expected = bare;
    expected.insert(expected.end(), {GameData::kMusicVolumeKey, GameData::kSoundMutedKey});
    std::sort(expected.begin(), expected.end());
    EXPECT_EQ(rt->prefs().Keys(), expected);
    EXPECT_EQ(App::Audio()->VolumeStep(SoundKind::Music), 1);
    EXPECT_TRUE(App::Audio()->IsMuted());
}

}  // namespace
