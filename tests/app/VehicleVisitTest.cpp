// The vehicle machine e_04 as a child plays it: each of its six themes for a whole visit by the
// built-in player, with its set, the magnet claw (whose holder bobs all visit), its joystick and
// coin icon, the two drones overlapping at the refill, the hazards from theme 2, the radiation
// ball in the fill, its ambience under the whole visit, and no warning; and the carousel's
// vehicle machine, open, leading into e_04 and the home button back.
#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <string>
#include <vector>

#include "app/Autoplay.h"
#include "app/ScreenPosition.h"
#include "framework/App.h"
#include "framework/MgrAudio.h"
#include "menus/Home.h"
#include "menus/ToyMachine.h"
#include "platform/Runtime.h"
#include "platform/prefs/SqlitePrefsStore.h"
#include "platform/render/Camera.h"
#include "platform/render/SpriteRenderer.h"
#include "play/AmbManager.h"
#include "play/CoinRecord.h"
#include "play/CommonRockerAnimation.h"
#include "play/EyeRockerAnimation.h"
#include "play/FinishPlane.h"
#include "play/GameManage.h"
#include "play/RockingBar.h"
#include "play/WindmillRockerAnimation.h"
#include "themes/BlackHole.h"
#include "themes/MagnetismClaw.h"
#include "themes/RadiationBall.h"
#include "themes/ShootingStar.h"
#include "themes/ThemeShop.h"
#include "themes/UAV.h"

