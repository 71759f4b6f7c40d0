// The content check lists damaged files (each with file, path and problem) and goes on past
// them, and it checks the manifest itself: its sections' types and the files they name.
#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>

#include "platform/assets/Content.h"
#include "platform/scene/ContentChecker.h"

namespace {

// Writes damaged content to a temporary folder, runs the content check on it and compares the
// problems listed. SetUp makes the folders, Write puts a file in them, and Damaged runs the check
// and returns its lines as text. Damage inside the content still counts as a completed run with a
// list of problems, while a manifest that cannot be used makes the run itself fail with an error.
class DamagedContentCheckTest : public ::testing::Test {
protected:
    std::filesystem::path dir = std::filesystem::temp_directory_path() / ("toyclaw-checkdamage-" + std::to_string(::getpid()));
    void SetUp() override {
        // Made up front because an output stream does not create missing folders.
        for (auto sub : {"Scenes", "Resources/Prefabs", "Resources/Animations", "Resources/Audios", "Atlases"})
            std::filesystem::create_directories(dir / sub);
    }
    void TearDown() override { std::filesystem::remove_all(dir); }
    void Write(const std::string& rel, const std::string& text) { std::ofstream(dir / rel, std::ios::binary) << text; }
    // Content and checker are made anew for each call, so a manifest rewritten between calls is
    // read again. The lines are copied out as strings because the checker ends with the call.
    std::vector<std::string> Damaged(bool& ran, std::string& error) {
        Content content(dir.string());
        ContentChecker checker(content);
        ran = checker.Run(error);
        std::vector<std::string> lines;
        for (auto& d : checker.damaged()) lines.push_back(d.ToString());
        return lines;
    }
};

TEST_F(DamagedContentCheckTest, ListsEachDamagedFileWithPathAndProblemAndGoesOn) {
    // Ball's file is a number and Bad has none, yet problems inside Ball.json and Bad.json are
    // expected below: the check still reaches both files.
    Write("content.json", R"({"scenes": {"e_01": {"file": "Scenes/e_01.json"}, "gone": {"file": "Scenes/gone.json"}},
        "templates": {"Ball": {"file": 7}, "Bad": {}},
        "clips": {"ding": {"file": "Resources/Audios/ding.ogg"}, "hum": {"file": "Resources/Audios/hum.ogg"}},
        "skeletons": {"claw": {"file": "Resources/Animations/claw.json"}},
        "atlases": {"page": {"json": "Atlases/page.json", "image": "Atlases/page.png"}},
        "sprites": {"coin": {"atlas": "nowhere"}},
        "jsons": 5})");
    // 1e308 is valid JSON and fits a double, so it is the 1e6 limit that rejects it. Machine's
    // components are a string, yet its child Pos must still be looked at. The object with a
    // numeric name is shown as "?".
    Write("Scenes/e_01.json", R"({"objects": [{"name": 5}, {"name": "Far", "position": [1e308, 0]},
        {"name": "Machine", "components": "Claw", "children": [{"name": "Pos", "scale": [1, "big"]}]}]})");
    Write("Resources/Prefabs/Ball.json", R"({"name": "Ball")");
    Write("Resources/Prefabs/Bad.json", R"({"name": "Bad", "components": [{"type": "NoSuchType"}, 3]})");
    Write("Resources/Animations/claw.json", R"({"bones": [{"name": "root", "x": 1e308}]})");
    // Starts like an Ogg file but holds no stream, so the first letters alone are not enough to
    // pass.
    Write("Resources/Audios/ding.ogg", "OggS not really");
    Write("Atlases/page.json", R"({"sprites": {"coin": {"x": "left"}, "star": {"pivot": {"x": 0}}}})");

    bool ran = false;
    std::string error;
    auto lines = Damaged(ran, error);
    ASSERT_TRUE(ran) << error;
    for (const char* expected : {
             "damaged content.json: scenes/gone/file: no file Scenes/gone.json",
             "damaged content.json: templates/Ball/file: expected a file name",
             "damaged content.json: clips/hum/file: no file Resources/Audios/hum.ogg",
             "damaged content.json: atlases/page/image: no file Atlases/page.png",
             "damaged content.json: sprites/coin/atlas: no atlas nowhere under atlases",
             "damaged content.json: jsons: expected an object of entries",
             "damaged Scenes/e_01.json: ?: name: expected a string",
             "damaged Scenes/e_01.json: Far: position: expected [x, y] or [x, y, z] of numbers within 1e6",
             "damaged Scenes/e_01.json: Machine: components: expected a list of components",
             "damaged Scenes/e_01.json: Machine/Pos: scale: expected a number, [x, y] or [x, y, z] within 1e6",
             "damaged Resources/Prefabs/Ball.json: not valid JSON at byte",
             "damaged Resources/Prefabs/Bad.json: Bad: NoSuchType: unknown component type NoSuchType",
             "damaged Resources/Prefabs/Bad.json: Bad: components[1]: a component needs a \"type\"",
             "damaged Resources/Animations/claw.json: bones[0]/x: expected a number within 1e6",
             "damaged Resources/Audios/ding.ogg: not a clip the game plays: not an Ogg stream",
             "damaged Atlases/page.json: sprites/coin: x: expected a number from 0 to 16384",
             "damaged Atlases/page.json: sprites/star: pivot: expected [x, y]",
         }) {
        // Matches the start of a line, so the byte offset after "not valid JSON at byte" is left
        // open. Further lines in the list do not fail the test.
        bool found = std::any_of(lines.begin(), lines.end(), [&](auto& l) { return l.find(expected) == 0; });
        EXPECT_TRUE(found) << expected;
    }
}

TEST_F(DamagedContentCheckTest, AManifestThatIsNotJsonOrNotAnObjectIsAnErrorNamingIt) {
    // Starts as true, so the first false has to come from Run.
    bool ran = true;
    std::string error;
    // Nothing has been written yet: SetUp makes folders only, so there is no manifest.
    Damaged(ran, error);
    EXPECT_FALSE(ran);
    EXPECT_NE(error.find("no content manifest"), std::string::npos) << error;
    Write("content.json", R"({"scenes": )");
    Damaged(ran, error);
    EXPECT_FALSE(ran);
    EXPECT_NE(error.find("content.json: not valid JSON at byte"), std::string::npos) << error;
    // Valid JSON of the wrong shape, a list. The error string is shared by the three runs, but
    // each one looks for a different text, so an old message cannot pass for a new one.
    Write("content.json", R"(["scenes"])");
    Damaged(ran, error);
    EXPECT_FALSE(ran);
    EXPECT_NE(error.find("content.json: a manifest is"), std::string::npos) << error;
}

}  // namespace
