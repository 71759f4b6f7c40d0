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
    // The window played 1.5 s of game time in frames it drew and presented. How many frames
    // that took depends on the machine, so only the game's own clock is checked.
    double time = 0;
    int frames = 0;
    ASSERT_EQ(std::sscanf(out.c_str() + at, "summary: time=%lf frames=%d", &time, &frames), 2) << out;
    EXPECT_GE(time, 1.5 - 1e-6) << out;
    EXPECT_GE(frames, 2) << out;
}

}  // namespace
