// The jewel machine e_06 played by the built-in player: in each of its six themes a whole
// visit reaches the finish panel with nothing warned, in the theme's set with its claw
// character and sound bed (the snowy wind in the ice palace, the bamboo knocks and no loop in
// the bamboo garden, no loop elsewhere); both flowers come up and bring their three balls
// each, and a child's tap on a spitting flower bounces that one; its album panel is the
// jewels' one. And the carousel leads into the machine, its showcase shows its toys, and the
// back key leads out again.
#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <string>
#include <vector>

#include "app/Autoplay.h"
#include "app/ScreenPosition.h"
#include "framework/App.h"
#include "framework/GameData.h"
#include "framework/MgrAudio.h"
#include "menus/CollectionManage.h"
#include "menus/ConfirmView.h"
#include "menus/SlideMachinePanel.h"
#include "menus/ToyMachine.h"
#include "menus/ToyPipeline.h"
#include "platform/Runtime.h"
#include "platform/prefs/SqlitePrefsStore.h"
#include "platform/render/Camera.h"
#include "play/AmbManager.h"
#include "play/CapsuleBall.h"
#include "play/FinishPlane.h"
#include "play/GameManage.h"
#include "platform/skeletal/SkeletonAnimation.h"
#include "themes/Flower.h"
#include "themes/IcePlierClaw.h"
#include "themes/ThemeShop.h"

