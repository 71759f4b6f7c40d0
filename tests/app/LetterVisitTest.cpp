// The letters machine e_03 played by the built-in player: in each of its six themes a whole
// visit reaches the finish panel with nothing warned, in the theme's set with its claw
// character and ambience; the blue cloud brings balls, the hail freezes some in ice that the
// child taps open. And the carousel leads into the machine and the back key out again, and
// the machine's showcase into its album.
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
#include "themes/BlueCloud.h"
#include "themes/HailFreeze.h"
#include "themes/IcePlierClaw.h"
#include "themes/ThemeShop.h"

namespace {

// The visit test writes a save for one row of kThemes, loads e_03 and lets Autoplay play it in
// frames of 1/30 s, while flags and maxima record the cloud, the hail and the wind; they are
// judged when the finish panel has shown. The road test has no built-in player: it sends touches
// and the back key through the input queue at 60 frames a second and follows the active scene from
// carousel to machine, back, and on to the album. Both listen for warnings through Problems, which
// has to be attached before the scene loads.
constexpr double kFrame = 1.0 / 30;

struct LetterTheme {
    int theme;  // 1-based
    bool icePliers;
    const char* ambience;
    bool warmWind;
};

void PrintTo(const LetterTheme& c, std::ostream* os) { *os << "theme " << c.theme; }

// The ice pliers belong to themes 4 to 6; theme 4 alone has the teahouse bed and theme 6 alone the
// warm wind.
const LetterTheme kThemes[] = {
    {1, false, "amb_happyhouse", false}, {2, false, "amb_happyhouse", false}, {3, false, "amb_happyhouse", false},
    {4, true, "amb_teahouse", false},    {5, true, "amb_happyhouse", false},  {6, true, "amb_happyhouse", true},
};

// The directory lives as long as this object and is deleted with its contents, so the object must
// be declared before the Runtime that keeps the save open.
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
    // Fixed, so that each run of a theme plays out from the same seed.
    s.seed = 3;
    s.forceDebugLog = true;  // warnings are what the tests look for
    return s;
}

// Gathers the messages of any level but Log, oldest first. First() may be called on an empty list
// and then gives an empty text.
struct Problems {
    std::vector<std::string> lines;
    explicit Problems(Runtime& rt) {
        rt.log().AddSink([this](double, LogLevel level, const std::string& text) {
            if (level != LogLevel::Log) lines.push_back(text);
        });
    }
    std::string First() const { return lines.empty() ? "" : lines.front(); }
};

class LetterVisitTest : public ::testing::TestWithParam<LetterTheme> {};

