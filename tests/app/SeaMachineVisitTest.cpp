// The sea machine's six themes, each played for a whole visit by the built-in player: its set,
// net claw, joystick (the ship's wheel with its wheel sounds in theme 2) and coin icon are the
// ones shown; the shell refills, the whale swims and the swirl swallows coins at their
// catches; the net hums under water and never in the harbour themes; the ambience is the
// harbour's or the sea's; and nothing warns. Then the whale crossing, a caught octopus ball's
// ink and the album with some toys, as a child sees them.
#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <string>

#include "app/Autoplay.h"
#include "framework/App.h"
#include "framework/GameData.h"
#include "framework/MgrAudio.h"
#include "menus/CollectionManage.h"
#include "menus/CollectionToys.h"
#include "menus/ConfirmView.h"
#include "menus/ToyMachine.h"
#include "menus/ToyPipeline.h"
#include "platform/Runtime.h"
#include "platform/prefs/SqlitePrefsStore.h"
#include "platform/render/SpriteRenderer.h"
#include "platform/skeletal/SkeletonAnimation.h"
#include "play/AmbManager.h"
#include "play/CapsuleBall.h"
#include "play/CoinRecord.h"
#include "play/FinishPlane.h"
#include "play/GameManage.h"
#include "play/RockingBar.h"
#include "play/WindmillRockerAnimation.h"
#include "themes/BlackHole.h"
#include "themes/FishingNetClaw.h"
#include "themes/LeadFish.h"
#include "themes/Shell.h"
#include "themes/ThemeShop.h"
#include "themes/WaterSurface.h"
#include "themes/Whale.h"

