// The machine's sound bed: the ambience chosen by kind and theme, the two music tracks
// alternating with pauses, the food themes that bring their own music, the bamboo knocks.
#include <string>
#include <vector>

#include "framework/MgrAudio.h"
#include "play/AmbManager.h"
#include "play/GameManage.h"
#include "play/RockingBar.h"
#include "tests/framework/FrameworkFixture.h"

namespace {

// Most tests build a small scene with Machine(), apply themes to an AmbManager by hand, step the
// clock with Until() and read which sounds loop or play. Until() takes seconds on the runtime's
// clock, which begins again with each new runtime, so the checks in a test run forward in time.
// Looping(), Playing() and Bamboos() read the result from the audio module and the world, while
// the manager's own fields show what it has decided before a sound starts. This list is used both
// to load the clips and to check that no loop outside the expected ones is running.
const std::vector<std::string> kAmbiences{"abm_vacuum",     "amb_evening",  "amb_clock",     "amb_universe",
                                          "amb_harbour",    "abm_underwater", "amb_teahouse", "amb_happyhouse",
                                          "windandwarm",    "amb_bigclock", "amb_scf",       "amb_traffic",
                                          "amb_electric",   "amb_bgm_fantacy", "amb_street", "amb_dish",
                                          "windandsnow"};

class AmbManagerTest : public fwtest::FrameworkTest {
protected:
    // Both pointers lead into rt's world and are set by Machine(), which drops the old runtime
    // first, so a pointer kept from an earlier call is dead after the next one.
    AmbManager* amb = nullptr;
    RockingBar* bar = nullptr;

    // A machine scene of the kind with its sound clips; the music is 5 s ("bgm_1") and 4 s
    // ("bgm_2") long, a bamboo knock 60 s (so each one stays countable).
    void Machine(const std::string& toyKind) {
        // The old runtime goes before Start() makes the next, so a test that loops over cases
        // begins each with no sounds, objects or timers left from the last.
        rt.reset();
        Start();
        for (const std::string& name : kAmbiences) AddClip(name, 2);
        AddClip("bgm_1", 5);
        AddClip("bgm_2", 4);
        for (auto name : {"bamboo1", "bamboo2", "bamboo3"}) AddClip(name, 60);
        rt->world().CreateObject("GameManage")->AddComponent<GameManage>()->toyKind = toyKind;
        bar = rt->world().CreateObject("RockingBar")->AddComponent<RockingBar>();
        // The manager is made last: its kind is read from GameManage without a frame in between,
        // so toyKind has to be set by now.
        amb = rt->world().CreateObject("AmbManager")->AddComponent<AmbManager>();
    }
    // Steps whole frames, so it can stop up to 1/60 s past t; the checks therefore stand clear of
    // the moment they bracket, such as 2.9 and 3.1 around 3 s. The 1e-9 absorbs the rounding of
    // many added frames, which could cost one frame more. A t already reached runs no frame.
    void Until(double t) {
        while (rt->clock().time() < t - 1e-9) rt->Frame(1.0 / 60);
    }
    // A clip that was never started may have no source; that counts as not looping, so any name
    // can be asked for.
    bool Looping(const std::string& name) {
        AudioSource* s = App::Audio()->SceneSource(name);
        return s && s->isPlaying() && s->loop;
    }
    bool Playing(const std::string& name) { return App::Audio()->IsSoundPlaying(name); }
    // Sums the three clips, so the tests need not know which one a knock uses. As a knock lasts 60
    // s, the sum is a running total within a test: one made at 6 s still counts at 50 s.
    int Bamboos() {
        int n = 0;
        for (auto name : {"Audio:bamboo1", "Audio:bamboo2", "Audio:bamboo3"}) n += CountNamed(name);
        return n;
    }
};

TEST_F(AmbManagerTest, TheKindComesFromTheRoundControllersWord) {
    using T = AmbManager::SceneType;
    struct Case {
        const char* word;
        T type;
    };
    // "robot" names none of the kinds, and the expected answer is the fallback, Machine.
    for (const Case& c : {Case{"machine", T::Machine}, Case{"monster", T::Monster}, Case{"letter", T::Letter},
                          Case{"vehicle", T::Vehicle}, Case{"food", T::Food}, Case{"jewelry", T::Jewelry},
                          Case{"robot", T::Machine}, Case{"", T::Machine}}) {
        Machine(c.word);
        EXPECT_EQ(amb->m_sceneType, c.type) << c.word;
    }
}

TEST_F(AmbManagerTest, EveryKindAndThemeChoosesItsAmbienceAndMusic) {
    struct Case {
        const char* kind;
        int theme;
        const char* ambience;  // "" : none loops
        bool music;
        const char* extra = "";  // another loop the theme adds
        bool wheel = false, bamboo = false;
    };
    // Six kinds by six themes, 36 rows. The defaults keep the plain rows short: only letter 6 adds
    // a second loop, only monster 2 turns the bar into a wheel, and only jewelry 6 starts the
    // knocks.
    const std::vector<Case> cases{
        {"machine", 1, "abm_vacuum", true},       {"machine", 2, "amb_evening", true},
        {"machine", 3, "amb_clock", true},        {"machine", 4, "abm_vacuum", true},
        {"machine", 5, "abm_vacuum", true},       {"machine", 6, "amb_universe", true},
        {"monster", 1, "abm_underwater", true},   {"monster", 2, "amb_harbour", true, "", true},
        {"monster", 3, "abm_underwater", true},   {"monster", 4, "amb_harbour", true},
        {"monster", 5, "abm_underwater", true},   {"monster", 6, "abm_underwater", true},
        {"letter", 1, "amb_happyhouse", true},    {"letter", 2, "amb_happyhouse", true},
        {"letter", 3, "amb_happyhouse", true},    {"letter", 4, "amb_teahouse", true},
        {"letter", 5, "amb_happyhouse", true},    {"letter", 6, "amb_happyhouse", true, "windandwarm"},
        {"vehicle", 1, "amb_electric", true},     {"vehicle", 2, "amb_electric", true},
        {"vehicle", 3, "amb_bigclock", true},     {"vehicle", 4, "windandwarm", true},
        {"vehicle", 5, "amb_scf", true},          {"vehicle", 6, "amb_traffic", true},
        {"food", 1, "amb_dish", true},            {"food", 2, "amb_street", true},
        {"food", 3, "amb_bgm_fantacy", false},    {"food", 4, "amb_bgm_fantacy", false},
        {"food", 5, "amb_bgm_fantacy", false},    {"food", 6, "amb_bgm_fantacy", false},
        {"jewelry", 1, "", true},                 {"jewelry", 2, "", true},
        {"jewelry", 3, "windandsnow", true},      {"jewelry", 4, "", true},
        {"jewelry", 5, "", true},                 {"jewelry", 6, "", true, "", false, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.kind) + " theme " + std::to_string(c.theme));
        Machine(c.kind);
        amb->ApplyTheme(c.theme, bar);
        EXPECT_EQ(amb->currentAmb, c.ambience);
        // Goes through all 17 loops, not just the expected one: for letter 6, amb_happyhouse and
        // windandwarm must loop and the other 15 must not.
        for (const std::string& name : kAmbiences)
            EXPECT_EQ(Looping(name), name == c.ambience || name == c.extra) << name;
        // No frame has run yet, so ApplyTheme() itself must mark the music as running and schedule
        // the first track, although nothing sounds until 3 s later.
        EXPECT_EQ(amb->bgmRunning, c.music);
        EXPECT_EQ(amb->IsInvoking("PlayNextBgm"), c.music);
        EXPECT_EQ(bar->barType, c.wheel ? RockingBarType::Wheel : RockingBarType::Default);
        EXPECT_EQ(amb->IsSequenceRunning("BambooSequence"), c.bamboo);
    }
}

