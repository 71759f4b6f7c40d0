// Only what changed is baked again.
#include "tests/tools/BakeFixture.h"

#include <nlohmann/json.hpp>

// Each test bakes the same small content once, changes one thing, bakes again and reads
// BakeResult::rebuilt to see which steps ran.
class BakeRebuilds : public BakeFixture {
protected:
    // Two art folders make two atlases, so a change in one can be shown to leave the other alone.
    void WriteContent() {
        Write("art/balls/red.svg", BoxSvg(10, 10, "#FF0000"));
        Write("art/balls/blue.svg", BoxSvg(10, 10, "#0000FF"));
        Write("art/ui/frame.svg", BoxSvg(30, 10));
        Write("sounds/tap.json", R"({"voices": [{"osc": "sine", "freq": 600, "length": 0.02}]})");
        Write("scenes/title.json", "{}");
    }
    static bool StartsWith(const std::string& s, const std::string& p) { return s.rfind(p, 0) == 0; }
};

TEST_F(BakeRebuilds, TouchingNothingBakesNothing) {
    WriteContent();
    BakeResult first = Bake();
    ASSERT_TRUE(first.ok) << Joined(first.errors);
    EXPECT_EQ(first.rebuilt.size(), 4u) << Joined(first.rebuilt);  // 2 atlases, a clip, a scene

    BakeResult second = Bake();
    EXPECT_TRUE(second.ok);
    EXPECT_TRUE(second.rebuilt.empty()) << Joined(second.rebuilt);
    // The fixture clears the log before each bake, so this line is all the second one printed.
    EXPECT_EQ(log.str(), "bake: up to date\n");
}

TEST_F(BakeRebuilds, TouchingOneSvgRebakesOnlyItsAtlas) {
    WriteContent();
    ASSERT_TRUE(Bake().ok);
    // Taken before the second bake. An equal time afterwards proves the ui atlas wasn't even
    // rewritten with the same bytes.
    auto uiBefore = std::filesystem::last_write_time(out / "Atlases/ui.png");
    Touch("art/balls/red.svg");
    BakeResult r = Bake();
    ASSERT_EQ(r.rebuilt.size(), 1u) << Joined(r.rebuilt);
    EXPECT_TRUE(StartsWith(r.rebuilt[0], "atlas balls")) << r.rebuilt[0];
    EXPECT_EQ(std::filesystem::last_write_time(out / "Atlases/ui.png"), uiBefore);
    EXPECT_NE(log.str().find("bake: atlas balls"), std::string::npos) << log.str();
}

// The steps build on one another: each bake starts from the state the one before left, so each
// must report only its own change.
TEST_F(BakeRebuilds, EditsAdditionsAndRemovalsAreEachOneStep) {
    WriteContent();
    ASSERT_TRUE(Bake().ok);

    Write("art/balls/sprites.json", R"({"red": {"ppu": 50}})");  // a new settings file
    BakeResult settings = Bake();
    ASSERT_EQ(settings.rebuilt.size(), 1u) << Joined(settings.rebuilt);
    EXPECT_TRUE(StartsWith(settings.rebuilt[0], "atlas balls"));

    Write("sounds/tap.json", R"({"voices": [{"osc": "sine", "freq": 700, "length": 0.03}]})");
    // 600 to 700 and 0.02 to 0.03 keep the file's length, so the later time makes the edit plain.
    Touch("sounds/tap.json");
    BakeResult edit = Bake();
    ASSERT_EQ(edit.rebuilt.size(), 1u) << Joined(edit.rebuilt);
    EXPECT_TRUE(StartsWith(edit.rebuilt[0], "clip tap"));

    // This was the folder's only drawing, so the whole atlas goes, along with its image and its
    // sprites in the manifest.
    std::filesystem::remove(src / "art/ui/frame.svg");
    BakeResult removed = Bake();
    ASSERT_EQ(removed.rebuilt.size(), 1u) << Joined(removed.rebuilt);
    EXPECT_EQ(removed.rebuilt[0], "removed atlas:ui");
    EXPECT_FALSE(std::filesystem::exists(out / "Atlases/ui.png"));
    auto manifest = nlohmann::json::parse(Read(out / "content.json"));
    EXPECT_FALSE(manifest["sprites"].contains("frame"));
    EXPECT_TRUE(manifest["sprites"].contains("red"));

    std::filesystem::remove(out / "Scenes/title.json");  // a lost output is made again
    BakeResult lost = Bake();
    ASSERT_EQ(lost.rebuilt.size(), 1u) << Joined(lost.rebuilt);
    EXPECT_EQ(lost.rebuilt[0], "scene title");
}
