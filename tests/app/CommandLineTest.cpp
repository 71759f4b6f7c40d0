// The toyclaw executable as a user runs it: exit codes, the summary line, dumps, logs.
#include <gtest/gtest.h>
#include <sys/wait.h>

#include <algorithm>
#include <array>
#include <string>
#include <vector>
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

// The command goes through a shell, so args may use shell quoting, as the empty --prefs '' case
// does. Standard error is folded into out, which lets a test count the lines of both streams
// together.
RunResult Toyclaw(const std::string& args) {
    std::string cmd = std::string(TOYCLAW_BUILD_DIR) + "/toyclaw " + args + " 2>&1";
    FILE* p = popen(cmd.c_str(), "r");
    std::string out;
    std::array<char, 4096> buf{};
    while (size_t n = fread(buf.data(), 1, buf.size(), p)) out.append(buf.data(), n);
    int st = pclose(p);
    // Real exit codes run from 0 to 255, so -1 cannot be mistaken for one.
    return {WIFEXITED(st) ? WEXITSTATUS(st) : -1, out};
}

// Gives each test a fresh folder and removes it with everything in it afterwards. P builds paths
// inside it, so save files, dumps and logs stay out of the working folder.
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
    // Each pair holds the arguments and a piece of text the message must contain, which need not
    // be the whole message.
    const std::pair<std::string, std::string> cases[] = {
        {"--bogus", "unknown option --bogus"},
        {"--fps zero", "--fps: \"zero\" is not a number from 1 to 1000"},
        {"--prefs '' --headless", "--prefs needs a file name"},
        {"--headless --scene ../Scenes/e_01 --prefs " + P("p.db"), "--scene: \"../Scenes/e_01\" is not a scene name"},
        {"--headless --seconds 2 --dump 3:" + P("d.json") + " --prefs " + P("p.db"), "after the run's end"},
        {"--headless --seconds inf --prefs " + P("p.db"), "--seconds: \"inf\""},
        {"--size 12x", "--size: \"12x\" is not WIDTHxHEIGHT"},
        {"--seconds", "--seconds needs a value"},
        {"--input " + P("missing.txt"), "cannot read " + P("missing.txt")},
        {"--input " + P("bad.txt"), "line 2: unknown event \"wiggle\""},
        {"--dump nope", "--dump: \"nope\" is not T:FILE"},
        {"--renderer opengl", "--renderer: \"opengl\" is not auto, gpu or software"},
        {"--headless --scene no_such_scene --prefs " + P("p.db"), "no scene named \"no_such_scene\""},
        {"--prefs /no/such/folder/p.db --headless", "the folder of /no/such/folder/p.db does not exist"},
    };
    for (auto& [args, message] : cases) {
        RunResult r = Toyclaw(args);
        // Status 2 is for a request that cannot be accepted; an output that cannot be written
        // gives 1, as the next test checks.
        EXPECT_EQ(r.status, 2) << args;
        EXPECT_NE(r.out.find(message), std::string::npos) << args << " -> " << r.out;
        // Exactly one line break means that nothing else, such as a summary, was printed beside
        // the message.
        EXPECT_EQ(std::count(r.out.begin(), r.out.end(), '\n'), 1) << r.out;
    }
}

// An output file that cannot be written is found at start, one line and status 1, whether it
// is due at the first frame or at the last.
TEST_F(CommandLineTest, UnwritableOutputIsOneLineAndStatusOne) {
    for (const std::string out : {"--dump 0:", "--dump 1:", "--screenshot 0:", "--screenshot 1:"}) {
        // SetUp creates only the top folder, so no/such/folder is absent and the file f cannot be
        // created there, whatever rights the user has.
        RunResult r = Toyclaw("--headless --seconds 1 --prefs " + P("p.db") + " " + out + P("no/such/folder/f"));
        EXPECT_EQ(r.status, 1) << out << r.out;
        EXPECT_NE(r.out.find("cannot write " + P("no/such/folder/f")), std::string::npos) << r.out;
        EXPECT_EQ(std::count(r.out.begin(), r.out.end(), '\n'), 1) << r.out;
    }
}

// A content folder named from another working folder reads every picture, as an absolute one.
TEST_F(CommandLineTest, RelativeContentFolderWorksLikeAnAbsoluteOne) {
    // The shell first moves to the parent of the build folder, and the content path is made
    // relative to that same parent. For a build folder named build the option becomes --content
    // build/content.
    std::string cmd = "cd " + std::string(TOYCLAW_BUILD_DIR) + "/.. && " + TOYCLAW_BUILD_DIR +
                      "/toyclaw --headless --seconds 0.2 --log - --prefs " + P("p.db") + " --content " +
                      std::filesystem::relative(std::string(TOYCLAW_BUILD_DIR) + "/content",
                                                std::string(TOYCLAW_BUILD_DIR) + "/..")
                          .string() +
                      " 2>&1";
    FILE* p = popen(cmd.c_str(), "r");
    std::string out;
    std::array<char, 4096> buf{};
    while (size_t n = fread(buf.data(), 1, buf.size(), p)) out.append(buf.data(), n);
    ASSERT_EQ(pclose(p), 0) << out;
    // The status alone would not tell of a picture that is merely reported as absent, so the
    // output is searched as well. A failure prints just the first 400 characters, as the log can
    // be long.
    EXPECT_EQ(out.find("No such picture"), std::string::npos) << out.substr(0, 400);
    EXPECT_EQ(out.find("No sprite named"), std::string::npos) << out.substr(0, 400);
}