TEST_P(LetterVisitTest, AWholeVisitPlaysInTheThemeWithItsCloudItsHailAndNoWarning) {
    const LetterTheme& c = GetParam();
    SaveFile save("letter-theme-" + std::to_string(c.theme));
    {
        // Everything owned, so the player does not go shopping and the visit stays in the theme.
        auto store = SqlitePrefsStore::Open(save.path());
        // Theme numbers are saved from 0: theme 6 is stored as 5. The ownership keys count from 1,
        // and theme 1 gets none.
        store->SetInt("letterSceneTheme", c.theme - 1);
        for (int n = 2; n <= 6; ++n) store->SetInt("letterTheme" + std::to_string(n), 1);
    }
    Runtime rt{Settings()};
    rt.SetPrefs(SqlitePrefsStore::Open(save.path()));
    Problems problems(rt);
    App::Instance();
    ASSERT_TRUE(rt.LoadScene("e_03"));
    rt.Frame(kFrame);

    auto* shop = rt.world().FindObjectOfType<ThemeShop>();
    ASSERT_NE(shop, nullptr);
    EXPECT_EQ(shop->themeNumber, c.theme - 1);
    // The shown theme's set must be on and the five others off; for theme 4 only sceneThemes[3] is
    // active.
    for (int n = 1; n <= 6; ++n) EXPECT_EQ(shop->sceneThemes.at(static_cast<size_t>(n - 1))->activeSelf(), n == c.theme);
    auto* claw = rt.world().FindObjectOfType<PlierClaw>();  // the frosty pliers are pliers too
    ASSERT_NE(claw, nullptr);
    // The search above finds either kind of pliers by their base class, and the cast tells them
    // apart: it must succeed in themes 4 to 6 and give null in 1 to 3.
    EXPECT_EQ(dynamic_cast<IcePlierClaw*>(claw) != nullptr, c.icePliers);
    EXPECT_EQ(GameManage::Instance()->toyKind, "letter");

    Ref<BlueCloud> cloud(rt.world().FindObjectOfType<BlueCloud>());
    ASSERT_TRUE(cloud);
    // The showers are kept as Refs because they can go during the visit. Their order is the order
    // of the search, and the check on hails[0] after the loop takes the first one for the first
    // shower.
    std::vector<Ref<HailFreeze>> hails;
    for (HailFreeze* h : rt.world().FindObjectsOfType<HailFreeze>()) hails.emplace_back(h);
    ASSERT_EQ(hails.size(), 2u) << "two showers: at the 6th and the 9th catch";

    Autoplay player;
    MgrAudio* audio = App::Audio();
    // casedWhileFrozen, windAll and windNever start true and a single frame against them turns
    // them false for good; finished and cloudCame work the other way round.
    bool finished = false, cloudCame = false, casedWhileFrozen = true, windAll = true, windNever = true;
    int mostFrozen = 0;
    // Stops after 21600 frames, 12 minutes of game time, if the finish panel never shows.
    for (int frame = 0; frame < 30 * 60 * 12 && !finished; ++frame) {
        player.BeforeFrame(rt);
        rt.Frame(kFrame);
        cloudCame = cloudCame || (cloud && cloud->cloudAnim && cloud->cloudAnim->gameObject().activeInHierarchy());
        for (auto& h : hails) {
            if (!h) continue;
            // The highest number seen is kept, since the list may be empty again by the end once
            // the ice is tapped open.
            mostFrozen = std::max(mostFrozen, static_cast<int>(h->frozenBalls.size()));
            for (auto& ball : h->frozenBalls)
                if (ball && !(ball->isFrozen && ball->iceAnim && ball->iceAnim->gameObject().activeSelf()))
                    casedWhileFrozen = false;
        }
        // The first second is left out, so that the wind has time to start. After it, a wind that
        // blows in some frames and not in others makes both flags false, and the theme fails
        // whichever one it is judged by.
        if (rt.clock().time() > 1) {
            bool wind = audio->IsSoundPlaying("windandwarm");
            windAll = windAll && wind;
            windNever = windNever && !wind;
        }
        auto* finish = rt.world().FindObjectOfType<FinishPlane>();
        if (finish && finish->m_Plane && finish->m_Plane->activeInHierarchy()) finished = true;
    }
    ASSERT_TRUE(finished) << "the visit never reached the finish panel";
    EXPECT_GE(GameManage::Instance()->catchBallCount, 30);
    EXPECT_TRUE(problems.lines.empty()) << problems.lines.size() << " warnings, the first: " << problems.First();
    EXPECT_TRUE(cloudCame) << "the blue cloud refills at the 12th catch";
    // This also gives the next check its weight: with no ball ever frozen, casedWhileFrozen would
    // still be true.
    EXPECT_GT(mostFrozen, 0) << "the hail froze balls";
    EXPECT_TRUE(casedWhileFrozen) << "a frozen ball shows its ice casing";
    // An empty Ref here means the object was destroyed, as it was found and held at the start. The
    // second shower is not asked to be gone.
    EXPECT_FALSE(hails[0]) << "the child cracked the first shower's ice, and the hail went";
    EXPECT_EQ(rt.world().FindObjectOfType<AmbManager>()->currentAmb, c.ambience);
    if (c.warmWind) EXPECT_TRUE(windAll) << "the warm wind blows through the whole visit";
    else EXPECT_TRUE(windNever);
}

// Each theme runs as a test of its own, named Theme1 to Theme6, so a failure shows at once which
// theme it was.
INSTANTIATE_TEST_SUITE_P(SixThemes, LetterVisitTest, ::testing::ValuesIn(kThemes),
                         [](const ::testing::TestParamInfo<LetterTheme>& info) {
                             return "Theme" + std::to_string(info.param.theme);
                         });

// A tap where a widget or world object is drawn, as a finger would.
void TapDrawn(Runtime& rt, const GameObject& object) {
    std::optional<Vec2> drawn = ScreenPosition(rt, object);
    // ASSERT returns from this helper alone, so the test that called it carries on without the
    // tap.
    ASSERT_TRUE(drawn) << object.name();
    // The input queue counts y from the other edge than ScreenPosition does: with a height of 640,
    // 100 turns into 540.
    Vec2 at{drawn->x, static_cast<float>(rt.system().screenHeight()) - drawn->y};
    rt.input().QueueFingerDown(0, at);
    // Press and release go into separate frames, so the controls see the finger down before it
    // lifts.
    rt.Frame(1.0 / 60);
    rt.input().QueueFingerUp(0, at);
    rt.Frame(1.0 / 60);
}