namespace {

// Plays the vehicle scene through the real Runtime, with content from the build directory and the
// prefs in a temporary SQLite file. The parameterised test writes that file first, closes it, lets
// the Runtime read it while loading the scene, then steps frames with Autoplay and gathers what it
// saw until the finish panel is active. The road test uses taps instead of Autoplay and follows
// the scene changes. Both attach a Problems sink before App starts and before a scene loads, so
// messages from loading count as well as those from play.
constexpr double kFrame = 1.0 / 30;

enum class Stick { Default, Eye, Windmill };

// One row of expectations. The theme number counts from 1, while the save and ThemeShop count from
// 0, so theme 3 is stored and read back as 2.
struct VehicleTheme {
    int theme;
    Stick stick;
    const char* ambience;
    const char* coinIcon;
    // Whether both a ShootingStar and a BlackHole must be found in the scene; when false, finding
    // either one fails the test.
    bool hazards;
    const char* magnet;  // the claw character shown: the red magnet or the blue one
};

// GoogleTest finds this by argument lookup and prints the theme number in place of the raw bytes
// of the struct.
void PrintTo(const VehicleTheme& c, std::ostream* os) { *os << "theme " << c.theme; }

const VehicleTheme kThemes[] = {
    {1, Stick::Default, "amb_electric", "vehicle_coin_icon", false, "Magnet"},
    {2, Stick::Windmill, "amb_electric", "vehicle_coin_icon-2", true, "MagnetBlue"},
    {3, Stick::Eye, "amb_bigclock", "vehicle_coin_icon-3", true, "Magnet"},
    {4, Stick::Windmill, "windandwarm", "vehicle_coin_icon-4", true, "MagnetBlue"},
    {5, Stick::Eye, "amb_scf", "vehicle_coin_icon-5", true, "Magnet"},
    {6, Stick::Default, "amb_traffic", "vehicle_coin_icon-6", true, "MagnetBlue"},
};

// A directory of its own for one test. The tag and the process id keep test processes running side
// by side from sharing a save. Both tests declare it before their Runtime, so it is destroyed
// after it and the directory goes only once the Runtime is done with the file.
class SaveFile {
public:
    explicit SaveFile(const std::string& tag)
        : dir_(std::filesystem::temp_directory_path() / ("toyclaw-" + tag + "-" + std::to_string(::getpid()))) {
        std::filesystem::create_directories(dir_);
    }
    // Removes the whole directory, so anything SQLite left beside the database goes too.
    ~SaveFile() { std::filesystem::remove_all(dir_); }
    std::string path() const { return (dir_ / "prefs.db").string(); }

private:
    std::filesystem::path dir_;
};

RuntimeSettings Settings() {
    RuntimeSettings s;
    s.contentDir = std::string(TOYCLAW_BUILD_DIR) + "/content";
    s.seed = 4;
    return s;
}

// Gathers every message above or beside the plain Log level, in the order they came. The sink
// keeps a pointer to this object, so it must not be copied or moved after construction.
struct Problems {
    std::vector<std::string> lines;
    explicit Problems(Runtime& rt) {
        rt.log().AddSink([this](double, LogLevel level, const std::string& text) {
            if (level != LogLevel::Log) lines.push_back(text);
        });
    }
    std::string First() const { return lines.empty() ? "" : lines.front(); }
};

template <class T>
T* Active(Runtime& rt) {
    // Null is a useful answer here: the tests read it as the component not being present in the
    // scene.
    return rt.world().FindObjectOfType<T>();
}

class VehicleVisitTest : public ::testing::TestWithParam<VehicleTheme> {};

TEST_P(VehicleVisitTest, AWholeVisitPlaysInTheThemeWithItsDronesAndBedAndNoWarning) {
    const VehicleTheme& c = GetParam();
    SaveFile save("vehicle-" + std::to_string(c.theme));
    {
        // This store lives only in the inner block, so it is closed before the Runtime opens the
        // same file.
        auto store = SqlitePrefsStore::Open(save.path());
        store->SetInt("vehicleSceneTheme", c.theme - 1);
        // Starts at 2 because theme 1 gets no key of its own; the visit to theme 1 has to work
        // without one.
        for (int n = 2; n <= 6; ++n) store->SetInt("vehicleTheme" + std::to_string(n), 1);
        store->SetInt("PlayerCoin", 40);
    }
    Runtime rt{Settings()};
    rt.SetPrefs(SqlitePrefsStore::Open(save.path()));
    Problems problems(rt);
    App::Instance();
    ASSERT_TRUE(rt.LoadScene("e_04"));
    // One frame runs before the checks, so they see the scene after its first update and not as it
    // was just loaded.
    rt.Frame(kFrame);

    auto* shop = Active<ThemeShop>(rt);
    ASSERT_NE(shop, nullptr);
    EXPECT_EQ(shop->themeNumber, c.theme - 1);
    GameManage* round = GameManage::Instance();
    ASSERT_NE(round, nullptr);
    EXPECT_EQ(round->toyKind, "vehicle");
    EXPECT_EQ(Active<AmbManager>(rt)->m_sceneType, AmbManager::SceneType::Vehicle);
    auto* coins = Active<CoinRecord>(rt);
    ASSERT_TRUE(coins && coins->coinUI);
    EXPECT_EQ(coins->coinUI->sprite, c.coinIcon);
    // Exactly one set may be active. For theme 3 only n = 3, at index 2, has to be on, and the
    // other five have to be off.
    for (int n = 1; n <= 6; ++n)
        EXPECT_EQ(shop->sceneThemes[static_cast<size_t>(n - 1)]->activeSelf(), n == c.theme) << n;
    auto* magnet = Active<MagnetismClaw>(rt);
    ASSERT_NE(magnet, nullptr) << "the magnet claw shows";
    EXPECT_EQ(rt.world().FindObjectsOfType<MagnetismClaw>().size(), 1u) << "one character at a time";
    EXPECT_EQ(magnet->gameObject().name(), c.magnet);
    ASSERT_TRUE(magnet->ballParent);
    EXPECT_EQ(rt.world().FindObjectsOfType<RockingBar>().size(), 1u);
    // Each stick is compared with the expected one in both directions, so a wrong stick fails
    // twice: once for the missing animation and once for the extra one.
    EXPECT_EQ(Active<CommonRockerAnimation>(rt) != nullptr, c.stick == Stick::Default);
    EXPECT_EQ(Active<EyeRockerAnimation>(rt) != nullptr, c.stick == Stick::Eye);
    EXPECT_EQ(Active<WindmillRockerAnimation>(rt) != nullptr, c.stick == Stick::Windmill);
    // The drones, the hole and the claw are looked up once and used through the whole visit, so
    // the loop tests them again in each frame before reading them.
    Ref<UAV> uav(Active<UAV>(rt));
    ASSERT_TRUE(uav);
    EXPECT_EQ(Active<ShootingStar>(rt) != nullptr, c.hazards);
    Ref<BlackHole> hole(Active<BlackHole>(rt));
    EXPECT_EQ(hole.get() != nullptr, c.hazards);

    Autoplay player;
    MgrAudio* audio = App::Audio();
    bool finished = false, bothDrones = false, holeCame = false, radiationInFill = false;
    int bedMissing = 0;
    // Starting values for a running minimum and maximum: a height below 0 lowers the first, and
    // one above -10 raises the second.
    float holderLow = 0, holderHigh = -10;
    // A limit of 21600 frames, which is 12 minutes of game time at 30 frames a second. A visit
    // that gets stuck ends in a failure and not in an endless loop.
    for (int frame = 0; frame < 30 * 60 * 12 && !finished; ++frame) {
        // The player acts before the frame, so the frame that follows already handles its input.
        player.BeforeFrame(rt);
        rt.Frame(kFrame);
        double now = rt.clock().time();
        // The first second is left out to give the ambience time to begin. After that a single
        // silent frame is enough to fail the test.
        if (now > 1 && !audio->IsSoundPlaying(c.ambience)) ++bedMissing;
        // Both drones must be active in the same frame; seeing one and later the other does not
        // count. Like the flags below, it stays true once set.
        if (uav && uav->m_UAV1 && uav->m_UAV2)
            bothDrones = bothDrones || (uav->m_UAV1->activeInHierarchy() && uav->m_UAV2->activeInHierarchy());
        // A hole object can exist without having appeared, so what counts is its animation being
        // active. Without hazards the hole is null and this stays false.
        holeCame = holeCame || (hole && hole->holeAnim && hole->holeAnim->gameObject().activeInHierarchy());
        radiationInFill = radiationInFill || Active<RadiationBall>(rt) != nullptr;
        if (magnet && magnet->ballParent) {
            holderLow = std::min(holderLow, magnet->ballParent->localPosition().y);
            holderHigh = std::max(holderHigh, magnet->ballParent->localPosition().y);
        }
        auto* finish = Active<FinishPlane>(rt);
        finished = finish && finish->m_Plane && finish->m_Plane->activeInHierarchy();
    }
    // Stops here when the panel never came, since the checks below describe a finished visit.
    ASSERT_TRUE(finished) << "the visit never reached the finish panel";
    EXPECT_GE(round->catchBallCount, 30);
    EXPECT_TRUE(problems.lines.empty()) << problems.lines.size() << " warnings, the first: " << problems.First();
    EXPECT_EQ(Active<AmbManager>(rt)->currentAmb, c.ambience);
    EXPECT_EQ(bedMissing, 0) << c.ambience << " stopped during the visit";
    EXPECT_TRUE(bothDrones) << "the two drones are out together at the refill";
    EXPECT_EQ(holeCame, c.hazards);
    EXPECT_TRUE(radiationInFill);
    // The two checks work together. A holder standing still at kBobY would pass the first, but its
    // highest and lowest points would be equal and fail the second.
    EXPECT_NEAR(holderLow, MagnetismClaw::kBobY, 0.05f) << "the holder bobbed all visit";
    EXPECT_GT(holderHigh - holderLow, 0.4f);
    // The toys won are the vehicle machine's, saved under their own names.
    int vehicleToys = 0, otherToys = 0;
    for (int n = 1; n <= 20; ++n)
        for (int v = 1; v <= 3; ++v) {
            std::string suffix = "-" + std::to_string(n) + "-" + std::to_string(v);
            // The keys look like vehicle-7-2, sixty for each machine. The comparison adds 0 or 1,
            // so this counts different toys and not copies of one toy.
            vehicleToys += rt.prefs().GetInt("vehicle" + suffix) > 0;
            otherToys += rt.prefs().GetInt("machine" + suffix) > 0;
        }
    EXPECT_GT(vehicleToys, 0);
    EXPECT_EQ(otherToys, 0);
}

INSTANTIATE_TEST_SUITE_P(SixThemes, VehicleVisitTest, ::testing::ValuesIn(kThemes),
                         [](const ::testing::TestParamInfo<VehicleTheme>& info) {
                             // GoogleTest allows only letters, digits and underscores in these
                             // names, and they must differ: Theme1 to Theme6.
                             return "Theme" + std::to_string(info.param.theme);
                         });

void Play(Runtime& rt, double seconds) {
    // The division is cut to whole frames, so a time shorter than one frame plays nothing.
    for (int i = 0; i < static_cast<int>(seconds / kFrame); ++i) rt.Frame(kFrame);
}

// A tap where an object is drawn (the drawn position counts from the top, fingers from the bottom).
void Tap(Runtime& rt, Vec2 drawn) {
    // Turns the height over: on a screen 720 high, something drawn at 100 from the top is touched
    // at 620.
    Vec2 at{drawn.x, static_cast<float>(rt.system().screenHeight()) - drawn.y};
    // Down and up go into separate frames, so the game sees a press that is held for a frame and
    // then released.
    rt.input().QueueFingerDown(0, at);
    rt.Frame(kFrame);
    rt.input().QueueFingerUp(0, at);
    rt.Frame(kFrame);
}

TEST(VehicleRoadTest, TheCarouselsVehicleMachineIsOpenLeadsIntoE04AndHomeLeadsBack) {
    SaveFile save("vehicle-road");
    // The store is a temporary that ends with this statement, so the value is written and the file
    // closed before the Runtime opens it.
    SqlitePrefsStore::Open(save.path())->SetInt("SelectSceneSign", 3);  // the vehicle machine was the last
    Runtime rt{Settings()};
    rt.SetPrefs(SqlitePrefsStore::Open(save.path()));
    Problems problems(rt);
    App::Instance();
    ASSERT_TRUE(rt.LoadScene("selectscene"));
    Play(rt, 3);
    ToyMachine* vehicle = nullptr;
    // The machine is picked by its sceneSign of 4, not by the 3 written to the save above.
    for (ToyMachine* m : rt.world().FindObjectsOfType<ToyMachine>())
        if (m->sceneSign == 4) vehicle = m;
    ASSERT_NE(vehicle, nullptr);
    ASSERT_TRUE(vehicle->shutter);
    EXPECT_FALSE(vehicle->shutter->activeSelf()) << "its shutter is gone";
    // Each bought theme has its own picture in the machine's window, the window's size.
    ASSERT_EQ(vehicle->backgroundSprites.size(), 6u);
    SpriteRenderer* back = vehicle->backSprite.get();
    ASSERT_NE(back, nullptr);
    // Measured before the loop, because each SetSprite below replaces the picture this size comes
    // from.
    Vec2 window = back->drawSize();
    for (const std::string& picture : vehicle->backgroundSprites) {
        back->SetSprite(picture);
        ASSERT_NE(back->resolved(), nullptr) << picture;
        EXPECT_NEAR(back->drawSize().x, window.x, 1e-3f) << picture;
        EXPECT_NEAR(back->drawSize().y, window.y, 1e-3f) << picture;
    }
    std::optional<Vec2> machineAt = ScreenPosition(rt, vehicle->gameObject());
    ASSERT_TRUE(machineAt);
    Tap(rt, *machineAt);
    // Waits at most 180 frames, 6 seconds of game time, and stops as soon as the scene changes.
    // The check after it tells arrival from running out of time.
    for (int i = 0; i < 30 * 6 && rt.world().activeScene() != "e_04"; ++i) rt.Frame(kFrame);
    ASSERT_EQ(rt.world().activeScene(), "e_04");
    // From here on the carousel has been left, so the pointers to its machine and window picture
    // are not used again.
    Play(rt, 2);

    Home* home = Active<Home>(rt);
    ASSERT_NE(home, nullptr);
    std::optional<Vec2> at = ScreenPosition(rt, home->gameObject());
    ASSERT_TRUE(at);
    Tap(rt, *at);
    for (int i = 0; i < 30 * 6 && rt.world().activeScene() != "selectscene"; ++i) rt.Frame(kFrame);
    EXPECT_EQ(rt.world().activeScene(), "selectscene");
    // Covers the whole road, including the loading of both scenes and the way back.
    EXPECT_TRUE(problems.lines.empty()) << problems.lines.size() << " warnings, the first: " << problems.First();
}

}  // namespace
