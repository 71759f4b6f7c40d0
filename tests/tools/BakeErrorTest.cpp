// A content mistake fails the bake and says which file and where.
#include "tests/tools/BakeFixture.h"

#include <cstdlib>

namespace {
// Feeds the baker one broken source at a time and checks that the bake fails with a message naming
// the file and the place in it. BadCases lists the mistakes with the fragments their message must
// contain, and the first test runs each through a fresh source tree. The other tests cover what a
// table of single files cannot: a good step beside a bad one, clashes between two files, and the
// exit status of the baker program.
struct BadCase {
    // Shown in the failure trace, since the same file name serves several cases.
    const char* label;
    // Relative to the source root; its folder decides which kind of content the baker takes it
    // for.
    const char* file;
    // A std::string rather than a pointer, because some cases build their text from BoxSvg or
    // kTone.
    std::string text;
    std::vector<std::string> expected;  // all must appear in one error line
};

// A valid voice, so the case that uses it is wrong only in its missing closing brackets.
const std::string kTone = R"({"osc": "sine", "freq": 440, "length": 0.1})";

std::vector<BadCase> BadCases() {
    return {
        {"scene syntax", "scenes/title.json", "{\n  \"objects\": [\n    {\"name\": \"A\",,}\n  ]\n}",
         {"scenes/title.json: 3:", "unexpected"}},
        {"scene not an object", "scenes/title.json", "[1, 2]", {"scenes/title.json: /: must be a JSON object"}},
        {"template syntax", "templates/Lock/NumLockView.json", "{\"a\": }", {"templates/Lock/NumLockView.json: 1:"}},
        {"skeleton syntax", "skeletons/cat.json", "{\"bones\": [}", {"skeletons/cat.json: 1:"}},
        {"unknown oscillator", "sounds/beep.json", R"({"voices": [{"osc": "buzzsaw", "freq": 440, "length": 0.1}]})",
         {"sounds/beep.json: /voices/0/osc:", "buzzsaw"}},
        {"negative length", "sounds/beep.json", R"({"voices": [{"osc": "sine", "freq": 440, "length": -1}]})",
         {"sounds/beep.json: /voices/0/length:", "between"}},
        {"unknown voice field", "sounds/beep.json", R"({"voices": [{"osc": "sine", "freq": 440, "length": 0.1, "volume": 2}]})",
         {"sounds/beep.json: /voices/0/volume: is not a known voice field"}},
        {"bad note in a track", "sounds/tune.json",
         R"({"music": {"tempo": 120, "tracks": [{"instrument": "bell", "notes": "C5:1 X9:1"}]}})",
         {"sounds/tune.json: /music/tracks/0/notes:", "X9"}},
        {"unknown instrument", "sounds/tune.json",
         R"({"music": {"tempo": 120, "tracks": [{"instrument": "tuba", "notes": "C5"}]}})",
         {"sounds/tune.json: /music/tracks/0/instrument:", "tuba"}},
        {"harsh square", "sounds/beep.json", R"({"voices": [{"osc": "square", "freq": 440, "length": 0.1}]})",
         {"sounds/beep.json: /voices/0/osc:", "lowpass"}},
        {"instrument inside a layer", "sounds/beep.json",
         R"({"voices": [{"osc": "sine", "freq": 440, "length": 0.1, "layers": [{"instrument": "bell"}]}]})",
         {"sounds/beep.json: /voices/0/layers/0/instrument:"}},
        {"art family named like a split page", "art/toys-2/x.svg", BoxSvg(4, 4), {"art/toys-2: /:", "-NUMBER"}},
        {"recipe syntax", "sounds/beep.json", "{\"voices\": [" + kTone + "\n", {"sounds/beep.json: 2:"}},
        {"malformed svg", "art/toys/ball.svg", "<svg xmlns=\"http://www.w3.org/2000/svg\" width=\"10\"><rect",
         {"art/toys/ball.svg: /: librsvg:"}},
        {"svg without size", "art/toys/ball.svg", "<svg xmlns=\"http://www.w3.org/2000/svg\"><rect width=\"5\" height=\"5\"/></svg>",
         {"art/toys/ball.svg: /:", "width and height"}},
        {"sprites.json names no svg", "art/toys/sprites.json", R"({"bal": {"ppu": 50}})",
         {"art/toys/sprites.json: /bal: names no SVG of this family"}},
        {"sprites.json bad pivot", "art/toys/sprites.json", R"({"ball": {"pivot": [0.5]}})",
         {"art/toys/sprites.json: /ball/pivot:"}},
        {"family unknown placeholder", "families/toys.json",
         R"({"kind": "template", "name": "toy-{{n}}", "each": {"n": {"from": 1, "to": 2}}, "template": {"x": "{{colour}}"}})",
         {"families/toys.json: /template/x:", "{{colour}}"}},
        {"family bad kind", "families/toys.json",
         R"({"kind": "scene", "name": "t", "each": {"n": [1]}, "template": {}})", {"families/toys.json: /kind:"}},
        {"family override of no member", "families/toys.json",
         R"({"kind": "template", "name": "toy-{{n}}", "each": {"n": [1, 2]}, "template": {}, "overrides": {"toy-9": {"patch": {}}}})",
         {"families/toys.json: /overrides/toy-9: names no member"}},
    };
}
}  // namespace