// The disk fills up mid-run (a file size limit, with its signal ignored, refuses writes the
// same way) and the log is off: the save store's problem still reaches standard error, once,
// the run goes on, and the file keeps what was written before.
TEST_F(CommandLineTest, SaveStoreProblemsReachStandardErrorWithTheLogOff) {
    // Bash counts ulimit -f in blocks of 1024 bytes, so no file may grow beyond 40 KiB. The
    // program inherits the ignored signal, so a write past the limit returns an error instead of
    // ending the process.
    std::string cmd = "bash -c \"trap '' XFSZ; ulimit -f 40; " + std::string(TOYCLAW_BUILD_DIR) +
                      "/toyclaw --headless --scene e_01 --autoplay --seconds 120 --prefs " + P("full.db") + "\" 2>&1";
    FILE* p = popen(cmd.c_str(), "r");
    std::string out;
    std::array<char, 4096> buf{};
    while (size_t n = fread(buf.data(), 1, buf.size(), p)) out.append(buf.data(), n);
    ASSERT_EQ(pclose(p), 0) << out;
    size_t first = out.find("cannot be written");
    ASSERT_NE(first, std::string::npos) << out;
    // The search goes on one character after the first hit, so a second report anywhere later in
    // the output would be found.
    EXPECT_EQ(out.find("cannot be written", first + 1), std::string::npos) << "said once: " << out;
    // The full 120 seconds in the summary show that the failed writes did not cut the run short.
    EXPECT_NE(out.find("summary: time=120.000"), std::string::npos) << out;
}

TEST_F(CommandLineTest, HeadlessRunEndsWithSummaryDumpAndLog) {
    RunResult r = Toyclaw("--headless --seconds 1.5 --fps 30 --prefs " + P("p.db") + " --dump 1:" + P("d.json") + " --log " +
                    P("log.txt"));
    ASSERT_EQ(r.status, 0) << r.out;
    // 1.5 seconds at 30 frames a second make 45 frames. The space after 45 keeps a longer number
    // such as 450 from matching.
    EXPECT_NE(r.out.find("summary: time=1.500 frames=45 "), std::string::npos) << r.out;
    std::ifstream d(P("d.json"));
    std::stringstream ss;
    ss << d.rdbuf();
    EXPECT_NE(ss.str().find("\"objects\""), std::string::npos);
    // The dump is due at 1 second while the run lasts 1.5, so this time tells the requested moment
    // from the end of the run.
    EXPECT_NE(ss.str().find("\"time\": 1.0"), std::string::npos) << ss.str().substr(0, 200);
    EXPECT_TRUE(std::filesystem::exists(P("log.txt")));
    EXPECT_TRUE(std::filesystem::exists(P("p.db")));
    RunResult v = Toyclaw("--version");
    EXPECT_EQ(v.status, 0);
    // With position 0, rfind can match only at the very start, which makes this a test of the
    // prefix.
    EXPECT_EQ(v.out.rfind("toyclaw ", 0), 0u);
}