// Runs whole frames at 60 a second: 0.5 s is 30 of them, and a remainder shorter than a frame is
// dropped.
void Play(Runtime& rt, double seconds) {
    for (int i = 0; i < static_cast<int>(seconds * 60); ++i) rt.Frame(1.0 / 60);
}

TEST(LetterMachineRoadTest, TheCarouselOpensTheLettersMachineAndTheBackKeyLeadsBack) {
    Runtime rt{Settings()};
    Problems problems(rt);
    App::Instance();
    // Slots start at 0 and sceneSign at 1, so slot 2 is the machine with sceneSign 3, scene e_03
    // and album collection_3.
    GameData::SetSelectSceneSign(2);  // the letters machine's slot
    ASSERT_TRUE(rt.LoadScene("selectscene"));
    Play(rt, 2);
    ToyMachine* letters = nullptr;
    for (ToyMachine* m : rt.world().FindObjectsOfType<ToyMachine>())
        if (m->sceneSign == 3) letters = m;
    ASSERT_NE(letters, nullptr);
    EXPECT_EQ(letters->toyKind, "letter");
    EXPECT_TRUE(letters->sceneReady);
    EXPECT_FALSE(letters->shutter->activeSelf()) << "its shutter is gone";
    auto* carousel = rt.world().FindObjectOfType<SlideMachinePanel>();
    // The tap that follows must hit the machine standing in front, so this has to hold before it
    // is sent.
    ASSERT_EQ(carousel->currentMachine.get(), &letters->transform());

    Vec3 window = letters->transform().position() + Vec3{0, 1, 0};
    // The point can be queued as it is: unlike ScreenPosition, the camera counts y as the input
    // queue does.
    Vec3 p = Camera::main(rt)->WorldToScreenPoint(window);
    rt.input().QueueFingerDown(0, {p.x, p.y});
    rt.Frame(1.0 / 60);
    rt.input().QueueFingerUp(0, {p.x, p.y});
    Play(rt, 5);
    ASSERT_EQ(rt.world().activeScene(), "e_03");
    Play(rt, 3);

    // Both events are queued before the next frame, so the key goes down and up again without a
    // frame between.
    rt.input().QueueKeyDown("Escape");
    rt.input().QueueKeyUp("Escape");
    Play(rt, 0.5);
    auto* confirm = rt.world().FindObjectOfType<ConfirmView>();
    ASSERT_NE(confirm, nullptr) << "the back key asks before leaving the machine";
    ASSERT_TRUE(confirm->trueButton);
    TapDrawn(rt, *confirm->trueButton);
    Play(rt, 5);
    // An ASSERT, because the showcase searched for next exists only in the carousel's scene.
    ASSERT_EQ(rt.world().activeScene(), "selectscene");

    // Back on the letters machine, its showcase opens the letters album.
    ToyPipeline* showcase = nullptr;
    // The carousel has been loaded anew since letters was found, so the showcase is matched by
    // sceneSign and not by that old pointer. A showcase without a machine is passed over.
    for (ToyPipeline* s : rt.world().FindObjectsOfType<ToyPipeline>())
        if (s->_machine && s->_machine->sceneSign == 3) showcase = s;
    ASSERT_NE(showcase, nullptr);
    // The camera is asked for again too, as the one used before belonged to the earlier load.
    Vec3 q = Camera::main(rt)->WorldToScreenPoint(showcase->transform().position() + Vec3{0, 1.2f, 0});
    rt.input().QueueFingerDown(0, {q.x, q.y});
    rt.Frame(1.0 / 60);
    rt.input().QueueFingerUp(0, {q.x, q.y});
    Play(rt, 5);
    ASSERT_EQ(rt.world().activeScene(), "collection_3");
    auto* album = rt.world().FindObjectOfType<CollectionManage>();
    ASSERT_NE(album, nullptr);
    EXPECT_EQ(album->toysName, "letter");
    EXPECT_TRUE(problems.lines.empty()) << problems.lines.size() << " warnings, the first: " << problems.First();
}

}  // namespace
