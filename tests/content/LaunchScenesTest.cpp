// The road into the game as a child meets it, on the baked scenes: the brand splash with its
// five sounds and the slide, the logo that a tap skips only after its first 0.3 s, and the
// title in the player's language with its voice and a start button that counts one tap.
#include <algorithm>
#include <string>

#include "framework/MgrAudio.h"
#include "framework/MgrLevel.h"
#include "menus/Logo.h"
#include "menus/SplashScreen.h"
#include "menus/TitleManage.h"
#include "platform/tween/Tween.h"
#include "tests/content/LaunchFixture.h"

namespace {

using launchtest::LaunchFixture;

class LaunchScenesTest : public LaunchFixture {};

TEST_F(LaunchScenesTest, TheSplashPlaysItsFiveSoundsInOrderSlidesItsMarkAndOpensTheLogo) {
    Start();
    Open("splash");
    auto* splash = rt->world().FindObjectOfType<SplashScreen>();
    ASSERT_NE(splash, nullptr);
    ASSERT_TRUE(splash->_Tamsk);
    float markY = splash->_Tamsk->transform().localPosition().y;
    // Each sound starts on its own beat: 0, 0.7, 1.3, 1.8 and 3.3 s in.
    struct Beat {
        const char* clip;
        double at;
    } beats[] = {{"quorvel_idea", 0}, {"quorvel_aha", 0.7}, {"quorvel_water", 1.3}, {"quorvel_new_brand", 1.8},
                 {"quorvel_end", 3.3}};
    double now = 0;
    for (auto& b : beats) {
        Seconds(b.at - now - 0.05);
        EXPECT_EQ(App::Audio()->SceneSource(b.clip), nullptr) << b.clip << " too early";
        Seconds(0.1);
        EXPECT_NE(App::Audio()->SceneSource(b.clip), nullptr) << b.clip;
        now = b.at + 0.05;
    }
    Seconds(3.6 + SplashScreen::kSlideSeconds - now - 0.05);  // the slide ends
    EXPECT_NEAR(splash->_Tamsk->transform().localPosition().y, markY - SplashScreen::kSlide, 0.5f);
    EXPECT_EQ(rt->world().activeScene(), "splash");
    Seconds(0.3);
    EXPECT_EQ(rt->world().activeScene(), "logo");
    EXPECT_TRUE(problems.empty()) << problems.front();
}

TEST_F(LaunchScenesTest, ALogoTapCountsOnlyAfterItsFirstMomentsAndGoesToTheTitleOnce) {
    Start();
    Open("logo");
    auto* logo = rt->world().FindObjectOfType<Logo>();
    ASSERT_NE(logo, nullptr);
    Frames(1);
    rt->input().QueueKeyDown("Space");
    Frames(1);
    rt->input().QueueKeyUp("Space");
    TapScreen({640, 360});
    Seconds(0.2);  // still in its first 0.3 s
    EXPECT_FALSE(App::Level()->busy()) << "a tap in the first 0.3 s does nothing";
    Seconds(0.1);
    ASSERT_TRUE(logo->skipAllowed());
    TapScreen({640, 360});
    EXPECT_TRUE(App::Level()->busy());
    EXPECT_EQ(App::Level()->loadingSceneName(), "title");
    Seconds(logo->delay + 2);  // past the logo's own timer
    EXPECT_EQ(rt->world().activeScene(), "title");
    EXPECT_EQ(Loads("title"), 1) << "the logo's timer must not change the scene a second time";
}

TEST_F(LaunchScenesTest, LeftAloneTheLogoGoesToTheTitleAfterItsDelay) {
    Start();
    Open("logo");
    float delay = rt->world().FindObjectOfType<Logo>()->delay;
    Seconds(delay - 0.1);
    EXPECT_FALSE(App::Level()->busy());
    Seconds(0.2);
    EXPECT_EQ(App::Level()->loadingSceneName(), "title");
    Seconds(1);
    EXPECT_EQ(Loads("title"), 1);
}

TEST_F(LaunchScenesTest, TheTitleAndItsVoiceFollowTheSystemLanguage) {
    struct Case {
        const char* language;
        const char* title;
        const char* voice;
        double voiceAfter;
    } cases[] = {{"en", "EnglishTitle", "subtitle_english", 0.02}, {"zh_CN", "ChineseTitle", "subtitle_china", 0.06},
                 {"zh_TW", "ChineseTraTitle", "subtitle_china", 0.06}, {"ja", "JapaneseTitle", "subtitle_japan", 0},
                 // Korean has its own title but the English voice.
                 {"ko", "KoreanTitle", "subtitle_english", 0.02}, {"fr", "EnglishTitle", "subtitle_english", 0.02}};
    const char* voices[] = {"subtitle_english", "subtitle_china", "subtitle_japan"};
    for (auto& c : cases) {
        Start(c.language);
        Open("title");
        Frames(1);  // the title starts
        auto* title = rt->world().FindObjectOfType<TitleManage>();
        ASSERT_NE(title, nullptr);
        std::pair<const char*, Ref<GameObject>> titles[] = {
            {"ChineseTitle", title->ChineseTitle}, {"ChineseTraTitle", title->ChineseTraTitle},
            {"JapaneseTitle", title->JapaneseTitle}, {"EnglishTitle", title->EnglishTitle},
            {"KoreanTitle", title->KoreanTitle}};
        for (auto& [name, object] : titles) {
            ASSERT_TRUE(object) << name;
            EXPECT_EQ(object->activeSelf(), std::string(name) == c.title) << c.language << ": " << name;
        }
        EXPECT_EQ(App::Audio()->SceneSource(c.voice) != nullptr, c.voiceAfter == 0) << c.language;
        Seconds(0.1);
        for (const char* v : voices)
            EXPECT_EQ(App::Audio()->SceneSource(v) != nullptr, std::string(v) == c.voice) << c.language << ": " << v;
        EXPECT_NE(App::Audio()->SceneSource("bgm"), nullptr) << c.language;
        EXPECT_TRUE(problems.empty()) << c.language << ": " << problems.front();
    }
}

TEST_F(LaunchScenesTest, TheStartButtonWaitsOutTheFirstSecondAndCountsOneTap) {
    Start();
    Open("title");
    auto* title = rt->world().FindObjectOfType<TitleManage>();
    ASSERT_NE(title, nullptr);
    GameObject* button = title->startButton.get();
    Frames(1);
    TapWidget(button);
    Seconds(0.5);
    TapWidget(button);
    EXPECT_EQ(App::Audio()->SceneSource("button_click"), nullptr) << "taps in the first second do nothing";
    EXPECT_EQ(Problems("selectscene"), 0);
    Seconds(0.6);
    ASSERT_FALSE(title->busy());
    TapWidget(button);
    EXPECT_NE(App::Audio()->SceneSource("button_click"), nullptr);
    TapWidget(button);
    EXPECT_TRUE(title->busy());
    // One change asked for; where the carousel is not in the content it is refused, and the
    // player stays on the title.
    bool carousel = rt->content().Exists(Content::ScenePath("selectscene"));
    if (carousel) {
        Seconds(4);
        EXPECT_EQ(Loads("selectscene"), 1);
    } else {
        EXPECT_EQ(Problems("selectscene"), 1) << "one change, not two";
        Seconds(1);
        EXPECT_EQ(rt->world().activeScene(), "title");
    }
}

TEST_F(LaunchScenesTest, TheThreeMachinesBreatheOneAfterTheOther) {
    Start();
    Open("title");
    auto* title = rt->world().FindObjectOfType<TitleManage>();
    Ref<Transform> machines[] = {title->backMachine_1, title->backMachine_2, title->backMachine_3};
    for (auto& m : machines) ASSERT_TRUE(m);
    // Over one breath each goes to (0.95, 1.05) and back, the three 0.05 s apart.
    float least[3] = {1, 1, 1}, most[3] = {1, 1, 1};
    int leastFrame[3] = {0, 0, 0};
    float back = 0;  // the first machine after its least width
    for (int frame = 0; frame < 76; ++frame) {
        Frames(1);
        for (int i = 0; i < 3; ++i) {
            Vec3 s = machines[i]->localScale();
            if (s.x < least[i]) {
                least[i] = s.x;
                leastFrame[i] = frame;
            }
            most[i] = std::max(most[i], s.y);
        }
        if (frame > leastFrame[0] + 10) back = std::max(back, machines[0]->localScale().x);
    }
    for (int i = 0; i < 3; ++i) {
        EXPECT_NEAR(least[i], 0.95f, 0.002f) << i;
        EXPECT_NEAR(most[i], 1.05f, 0.002f) << i;
    }
    EXPECT_EQ(leastFrame[1] - leastFrame[0], 3);  // 0.05 s at 60 frames a second
    EXPECT_EQ(leastFrame[2] - leastFrame[0], 6);
    EXPECT_NEAR(back, 1, 0.002f) << "and back";
}

}  // namespace