TEST_F(AmbManagerTest, MusicAlternatesTheTwoTracksWithTenSecondPauses) {
    Machine("machine");
    amb->ApplyTheme(1, nullptr);
    Until(2.9);
    EXPECT_FALSE(Playing("bgm_1") || Playing("bgm_2"));
    Until(3.1);
    EXPECT_TRUE(Playing("bgm_2")) << "bgm_2 first: the flag starts false";
    // The flag flips as a track starts: true after bgm_2, so bgm_1 comes next, then false again
    // after bgm_1 at 17 s.
    EXPECT_TRUE(amb->playBgmFlag);
    Until(6.9);
    EXPECT_TRUE(Playing("bgm_2"));
    // bgm_2 starts at 3 s and lasts 4 s, so it ends at 7 s; the 10 s pause counts from there.
    Until(7.2);
    EXPECT_FALSE(Playing("bgm_2"));
    Until(16.9);
    EXPECT_FALSE(Playing("bgm_1") || Playing("bgm_2"));
    Until(17.1);  // 3 + 4 + 10
    EXPECT_TRUE(Playing("bgm_1"));
    EXPECT_FALSE(amb->playBgmFlag);
    Until(31.9);
    EXPECT_FALSE(Playing("bgm_1") || Playing("bgm_2"));
    Until(32.1);  // 17 + 5 + 10
    EXPECT_TRUE(Playing("bgm_2"));

    // A second theme while the music runs does not start another cycle.
    amb->ApplyTheme(2, nullptr);
    Until(33);
    EXPECT_FALSE(Playing("bgm_1"));

    amb->StopBgm();
    EXPECT_FALSE(Playing("bgm_2")) << "stopped at once";
    EXPECT_FALSE(amb->bgmRunning);
    Until(60);
    EXPECT_FALSE(Playing("bgm_1") || Playing("bgm_2"));
}

