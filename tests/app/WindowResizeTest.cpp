// The real game window under a virtual display, resized and switched to fullscreen and back:
// the picture fills the window at its new size and the corner pieces sit in their corners.
// The outer test starts this test binary again under xvfb-run to run the inner one.
#include <gtest/gtest.h>
#include <sys/wait.h>
#include <unistd.h>

#include <array>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <string>

#include "app/ScreenPosition.h"
#include "framework/App.h"
#include "platform/Runtime.h"
#include "platform/host/WindowHost.h"
#include "platform/render/Camera.h"
#include "platform/render/RenderModule.h"
#include "platform/render/TextureStore.h"
#include "platform/ui/UIRoot.h"

namespace {

constexpr const char* kInner = "TOYCLAW_WINDOW_RESIZE_INNER";

bool OnPath(const char* tool) {
    std::string cmd = std::string("command -v ") + tool + " >/dev/null 2>&1";
    return std::system(cmd.c_str()) == 0;
}

TEST(WindowResizeTest, AResizeAndFullscreenBothWaysDrawAtTheRealSizeUnderXvfb) {
    if (!OnPath("xvfb-run")) GTEST_SKIP() << "xvfb-run is not installed (tools/bootstrap installs xvfb and xauth)";
    char self[4096] = {};
    ssize_t n = ::readlink("/proc/self/exe", self, sizeof self - 1);
    ASSERT_GT(n, 0);
    // A 1920 x 1080 display without a window manager, as a bare kiosk or CI machine has.
    std::string cmd = std::string("env -u SDL_VIDEODRIVER SDL_AUDIODRIVER=dummy ASAN_OPTIONS=detect_leaks=0 ") + kInner +
                      "=1 xvfb-run -a -s '-screen 0 1920x1080x24' " + self +
                      " --gtest_filter=*/WindowResizeInner.* 2>&1";
    FILE* p = popen(cmd.c_str(), "r");
    ASSERT_NE(p, nullptr);
    std::string out;
    std::array<char, 4096> buf{};
    while (size_t k = fread(buf.data(), 1, buf.size(), p)) out.append(buf.data(), k);
    int st = pclose(p);
    ASSERT_TRUE(WIFEXITED(st)) << out;
    EXPECT_EQ(WEXITSTATUS(st), 0) << out;
    EXPECT_NE(out.find("[  PASSED  ] 2 tests"), std::string::npos) << out;
}

}  // namespace

// Test names say what draws the window (found by argument lookup, so beside the type).
inline void PrintTo(WindowHost::Drawing d, std::ostream* os) { *os << (d == WindowHost::Drawing::Gpu ? "gpu" : "software"); }

namespace {

// Drawn by SDL's renderer and by the game's rasteriser into the window's surface.
class WindowResizeInner : public ::testing::TestWithParam<WindowHost::Drawing> {
protected:
    void SetUp() override {
        if (!std::getenv(kInner)) GTEST_SKIP() << "runs under xvfb-run, started by WindowResizeTest";
    }

    // Frames until the window has reported its size (a virtual display answers within a few).
    void Frames(Runtime& rt, WindowHost& window, int n) {
        for (int i = 0; i < n; ++i) {
            window.PumpEvents(rt);
            rt.Frame(1.0 / 60);
            window.Present();
            ::usleep(5000);
        }
    }

    struct Shot {
        int w = 0, h = 0;
        std::vector<uint8_t> px;
        const uint8_t* at(int x, int y) const { return &px[(static_cast<size_t>(y) * w + x) * 4]; }
    };
    Shot Capture(Runtime& rt, WindowHost& window, const std::string& name) {
        auto file = std::filesystem::temp_directory_path() / ("toyclaw-resize-" + std::to_string(::getpid()) + name + ".png");
        rt.Module<RenderModule>().CaptureThisFrame(file.string());
        Frames(rt, window, 1);
        Shot s;
        EXPECT_TRUE(TextureStore::LoadPng(file.string(), s.w, s.h, s.px)) << file;
        if (!std::getenv("TOYCLAW_KEEP_SHOTS")) std::filesystem::remove(file);
        return s;
    }

