// The back key and the home button on the baked dialog: a machine's back key asks once with
// the confirm dialog while time stands still, the title's quits, the carousel's goes back
// once however long the key is held; the home button waits out its first second.
#include <string>

#include "framework/MgrLevel.h"
#include "menus/ConfirmView.h"
#include "menus/Home.h"
#include "menus/QuitApp.h"
#include "platform/ui/UISprite.h"
#include "tests/content/LaunchFixture.h"

namespace {

using launchtest::LaunchFixture;

// Drives the back key and the home button with queued input and simulated frames, then reads the
// outcome from the world, the clock and App::Level(). A test calls Start() first, then BackKey()
// or builds a Home object itself, and runs Frames() or Seconds() after the input so that it takes
// effect. BackKey() returns its component after one frame has run. Dialogs() and Dialog() search
// the world anew on each call, so they follow dialogs that open and close.
class NavigationDialogsTest : public LaunchFixture {
protected:
    // Type and level are set before the first frame runs, so the component already has both when
    // it first updates.
    QuitApp* BackKey(BackType type, const std::string& level) {
        InterfaceRoot();
        auto* quit = rt->world().CreateObject("QuitApp")->AddComponent<QuitApp>();
        quit->_BackType = type;
        quit->LevelName = level;
        Frames(1);
        return quit;
    }
    int Dialogs() { return static_cast<int>(rt->world().FindObjectsOfType<ConfirmView>().size()); }
    ConfirmView* Dialog() { return rt->world().FindObjectOfType<ConfirmView>(); }
};

TEST_F(NavigationDialogsTest, AHeldBackKeyOpensOneDialogAndTimeStandsStillUntilItCloses) {
    Start();
    BackKey(BackType::EXP, "logo");
    // No key-up follows, so the key is held for all 30 frames. A dialog opened per frame, not per
    // press, would push the count above 1.
    rt->input().QueueKeyDown("Escape");
    Frames(30);
    EXPECT_EQ(Dialogs(), 1);
    EXPECT_EQ(rt->clock().timeScale(), 0);
    // Nothing timed moves meanwhile.
    double before = rt->clock().time();
    Frames(30);
    // Exact equality holds for these doubles because a frame at time scale 0 adds nothing to the
    // clock.
    EXPECT_EQ(rt->clock().time(), before);

    // Closed with the key still down: it stays closed until the key is pressed again.
    TapWidget(Dialog()->closeButton.get());
    Frames(10);
    EXPECT_EQ(Dialogs(), 0);
    EXPECT_EQ(rt->clock().timeScale(), 1);
    // The earlier reading was taken while time stood still, so the clock passes it only if it ran
    // after the close.
    EXPECT_GT(rt->clock().time(), before);
    rt->input().QueueKeyUp("Escape");
    // The release gets a frame of its own, so the next key-down arrives as a new press and not as
    // part of the old hold.
    Frames(1);
    rt->input().QueueKeyDown("Escape");
    Frames(2);
    EXPECT_EQ(Dialogs(), 1);
    EXPECT_TRUE(problems.empty()) << problems.front();
}

TEST_F(NavigationDialogsTest, ABackKeyPressedAndLetGoWithinOneFrameStillAsks) {
    Start();
    BackKey(BackType::EXP, "logo");
    // Both events are queued before a single frame, so the key is already up when the frame ends.
    // Code that asked only whether the key is down at that point would miss the tap.
    rt->input().QueueKeyDown("Escape");
    rt->input().QueueKeyUp("Escape");
    Frames(1);
    EXPECT_EQ(Dialogs(), 1);
    Frames(5);
    EXPECT_EQ(Dialogs(), 1) << "one tap, one dialog";
}

TEST_F(NavigationDialogsTest, ConfirmingGoesToTheScenesLevelAndGivesTimeBack) {
    Start();
    BackKey(BackType::EXP, "logo");
    rt->input().QueueKeyDown("Escape");
    Frames(1);
    rt->input().QueueKeyUp("Escape");
    Frames(1);
    ConfirmView* dialog = Dialog();
    ASSERT_NE(dialog, nullptr);
    EXPECT_EQ(dialog->_BackLevelName, "logo");
    // The scale and the target scene are read right after the tap, while the load is still under
    // way; the 4 seconds below let it finish.
    TapWidget(dialog->trueButton.get());
    EXPECT_EQ(rt->clock().timeScale(), 1);
    EXPECT_EQ(App::Level()->loadingSceneName(), "logo");
    Seconds(4);
    EXPECT_EQ(rt->world().activeScene(), "logo");
    EXPECT_EQ(Dialogs(), 0);
}

TEST_F(NavigationDialogsTest, ASceneChangeWhileTheDialogIsOpenClosesItAndTimeRunsAgain) {
    Start();
    BackKey(BackType::EXP, "title");
    rt->input().QueueKeyDown("Escape");
    Frames(2);
    ASSERT_EQ(Dialogs(), 1);
    // The load is started directly and no dialog button is tapped, so only the scene change can
    // close the dialog and restore the time scale.
    ASSERT_TRUE(App::Level()->LoadScene("logo", 0, LoadMode::Default));
    Frames(3);
    EXPECT_EQ(Dialogs(), 0);
    EXPECT_EQ(rt->clock().timeScale(), 1);
}

TEST_F(NavigationDialogsTest, TheDialogShowsTheRootOfThePlayersLanguage) {
    // The last four languages expect the English root. For zh_HK only ChineseTr may be active, so
    // choosing by the leading "zh" alone would fail.
    struct Case {
        const char* language;
        const char* root;
    } cases[] = {{"en", "English"}, {"zh", "Chinese"}, {"zh_HK", "ChineseTr"}, {"ja", "Japanese"},
                 {"ko", "English"}, {"ru", "English"}, {"de", "English"}, {"da", "English"}};
    for (auto& c : cases) {
        Start(c.language);
        BackKey(BackType::EXP, "title");
        rt->input().QueueKeyDown("Escape");
        Frames(2);
        ConfirmView* d = Dialog();
        ASSERT_NE(d, nullptr) << c.language;
        for (const char* root : {"English", "Chinese", "ChineseTr", "Japanese"}) {
            // Three of the four roots are inactive, yet each must be found, so a missing root is
            // told apart from a hidden one.
            Transform* t = d->transform().Find(std::string("Card/") + root);
            ASSERT_NE(t, nullptr) << root;
            EXPECT_EQ(t->gameObject().activeSelf(), std::string(root) == c.root) << c.language << ": " << root;
        }
    }
}

TEST_F(NavigationDialogsTest, AHeldBackKeyOnTheCarouselGoesBackOnceAndOnTheTitleQuits) {
    Start();
    BackKey(BackType::Title, "logo");
    rt->input().QueueKeyDown("Escape");
    // Long enough for the first load to finish and for a key still held to start a second one,
    // which Loads() would count.
    Seconds(5);
    EXPECT_EQ(Loads("logo"), 1);
    EXPECT_EQ(Dialogs(), 0);

    Start();
    BackKey(BackType::Quit, "title");
    // Checked before the key goes down, so the quit seen below comes from the key and not from the
    // component's first frame.
    EXPECT_FALSE(rt->system().quitRequested());
    rt->input().QueueKeyDown("Escape");
    Frames(1);
    EXPECT_TRUE(rt->system().quitRequested());
}

TEST_F(NavigationDialogsTest, TheHomeButtonWaitsItsFirstSecondThenLeavesOnce) {
    Start();
    GameObject* root = InterfaceRoot();
    GameObject* button = rt->world().CreateObject("Home", &root->transform());
    auto* home = button->AddComponent<Home>();
    home->_NextLevel = "logo";
    Frames(1);
    home->OnClick();
    EXPECT_FALSE(App::Level()->busy()) << "a tap in the first second does nothing";
    Seconds(1);
    home->OnClick();
    EXPECT_FALSE(home->IsReady());
    EXPECT_EQ(App::Level()->loadingSceneName(), "logo");
    home->SetReady(true);  // even ready again, a second tap within 0.8 s is ignored
    home->OnClick();
    // An accepted click clears the ready state, as the first one did, so a button that is still
    // ready shows that this click was ignored.
    EXPECT_TRUE(home->IsReady());
    Seconds(4);
    EXPECT_EQ(Loads("logo"), 1);
}

TEST_F(NavigationDialogsTest, AUsedHomeButtonShowsItsPressedLookAndWaitsToBeGivenBack) {
    Start();
    GameObject* root = InterfaceRoot();
    GameObject* button = rt->world().CreateObject("Home", &root->transform());
    GameObject* normal = rt->world().CreateObject("Normal", &button->transform());
    GameObject* pressed = rt->world().CreateObject("Pressed", &button->transform());
    for (GameObject* look : {normal, pressed}) look->AddComponent<UISprite>();
    auto* home = button->AddComponent<Home>();
    home->_LockSprite = normal;
    // The normal look goes into _LockSprite and the pressed one into _UnlockSprite. The scale
    // checks below rest on this pairing.
    home->_UnlockSprite = pressed;
    home->_NextLevel = "nowhere";  // refused: the player stays
    Frames(1);
    EXPECT_EQ(pressed->transform().localScale().x, 0) << "the pressed look waits hidden";
    Seconds(1);
    home->OnClick();
    Seconds(1);
    EXPECT_FALSE(home->IsReady());
    // The looks swap by scale, not by being switched off, so the test waits a second and allows a
    // small tolerance.
    EXPECT_NEAR(pressed->transform().localScale().x, 1, 0.01f);
    EXPECT_NEAR(normal->transform().localScale().x, 0, 0.01f);
    // The count so far serves as the baseline: a used button must leave it as it is, and one given
    // back must raise it by exactly one.
    int refused = Problems("nowhere");
    home->OnClick();  // used: nothing
    EXPECT_EQ(Problems("nowhere"), refused);
    home->SetReady(true);
    Seconds(1);
    EXPECT_NEAR(normal->transform().localScale().x, 1, 0.01f);
    home->OnClick();
    EXPECT_EQ(Problems("nowhere"), refused + 1) << "given back, it leaves again";
}

}  // namespace
