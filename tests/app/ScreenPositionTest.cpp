// --dump's `screen` is where an object is drawn, for world sprites and interface widgets alike.
#include <gtest/gtest.h>
#include <sys/wait.h>
#include <unistd.h>

#include <array>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <nlohmann/json.hpp>

#include "app/ScreenPosition.h"
#include "framework/App.h"
#include "platform/Runtime.h"
#include "platform/render/RenderModule.h"
#include "platform/render/Renderer.h"
#include "platform/scene/SceneLoader.h"

namespace {

using json = nlohmann::json;

json ScreenOf(const json& dump, const std::string& path) {
    for (auto& o : dump["objects"])
        if (o["path"] == path) return o.value("screen", json());
    return json();
}

// The box of pixels that drawing only `path`'s renderer changes, from the top-left.
bool DrawnBox(Runtime& rt, const std::string& path, float box[4]) {
    auto renderers = rt.world().FindObjectsOfType<Renderer>();
    GameObject* target = rt.world().Find(path);
    if (!target) return false;
    for (Renderer* r : renderers) r->SetEnabled(false);
    std::vector<uint8_t> empty, drawn;
    int w = 0, h = 0;
    if (!rt.Module<RenderModule>().RenderToPixels(empty, w, h)) return false;
    for (Renderer* r : target->GetComponents<Renderer>()) r->SetEnabled(true);
    if (!rt.Module<RenderModule>().RenderToPixels(drawn, w, h)) return false;
    for (Renderer* r : renderers) r->SetEnabled(true);
    int x0 = w, y0 = h, x1 = -1, y1 = -1;
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x) {
            size_t i = (static_cast<size_t>(y) * w + x) * 4;
            if (std::equal(&empty[i], &empty[i] + 4, &drawn[i])) continue;
            x0 = std::min(x0, x), y0 = std::min(y0, y), x1 = std::max(x1, x), y1 = std::max(y1, y);
        }
    if (x1 < 0) return false;
    box[0] = static_cast<float>(x0), box[1] = static_cast<float>(y0);
    box[2] = static_cast<float>(x1 + 1), box[3] = static_cast<float>(y1 + 1);
    return true;
}

TEST(ScreenPositionTest, TheDumpPlacesWorldAndInterfaceObjectsWhereTheyAreDrawn) {
    RuntimeSettings s;
    s.contentDir = std::string(TOYCLAW_BUILD_DIR) + "/content";
    s.screenWidth = 1280;
    s.screenHeight = 720;
    Runtime rt{s};
    rt.screenPosition = [&rt](const GameObject& g) { return ScreenPosition(rt, g); };
    App::Instance();
    ASSERT_TRUE(rt.LoadScene("e_01"));
    rt.Advance(0.5);
    json dump = json::parse(rt.loader().DumpWorld());

    // A world sprite (the coin counter's panel) and an interface sprite (the joystick's knob):
    // each is drawn centred on the point the dump gives.
    for (const char* path : {"CoinRecord/CoinFlag/Panel", "UI Root/Controls/Joystick/Art/Bar/Knob"}) {
        SCOPED_TRACE(path);
        json screen = ScreenOf(dump, path);
        ASSERT_TRUE(screen.is_array());
        float box[4] = {};
        ASSERT_TRUE(DrawnBox(rt, path, box));
        EXPECT_NEAR(screen[0].get<float>(), (box[0] + box[2]) / 2, 2.0f);
        EXPECT_NEAR(screen[1].get<float>(), (box[1] + box[3]) / 2, 2.0f);
    }
    // The joystick sits 100 x 125 reference units from the bottom-left corner; at 720 pixels
    // high a unit is a pixel.
    json stick = ScreenOf(dump, "UI Root/Controls/Joystick");
    ASSERT_TRUE(stick.is_array());
    EXPECT_NEAR(stick[0].get<float>(), 100, 0.01f);
    EXPECT_NEAR(stick[1].get<float>(), 720 - 125, 0.01f);
}

// The coin counter and the album button keep their places by the top-right corner when the
// screen changes size, and the interface root scales to the new height.
TEST(ScreenPositionTest, TheFirstMachinesCornerPiecesFollowTheScreensSize) {
    RuntimeSettings s;
    s.contentDir = std::string(TOYCLAW_BUILD_DIR) + "/content";
    Runtime rt{s};
    App::Instance();
    ASSERT_TRUE(rt.LoadScene("e_01"));
    GameObject* coins = rt.world().Find("CoinRecord/CoinFlag");
    GameObject* album = rt.world().Find("CollectionOpenBtn");
    GameObject* root = rt.world().Find("UI Root");
    ASSERT_TRUE(coins && album && root);
    struct Case {
        int w, h;
    };
    for (Case c : {Case{1280, 720}, Case{960, 600}, Case{1920, 1080}, Case{720, 720}, Case{1280, 720}}) {
        SCOPED_TRACE(std::to_string(c.w) + "x" + std::to_string(c.h));
        rt.system().SetScreenSize(c.w, c.h);
        rt.Frame(1.0 / 60);
        // The view is 2 * 7.68 units high at every size, as wide as the aspect makes it.
        float right = 7.68f * c.w / c.h;
        EXPECT_NEAR(coins->transform().position().x, right - 1.7f, 1e-3);
        EXPECT_NEAR(coins->transform().position().y, 6.7f, 1e-3);
        EXPECT_NEAR(album->transform().position().x, right - 1.165f, 1e-3);
        EXPECT_NEAR(album->transform().position().y, 4.7f, 1e-3);
        EXPECT_NEAR(root->transform().localScale().x, c.h / 720.0f, 1e-5);
        EXPECT_NEAR(root->transform().position().x, c.w / 2.0f, 1e-3);
    }
}

TEST(ScreenPositionTest, TheGamesDumpUsesTheInterfaceMappingAtAnyScreenSize) {
    auto dir = std::filesystem::temp_directory_path() / ("toyclaw-screen-" + std::to_string(::getpid()));
    std::filesystem::create_directories(dir);
    auto dump = dir / "d.json";
    // 960 x 600: the reference height of 720 units maps to 600 pixels.
    std::string cmd = std::string(TOYCLAW_BUILD_DIR) + "/toyclaw --headless --scene e_01 --seconds 0.5 --size 960x600 --prefs " +
                      (dir / "p.db").string() + " --dump 0.5:" + dump.string() + " 2>&1";
    FILE* p = popen(cmd.c_str(), "r");
    ASSERT_NE(p, nullptr);
    std::array<char, 4096> buf{};
    std::string out;
    while (size_t n = fread(buf.data(), 1, buf.size(), p)) out.append(buf.data(), n);
    int st = pclose(p);
    ASSERT_TRUE(WIFEXITED(st) && WEXITSTATUS(st) == 0) << out;
    json d = json::parse(std::ifstream(dump));
    std::filesystem::remove_all(dir);
    json stick = ScreenOf(d, "UI Root/Controls/Joystick");
    ASSERT_TRUE(stick.is_array()) << out;
    float ppu = 600.0f / 720.0f;
    EXPECT_NEAR(stick[0].get<float>(), 100 * ppu, 0.01f);
    EXPECT_NEAR(stick[1].get<float>(), 600 - 125 * ppu, 0.01f);
    json root = ScreenOf(d, "UI Root");
    ASSERT_TRUE(root.is_array());
    EXPECT_NEAR(root[0].get<float>(), 480, 0.01f);
    EXPECT_NEAR(root[1].get<float>(), 300, 0.01f);
}

}  // namespace
