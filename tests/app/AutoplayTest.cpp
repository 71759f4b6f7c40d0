// The built-in player plays the first machine headless, and two runs with one seed match.
#include <gtest/gtest.h>
#include <sys/wait.h>
#include <unistd.h>

#include <array>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <sstream>

namespace {

std::string RunToyclaw(const std::string& args, int& status) {
    std::string cmd = std::string(TOYCLAW_BUILD_DIR) + "/toyclaw " + args + " 2>&1";
    FILE* p = popen(cmd.c_str(), "r");
    std::string out;
    std::array<char, 4096> buf{};
    while (size_t n = fread(buf.data(), 1, buf.size(), p)) out.append(buf.data(), n);
    int st = pclose(p);
    // WEXITSTATUS has a meaning only after a normal exit; -1 marks the other endings and cannot
    // equal a real exit code.
    status = WIFEXITED(st) ? WEXITSTATUS(st) : -1;
    return out;
}

std::string Slurp(const std::filesystem::path& p) {
    std::ifstream in(p);
    std::stringstream ss;
    ss << in.rdbuf();
    return ss.str();
}

TEST(AutoplayTest, PlaysTheFirstMachineAndTwoRunsWithOneSeedMatch) {
    // The process id keeps test processes that run side by side out of each other's folder.
    auto dir = std::filesystem::temp_directory_path() / ("toyclaw-autoplay-" + std::to_string(::getpid()));
    std::filesystem::create_directories(dir);
    std::string dumps[2];
    for (int i = 0; i < 2; ++i) {
        // Each run has its own save file, so the second does not start from what the first one
        // stored.
        auto prefs = dir / ("p" + std::to_string(i) + ".db");
        auto dump = dir / ("d" + std::to_string(i) + ".json");
        int status = -1;
        std::string out = RunToyclaw("--headless --scene e_01 --autoplay --seed 7 --seconds 120 --prefs " + prefs.string() +
                                         " --dump 120:" + dump.string(),
                                     status);
        ASSERT_EQ(status, 0) << out;
        // Steered, dropped and caught: the summary counts the catches that opened an award.
        auto at = out.find("catches=");
        ASSERT_NE(at, std::string::npos) << out;
        // The label "catches=" is 8 characters long, so at + 8 is where the number begins, and
        // atoi stops at the first character after its digits.
        EXPECT_GE(std::atoi(out.c_str() + at + 8), 3) << out;
        dumps[i] = Slurp(dump);
    }
    // Slurp returns an empty string for a file it cannot open, and two empty dumps would pass the
    // comparison below.
    EXPECT_FALSE(dumps[0].empty());
    EXPECT_EQ(dumps[0], dumps[1]) << "the same seed and input must give the same world";
    std::filesystem::remove_all(dir);
}

}  // namespace