TEST_F(AmbManagerTest, MissingMusicClipEndsTheCycleQuietly) {
    Start();  // no clips at all
    rt->world().CreateObject("GameManage")->AddComponent<GameManage>()->toyKind = "machine";
    amb = rt->world().CreateObject("AmbManager")->AddComponent<AmbManager>();
    amb->ApplyTheme(1, nullptr);
    Until(3.1);
    EXPECT_TRUE(Logged("There is no this audio clip : bgm_2"));
    EXPECT_FALSE(amb->playBgmFlag) << "not flipped without a clip";
    // With no clip there is no length to wait for, and no further call is scheduled, so the
    // message does not come back every few seconds.
    EXPECT_FALSE(amb->IsInvoking("PlayNextBgm"));
}

TEST_F(AmbManagerTest, ApplyingTheSameThemeTwiceKeepsItsAmbienceRunning) {
    Machine("machine");
    amb->ApplyTheme(3, nullptr);
    // The source is kept to compare with later: the same source with a time no earlier means the
    // loop ran on. The clip lasts 2 s and the check comes at 0.5 s, so the time has not wrapped to
    // 0 yet.
    AudioSource* clock = App::Audio()->SceneSource("amb_clock");
    ASSERT_NE(clock, nullptr);
    Until(0.5);
    float t = clock->time();
    EXPECT_GT(t, 0.3f);
    amb->ApplyTheme(3, nullptr);
    EXPECT_EQ(App::Audio()->SceneSource("amb_clock"), clock);
    EXPECT_GE(clock->time(), t) << "not restarted";
    EXPECT_TRUE(clock->isPlaying());

    amb->ApplyTheme(6, nullptr);
    EXPECT_FALSE(clock->isPlaying()) << "the old ambience stops at once";
    EXPECT_TRUE(Looping("amb_universe"));
}

TEST_F(AmbManagerTest, FoodMusicComesBackAfterAFantasyThemeOnlyWhenNoneIsPlaying) {
    Machine("food");
    amb->ApplyTheme(3, nullptr);
    EXPECT_TRUE(Looping("amb_bgm_fantacy"));
    EXPECT_FALSE(amb->bgmRunning);
    Until(1);
    amb->ApplyTheme(1, nullptr);  // no music plays: the cycle starts again
    EXPECT_EQ(amb->currentAmb, "amb_dish");
    EXPECT_FALSE(Looping("amb_bgm_fantacy"));
    // The theme was applied at 1 s and the first track waits 3 s, so bgm_2 is due at 4 s.
    Until(3.9);
    EXPECT_FALSE(Playing("bgm_2"));
    Until(4.1);
    EXPECT_TRUE(Playing("bgm_2"));

    // Theme 2 applied to a fresh scene gives amb_street, as the table above says; while music
    // plays the call leaves even the ambience alone.
    amb->ApplyTheme(2, nullptr);  // music plays: nothing changes at all
    EXPECT_EQ(amb->currentAmb, "amb_dish");
    EXPECT_TRUE(Looping("amb_dish"));
    EXPECT_FALSE(Looping("amb_street"));

    amb->ApplyTheme(5, nullptr);
    EXPECT_FALSE(Playing("bgm_2")) << "a fantasy theme stops the music at once";
    // The scheduled call has to go along with the sound, or the next track would start over the
    // fantasy loop.
    EXPECT_FALSE(amb->IsInvoking("PlayNextBgm"));
    Until(30);
    EXPECT_FALSE(Playing("bgm_1") || Playing("bgm_2"));
}

TEST_F(AmbManagerTest, LetterWindLoopFollowsTheme6) {
    Machine("letter");
    amb->ApplyTheme(6, nullptr);
    EXPECT_TRUE(Looping("windandwarm"));
    amb->ApplyTheme(4, nullptr);
    EXPECT_FALSE(Playing("windandwarm"));
    EXPECT_TRUE(Looping("amb_teahouse"));
}

TEST_F(AmbManagerTest, JewelryTheme6KnocksBambooEvery20SecondsAfterA5SecondPause) {
    Machine("jewelry");
    amb->ApplyTheme(3, nullptr);
    EXPECT_TRUE(Looping("windandsnow"));
    Until(1);
    amb->ApplyTheme(6, nullptr);
    EXPECT_FALSE(Playing("windandsnow"));
    EXPECT_EQ(amb->currentAmb, "");
    // A second cycle would knock together with the first, and the count at 6.1 s would be 2.
    amb->ApplyTheme(6, nullptr);  // again: still one bamboo cycle
    Until(5.9);
    EXPECT_EQ(Bamboos(), 0);
    // The theme came at 1 s: the first knock is at 1 + 5 = 6 s, the next at 6 + 20 = 26 s.
    Until(6.1);
    EXPECT_EQ(Bamboos(), 1);
    Until(25.9);
    EXPECT_EQ(Bamboos(), 1);
    Until(26.1);
    EXPECT_EQ(Bamboos(), 2);
    for (const std::string& name : kAmbiences) EXPECT_FALSE(Looping(name)) << name;

    amb->ApplyTheme(1, nullptr);
    // The third knock would have come at 46 s, so waiting until 50 s shows that the cycle has
    // ended.
    Until(50);
    EXPECT_EQ(Bamboos(), 2) << "another theme ends the knocks";
}

}  // namespace