class BakeErrors : public BakeFixture {};

TEST_F(BakeErrors, EachMistakeNamesItsFileAndPlace) {
    for (const BadCase& c : BadCases()) {
        SCOPED_TRACE(c.label);
        // Only the sources are cleared, so each round has just its own mistake to report.
        std::filesystem::remove_all(src);
        Write("art/toys/ball.svg", BoxSvg(10, 10));  // a good sprite for the sprites.json cases
        // Written after the good sprite, because the SVG cases reuse its path and must replace it.
        Write(c.file, c.text);
        BakeResult r = Bake();
        EXPECT_FALSE(r.ok);
        // One mistake must give one message, not a string of follow-on errors. Stopping here on a
        // mismatch also protects the errors[0] reads below.
        ASSERT_EQ(r.errors.size(), 1u) << Joined(r.errors);
        // Every fragment is looked for in the same message, so the file, the place and the reason
        // have to appear together.
        for (const std::string& e : c.expected) EXPECT_NE(r.errors[0].find(e), std::string::npos) << r.errors[0];
        EXPECT_NE(log.str().find(r.errors[0]), std::string::npos) << "the error is printed";
    }
}

TEST_F(BakeErrors, AGoodStepStillBakesBesideABadOneAndTheBadOneIsRetried) {
    Write("sounds/good.json", R"({"voices": [{"osc": "sine", "freq": 440, "length": 0.1}]})");
    Write("sounds/bad.json", R"({"voices": [{"osc": "buzz", "freq": 440, "length": 0.1}]})");
    // The two sounds differ only in the oscillator: "sine" is accepted and "buzz" is not. The bake
    // as a whole fails, but the good sound must still be written.
    BakeResult first = Bake();
    EXPECT_FALSE(first.ok);
    EXPECT_TRUE(std::filesystem::exists(out / "Resources/Audios/good.ogg"));
    EXPECT_FALSE(std::filesystem::exists(out / "Resources/Audios/bad.ogg"));

    BakeResult again = Bake();  // nothing changed, but the failed step is not taken as done
    EXPECT_FALSE(again.ok);
    // The same error has to come back on the second run; a bake that recorded the failed step as
    // finished would report success here.
    EXPECT_EQ(again.errors.size(), 1u);
    // The good sound is already up to date and the bad one produced nothing, so no output counts
    // as rebuilt.
    EXPECT_TRUE(again.rebuilt.empty()) << Joined(again.rebuilt);
}

TEST_F(BakeErrors, SpriteNamesAreUniqueAcrossFamiliesAndBothFilesAreNamed) {
    // The two files are in different folders and each is fine alone; they clash because a sprite
    // is known by its bare name, "star".
    Write("art/balls/star.svg", BoxSvg(10, 10));
    Write("art/prizes/star.svg", BoxSvg(10, 10));
    BakeResult r = Bake();
    ASSERT_FALSE(r.ok);
    // The messages are joined, so the test does not depend on whether the two files are named in
    // one error or in two.
    std::string all = Joined(r.errors);
    EXPECT_NE(all.find("art/balls/star.svg"), std::string::npos) << all;
    EXPECT_NE(all.find("art/prizes/star.svg"), std::string::npos) << all;
}

TEST_F(BakeErrors, TwoThingsWantingOneArchiveFail) {
    // Both files are valid JSON objects, so the only thing wrong is that a scene and a template of
    // the same name would both be written to title.zip. The message must name the archive and both
    // claimants.
    Write("scenes/title.json", "{}");
    Write("templates/title.json", "{}");
    BakeResult r = Bake();
    ASSERT_FALSE(r.ok);
    std::string all = Joined(r.errors);
    EXPECT_NE(all.find("StreamingAssets/title.zip"), std::string::npos) << all;
    EXPECT_NE(all.find("scene title"), std::string::npos) << all;
    EXPECT_NE(all.find("template title"), std::string::npos) << all;
}

#ifdef TOYCLAW_BAKE_EXE
TEST_F(BakeErrors, TheBakerExitsWithStatusOneOnAContentError) {
    Write("scenes/title.json", "{oops");
    // The paths are in single quotes so the shell takes each as one word. Both output streams go
    // to log.txt, which every run overwrites, so the file holds only the latest run.
    std::string cmd = std::string("'") + TOYCLAW_BAKE_EXE + "' --source '" + src.string() + "' --out '" +
                      out.string() + "' > '" + (root / "log.txt").string() + "' 2>&1";
    int status = std::system(cmd.c_str());
    // WEXITSTATUS has a meaning only after a normal exit, so a process ended by a signal fails
    // here first.
    ASSERT_TRUE(WIFEXITED(status));
    EXPECT_EQ(WEXITSTATUS(status), 1);
    EXPECT_NE(Read(root / "log.txt").find("scenes/title.json: 1:"), std::string::npos) << Read(root / "log.txt");

    // The same command into the same output folder must succeed once the scene is mended, so an
    // earlier failure leaves nothing behind that blocks a later bake.
    Write("scenes/title.json", "{}");
    status = std::system(cmd.c_str());
    EXPECT_EQ(WEXITSTATUS(status), 0) << Read(root / "log.txt");
}
#endif
