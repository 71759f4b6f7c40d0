// The first machine's six themes, each played for a whole visit by the built-in player: its set,
// claw character, joystick and coin icon are the ones shown; its theme events come at their
// catches; nothing warns; its ambience loops under the whole visit, its music comes in, and the
// mix is never silent. Then the player's one look into the shop a visit, and a bought theme
// that is still there when the game starts again.
#include <gtest/gtest.h>
#include <unistd.h>

#include <algorithm>
#include <cmath>
#include <filesystem>
#include <string>
#include <vector>

#include "app/Autoplay.h"
#include "framework/App.h"
#include "framework/GameData.h"
#include "framework/MgrAudio.h"
#include "platform/Runtime.h"
#include "platform/audio/AudioModule.h"
#include "platform/prefs/SqlitePrefsStore.h"
#include "platform/render/SpriteRenderer.h"
#include "platform/render/TextMesh.h"
#include "play/AmbManager.h"
#include "play/CoinRecord.h"
#include "play/CommonRockerAnimation.h"
#include "play/EyeRockerAnimation.h"
#include "play/FinishPlane.h"
#include "play/GameManage.h"
#include "play/RockingBar.h"
#include "play/WindmillRockerAnimation.h"
#include "themes/BlackHole.h"
#include "themes/PlierClaw.h"
#include "themes/ShootingStar.h"
#include "themes/SpaceClaw.h"
#include "themes/ThemeShop.h"
#include "themes/UFO.h"

namespace {

// A whole visit at 30 frames a second: the physics keeps its own step.
constexpr double kFrame = 1.0 / 30;
constexpr int kMixRate = 48000;

enum class Claw { Pliers, Space };
enum class Stick { Default, Eye, Windmill };

struct ThemeCase {
    int theme;  // 1-based, as the shop's entries are named
    Claw claw;
    Stick stick;
    const char* ambience;
    const char* coinIcon;
    bool hazards;  // a shooting star at the 6th catch and a black hole at the 9th
};

void PrintTo(const ThemeCase& c, std::ostream* os) { *os << "theme " << c.theme; }

const ThemeCase kThemes[] = {
    {1, Claw::Pliers, Stick::Default, "abm_vacuum", "machine_coin_icon", false},
    {2, Claw::Pliers, Stick::Eye, "amb_evening", "machine_coin_icon-2", true},
    {3, Claw::Pliers, Stick::Windmill, "amb_clock", "machine_coin_icon-3", true},
    {4, Claw::Space, Stick::Default, "abm_vacuum", "machine_coin_icon-4", true},
    {5, Claw::Space, Stick::Eye, "abm_vacuum", "machine_coin_icon-5", true},
    {6, Claw::Space, Stick::Windmill, "amb_universe", "machine_coin_icon-6", true},
};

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
    s.seed = 3;
    return s;
}

// Every warning and error of a runtime's log.
struct Problems {
    std::vector<std::string> lines;
    explicit Problems(Runtime& rt) {
        rt.log().AddSink([this](double, LogLevel level, const std::string& text) {
            if (level != LogLevel::Log) lines.push_back(text);
        });
    }
    std::string First() const { return lines.empty() ? "" : lines.front(); }
};

// The loudness of the mix, one RMS per second of sound.
struct MixMeter {
    std::vector<double> secondsDb;
    double sum = 0;
    size_t frames = 0;
    void Add(const float* samples, size_t n) {
        for (size_t i = 0; i < n; ++i) {
            double l = samples[2 * i], r = samples[2 * i + 1];
            sum += (l * l + r * r) / 2;
            if (++frames == kMixRate) {
                secondsDb.push_back(10 * std::log10(std::max(sum / kMixRate, 1e-12)));
                sum = 0;
                frames = 0;
            }
        }
    }
};

template <class T>
T* Active(Runtime& rt) {
    return rt.world().FindObjectOfType<T>();
}

class ThemeVisitTest : public ::testing::TestWithParam<ThemeCase> {};

