// Scripted touches reach the controls of the first machine as they would from a hand.
#include <gtest/gtest.h>
#include <sys/wait.h>
#include <unistd.h>

#include <array>
#include <cstdio>
#include <filesystem>
#include <fstream>

namespace {

// Runs the built toyclaw program as a child process on a script of touches and reads its log back,
// with stderr merged in; a child that does not exit normally gives status -1, so a crash cannot
// pass for a clean exit.
std::string RunToyclaw(const std::string& args, int& status) {
    std::string cmd = std::string(TOYCLAW_BUILD_DIR) + "/toyclaw " + args + " 2>&1";
    FILE* p = popen(cmd.c_str(), "r");
    std::string out;
    std::array<char, 4096> buf{};
    while (size_t n = fread(buf.data(), 1, buf.size(), p)) out.append(buf.data(), n);
    int st = pclose(p);
    status = WIFEXITED(st) ? WEXITSTATUS(st) : -1;
    return out;
}

TEST(ScriptedInputTest, AFingerLeavingTheJoystickForTheDropButtonWithinOneFrameDrops) {
    auto dir = std::filesystem::temp_directory_path() / ("toyclaw-input-" + std::to_string(::getpid()));
    std::filesystem::create_directories(dir);
    // At 60 frames a second the release at 2.99 s and the press at 3.0 s share a frame.
    std::ofstream(dir / "steer-then-drop.txt") << "2.0 down 100 595   # the joystick\n"
                                                  "2.5 move 160 595\n"
                                                  "2.99 up 160 595\n"
                                                  "3.0 down 1180 600  # the drop button\n"
                                                  "3.3 up 1180 600\n";
    int status = -1;
    std::string out = RunToyclaw("--headless --scene e_01 --seconds 4 --log - --prefs " + (dir / "p.db").string() +
                                     " --input " + (dir / "steer-then-drop.txt").string(),
                                 status);
    EXPECT_EQ(status, 0) << out;
    // The time is part of the match. At 60 frames a second 2.99 s is frame 179.4 and 3.0 s is
    // frame 180, so release and press are both due in frame 180, stamped 3.000. A drop that came
    // one frame late would be stamped 3.017 and fail.
    EXPECT_NE(out.find("3.000 log ClawHookDownword"), std::string::npos) << out;
    std::filesystem::remove_all(dir);
}

}  // namespace
