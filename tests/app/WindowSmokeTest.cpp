// The real game window under a virtual display: it opens, presents frames and closes, drawn
// by SDL's renderer and by the game's own rasteriser into the window's surface.
#include <gtest/gtest.h>
#include <sys/wait.h>
#include <unistd.h>

#include <array>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <ostream>
#include <string>
#include <vector>

#include "platform/render/TextureStore.h"

namespace {

bool OnPath(const char* tool) {
    std::string cmd = std::string("command -v ") + tool + " >/dev/null 2>&1";
    return std::system(cmd.c_str()) == 0;
}

// Runs the game (after `prefix`, the environment and the display); its exit status and
// everything it printed.
int RunGame(const std::string& prefix, const std::string& args, std::string& out) {
    FILE* p = popen((prefix + std::string(TOYCLAW_BUILD_DIR) + "/toyclaw " + args + " 2>&1").c_str(), "r");
    if (!p) return -1;
    std::array<char, 4096> buf{};
    while (size_t n = fread(buf.data(), 1, buf.size(), p)) out.append(buf.data(), n);
    int st = pclose(p);
    return WIFEXITED(st) ? WEXITSTATUS(st) : -1;
}

struct Picture {
    int w = 0, h = 0;
    std::vector<uint8_t> px;
};

Picture Load(const std::filesystem::path& file) {
    Picture p;
    EXPECT_TRUE(TextureStore::LoadPng(file.string(), p.w, p.h, p.px)) << file;
    return p;
}

struct Case {
    const char* renderer;
    const char* logged;  // the line saying what draws the window
    bool exact;          // the same pixels as the headless picture
};

void PrintTo(const Case& c, std::ostream* os) { *os << "--renderer " << c.renderer; }

class WindowSmokeTest : public ::testing::TestWithParam<Case> {};

TEST_P(WindowSmokeTest, OpensPresentsFramesAndClosesUnderXvfb) {
    if (!OnPath("xvfb-run")) GTEST_SKIP() << "xvfb-run is not installed (tools/bootstrap installs xvfb and xauth)";
    const Case& c = GetParam();
    std::string tag = std::to_string(::getpid()) + "-" + c.renderer;
    auto tmp = std::filesystem::temp_directory_path();
    auto prefs = tmp / ("toyclaw-window-" + tag + ".db"), headlessPrefs = tmp / ("toyclaw-window-" + tag + "-h.db");
    auto shot = tmp / ("toyclaw-window-" + tag + ".png"), headlessShot = tmp / ("toyclaw-window-" + tag + "-h.png");
    // The carousel's first frame is the same whatever time the frame took, so the window's
    // first frame is the headless one. The window mode reads its own display, not the tests'
    // dummy video driver. The display libraries (dbus, drivers loaded at run time) keep
    // allocations to the end, which the leak checker of a sanitizer build would report as
    // ours; headless runs check our leaks.
    std::string scene = " --scene selectscene --seed 1 --screenshot 0:";
    std::string out, headlessOut;
    int status = RunGame("env -u SDL_VIDEODRIVER SDL_AUDIODRIVER=dummy ASAN_OPTIONS=detect_leaks=0 xvfb-run -a -s '-screen 0 1280x720x24' ",
                         "--renderer " + std::string(c.renderer) + " --seconds 1.5 --log -" + scene + shot.string() + " --prefs " +
                             prefs.string(),
                         out);
    int headlessStatus = RunGame("", "--headless --draw --seconds 0.017" + scene + headlessShot.string() + " --prefs " + headlessPrefs.string(),
                                 headlessOut);
    ASSERT_EQ(headlessStatus, 0) << headlessOut;
    ASSERT_EQ(status, 0) << out;
    EXPECT_NE(out.find(c.logged), std::string::npos) << out;
    auto at = out.find("summary: ");
    ASSERT_NE(at, std::string::npos) << out;
    // The window played frames it drew and presented until its clock reached 1.5 s, and then
    // stopped by itself. How many frames that took depends on the machine, so only the game's
    // own clock is checked. The summary's time is scaled game time, which takes at most 1/3 s
    // from one frame (a stalled frame is not replayed), so on a slow machine it can stay under
    // 1.5 s; it can never pass 1.5 s by more than one frame's share.
    double time = 0;
    int frames = 0;
    ASSERT_EQ(std::sscanf(out.c_str() + at, "summary: time=%lf frames=%d", &time, &frames), 2) << out;
    EXPECT_GT(time, 0) << out;
    EXPECT_LE(time, 1.5 + 1.0 / 3 + 1e-3) << out;
    EXPECT_GE(frames, 2) << out;

    Picture window = Load(shot), headless = Load(headlessShot);
    for (auto& f : {prefs, headlessPrefs, shot, headlessShot}) std::filesystem::remove(f);
    ASSERT_EQ(window.w, 1280);
    ASSERT_EQ(window.h, 720);
    ASSERT_EQ(headless.w, 1280);
    ASSERT_EQ(headless.h, 720);
    if (c.exact) {
        EXPECT_TRUE(window.px == headless.px) << "the window's frame differs from the headless one";
        return;
    }
    // SDL's renderer samples and blends its own way: close, not equal.
    double diff = 0;
    for (size_t i = 0; i < window.px.size(); i += 4)
        for (int k = 0; k < 3; ++k) diff += std::abs(window.px[i + k] - headless.px[i + k]);
    EXPECT_LT(diff / (3.0 * window.w * window.h), 12) << "the window's frame is not the carousel";
}

INSTANTIATE_TEST_SUITE_P(Renderer, WindowSmokeTest,
                         ::testing::Values(Case{"software", "Window: drawn by the game's rasteriser (--renderer software)", true},
                                           Case{"gpu", "Window: drawn by SDL's renderer", false}),
                         [](const auto& info) { return std::string(info.param.renderer); });

}  // namespace