namespace {

// Three kinds of test share the helpers here. The visit test fills a save for one row of kThemes,
// loads e_06 and alternates Autoplay with 1/30 s frames, gathering flags that are judged once the
// finish panel shows. The other two run at 60 frames a second and send touches and keys through
// the runtime's input queue: one raises the refill event itself and taps a flower, the other goes
// from the carousel into the machine and back. In all three a Problems object listens from before
// the scene loads, and the test ends by asking that it stayed empty or checks it on the way.
constexpr double kFrame = 1.0 / 30;

struct JewelTheme {
    int theme;  // 1-based
    bool icePliers;
    const char* ambience;  // the loop, or none
    bool bamboo;
};

void PrintTo(const JewelTheme& c, std::ostream* os) { *os << "theme " << c.theme; }

// Theme 3 is the one row with a loop and theme 6 the one with bamboo; the ice pliers come in
// themes 3 and 5.
const JewelTheme kThemes[] = {
    {1, false, "", false}, {2, false, "", false}, {3, true, "windandsnow", false},
    {4, false, "", false}, {5, true, "", false},  {6, false, "", true},
};

// Removes its directory on destruction, so it is declared ahead of the Runtime and outlives the
// open save. The tag and process id in the name keep themes and parallel runs from sharing a save.
class SaveFile {
public:
    explicit SaveFile(const std::string& tag)
        : dir_(std::filesystem::temp_directory_path() / ("toyclaw-" + tag + "-" + std::to_string(::getpid()))) {
        std::filesystem::create_directories(dir_);
    }
    ~SaveFile() { std::filesystem::remove_all(dir_); }
    std::string path() const { return (dir_ / "prefs.db").string(); }

private:
    std::filesystem::path dir_;
};

RuntimeSettings Settings() {
    RuntimeSettings s;
    s.contentDir = std::string(TOYCLAW_BUILD_DIR) + "/content";
    // The same seed on every run, so that a failure can be played again.
    s.seed = 3;
    s.forceDebugLog = true;  // warnings are what the tests look for
    return s;
}

// Keeps the text of every log message above or beside the plain Log level, in the order they
// arrive, so First() gives the earliest one, often the cause of the rest. Create it before
// App::Instance() and LoadScene, or what they log is missed.
struct Problems {
    std::vector<std::string> lines;
    explicit Problems(Runtime& rt) {
        rt.log().AddSink([this](double, LogLevel level, const std::string& text) {
            if (level != LogLevel::Log) lines.push_back(text);
        });
    }
    std::string First() const { return lines.empty() ? "" : lines.front(); }
};

class JewelVisitTest : public ::testing::TestWithParam<JewelTheme> {};

TEST_P(JewelVisitTest, AWholeVisitPlaysInTheThemeWithBothFlowersAndNoWarning) {
    const JewelTheme& c = GetParam();
    SaveFile save("jewel-theme-" + std::to_string(c.theme));
    {
        // Everything owned, so the player does not go shopping and the visit stays in the theme.
        auto store = SqlitePrefsStore::Open(save.path());
        // Stored from 0 while the table counts from 1: theme 3 is saved as 2, and themeNumber is
        // compared with 2 below.
        store->SetInt("jewelrySceneTheme", c.theme - 1);
        for (int n = 2; n <= 6; ++n) store->SetInt("jewelryTheme" + std::to_string(n), 1);
    }
    Runtime rt{Settings()};
    rt.SetPrefs(SqlitePrefsStore::Open(save.path()));
    Problems problems(rt);
    App::Instance();
    ASSERT_TRUE(rt.LoadScene("e_06"));
    rt.Frame(kFrame);

    auto* shop = rt.world().FindObjectOfType<ThemeShop>();
    ASSERT_NE(shop, nullptr);
    EXPECT_EQ(shop->themeNumber, c.theme - 1);
    // Exactly one set may be active: for theme 3 that is sceneThemes[2], and the other five must
    // be off. With fewer than six sets at() throws and the test fails.
    for (int n = 1; n <= 6; ++n) EXPECT_EQ(shop->sceneThemes.at(static_cast<size_t>(n - 1))->activeSelf(), n == c.theme);
    auto* claw = rt.world().FindObjectOfType<PlierClaw>();  // the frosty pliers are pliers too
    ASSERT_NE(claw, nullptr);
    EXPECT_EQ(dynamic_cast<IcePlierClaw*>(claw) != nullptr, c.icePliers);
    EXPECT_EQ(GameManage::Instance()->toyKind, "jewelry");
    std::vector<CollectionManage*> albums = rt.world().FindObjectsOfType<CollectionManage>(true);  // closed
    ASSERT_EQ(albums.size(), 1u);
    EXPECT_EQ(albums[0]->toysName, "jewelry") << "the album panel inside the machine";
    auto* amb = rt.world().FindObjectOfType<AmbManager>();
    EXPECT_EQ(amb->m_sceneType, AmbManager::SceneType::Jewelry);

    // A Ref and not a plain pointer, because the object may be destroyed before the visit ends;
    // the loop tests it on each frame.
    Ref<Flower> flowers(rt.world().FindObjectOfType<Flower>());
    ASSERT_TRUE(flowers);
    Autoplay player;
    MgrAudio* audio = App::Audio();
    bool finished = false, up1 = false, up2 = false, bothDelivered = false, bambooHeard = false, otherLoop = false;
    // The limit is 21600 frames, 12 minutes of game time, so a visit that hangs still ends in a
    // failure.
    for (int frame = 0; frame < 30 * 60 * 12 && !finished; ++frame) {
        player.BeforeFrame(rt);
        rt.Frame(kFrame);
        if (flowers) {
            up1 = up1 || flowers->flowerAnim_1->gameObject().activeInHierarchy();
            up2 = up2 || flowers->flowerAnim_2->gameObject().activeInHierarchy();
            // Both counts and the six templates (3 + 3) must be seen in the same frame. The flag
            // then stays set, so it does not matter if the flowers go afterwards.
            bothDelivered = bothDelivered || (flowers->deliveredCount_1 == 3 && flowers->deliveredCount_2 == 3 &&
                                              flowers->batchTemplates.size() == 6);
        }
        // A knock is a one-shot: its source object lives while it sounds.
        if (!bambooHeard)
            for (GameObject* o : rt.world().AllObjects()) bambooHeard = bambooHeard || o->name().rfind("Audio:bamboo", 0) == 0;
        // One frame with any of these loops is enough to set the flag for good, so a bed that
        // sounds briefly at the start is caught too.
        for (const char* loop : {"amb_happyhouse", "amb_teahouse", "abm_vacuum", "windandwarm"})
            otherLoop = otherLoop || audio->IsSoundPlaying(loop);
        auto* finish = rt.world().FindObjectOfType<FinishPlane>();
        if (finish && finish->m_Plane && finish->m_Plane->activeInHierarchy()) finished = true;
    }
    ASSERT_TRUE(finished) << "the visit never reached the finish panel";
    EXPECT_GE(GameManage::Instance()->catchBallCount, 30);
    EXPECT_TRUE(problems.lines.empty()) << problems.lines.size() << " warnings, the first: " << problems.First();
    EXPECT_TRUE(up1 && up2) << "both flowers come up at the refill";
    EXPECT_TRUE(bothDelivered) << "each flower brought its three balls";
    EXPECT_EQ(amb->currentAmb, c.ambience);
    if (*c.ambience) {
        EXPECT_TRUE(audio->IsSoundPlaying(c.ambience)) << "still looping at the end";
    }
    // Checked both ways: theme 6 must have had a knock, and a knock in any other theme fails.
    EXPECT_EQ(bambooHeard, c.bamboo);
    EXPECT_FALSE(otherLoop) << "no other machine's sound bed";
}

// The generated name ends the test's name, as in Theme3, so one theme can be chosen with a gtest
// filter. gtest requires these names to be unique.
INSTANTIATE_TEST_SUITE_P(SixThemes, JewelVisitTest, ::testing::ValuesIn(kThemes),
                         [](const ::testing::TestParamInfo<JewelTheme>& info) {
                             return "Theme" + std::to_string(info.param.theme);
                         });

// A tap where a widget or world object is drawn, as a finger would.
void TapDrawn(Runtime& rt, const GameObject& object) {
    std::optional<Vec2> drawn = ScreenPosition(rt, object);
    // A failed ASSERT leaves only this helper; the calling test goes on without the tap, and its
    // own checks decide what follows.
    ASSERT_TRUE(drawn) << object.name();
    // ScreenPosition and the input queue count y from opposite edges, hence the flip: on a screen
    // 640 high, 600 becomes 40.
    Vec2 at{drawn->x, static_cast<float>(rt.system().screenHeight()) - drawn->y};
    rt.input().QueueFingerDown(0, at);
    // A frame between press and release, so that the finger is down for one frame and lifted in
    // the next.
    rt.Frame(1.0 / 60);
    rt.input().QueueFingerUp(0, at);
    rt.Frame(1.0 / 60);
}

// Whole frames only, the fraction is cut off: 2.5 s gives 150 frames and 0.05 s gives 3.
void Play(Runtime& rt, double seconds) {
    for (int i = 0; i < static_cast<int>(seconds * 60); ++i) rt.Frame(1.0 / 60);
}

TEST(JewelFlowerTapTest, AChildsTapOnAFlowerWhileItSpitsBouncesThatFlowerOnly) {
    Runtime rt{Settings()};
    Problems problems(rt);
    App::Instance();
    ASSERT_TRUE(rt.LoadScene("e_06"));
    Play(rt, 1);
    auto* flowers = rt.world().FindObjectOfType<Flower>();
    ASSERT_NE(flowers, nullptr);
    // Raising the refill event directly brings the flowers up without playing the catches that
    // would lead to it.
    GameManage::Instance()->addCapsuleEvent.Invoke();
    Play(rt, 2.5);  // both spitting
    // Without an active trigger the tap would land on nothing and the checks below would say
    // nothing about the flower.
    ASSERT_TRUE(flowers->clickTrigger_1->activeInHierarchy());
    TapDrawn(rt, *flowers->clickTrigger_1);
    // With the two frames inside TapDrawn this makes five frames since the finger went down, about
    // 0.08 s, so the scale is read early in the bounce.
    Play(rt, 0.05);
    EXPECT_GT(flowers->m_Flower_1->transform().localScale().x, 1.05f) << "the tapped flower bounces";
    EXPECT_FLOAT_EQ(flowers->m_Flower_2->transform().localScale().x, 1.f) << "the other does not";
    EXPECT_TRUE(problems.lines.empty()) << problems.First();
}

TEST(JewelMachineRoadTest, TheCarouselOpensTheJewelMachineAndTheBackKeyLeadsBack) {
    Runtime rt{Settings()};
    Problems problems(rt);
    App::Instance();
    // The slot counts from 0 and sceneSign from 1: slot 5 is the machine with sceneSign 6, which
    // opens e_06 and has the album collection_6. It is set before the carousel loads, so that the
    // carousel can start on this machine.
    GameData::SetSelectSceneSign(5);  // the jewel machine's slot
    for (const char* toy : {"jewelry-4-1", "jewelry-9-3"}) GameData::SetToyGot(toy, 1);
    ASSERT_TRUE(rt.LoadScene("selectscene"));
    Play(rt, 2);
    ToyMachine* jewels = nullptr;
    for (ToyMachine* m : rt.world().FindObjectsOfType<ToyMachine>())
        if (m->sceneSign == 6) jewels = m;
    ASSERT_NE(jewels, nullptr);
    EXPECT_EQ(jewels->toyKind, "jewelry");
    EXPECT_TRUE(jewels->sceneReady);
    EXPECT_FALSE(jewels->shutter->activeSelf()) << "its shutter is gone";
    ToyPipeline* showcase = nullptr;
    for (ToyPipeline* p : rt.world().FindObjectsOfType<ToyPipeline>())
        if (p->_machine.get() == jewels) showcase = p;
    ASSERT_NE(showcase, nullptr);
    EXPECT_EQ(showcase->AlbumName(), "collection_6");
    EXPECT_EQ(showcase->shownToys.size(), 2u) << "its showcase shows the jewels caught";
    // rfind with start 0 can match only at the front, so this is a test for the prefix:
    // jewelry-4-1 gives 0 and passes.
    for (const std::string& toy : showcase->shownToys) EXPECT_EQ(toy.rfind("jewelry-", 0), 0u) << toy;
    auto* carousel = rt.world().FindObjectOfType<SlideMachinePanel>();
    // The tap below is meant for the machine in front, so the test stops here if the carousel
    // stands at another.
    ASSERT_EQ(carousel->currentMachine.get(), &jewels->transform());

    Vec3 window = jewels->transform().position() + Vec3{0, 1, 0};
    // WorldToScreenPoint already counts y the way the input queue does, so there is no flip here
    // as in TapDrawn.
    Vec3 p = Camera::main(rt)->WorldToScreenPoint(window);
    rt.input().QueueFingerDown(0, {p.x, p.y});
    rt.Frame(1.0 / 60);
    rt.input().QueueFingerUp(0, {p.x, p.y});
    // The first of these 300 frames takes in the release; the rest leave time for the change of
    // scene.
    Play(rt, 5);
    ASSERT_EQ(rt.world().activeScene(), "e_06");
    Play(rt, 3);

    rt.input().QueueKeyDown("Escape");
    rt.input().QueueKeyUp("Escape");
    Play(rt, 0.5);
    auto* confirm = rt.world().FindObjectOfType<ConfirmView>();
    ASSERT_NE(confirm, nullptr) << "the back key asks before leaving the machine";
    ASSERT_TRUE(confirm->trueButton);
    TapDrawn(rt, *confirm->trueButton);
    Play(rt, 5);
    EXPECT_EQ(rt.world().activeScene(), "selectscene");
    EXPECT_TRUE(problems.lines.empty()) << problems.lines.size() << " warnings, the first: " << problems.First();
}

}  // namespace
