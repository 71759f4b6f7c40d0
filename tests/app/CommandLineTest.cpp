// The toyclaw executable as a user runs it: exit codes, the summary line, dumps, logs.
#include <gtest/gtest.h>
#include <sys/wait.h>

#include <array>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <sstream>

#include "app/CommandLine.h"

namespace {

struct RunResult {
    int status;
    std::string out;
};

RunResult Toyclaw(const std::string& args) {
    std::string cmd = std::string(TOYCLAW_BUILD_DIR) + "/toyclaw " + args + " 2>&1";
    FILE* p = popen(cmd.c_str(), "r");
    std::string out;
    std::array<char, 4096> buf{};
    while (size_t n = fread(buf.data(), 1, buf.size(), p)) out.append(buf.data(), n);
    int st = pclose(p);
    return {WIFEXITED(st) ? WEXITSTATUS(st) : -1, out};
}

struct CommandLineTest : ::testing::Test {
    std::filesystem::path dir;
    void SetUp() override {
        dir = std::filesystem::temp_directory_path() / ("toyclaw-cli-" + std::to_string(::getpid()));
        std::filesystem::create_directories(dir);
    }
    void TearDown() override { std::filesystem::remove_all(dir); }
    std::string P(const std::string& name) const { return (dir / name).string(); }
};

TEST_F(CommandLineTest, BadOptionsAndFilesGiveOneLineAndStatusTwo) {
    std::ofstream(P("bad.txt")) << "0.5 down 10 20\n1.0 wiggle 3 4\n";
    const std::pair<std::string, std::string> cases[] = {
        {"--bogus", "unknown option --bogus"},
        {"--fps zero", "--fps: \"zero\" is not a valid number"},
        {"--size 12x", "--size: \"12x\" is not WIDTHxHEIGHT"},
        {"--seconds", "--seconds needs a value"},
        {"--input " + P("missing.txt"), "cannot read " + P("missing.txt")},
        {"--input " + P("bad.txt"), "line 2: unknown event \"wiggle\""},
        {"--dump nope", "--dump: \"nope\" is not T:FILE"},
        {"--headless --scene no_such_scene --prefs " + P("p.db"), "no scene named \"no_such_scene\""},
        {"--prefs /no/such/folder/p.db --headless", "the folder of /no/such/folder/p.db does not exist"},
    };
    for (auto& [args, message] : cases) {
        RunResult r = Toyclaw(args);
        EXPECT_EQ(r.status, 2) << args;
        EXPECT_NE(r.out.find(message), std::string::npos) << args << " -> " << r.out;
        EXPECT_EQ(std::count(r.out.begin(), r.out.end(), '\n'), 1) << r.out;
    }
}

TEST_F(CommandLineTest, HeadlessRunEndsWithSummaryDumpAndLog) {
    RunResult r = Toyclaw("--headless --seconds 1.5 --fps 30 --prefs " + P("p.db") + " --dump 1:" + P("d.json") + " --log " +
                    P("log.txt"));
    ASSERT_EQ(r.status, 0) << r.out;
    EXPECT_NE(r.out.find("summary: time=1.500 frames=45 "), std::string::npos) << r.out;
    std::ifstream d(P("d.json"));
    std::stringstream ss;
    ss << d.rdbuf();
    EXPECT_NE(ss.str().find("\"objects\""), std::string::npos);
    EXPECT_NE(ss.str().find("\"time\": 1.0"), std::string::npos) << ss.str().substr(0, 200);
    EXPECT_TRUE(std::filesystem::exists(P("log.txt")));
    EXPECT_TRUE(std::filesystem::exists(P("p.db")));
    RunResult v = Toyclaw("--version");
    EXPECT_EQ(v.status, 0);
    EXPECT_EQ(v.out.rfind("toyclaw ", 0), 0u);
}

TEST(CommandLineParseTest, ReadsEveryValue) {
    const char* argv[] = {"toyclaw", "--headless", "--seconds", "12", "--fps", "30", "--seed", "7", "--size", "800x600",
                          "--language", "fr", "--dump", "2.5:a.json", "--dump", "3:b.json", "--scene", "e_01"};
    CommandLine cl;
    std::string error;
    ASSERT_TRUE(cl.Parse(static_cast<int>(std::size(argv)), const_cast<char**>(argv), error)) << error;
    EXPECT_TRUE(cl.headless);
    EXPECT_EQ(*cl.seconds, 12);
    EXPECT_EQ(cl.fps, 30);
    EXPECT_EQ(*cl.seed, 7u);
    EXPECT_EQ(cl.width, 800);
    EXPECT_EQ(cl.height, 600);
    EXPECT_EQ(cl.language, "fr");
    ASSERT_EQ(cl.dumps.size(), 2u);
    EXPECT_EQ(cl.dumps[0].time, 2.5);
    EXPECT_EQ(cl.dumps[1].file, "b.json");
    EXPECT_EQ(cl.scene, "e_01");
}

}  // namespace
