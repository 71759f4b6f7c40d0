// The sweets machine's six themes, each played for a whole visit by the built-in player: the
// theme's set, candy claw, joystick and coin icon are the ones shown; the pepper pot comes at
// the 6th catch, the mushroom at the 9th, the candy ghost at the 12th, and the ghost's visit
// hushes the machine's bed to 0.2 and gives it back; nothing warns; the kitchen and the street
// have their bed and the music cycle, the fantasy themes their own music bed and no cycle.
#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <string>
#include <vector>

#include "app/Autoplay.h"
#include "framework/App.h"
#include "framework/MgrAudio.h"
#include "platform/Runtime.h"
#include "platform/prefs/SqlitePrefsStore.h"
#include "platform/render/SpriteRenderer.h"
#include "platform/skeletal/SkeletonAnimation.h"
#include "play/AmbManager.h"
#include "play/CoinRecord.h"
#include "play/CommonRockerAnimation.h"
#include "play/EyeRockerAnimation.h"
#include "play/FinishPlane.h"
#include "play/GameManage.h"
#include "play/RockingBar.h"
#include "play/WindmillRockerAnimation.h"
#include "themes/CandyClaw.h"
#include "themes/Ghost.h"
#include "themes/Mushroom.h"
#include "themes/Pepper.h"
#include "themes/ThemeShop.h"

namespace {

// Each row of kThemes becomes one test. The row's theme is written into a fresh save, a Runtime
// opens that save and loads e_05, and the set is checked after one frame. Then a loop lets
// Autoplay act and runs a frame, over and over, and keeps what it sees in local flags and counters
// until the finish panel shows. The visitors are judged from those notes after the loop, because
// by then they may be gone. The save has to be filled before the scene loads.
constexpr double kFrame = 1.0 / 30;

enum class Stick { Default, Eye, Windmill };

struct FoodTheme {
    int theme;  // 1-based, as the shop's entries are named
    const char* claw;  // the candy claw shown, and its skin
    const char* skin;
    Stick stick;
    const char* ambience;
    const char* coinIcon;
    bool musicCycle;  // bgm_1/bgm_2 alternate under the bed
};

// gtest finds this by argument-dependent lookup and names the row with it in a failure; without it
// the struct would be printed as raw bytes.
void PrintTo(const FoodTheme& c, std::ostream* os) { *os << "theme " << c.theme; }

// Claw, skin and joystick repeat every three rows, so themes 1 and 4 differ only in ambience, coin
// icon and music cycle.
const FoodTheme kThemes[] = {
    {1, "Candy", "default", Stick::Default, "amb_dish", "food_coin_icon", true},
    {2, "CandyMint", "mint", Stick::Eye, "amb_street", "food_coin_icon-2", true},
    {3, "CandyLemon", "lemon", Stick::Windmill, "amb_bgm_fantacy", "food_coin_icon-3", false},
    {4, "Candy", "default", Stick::Default, "amb_bgm_fantacy", "food_coin_icon-4", false},
    {5, "CandyMint", "mint", Stick::Eye, "amb_bgm_fantacy", "food_coin_icon-5", false},
    {6, "CandyLemon", "lemon", Stick::Windmill, "amb_bgm_fantacy", "food_coin_icon-6", false},
};

// Owns a temporary directory for one test and deletes it with all its contents on destruction. The
// process id in the name keeps test processes running side by side apart. Declare it before the
// Runtime that uses the path, so that it is destroyed after it.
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
    s.seed = 5;
    return s;
}

template <class T>
T* Active(Runtime& rt) {
    return rt.world().FindObjectOfType<T>();
}

class FoodThemeVisitTest : public ::testing::TestWithParam<FoodTheme> {};

