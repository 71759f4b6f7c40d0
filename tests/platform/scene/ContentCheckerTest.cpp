// The content check finds names used by code or content that the baked content lacks.
#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>

#include "platform/assets/Content.h"
#include "platform/scene/ContentChecker.h"

namespace {

// Runs the content check over a small content tree written to a temporary folder and compares the
// missing names it reports. Jingle is a component whose description says which fields name assets
// and of what kind, which is what lets the check look up the values a scene gives them. The test
// writes the manifest, a skeleton, a template and a scene first, since the check reads them from
// disk.
class Jingle : public Behaviour {
public:
    std::string clip;
    std::vector<std::string> extras;
    TemplateRef spawn;
    std::string skeleton;
    std::string animation;
    static void Describe(Description<Jingle>& d) {
        d.Field("clip", &Jingle::clip).Names(AssetKind::Clip);
        d.Field("extras", &Jingle::extras).Names(AssetKind::Clip);
        d.Field("spawn", &Jingle::spawn);
        d.Field("skeleton", &Jingle::skeleton).Names(AssetKind::Skeleton);
        d.Field("animation", &Jingle::animation).Names(AssetKind::Animation);
        // A name used by code and held in no field. The manifest below lists it, so no line is
        // expected for it.
        d.Uses(AssetKind::Clip, "jingle_code_clip");
    }
};
TOYCLAW_REGISTER(Jingle);

TEST(ContentCheckerTest, ListsEachMissingNameWithWhereItIsUsed) {
    auto dir = std::filesystem::temp_directory_path() / ("toyclaw-check-" + std::to_string(::getpid()));
    std::filesystem::create_directories(dir / "Scenes");
    std::filesystem::create_directories(dir / "Resources/Prefabs");
    std::filesystem::create_directories(dir / "Resources/Animations");
    // Of the names used below, the manifest lacks the clips CatchBall and pop, the sprite
    // plier_arm and the template Gone. Each stream is a temporary, closed at the end of its
    // statement, so the files are complete before the check reads them.
    std::ofstream(dir / "content.json") << R"({"scenes": {"e_01": {}}, "templates": {"Ball": {}},
        "clips": ["jingle_code_clip", "ding"], "sprites": ["ball"], "skeletons": ["pliers"]})";
    std::ofstream(dir / "Resources/Animations/pliers.json")
        << R"({"animations": {"idle": {}}, "skins": {"default": {"arm": {"arm": {"sprite": "plier_arm"}}}}})";
    std::ofstream(dir / "Resources/Prefabs/Ball.json") << R"({"name": "Ball", "components": [{"type": "Jingle", "clip": "ding"}]})";
    // The animation yawn is missing because the pliers skeleton has only idle. In extras, ding is
    // known and pop is not, so the list gives one line.
    std::ofstream(dir / "Scenes/e_01.json") << R"({"objects": [{"name": "Machine", "children": [
        {"name": "Claw", "components": [{"type": "Jingle", "clip": "CatchBall", "extras": ["ding", "pop"], "spawn": "Ball",
                                         "skeleton": "pliers", "animation": "yawn"}]},
        {"template": "Gone", "name": "X"}]}]})";

    Content content(dir.string());
    ContentChecker checker(content);
    std::string error;
    // Missing names are findings, not a failure: Run still returns true. It returns false for the
    // folder without a manifest at the end.
    ASSERT_TRUE(checker.Run(error)) << error;
    // Every registered type's code names are checked too; keep the lines of this fixture.
    std::vector<std::string> lines;
    for (auto& m : checker.missing()) {
        std::string line = m.ToString();
        if (line.find("Scenes/e_01.json") != std::string::npos || line.find("pliers.json") != std::string::npos ||
            line.find("Jingle") != std::string::npos)
            lines.push_back(line);
    }
    // Sorted so that the comparison does not depend on the order in which the check visits files.
    std::sort(lines.begin(), lines.end());
    EXPECT_EQ(lines, (std::vector<std::string>{
                         "missing animation \"yawn\" (used by Scenes/e_01.json: Machine/Claw: Jingle.animation)",
                         "missing clip \"CatchBall\" (used by Scenes/e_01.json: Machine/Claw: Jingle.clip)",
                         "missing clip \"pop\" (used by Scenes/e_01.json: Machine/Claw: Jingle.extras)",
                         "missing sprite \"plier_arm\" (used by Resources/Animations/pliers.json: skins/default/arm/arm)",
                         "missing template \"Gone\" (used by Scenes/e_01.json: Machine/X)",
                     }));
    std::filesystem::remove_all(dir);

    Content nowhere("/no/such/content");
    ContentChecker none(nowhere);
    EXPECT_FALSE(none.Run(error));
    EXPECT_NE(error.find("no content manifest"), std::string::npos);
}

}  // namespace