TEST_P(ThemeVisitTest, AWholeVisitPlaysInTheThemeWithItsBedAndNoWarning) {
    const ThemeCase& c = GetParam();
    SaveFile save("theme-" + std::to_string(c.theme));
    {
        // Everything owned, so the player does not go shopping and the visit stays in the theme.
        auto store = SqlitePrefsStore::Open(save.path());
        store->SetInt("machineSceneTheme", c.theme - 1);
        for (int n = 2; n <= 6; ++n) store->SetInt("machineTheme" + std::to_string(n), 1);
        store->SetInt("PlayerCoin", 40);
    }
    Runtime rt{Settings()};
    rt.SetPrefs(SqlitePrefsStore::Open(save.path()));
    Problems problems(rt);
    MixMeter mix;
    rt.Module<AudioModule>().AddMixTap([&mix](const float* s, size_t n) { mix.Add(s, n); });
    App::Instance();
    ASSERT_TRUE(rt.LoadScene("e_01"));
    rt.Frame(kFrame);

    // The machine opens on the theme, with the saved coins on the counter at once.
    auto* shop = Active<ThemeShop>(rt);
    ASSERT_NE(shop, nullptr);
    EXPECT_EQ(shop->themeNumber, c.theme - 1);
    auto* coins = Active<CoinRecord>(rt);
    ASSERT_TRUE(coins && coins->coinUI && coins->coinText);
    EXPECT_EQ(coins->coinText->text, "40");
    EXPECT_EQ(coins->coinUI->sprite, c.coinIcon);
    ASSERT_EQ(shop->sceneThemes.size(), 6u);
    for (int n = 1; n <= 6; ++n) {
        GameObject* set = shop->sceneThemes[static_cast<size_t>(n - 1)].get();
        ASSERT_NE(set, nullptr);
        EXPECT_EQ(set->name(), "Theme" + std::to_string(n));
        EXPECT_EQ(set->activeSelf(), n == c.theme) << n;
    }
    EXPECT_EQ(Active<PlierClaw>(rt) != nullptr, c.claw == Claw::Pliers);
    EXPECT_EQ(Active<SpaceClaw>(rt) != nullptr, c.claw == Claw::Space);
    EXPECT_EQ(rt.world().FindObjectsOfType<RockingBar>().size(), 1u) << "one joystick shows";
    EXPECT_EQ(Active<CommonRockerAnimation>(rt) != nullptr, c.stick == Stick::Default);
    EXPECT_EQ(Active<EyeRockerAnimation>(rt) != nullptr, c.stick == Stick::Eye);
    EXPECT_EQ(Active<WindmillRockerAnimation>(rt) != nullptr, c.stick == Stick::Windmill);

    Ref<UFO> ufo(rt.world().FindObjectOfType<UFO>());
    Ref<BlackHole> hole(rt.world().FindObjectOfType<BlackHole>());
    bool starInScene = Active<ShootingStar>(rt) != nullptr;
    EXPECT_EQ(starInScene, c.hazards);
    EXPECT_EQ(hole.get() != nullptr, c.hazards);
    ASSERT_TRUE(ufo);

    Autoplay player;
    MgrAudio* audio = App::Audio();
    ASSERT_NE(audio, nullptr);
    bool finished = false, ufoCame = false, holeCame = false, musicCame = false;
    int starGoneAt = -1, bedMissing = 0;
    double bedFrom = 1, finishedAt = 0;
    for (int frame = 0; frame < 30 * 60 * 12 && !finished; ++frame) {
        player.BeforeFrame(rt);
        rt.Frame(kFrame);
        GameManage* round = GameManage::Instance();
        ASSERT_NE(round, nullptr);
        double now = rt.clock().time();
        if (now > bedFrom && !audio->IsSoundPlaying(c.ambience)) ++bedMissing;
        musicCame = musicCame || audio->IsSoundPlaying("bgm_1") || audio->IsSoundPlaying("bgm_2");
        ufoCame = ufoCame || (ufo && ufo->uFOAnim && ufo->uFOAnim->gameObject().activeInHierarchy());
        holeCame = holeCame || (hole && hole->holeAnim && hole->holeAnim->gameObject().activeInHierarchy());
        if (starInScene && starGoneAt < 0 && !Active<ShootingStar>(rt)) starGoneAt = round->catchBallCount;
        auto* finish = Active<FinishPlane>(rt);
        if (finish && finish->m_Plane && finish->m_Plane->activeInHierarchy()) {
            finished = true;
            finishedAt = now;
            EXPECT_GE(round->catchBallCount, 30);
        }
    }
    ASSERT_TRUE(finished) << "the visit never reached the finish panel";
    EXPECT_TRUE(problems.lines.empty()) << problems.lines.size() << " warnings, the first: " << problems.First();
    EXPECT_EQ(Active<AmbManager>(rt)->currentAmb, c.ambience);
    EXPECT_EQ(bedMissing, 0) << c.ambience << " stopped during the visit";
    EXPECT_TRUE(musicCame);
    EXPECT_TRUE(ufoCame) << "the saucer refills at the 12th catch";
    if (c.hazards) {
        EXPECT_GE(starGoneAt, 6) << "the shooting star strikes after the 6th catch";
        EXPECT_TRUE(holeCame) << "the black hole comes after the 9th catch";
    } else {
        EXPECT_FALSE(holeCame);
    }
    // The bed is heard in every second of the visit, between the tracks of the music too (the
    // loops alone sit near -35 dB; a second without them is near silence).
    ASSERT_GT(mix.secondsDb.size(), static_cast<size_t>(finishedAt) - 2);
    auto quietest = std::min_element(mix.secondsDb.begin() + 2, mix.secondsDb.end());
    EXPECT_GT(*quietest, -45) << "second " << (quietest - mix.secondsDb.begin()) << " is silent";
}