namespace {

// Each test writes a preferences database into a temporary directory, opens it again in a fresh
// Runtime and steps that runtime by hand, reading the world between frames. The order matters: the
// save is written first, then the prefs and the log sink are attached before LoadScene, so the
// scene starts from the saved values and warnings raised while loading count too. The visit test
// latches passing events in flags as the frames run and judges them after the loop.
constexpr double kFrame = 1.0 / 30;

struct SeaTheme {
    int theme;  // 1-based, as the shop's entries are named
    // Picks the ambience to expect, and whether the net's hum must be heard (false) or must stay
    // unheard (true).
    bool harbour;
    const char* joystick;
    const char* coinIcon;
    // Each is checked twice: the component must be there after loading exactly when this is true,
    // and its animation must show during the visit exactly when this is true.
    bool whale, swirl;
};

// GoogleTest finds this by argument-dependent lookup and prints "theme 4" for a failing case,
// where it would otherwise dump the struct's bytes.
void PrintTo(const SeaTheme& c, std::ostream* os) { *os << "theme " << c.theme; }

const SeaTheme kThemes[] = {
    {1, false, "Joystick", "monster_coin_icon", true, false},
    {2, true, "WheelJoystick", "monster_coin_icon-2", true, true},
    {3, false, "EyeJoystick", "monster_coin_icon-3", true, true},
    {4, true, "WindmillJoystick", "monster_coin_icon-4", true, true},
    {5, false, "EyeJoystick", "monster_coin_icon-5", true, true},
    {6, false, "Joystick", "monster_coin_icon-6", true, true},
};

// Owns a directory for one test's save. The tag keeps tests of one process apart and the process
// id keeps parallel processes apart. The tests declare it before their Runtime, so it is destroyed
// after it and the database is not deleted under a running game.
class SaveFile {
public:
    // SQLite creates a missing database file but not a missing directory, so the directory has to
    // exist before path() is opened.
    explicit SaveFile(const std::string& tag)
        : dir_(std::filesystem::temp_directory_path() / ("toyclaw-sea-" + tag + "-" + std::to_string(::getpid()))) {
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
    s.seed = 5;
    return s;
}

// Collects, in order of arrival, the text of log entries whose level is other than Log. The sink
// holds this object's address, so use it where it was constructed and do not copy it.
struct Problems {
    std::vector<std::string> lines;
    explicit Problems(Runtime& rt) {
        rt.log().AddSink([this](double, LogLevel level, const std::string& text) {
            if (level != LogLevel::Log) lines.push_back(text);
        });
    }
    std::string First() const { return lines.empty() ? "" : lines.front(); }
};

// The tests read null as "not showing". The album test passes true to the same kind of lookup
// because it wants hidden objects as well.
template <class T>
T* Active(Runtime& rt) {
    return rt.world().FindObjectOfType<T>();
}

class SeaMachineVisitTest : public ::testing::TestWithParam<SeaTheme> {};

TEST_P(SeaMachineVisitTest, AWholeVisitPlaysInTheThemeWithNoWarning) {
    const SeaTheme& c = GetParam();
    SaveFile save("theme-" + std::to_string(c.theme));
    {
        // Everything owned, so the player does not go shopping and the visit stays in the theme.
        auto store = SqlitePrefsStore::Open(save.path());
        // The saved theme counts from 0 while the ownership keys count from 1: theme 4 is stored
        // as 3, and its key is monsterTheme4. Theme 1 gets no key, as the loop starts at 2.
        store->SetInt("monsterSceneTheme", c.theme - 1);
        for (int n = 2; n <= 6; ++n) store->SetInt("monsterTheme" + std::to_string(n), 1);
        store->SetInt("PlayerCoin", 40);
    }
    Runtime rt{Settings()};
    rt.SetPrefs(SqlitePrefsStore::Open(save.path()));
    Problems problems(rt);
    App::Instance();
    ASSERT_TRUE(rt.LoadScene("e_02"));
    rt.Frame(kFrame);

    auto* round = GameManage::Instance();
    ASSERT_NE(round, nullptr);
    EXPECT_EQ(round->toyKind, "monster");
    auto* shop = Active<ThemeShop>(rt);
    ASSERT_NE(shop, nullptr);
    EXPECT_EQ(shop->themeNumber, c.theme - 1);
    auto* coins = Active<CoinRecord>(rt);
    ASSERT_TRUE(coins && coins->coinUI);
    EXPECT_EQ(coins->coinUI->sprite, c.coinIcon);
    auto* net = Active<FishingNetClaw>(rt);
    ASSERT_NE(net, nullptr) << "the net claw shows in every theme";
    auto bars = rt.world().FindObjectsOfType<RockingBar>();
    ASSERT_EQ(bars.size(), 1u) << "one joystick shows";
    EXPECT_EQ(bars[0]->gameObject().name(), c.joystick);
    // Comparing two truth values checks both directions: theme 2 must have the wheel, and the
    // other themes must not.
    EXPECT_EQ(bars[0]->barType == RockingBarType::Wheel, c.theme == 2) << "the ship's wheel creaks";
    EXPECT_EQ(Active<AmbManager>(rt)->m_sceneType, AmbManager::SceneType::Monster);
    EXPECT_NE(Active<WaterSurface>(rt), nullptr);
    EXPECT_NE(Active<LeadFish>(rt), nullptr) << "a school of fish in every theme";
    // These handles are kept for the whole visit, so the loop tests each one again before using
    // it. In theme 1 the swirl is null, which leaves swirlCame false, as the table expects.
    Ref<Shell> shell(Active<Shell>(rt));
    Ref<Whale> whale(Active<Whale>(rt));
    Ref<BlackHole> swirl(Active<BlackHole>(rt));
    ASSERT_TRUE(shell);
    EXPECT_EQ(whale.get() != nullptr, c.whale);
    EXPECT_EQ(swirl.get() != nullptr, c.swirl);

    const char* ambience = c.harbour ? "amb_harbour" : "abm_underwater";
    Autoplay player;
    MgrAudio* audio = App::Audio();
    ASSERT_NE(audio, nullptr);
    bool finished = false, shellCame = false, whaleCame = false, swirlCame = false, hummed = false, creaked = false;
    int shellBalls = 0, bedMissing = 0, dryKnocks = 0, ballsChecked = 0;
    // The limit is 30 * 60 * 12 = 21600 frames, twelve minutes of game time, so a visit that gets
    // stuck fails at the assertion below instead of running forever.
    for (int frame = 0; frame < 30 * 60 * 12 && !finished; ++frame) {
        // The player acts before the frame is stepped, so that same frame can respond to it.
        player.BeforeFrame(rt);
        rt.Frame(kFrame);
        double now = rt.clock().time();
        // The first second is left out to give the ambience time to start. After that a single
        // frame without it fails the test.
        if (now > 1 && !audio->IsSoundPlaying(ambience)) ++bedMissing;
        creaked = creaked || audio->IsSoundPlaying("wheel_attack") || audio->IsSoundPlaying("wheel_sustain");
        hummed = hummed || audio->IsSoundPlaying("catcher_down_underwater") || audio->IsSoundPlaying("catcher_up_underwater");
        if (shell && shell->shellAnim && shell->shellAnim->gameObject().activeInHierarchy()) {
            shellCame = true;
            // Keeps the peak, so a count that falls back later does not hide it: 6 followed by 0
            // still leaves 6. The check below wants exactly 6, so a seventh ball fails as well.
            shellBalls = std::max(shellBalls, shell->deliveredCount);
        }
        // Samples twice a second of game time. A ball that stays is counted again at each sample,
        // so both totals count observations, not different balls.
        if (frame % 15 == 0)
            for (CapsuleBall* ball : rt.world().FindObjectsOfType<CapsuleBall>()) {
                ++ballsChecked;
                dryKnocks += ball->m_hitType != HitType::UnderWater;
            }
        // The whale component is already active at loading, so its presence proves nothing. The
        // activity of its animation's object is what tells that it came; the swirl is read the
        // same way.
        whaleCame = whaleCame || (whale && whale->whaleAnim && whale->whaleAnim->gameObject().activeInHierarchy());
        swirlCame = swirlCame || (swirl && swirl->holeAnim && swirl->holeAnim->gameObject().activeInHierarchy());
        auto* finish = Active<FinishPlane>(rt);
        // Set last in the pass, so the frame that shows the finish panel has gone through the
        // checks above too.
        if (finish && finish->m_Plane && finish->m_Plane->activeInHierarchy()) finished = true;
    }
    ASSERT_TRUE(finished) << "the visit never reached the finish panel";
    EXPECT_EQ(dryKnocks, 0) << "the fill's balls and the shell's knock with the underwater sounds";
    // Without this, zero dry knocks would also pass if no ball had ever been sampled.
    EXPECT_GT(ballsChecked, 0);
    EXPECT_GE(GameManage::Instance()->catchBallCount, 30);
    EXPECT_TRUE(problems.lines.empty()) << problems.lines.size() << " warnings, the first: " << problems.First();
    EXPECT_EQ(Active<AmbManager>(rt)->currentAmb, ambience);
    EXPECT_EQ(bedMissing, 0) << ambience << " stopped during the visit";
    // Works both ways: themes 2 and 4 fail on any hum, and the others fail if none was heard.
    EXPECT_EQ(hummed, !c.harbour) << "the net hums under water only";
    EXPECT_EQ(creaked, c.theme == 2) << "the ship's wheel creaks as the player steers, and only the wheel";
    EXPECT_TRUE(shellCame) << "the shell refills at the 12th catch";
    EXPECT_EQ(shellBalls, 6);
    EXPECT_EQ(whaleCame, c.whale) << "the whale swims after the 6th catch";
    EXPECT_EQ(swirlCame, c.swirl) << "the swirl comes after the 9th catch";
}

INSTANTIATE_TEST_SUITE_P(SixThemes, SeaMachineVisitTest, ::testing::ValuesIn(kThemes),
                         [](const ::testing::TestParamInfo<SeaTheme>& info) {
                             // GoogleTest needs unique suffixes of letters, digits and
                             // underscores. Theme 4's test name ends in "/Theme4", which can be
                             // used in a filter.
                             return "Theme" + std::to_string(info.param.theme);
                         });

// The sea machine's album scene shows the sea toys owned and silhouettes for the rest; the
// machine's own album panel is the same album of the sea toys.
TEST(SeaMachineAlbumTest, TheAlbumShowsTheSeaToysOwnedAndSilhouettesForTheRest) {
    SaveFile save("album");
    {
        auto store = SqlitePrefsStore::Open(save.path());
        for (const char* toy : {"monster-1-1", "monster-4-2", "monster-20-3"}) store->SetInt(toy, 1);
    }
    for (const char* scene : {"collection_2", "e_02"}) {
        SCOPED_TRACE(scene);
        // A new runtime for each scene, both on the same save, so nothing held in the first
        // runtime's world reaches the second.
        Runtime rt{Settings()};
        rt.SetPrefs(SqlitePrefsStore::Open(save.path()));
        Problems problems(rt);
        App::Instance();
        ASSERT_TRUE(rt.LoadScene(scene));
        rt.Frame(kFrame);
        // The lookup has to include inactive objects, because the machine's panel is still closed
        // here.
        auto albums = rt.world().FindObjectsOfType<CollectionManage>(true);
        ASSERT_EQ(albums.size(), 1u);
        EXPECT_EQ(albums[0]->toysName, "monster");
        int owned = 0, slots = 0;
        for (CollectionToys* slot : rt.world().FindObjectsOfType<CollectionToys>(true)) {
            ++slots;
            auto* sprite = slot->gameObject().GetComponent<SpriteRenderer>();
            ASSERT_NE(sprite, nullptr);
            // rfind with position 0 can match only at the start, so this is a prefix test. Owned
            // slots are held to it too.
            EXPECT_EQ(sprite->sprite.rfind("monster_toy_silhouette-", 0), 0u) << sprite->sprite;
            if (slot->isOwned) {
                ++owned;
                // Checked in both scenes, so in the machine, where the number owned is not
                // checked, a slot marked as owned must still be one of the three saved toys.
                EXPECT_TRUE(slot->toyKey == "monster-1-1" || slot->toyKey == "monster-4-2" || slot->toyKey == "monster-20-3")
                    << slot->toyKey;
            }
        }
        EXPECT_EQ(slots, 60);
        // The scene's album is open from the start; the machine's panel waits for its button.
        if (std::string(scene) == "collection_2") {
            EXPECT_EQ(owned, 3);
        }
        // Runs one more second, so warnings that come after the first frame are caught as well.
        for (int i = 0; i < 30; ++i) rt.Frame(kFrame);
        EXPECT_TRUE(problems.lines.empty()) << problems.First();
    }
}

// The carousel's sea machine shows the sea toys won in its showcase, leads into the machine,
// and the machine's back key, answered yes, leads back.
TEST(SeaMachineRoadTest, TheCarouselLeadsIntoTheSeaMachineAndTheBackKeyLeadsBack) {
    SaveFile save("road");
    SqlitePrefsStore::Open(save.path())->SetInt("monster-3-1", 1);
    Runtime rt{Settings()};
    rt.SetPrefs(SqlitePrefsStore::Open(save.path()));
    Problems problems(rt);
    App::Instance();
    ASSERT_TRUE(rt.LoadScene("selectscene"));
    auto run = [&rt](double seconds) {
        for (int i = 0; i < static_cast<int>(seconds / kFrame); ++i) rt.Frame(kFrame);
    };
    run(2);
    ToyMachine* sea = nullptr;
    for (ToyMachine* m : rt.world().FindObjectsOfType<ToyMachine>())
        if (m->SceneName() == "e_02") sea = m;
    ASSERT_NE(sea, nullptr);
    EXPECT_TRUE(sea->sceneReady);
    ToyPipeline* showcase = nullptr;
    for (ToyPipeline* p : rt.world().FindObjectsOfType<ToyPipeline>())
        if (p->_machine.get() == sea) showcase = p;
    ASSERT_NE(showcase, nullptr);
    // An empty showcase would let the loop below pass without checking anything.
    ASSERT_FALSE(showcase->shownToys.empty());
    for (const std::string& toy : showcase->shownToys) EXPECT_EQ(toy, "monster-3-1") << "only the toy won shows";
    // Calls the click handler directly, without a tap through the input queue. The scene change
    // that follows leaves sea and showcase behind, and neither is used after it.
    sea->OnMachineClick();  // the centred machine of a fresh game
    run(5);
    ASSERT_EQ(rt.world().activeScene(), "e_02");
    ASSERT_NE(GameManage::Instance(), nullptr);
    EXPECT_EQ(GameManage::Instance()->toyKind, "monster");

    // Both halves of the key press are queued before the next frame runs.
    rt.input().QueueKeyDown("Escape");
    rt.input().QueueKeyUp("Escape");
    run(1);
    auto* ask = rt.world().FindObjectOfType<ConfirmView>();
    ASSERT_NE(ask, nullptr) << "the back key asks in the machine";
    ask->OnConfirm();
    run(5);
    EXPECT_EQ(rt.world().activeScene(), "selectscene");
    EXPECT_TRUE(problems.lines.empty()) << problems.First();
}

}  // namespace
