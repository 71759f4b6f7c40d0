// A bare start of the game, headless: the brand splash, the logo and the title, in that order,
// with nothing in the log to warn about.
#include <gtest/gtest.h>
#include <sys/wait.h>

#include <array>
#include <cstdio>
#include <filesystem>
#include <string>
#include <unistd.h>

namespace {

// Runs the built game as a separate process and returns all it printed, which the test searches
// for the scene reached and for warnings. The save file carries the process id and is removed
// before and after, so every run starts as a fresh game.
std::string RunBare(const std::string& args) {
    std::string prefs = (std::filesystem::temp_directory_path() / ("toyclaw-launch-" + std::to_string(::getpid()) + ".db")).string();
    std::filesystem::remove(prefs);
    std::string cmd = std::string(TOYCLAW_BUILD_DIR) + "/toyclaw --headless --log - --prefs " + prefs + " " + args + " 2>&1";
    FILE* p = popen(cmd.c_str(), "r");
    std::string out;
    std::array<char, 4096> buf{};
    while (size_t n = fread(buf.data(), 1, buf.size(), p)) out.append(buf.data(), n);
    // pclose gives a wait status, not an exit code: a run ended by a signal fails WIFEXITED.
    int status = pclose(p);
    EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0) << out;
    std::filesystem::remove(prefs);
    return out;
}

TEST(LaunchRun, ABareStartPlaysSplashLogoAndTitleWithNothingToWarnAbout) {
    struct Moment {
        const char* seconds;
        const char* scene;
    } moments[] = {{"2", "splash"}, {"6", "logo"}, {"12", "title"}};
    // Each moment is a new run from the start, stopped after that many seconds.
    for (auto& m : moments) {
        std::string out = RunBare(std::string("--seconds ") + m.seconds);
        // The trailing space makes the scene's name match whole.
        EXPECT_NE(out.find(std::string("scene=") + m.scene + " "), std::string::npos) << m.seconds << " s:\n" << out;
        EXPECT_EQ(out.find(" warning "), std::string::npos) << out;
        EXPECT_EQ(out.find(" error "), std::string::npos) << out;
    }
}

}  // namespace