INSTANTIATE_TEST_SUITE_P(SixThemes, ThemeVisitTest, ::testing::ValuesIn(kThemes),
                         [](const ::testing::TestParamInfo<ThemeCase>& info) {
                             return "Theme" + std::to_string(info.param.theme);
                         });

// Without the coins for a theme the player never opens the shop.
TEST(ThemeShoppingTest, ThePlayerLeavesTheShopShutWhenNoThemeIsAffordable) {
    SaveFile save("no-shopping");
    SqlitePrefsStore::Open(save.path())->SetInt("PlayerCoin", 99);
    Runtime rt{Settings()};
    rt.SetPrefs(SqlitePrefsStore::Open(save.path()));
    App::Instance();
    ASSERT_TRUE(rt.LoadScene("e_01"));
    Autoplay player;
    bool opened = false;
    for (int i = 0; i < static_cast<int>(20 / kFrame); ++i) {
        player.BeforeFrame(rt);
        rt.Frame(kFrame);
        if (GameData::GetPlayerCoin() >= 100) break;  // a coin award made the first theme affordable
        opened = opened || Active<ThemeShop>(rt)->isShopOpen;
    }
    EXPECT_FALSE(opened);
    EXPECT_EQ(player.shopVisits(), 0);
    EXPECT_GT(player.drops(), 0);
}

// With coins for every theme the player buys the cheapest once in a visit and plays on in it;
// the next visit it buys again; and a game started again on the save opens in the last one.
TEST(ThemeShoppingTest, ThePlayerBuysOnceAVisitAndTheThemeIsThereAfterARestart) {
    SaveFile save("shopping");
    SqlitePrefsStore::Open(save.path())->SetInt("PlayerCoin", 1000);
    {
        Runtime rt{Settings()};
        rt.SetPrefs(SqlitePrefsStore::Open(save.path()));
        Problems problems(rt);
        App::Instance();
        ASSERT_TRUE(rt.LoadScene("e_01"));
        Autoplay player;
        auto play = [&](double seconds) {
            for (int i = 0; i < static_cast<int>(seconds / kFrame); ++i) {
                player.BeforeFrame(rt);
                rt.Frame(kFrame);
            }
        };
        play(60);
        EXPECT_EQ(player.shopVisits(), 1);
        EXPECT_EQ(rt.prefs().GetInt("machineTheme2"), 1) << "the cheapest theme, 100 coins";
        EXPECT_FALSE(rt.prefs().HasKey("machineTheme3")) << "900 coins left, but one look a visit";
        EXPECT_EQ(Active<ThemeShop>(rt)->themeNumber, 1);
        EXPECT_FALSE(Active<ThemeShop>(rt)->isShopOpen);
        EXPECT_NE(Active<EyeRockerAnimation>(rt), nullptr) << "theme 2's joystick";
        EXPECT_GT(player.drops(), 2) << "and it plays on";
        int coins = rt.prefs().GetInt("PlayerCoin");
        EXPECT_GE(coins, 900);

        ASSERT_TRUE(rt.LoadScene("e_01"));  // the next visit
        play(20);
        EXPECT_EQ(player.shopVisits(), 2);
        EXPECT_EQ(rt.prefs().GetInt("machineTheme3"), 1);
        EXPECT_EQ(rt.prefs().GetInt("machineSceneTheme"), 2);
        EXPECT_TRUE(problems.lines.empty()) << problems.First();
    }
    Runtime again{Settings()};
    again.SetPrefs(SqlitePrefsStore::Open(save.path()));
    App::Instance();
    ASSERT_TRUE(again.LoadScene("e_01"));
    again.Frame(kFrame);
    EXPECT_EQ(Active<ThemeShop>(again)->themeNumber, 2);
    EXPECT_TRUE(Active<ThemeShop>(again)->sceneThemes.at(2)->activeSelf());
    EXPECT_NE(Active<WindmillRockerAnimation>(again), nullptr) << "theme 3's joystick";
    EXPECT_NE(Active<PlierClaw>(again), nullptr);
    EXPECT_EQ(Active<CoinRecord>(again)->coinUI->sprite, "machine_coin_icon-3");
}

}  // namespace
