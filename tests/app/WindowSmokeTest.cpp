// The real game window under a virtual display: it opens, presents frames and closes.
#include <gtest/gtest.h>
#include <sys/wait.h>
#include <unistd.h>

#include <array>
#include <cstdio>
#include <filesystem>
#include <string>

namespace {

bool OnPath(const char* tool) {
    std::string cmd = std::string("command -v ") + tool + " >/dev/null 2>&1";
    return std::system(cmd.c_str()) == 0;
}

TEST(WindowSmokeTest, OpensPresentsFramesAndClosesUnderXvfb) {
    if (!OnPath("xvfb-run")) GTEST_SKIP() << "xvfb-run is not installed (tools/bootstrap installs xvfb and xauth)";
    auto prefs = std::filesystem::temp_directory_path() / ("toyclaw-window-" + std::to_string(::getpid()) + ".db");
    // The window mode reads its own display, not the tests' dummy video driver. The display
    // libraries (dbus, drivers loaded at run time) keep allocations to the end, which the
    // leak checker of a sanitizer build would report as ours; headless runs check our leaks.
    std::string cmd = "env -u SDL_VIDEODRIVER SDL_AUDIODRIVER=dummy ASAN_OPTIONS=detect_leaks=0 xvfb-run -a -s '-screen 0 1280x720x24' " +
                      std::string(TOYCLAW_BUILD_DIR) + "/toyclaw --seconds 1.5 --prefs " + prefs.string() + " 2>&1";
    FILE* p = popen(cmd.c_str(), "r");
    ASSERT_NE(p, nullptr);
    std::string out;
    std::array<char, 4096> buf{};
    while (size_t n = fread(buf.data(), 1, buf.size(), p)) out.append(buf.data(), n);
    int st = pclose(p);
    std::filesystem::remove(prefs);
    ASSERT_TRUE(WIFEXITED(st)) << out;
    ASSERT_EQ(WEXITSTATUS(st), 0) << out;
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
}

}  // namespace
