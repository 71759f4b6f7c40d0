// The grown-ups' corner in the baked title and carousel: the small button opens the parental
// gate and only its right answer opens the panel; the panel stops the game's time, sets the
// volumes and the mute with its own buttons, shows its words in every language of the title,
// and starts over only past a second question of the gate.
#include <string>

#include "framework/GameData.h"
#include "framework/MgrAudio.h"
#include "framework/MutedSign.h"
#include "menus/GrownupsPanel.h"
#include "menus/LanguageWord.h"
#include "menus/NumLockView.h"
#include "platform/prefs/PrefsStore.h"
#include "platform/ui/UISprite.h"
#include "tests/content/LaunchFixture.h"

namespace {

using launchtest::LaunchFixture;

// Plays the grown-up's part with taps and keys in running scenes, then reads the outcome from the
// live objects, the clock and the stored data. A test calls Start, opens a scene and lets it
// settle, and goes through the gate to the panel; OpenPanel does the last steps in one go. Gate
// and Panel search the world afresh at each call, so a null from them is how the tests see that
// something is closed. Frames are run after an answer or a key so that its effect can take place
// before it is checked.
class GrownupsPanelTest : public LaunchFixture {
protected:
    // Gives the first gate found, or null when there is none, so it serves both to reach a gate
    // and to show that none is open.
    NumLockView* Gate() {
        auto gates = rt->world().FindObjectsOfType<NumLockView>();
        return gates.empty() ? nullptr : gates.front();
    }
    GrownupsPanel* Panel() { return GrownupsPanel::Find(*rt); }
    // A tap on the middle of a button's shown look (the button itself, or its look inside).
    void Tap(GameObject* button) {
        // A failed ASSERT leaves only this helper, not the test that called it: the test is marked
        // failed but runs on.
        ASSERT_NE(button, nullptr);
        Widget* look = button->GetComponentInChildren<Widget>();
        ASSERT_NE(look, nullptr) << button->name();
        TapWidget(&look->gameObject());
    }
    void Answer(bool right) {
        NumLockView* gate = Gate();
        ASSERT_NE(gate, nullptr);
        // The wrong answer is the one after the right one, wrapping round the three: a right index
        // of 2 gives 0. It can never land on the right one.
        int index = right ? gate->rightIndex() : (gate->rightIndex() + 1) % 3;
        TapWidget(gate->answers[static_cast<size_t>(index)].get());
    }
    // The scene, with its first second over, and the panel opened the grown-up's way.
    GrownupsPanel* OpenPanel(const std::string& scene) {
        // Start must have been called before. If a step on the way fails the result may be null,
        // so callers check it before they use the panel.
        Open(scene);
        Seconds(1.5);
        Tap(rt->world().Find("UI Root/GrownupsButton"));
        Answer(true);
        Frames(1);
        return Panel();
    }
};

TEST_F(GrownupsPanelTest, TheButtonOpensTheGateAndOnlyItsRightAnswerOpensThePanel) {
    for (const char* scene : {"title", "selectscene"}) {
        Start();
        Open(scene);
        Seconds(1.5);
        GameObject* button = rt->world().Find("UI Root/GrownupsButton");
        ASSERT_NE(button, nullptr) << scene;
        Tap(button);
        EXPECT_NE(Gate(), nullptr) << scene;
        EXPECT_EQ(Panel(), nullptr) << scene << ": nothing but the gate";
        Answer(false);
        Frames(1);
        EXPECT_EQ(Gate(), nullptr) << scene;
        EXPECT_EQ(Panel(), nullptr) << scene << ": a wrong answer opens nothing";
        EXPECT_EQ(loaded.size(), 0u) << scene << ": the tap went to no other button";

        Seconds(1);
        Tap(button);
        Answer(true);
        Frames(1);
        GrownupsPanel* panel = Panel();
        ASSERT_NE(panel, nullptr) << scene;
        EXPECT_EQ(rt->clock().timeScale(), 0.f) << scene << ": the game stands still behind it";
        // The same spot as before, now with the panel over it. If the tap got through, a gate
        // would appear as it did the first time.
        Tap(button);
        EXPECT_EQ(Gate(), nullptr) << scene << ": the panel covers the button";
        Tap(panel->closeButton.get());
        Frames(1);
        EXPECT_EQ(Panel(), nullptr) << scene;
        EXPECT_EQ(rt->clock().timeScale(), 1.f) << scene;
        // The text after << is only worked out when the check fails, so front() is not called on
        // an empty list.
        EXPECT_TRUE(problems.empty()) << scene << ": " << problems.front();
    }
}

TEST_F(GrownupsPanelTest, ItsButtonsSetTheVolumesAndTheMuteAndShowWhatIsSet) {
    Start();
    GrownupsPanel* panel = OpenPanel("title");
    ASSERT_NE(panel, nullptr);
    ASSERT_EQ(panel->effectsSteps.size(), 4u);
    ASSERT_EQ(panel->musicSteps.size(), 4u);
    MgrAudio* audio = App::Audio();
    AudioSource* music = audio->SceneSource("bgm");
    ASSERT_NE(music, nullptr) << "the title's music plays behind the panel";
    // From the second step on, each differs from the one before, going up and down, so a tap
    // without effect shows. The last is 3, which the check after the effects tap relies on.
    for (int step : {0, 2, 1, 3}) {
        Tap(panel->musicSteps[static_cast<size_t>(step)].get());
        // One tap has to reach three places: the audio manager's step, the stored setting, which
        // holds the plain step number, and the level of the source already playing.
        EXPECT_EQ(audio->VolumeStep(SoundKind::Music), step);
        EXPECT_EQ(rt->prefs().GetInt(GameData::kMusicVolumeKey), step);
        EXPECT_FLOAT_EQ(music->kindVolume, MgrAudio::LevelOfStep(step)) << "the playing music follows";
        // Local positions are compared as they are, so the ring and the step buttons have to be
        // placed in the same parent space.
        Vec3 chosen = panel->musicSteps[static_cast<size_t>(step)]->transform().localPosition();
        EXPECT_EQ(panel->musicRing->localPosition(), chosen) << "the ring shows the step";
    }
    // The two kinds are set apart from each other: effects go to 1 while music keeps the 3 left by
    // the loop.
    Tap(panel->effectsSteps[1].get());
    EXPECT_EQ(audio->VolumeStep(SoundKind::Effects), 1);
    EXPECT_EQ(audio->VolumeStep(SoundKind::Music), 3);

    Tap(panel->muteSwitch.get());
    EXPECT_TRUE(audio->IsMuted());
    // Two looks of one switch, of which just one is active at a time; both are checked so that
    // they cannot show together.
    EXPECT_TRUE(panel->muteOn->activeSelf());
    EXPECT_FALSE(panel->muteOff->activeSelf());
    EXPECT_NE(MutedSign::Find(*rt), nullptr);
    // The M key behind the panel's back: the switch shows it.
    rt->input().QueueKeyDown("M");
    // The panel holds the time scale at 0, so the key and the switch's look have to be handled by
    // frames that run without game time passing.
    Frames(2);
    EXPECT_FALSE(audio->IsMuted());
    EXPECT_FALSE(panel->muteOn->activeSelf());
    EXPECT_TRUE(panel->muteOff->activeSelf());
    EXPECT_TRUE(problems.empty()) << problems.front();
}

TEST_F(GrownupsPanelTest, EveryWordShowsInEveryLanguageOfTheTitle) {
    for (LanguageChoice language : LanguageWord::kLanguages) {
        const char* suffix = LanguageWord::SuffixOf(language);
        // The sprite suffix doubles as the language code except for "zht", which starts as
        // "zh-hant". The std::string makes this a comparison of text and not of pointers.
        std::string code = suffix == std::string("zht") ? "zh-hant" : suffix;
        Start(code);
        GrownupsPanel* panel = OpenPanel("title");
        ASSERT_NE(panel, nullptr) << code;
        // Words of the hidden pages take their language as their page opens.
        panel->aboutPage->SetActive(true);
        panel->warning->SetActive(true);
        auto words = panel->gameObject().GetComponentsInChildren<LanguageWord>(true);
        // A lower limit, so that the loop below cannot pass by finding no words to check.
        EXPECT_GE(words.size(), 10u) << code;
        for (LanguageWord* word : words) {
            auto* sprite = word->gameObject().GetComponent<UISprite>();
            ASSERT_NE(sprite, nullptr);
            // The sprite name ends in the suffix, not the code: under "zh-hant" a word has to show
            // its "_zht" sprite.
            EXPECT_EQ(sprite->spriteName(), word->word + "_" + suffix) << code;
        }
        EXPECT_EQ(Problems("LanguageWord"), 0) << code;
    }
}

TEST_F(GrownupsPanelTest, StartOverAsksTheGateAgainAndClearsOnlyPastIt) {
    for (bool right : {false, true}) {
        Start();
        // A toy, coins and the present box are stored before the panel opens, so that the wrong
        // answer has something to keep and the right one something to clear.
        GameData::RecordToy("machine", "machine-3-2");
        GameData::SetPlayerCoin(300);
        GameData::SetPresentBoxOpened(true);
        GrownupsPanel* panel = OpenPanel("title");
        ASSERT_NE(panel, nullptr);
        Tap(panel->startOverButton.get());
        EXPECT_TRUE(panel->warning->activeSelf()) << "the panel says what will go";
        ASSERT_NE(Gate(), nullptr) << "a second question";
        Answer(right);
        Frames(1);
        EXPECT_EQ(Gate(), nullptr);
        if (!right) {
            // The very same object as before the question, not a panel closed and opened again.
            EXPECT_EQ(Panel(), panel) << "the panel stays";
            EXPECT_FALSE(panel->warning->activeSelf());
            EXPECT_EQ(GameData::GetPlayerCoin(), 300);
            EXPECT_EQ(GameData::GetToyGot("machine-3-2"), 1);
            continue;
        }
        EXPECT_EQ(Panel(), nullptr);
        EXPECT_EQ(rt->clock().timeScale(), 1.f);
        EXPECT_EQ(GameData::GetPlayerCoin(), 0);
        EXPECT_EQ(GameData::GetToyGot("machine-3-2"), 0);
        EXPECT_FALSE(GameData::IsPresentBoxOpened());
        // Checked before the seconds below run, as the title loaded in them may store things
        // again.
        EXPECT_FALSE(rt->prefs().HasKey("FirstRun")) << "the next start is a first launch";
        Seconds(3);
        EXPECT_EQ(Loads("title"), 1) << "the road begins again at the title";
        EXPECT_TRUE(problems.empty()) << problems.front();
    }
}

// Walks back one layer at a time: about page to main page, gate to panel, panel to title, and only
// then out of the game.
TEST_F(GrownupsPanelTest, TheBackKeyStepsOutOfTheCornerAndQuitsNothing) {
    Start();
    GrownupsPanel* panel = OpenPanel("title");
    ASSERT_NE(panel, nullptr);
    Tap(panel->aboutButton.get());
    // Holds the key for the given number of frames, then lets it go and runs one more, so that the
    // next call is a new press.
    auto back = [this](int held) {
        rt->input().QueueKeyDown("Escape");
        Frames(held);
        rt->input().QueueKeyUp("Escape");
        Frames(1);
    };
    // If each frame of the hold counted, the first would leave the about page and the next would
    // close the panel.
    back(20);  // held: one step only
    EXPECT_TRUE(panel->mainPage->activeSelf());
    EXPECT_EQ(Panel(), panel);
    Tap(panel->startOverButton.get());
    ASSERT_NE(Gate(), nullptr);
    back(1);
    EXPECT_EQ(Gate(), nullptr);
    EXPECT_EQ(Panel(), panel) << "the gate went, the panel stays";
    back(1);
    EXPECT_EQ(Panel(), nullptr);
    EXPECT_EQ(rt->clock().timeScale(), 1.f);
    // The press that closed the panel must not reach the title's own back key as well.
    EXPECT_FALSE(rt->system().quitRequested());
    back(1);
    EXPECT_TRUE(rt->system().quitRequested()) << "then the title's back key quits, as before";
}

// Just one of the two pages is active at a time, so both are checked on the way in and on the way
// out.
TEST_F(GrownupsPanelTest, TheAboutPageAndBackAgain) {
    Start();
    GrownupsPanel* panel = OpenPanel("selectscene");
    ASSERT_NE(panel, nullptr);
    Tap(panel->aboutButton.get());
    EXPECT_TRUE(panel->aboutPage->activeSelf());
    EXPECT_FALSE(panel->mainPage->activeSelf());
    Tap(panel->backButton.get());
    EXPECT_FALSE(panel->aboutPage->activeSelf());
    EXPECT_TRUE(panel->mainPage->activeSelf());
}

}  // namespace