// Odd numbers and names are refused with one line naming the option, never read as something else.
TEST(CommandLineParseTest, RefusesOddNumbersAndNames) {
    // Several of these values, such as inf, 0x10, 1e3 and a 5 after a space, are readable to
    // strtod, so Parse has to be stricter than the plain library conversion. The lone --renderer
    // covers an option whose value is absent.
    const std::vector<std::vector<std::string>> bad = {
        {"--seconds", "inf"}, {"--seconds", "nan"}, {"--seconds", "0x10"}, {"--seconds", "5abc"}, {"--seconds", "1e3"},
        {"--seconds", " 5"}, {"--seconds", "-1"}, {"--seconds", "1e400"}, {"--seconds", "100000"}, {"--seconds", ""},
        {"--fps", "0"}, {"--fps", "0.5"}, {"--fps", "inf"}, {"--fps", "1001"}, {"--fps", "0x3c"},
        {"--size", "0x10x600"}, {"--size", "800.5x600"}, {"--size", "infx600"}, {"--size", "800x600x"},
        {"--size", "32x600"}, {"--size", "800x99999"}, {"--seed", "-1"}, {"--seed", "1.5"},
        {"--seed", "99999999999999999999999"}, {"--dump", "nan:a.json"}, {"--dump", "inf:a.json"},
        {"--dump", "0x2:a.json"}, {"--dump", "2s:a.json"}, {"--screenshot", "-1:a.png"},
        {"--scene", "../e_01"}, {"--scene", "/etc/passwd"}, {"--scene", "scenes/e_01"}, {"--scene", "a\\b"},
        {"--scene", ".."}, {"--scene", ""}, {"--prefs", ""},
        {"--renderer", "GPU"}, {"--renderer", ""}, {"--renderer", "soft"}, {"--renderer"},
        // Outputs after the end of a headless run (60 s unless told) could never be written.
        {"--headless", "--dump", "61:a.json"}, {"--headless", "--seconds", "2", "--screenshot", "2.5:a.png"},
        {"--seconds", "3", "--dump", "4:a.json"},
    };
    for (const auto& args : bad) {
        // The program name goes first, as main receives it. The pointers borrow from args, which
        // outlives the call to Parse.
        std::vector<char*> argv{const_cast<char*>("toyclaw")};
        for (const auto& a : args) argv.push_back(const_cast<char*>(a.c_str()));
        CommandLine cl;
        std::string error, joined;
        for (const auto& a : args) joined += a + " ";
        EXPECT_FALSE(cl.Parse(static_cast<int>(argv.size()), argv.data(), error)) << joined;
        // Searching from the back finds the last option in the list, the one the error must name:
        // for --headless --seconds 2 --screenshot 2.5:a.png that is --screenshot. Each list holds
        // at least one option, so the result can be dereferenced.
        const std::string& named = *std::find_if(args.rbegin(), args.rend(), [](auto& a) { return a.rfind("--", 0) == 0; });
        EXPECT_NE(error.find(named), std::string::npos)
            << joined << "-> " << error;
        EXPECT_EQ(error.find('\n'), std::string::npos) << error;
    }
    // These sit on the accepted side of the limits above: 86400 seconds pass where 100000 fail,
    // and a width of 64 passes where 32 fails. The seed is the largest unsigned 64-bit value. A
    // dump at 500 is fine without --headless or --seconds, while a headless run already refuses
    // one at 61.
    const std::vector<std::vector<std::string>> good = {
        {"--seconds", "0"}, {"--seconds", "86400"}, {"--seconds", ".5"}, {"--fps", "1"}, {"--fps", "59.94"},
        {"--size", "64x16384"}, {"--seed", "18446744073709551615"}, {"--headless", "--dump", "60:a.json"},
        {"--headless", "--seconds", "2", "--screenshot", "2:a.png"}, {"--dump", "500:a.json"}, {"--scene", "e_01"},
        {"--renderer", "auto"},
    };
    for (const auto& args : good) {
        std::vector<char*> argv{const_cast<char*>("toyclaw")};
        for (const auto& a : args) argv.push_back(const_cast<char*>(a.c_str()));
        CommandLine cl;
        std::string error;
        // The failure text reads args[1], so each accepted list needs at least two entries.
        EXPECT_TRUE(cl.Parse(static_cast<int>(argv.size()), argv.data(), error)) << args[0] << " " << args[1] << ": " << error;
    }
    // What draws the window: every word to its choice, auto unless told.
    for (auto [word, drawing] : {std::pair{"auto", WindowHost::Drawing::Auto}, std::pair{"gpu", WindowHost::Drawing::Gpu},
                                 std::pair{"software", WindowHost::Drawing::Software}}) {
        const char* argv[] = {"toyclaw", "--renderer", word};
        // A new object for each word, so a choice left over from the previous one cannot satisfy
        // the check.
        CommandLine cl;
        std::string error;
        EXPECT_TRUE(cl.Parse(3, const_cast<char**>(argv), error)) << error;
        EXPECT_EQ(cl.renderer, drawing) << word;
    }
}

TEST(CommandLineParseTest, ReadsEveryValue) {
    const char* argv[] = {"toyclaw", "--headless", "--seconds", "12", "--fps", "30", "--seed", "7", "--size", "800x600",
                          "--language", "fr", "--dump", "2.5:a.json", "--dump", "3:b.json", "--scene", "e_01"};
    CommandLine cl;
    std::string error;
    // Stops the test on failure, because the checks below dereference seconds and seed.
    ASSERT_TRUE(cl.Parse(static_cast<int>(std::size(argv)), const_cast<char**>(argv), error)) << error;
    EXPECT_TRUE(cl.headless);
    EXPECT_EQ(*cl.seconds, 12);
    EXPECT_EQ(cl.fps, 30);
    EXPECT_EQ(*cl.seed, 7u);
    EXPECT_EQ(cl.width, 800);
    EXPECT_EQ(cl.height, 600);
    EXPECT_EQ(cl.language, "fr");
    // Both --dump options must be kept, in the order given. The count is asserted first because
    // the next lines index the two entries.
    ASSERT_EQ(cl.dumps.size(), 2u);
    EXPECT_EQ(cl.dumps[0].time, 2.5);
    EXPECT_EQ(cl.dumps[1].file, "b.json");
    EXPECT_EQ(cl.scene, "e_01");
    // No --renderer is given here, so this checks the default.
    EXPECT_EQ(cl.renderer, WindowHost::Drawing::Auto);
}

}  // namespace
