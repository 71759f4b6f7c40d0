// Short runs of the long suites in tools/suites, so a change that breaks them (or that they
// would catch in a few cycles) shows in the ordinary test run.
#include <gtest/gtest.h>
#include <sys/wait.h>

#include <array>
#include <cstdio>
#include <string>

namespace {

struct SuiteRun {
    int status;
    std::string out;
};

SuiteRun Suite(const std::string& script, const std::string& args) {
    std::string cmd = "python3 " + std::string(TOYCLAW_SOURCE_DIR) + "/tools/suites/" + script + " --toyclaw " +
                      TOYCLAW_BUILD_DIR + "/toyclaw " + args + " 2>&1";
    FILE* p = popen(cmd.c_str(), "r");
    std::string out;
    std::array<char, 4096> buf{};
    while (size_t n = fread(buf.data(), 1, buf.size(), p)) out.append(buf.data(), n);
    int st = pclose(p);
    return {WIFEXITED(st) ? WEXITSTATUS(st) : -1, out};
}

// A handful of SIGKILLs of an autoplayed run: the save stays whole and nothing goes backward.
TEST(SuitesSmokeTest, PowerCutLoopLosesNothing) {
    SuiteRun r = Suite("powercut.py", "--cycles 5 --max-wait 0.6 --seed 7");
    EXPECT_EQ(r.status, 0) << r.out;
    EXPECT_NE(r.out.find("powercut: 5 cycles, 0 values lost, 0 other faults"), std::string::npos) << r.out;
}

// A few seconds of random fingers and keys on every scene of the baked content.
TEST(SuitesSmokeTest, MonkeyFindsNoFault) {
    SuiteRun r = Suite("monkey.py", "--budget 3 --seconds 4 --seed 7");
    EXPECT_EQ(r.status, 0) << r.out;
    EXPECT_NE(r.out.find(", 0 faults"), std::string::npos) << r.out;
    EXPECT_EQ(r.out.find("monkey: 0 runs"), std::string::npos) << r.out;
}

// The suites refuse what they cannot do rather than report a clean run.
TEST(SuitesSmokeTest, BadOptionsAreRefused) {
    EXPECT_EQ(Suite("powercut.py", "--cycles 0").status, 2);
    EXPECT_EQ(Suite("monkey.py", "--budget 1 --content /no/such/folder").status, 2);
}

}  // namespace