TEST_P(FoodThemeVisitTest, AWholeVisitPlaysInTheThemeWithItsVisitorsAndNoWarning) {
    const FoodTheme& c = GetParam();
    SaveFile save("food-theme-" + std::to_string(c.theme));
    {
        // Everything owned, so the player does not go shopping and the visit stays in the theme.
        auto store = SqlitePrefsStore::Open(save.path());
        // The save counts themes from 0 and the table from 1, so theme 4 is stored as 3. The
        // ownership keys below keep the 1-based number, foodTheme2 to foodTheme6.
        store->SetInt("foodSceneTheme", c.theme - 1);
        for (int n = 2; n <= 6; ++n) store->SetInt("foodTheme" + std::to_string(n), 1);
        store->SetInt("PlayerCoin", 40);
    }
    Runtime rt{Settings()};
    rt.SetPrefs(SqlitePrefsStore::Open(save.path()));
    std::vector<std::string> problems;
    rt.log().AddSink([&problems](double, LogLevel level, const std::string& text) {
        if (level != LogLevel::Log) problems.push_back(text);
    });
    App::Instance();
    ASSERT_TRUE(rt.LoadScene("e_05"));
    rt.Frame(kFrame);

    auto* shop = Active<ThemeShop>(rt);
    ASSERT_NE(shop, nullptr);
    EXPECT_EQ(shop->themeNumber, c.theme - 1);
    EXPECT_EQ(GameManage::Instance()->toyKind, "food");
    auto* coins = Active<CoinRecord>(rt);
    ASSERT_TRUE(coins && coins->coinUI);
    EXPECT_EQ(coins->coinUI->sprite, c.coinIcon);
    std::vector<CandyClaw*> claws = rt.world().FindObjectsOfType<CandyClaw>();
    ASSERT_EQ(claws.size(), 1u) << "one candy claw shows";
    EXPECT_EQ(claws[0]->gameObject().name(), c.claw);
    ASSERT_TRUE(claws[0]->clawAnim && claws[0]->clawAnim->valid());
    EXPECT_EQ(claws[0]->clawAnim->skeleton()->skinName(), c.skin);
    EXPECT_EQ(rt.world().FindObjectsOfType<RockingBar>().size(), 1u) << "one joystick shows";
    EXPECT_EQ(Active<CommonRockerAnimation>(rt) != nullptr, c.stick == Stick::Default);
    EXPECT_EQ(Active<EyeRockerAnimation>(rt) != nullptr, c.stick == Stick::Eye);
    EXPECT_EQ(Active<WindmillRockerAnimation>(rt) != nullptr, c.stick == Stick::Windmill);
    // Held as Ref because a visitor can be destroyed during the visit: the Ref then tests false,
    // which is how the loop sees the pepper leave.
    Ref<Ghost> ghost(Active<Ghost>(rt));
    Ref<Pepper> pepper(Active<Pepper>(rt));
    Ref<Mushroom> mushroom(Active<Mushroom>(rt));
    ASSERT_TRUE(ghost && pepper && mushroom);
    EXPECT_EQ(rt.world().FindObjectsOfType<Ghost>().size(), 1u) << "only the shown theme's visitors";

    Autoplay player;
    MgrAudio* audio = App::Audio();
    bool finished = false, musicCame = false, ghostCame = false, hushed = false, backToFull = false;
    // For the four catch numbers -1 means not seen yet. Each is set once, at the first sighting,
    // so a visitor that never comes fails its check below with -1.
    int pepperCameAt = -1, pepperGoneAt = -1, mushroomAt = -1, ghostAt = -1, ghostBalls = 0;
    // At most 21600 frames, which is 12 minutes of game time at 30 frames a second, so a stuck
    // visit ends in a failure and not in an endless loop.
    for (int frame = 0; frame < 30 * 60 * 12 && !finished; ++frame) {
        player.BeforeFrame(rt);
        rt.Frame(kFrame);
        GameManage* round = GameManage::Instance();
        ASSERT_NE(round, nullptr);
        int catches = round->catchBallCount;
        musicCame = musicCame || audio->IsSoundPlaying("bgm_1") || audio->IsSoundPlaying("bgm_2");
        // The Pepper object is there from the start; its animation turning active marks the
        // arrival.
        if (pepper && pepperCameAt < 0 && pepper->pepperAnim && pepper->pepperAnim->gameObject().activeInHierarchy())
            pepperCameAt = catches;
        if (!pepper && pepperGoneAt < 0) pepperGoneAt = catches;
        if (mushroomAt < 0 && mushroom && mushroom->transform().localScale().x > 0.5f) mushroomAt = catches;
        if (ghost && ghost->ghostAnim && ghost->ghostAnim->gameObject().activeInHierarchy()) {
            // This has to run before ghostCame is set, or the catch number would never be noted.
            if (!ghostCame) ghostAt = catches;
            ghostCame = true;
            ghostBalls = std::max(ghostBalls, ghost->deliveredCount);
        }
        if (AudioSource* bed = audio->SceneSource(c.ambience)) {
            // The comparison is exact and needs the f, since the float 0.2f does not equal the
            // double 0.2. Full volume counts only after the hush, because a bed at 1 before the
            // ghost's visit proves nothing.
            if (ghostCame && bed->volume == 0.2f) hushed = true;
            if (hushed && bed->volume == 1) backToFull = true;
        }
        auto* finish = Active<FinishPlane>(rt);
        if (finish && finish->m_Plane && finish->m_Plane->activeInHierarchy()) finished = true;
    }
    ASSERT_TRUE(finished) << "the visit never reached the finish panel: " << GameManage::Instance()->catchBallCount
                          << " catches in " << rt.clock().time() << " s";
    // The message is evaluated only when the check fails, so front() is not reached on an empty
    // list.
    EXPECT_TRUE(problems.empty()) << problems.size() << " warnings, the first: " << problems.front();
    EXPECT_EQ(Active<AmbManager>(rt)->currentAmb, c.ambience);
    EXPECT_EQ(musicCame, c.musicCycle);
    EXPECT_EQ(pepperCameAt, 6) << "the pepper pot comes at the 6th catch";
    EXPECT_GE(pepperGoneAt, 6) << "and is gone at the end of its visit";
    EXPECT_EQ(mushroomAt, 9) << "the mushroom grows at the 9th catch";
    EXPECT_EQ(ghostAt, 12) << "the candy ghost brings the refill at the 12th catch";
    EXPECT_EQ(ghostBalls, 6);
    EXPECT_TRUE(hushed) << "the ghost's visit turns the bed down";
    EXPECT_TRUE(backToFull) << "and 13 s later up again";
}

INSTANTIATE_TEST_SUITE_P(SixThemes, FoodThemeVisitTest, ::testing::ValuesIn(kThemes),
                         [](const ::testing::TestParamInfo<FoodTheme>& info) {
                             return "Theme" + std::to_string(info.param.theme);
                         });

}  // namespace