    // The picture at the screen size the runtime has: as big as the window's pixels (the
    // screenshot reads them back) and the same picture the software renderer draws of the
    // same world at that size, not the old size's corner of it or a shifted copy; the coin
    // counter and album button inside the screen by its right edge.
    void ExpectDrawnAtSize(Runtime& rt, WindowHost& window, const std::string& name) {
        SCOPED_TRACE(name);
        int w = rt.system().screenWidth(), h = rt.system().screenHeight();
        Shot s = Capture(rt, window, name);
        ASSERT_EQ(s.w, w);
        ASSERT_EQ(s.h, h);
        Shot soft;
        ASSERT_TRUE(rt.Module<RenderModule>().RenderToPixels(soft.px, soft.w, soft.h));
        ASSERT_EQ(soft.w, w);
        ASSERT_EQ(soft.h, h);
        double diff = 0;
        int samples = 0;
        for (int gy = 0; gy < 18; ++gy)
            for (int gx = 0; gx < 32; ++gx, ++samples) {
                int x = (2 * gx + 1) * w / 64, y = (2 * gy + 1) * h / 36;
                for (int c = 0; c < 3; ++c) diff += std::abs(s.at(x, y)[c] - soft.at(x, y)[c]);
            }
        EXPECT_LT(diff / (3 * samples), 12) << "the window's picture differs from the picture of its size";
        // On a surface the window holds exactly the rasteriser's picture, whatever the
        // surface's pixel format and row pitch.
        if (window.drawsOnSurface()) {
            Shot shown;
            ASSERT_TRUE(window.ReadSurface(shown.px, shown.w, shown.h));
            ASSERT_EQ(shown.w, w);
            ASSERT_EQ(shown.h, h);
            EXPECT_TRUE(shown.px == s.px) << "the window's surface differs from the frame drawn";
        }
        Camera* cam = Camera::main(rt);
        ASSERT_NE(cam, nullptr);
        float pixelsPerUnit = h / (2 * cam->orthographicSize);
        for (auto [path, fromRight] : {std::pair{"CoinRecord/CoinFlag", 1.7f}, std::pair{"CollectionOpenBtn", 1.165f}}) {
            SCOPED_TRACE(path);
            GameObject* g = rt.world().Find(path);
            ASSERT_NE(g, nullptr);
            auto at = ScreenPosition(rt, *g);
            ASSERT_TRUE(at.has_value());
            EXPECT_NEAR(at->x, w - fromRight * pixelsPerUnit, 1.0f);
            EXPECT_GT(at->y, 0);
            EXPECT_LT(at->y, h / 2);
        }
        UIRoot* root = rt.world().FindObjectOfType<UIRoot>();
        ASSERT_NE(root, nullptr);
        EXPECT_NEAR(root->transform().lossyScale().y, h / 720.0f, 1e-4);
    }
};

TEST_P(WindowResizeInner, ResizeAndFullscreen) {
    RuntimeSettings settings;
    settings.contentDir = std::string(TOYCLAW_BUILD_DIR) + "/content";
    Runtime rt{settings};
    App::Instance();
    ASSERT_TRUE(rt.LoadScene("e_01"));
    WindowHost window;
    std::string error;
    WindowHost::Options options;
    options.drawing = GetParam();
    ASSERT_TRUE(window.Open(options, error)) << error;
    // The virtual display gives a surface.
    EXPECT_EQ(window.drawsOnSurface(), GetParam() == WindowHost::Drawing::Software);
    window.AttachRendering(rt);
    Frames(rt, window, 5);
    ExpectDrawnAtSize(rt, window, "1280x720");

    window.Resize(960, 600);
    Frames(rt, window, 10);
    EXPECT_EQ(rt.system().screenWidth(), 960);
    EXPECT_EQ(rt.system().screenHeight(), 600);
    ExpectDrawnAtSize(rt, window, "960x600");

    window.ToggleFullscreen();
    Frames(rt, window, 10);
    EXPECT_EQ(rt.system().screenWidth(), 1920);
    EXPECT_EQ(rt.system().screenHeight(), 1080);
    ExpectDrawnAtSize(rt, window, "fullscreen");

    window.ToggleFullscreen();
    Frames(rt, window, 10);
    EXPECT_EQ(rt.system().screenWidth(), 960);
    EXPECT_EQ(rt.system().screenHeight(), 600);
    ExpectDrawnAtSize(rt, window, "windowed again");
}

INSTANTIATE_TEST_SUITE_P(Drawing, WindowResizeInner, ::testing::Values(WindowHost::Drawing::Gpu, WindowHost::Drawing::Software),
                         [](const auto& info) { return info.param == WindowHost::Drawing::Gpu ? "Gpu" : "Software"; });

}  // namespace
