// A family recipe makes exactly its members, as if each had been authored.
#include "tests/tools/BakeFixture.h"

#include <nlohmann/json.hpp>
#include <set>

class BakeFamilies : public BakeFixture {};

TEST_F(BakeFamilies, TemplatesAreExactlyTheRecipesMembers) {
    Write("families/toys.json", R"({
      "kind": "template",
      "name": "machine-{{n}}-{{variant}}",
      "each": {"n": {"from": 1, "to": 3}, "variant": [1, 2]},
      "vars": {"kind": "machine", "hue": {"variant": {"1": "red", "2": "blue"}}},
      "template": {"name": "{{name}}", "toy": {"kind": "{{kind}}", "n": "{{n}}", "label": "toy {{n}}/{{variant}}"},
                   "colour": "{{hue}}", "index": "{{index}}"},
      "skip": ["machine-3-2"],
      "overrides": {"machine-2-1": {"vars": {"hue": "gold"}, "patch": {"rare": true}}}
    })");
    BakeResult r = Bake();
    ASSERT_TRUE(r.ok) << Joined(r.errors);

    std::set<std::string> made;
    for (const auto& e : std::filesystem::recursive_directory_iterator(out / "Resources/Prefabs"))
        if (e.is_regular_file()) made.insert(e.path().stem().string());
    std::set<std::string> want = {"machine-1-1", "machine-1-2", "machine-2-1", "machine-2-2", "machine-3-1"};
    EXPECT_EQ(made, want);

    auto manifest = nlohmann::json::parse(Read(out / "content.json"));
    EXPECT_EQ(manifest["families"]["toys"]["members"],
              nlohmann::json({"machine-1-1", "machine-1-2", "machine-2-1", "machine-2-2", "machine-3-1"}));
    for (const std::string& m : want) {
        EXPECT_TRUE(manifest["templates"].contains(m)) << m;
        EXPECT_TRUE(std::filesystem::exists(out / "StreamingAssets" / (m + ".zip"))) << m;
    }

    auto t = nlohmann::json::parse(Read(out / "Resources/Prefabs/machine-1-2.json"));
    EXPECT_EQ(t["name"], "machine-1-2");
    EXPECT_EQ(t["toy"]["n"], 1);  // a whole-string placeholder keeps the number a number
    EXPECT_EQ(t["toy"]["label"], "toy 1/2");
    EXPECT_EQ(t["colour"], "blue");
    EXPECT_EQ(t["index"], 1);
    EXPECT_FALSE(t.contains("rare"));
    auto o = nlohmann::json::parse(Read(out / "Resources/Prefabs/machine-2-1.json"));
    EXPECT_EQ(o["colour"], "gold");
    EXPECT_EQ(o["rare"], true);
}

TEST_F(BakeFamilies, SvgMembersJoinTheirAtlasBesideAuthoredArt) {
    Write("art/toys/ball.svg", BoxSvg(20, 20));
    Write("art/toys/sprites.json", R"({"default": {"ppu": 25}, "gem-blue": {"ppu": 10}})");
    Write("families/gems.txt", "not a recipe: only .json files in families/ are read");
    Write("families/gem.svg.in", BoxSvg(10, 10, "{{fill}}"));
    Write("families/gems.json", R"({"kind": "svg", "atlas": "toys", "name": "gem-{{c}}",
        "each": {"c": ["red", "green", "blue"]},
        "vars": {"fill": {"c": {"red": "#FF0000", "green": "#00FF00", "blue": "#0000FF"}}},
        "sprite": {"pivot": [0.5, 0], "ppu": 50}, "source": "gem.svg.in"})");
    BakeResult r = Bake();
    ASSERT_TRUE(r.ok) << Joined(r.errors);
    auto atlas = nlohmann::json::parse(Read(out / "Atlases/toys.json"));
    std::set<std::string> names;
    for (auto it = atlas["sprites"].begin(); it != atlas["sprites"].end(); ++it) names.insert(it.key());
    EXPECT_EQ(names, (std::set<std::string>{"ball", "gem-red", "gem-green", "gem-blue"}));
    EXPECT_EQ(atlas["sprites"]["gem-red"]["ppu"], 50);   // the recipe's, not the folder's default
    EXPECT_EQ(atlas["sprites"]["gem-blue"]["ppu"], 10);  // named in sprites.json: that wins
    EXPECT_EQ(atlas["sprites"]["ball"]["ppu"], 25);
    EXPECT_EQ(atlas["sprites"]["gem-red"]["pivot"], nlohmann::json({0.5, 0}));
    EXPECT_EQ(atlas["sprites"]["gem-red"]["w"], 20);  // 10 SVG px at density 2

    // Editing the family's source rebakes that atlas.
    Write("families/gem.svg.in", BoxSvg(12, 12, "{{fill}}"));
    Touch("families/gem.svg.in");
    BakeResult again = Bake();
    ASSERT_EQ(again.rebuilt.size(), 1u) << Joined(again.rebuilt);
    EXPECT_EQ(again.rebuilt[0].rfind("atlas toys", 0), 0u);
}

TEST_F(BakeFamilies, AMemberNameTakenByAnAuthoredTemplateFails) {
    Write("templates/toy-2.json", "{}");
    Write("families/toys.json", R"({"kind": "template", "name": "toy-{{n}}", "each": {"n": {"from": 1, "to": 3}}, "template": {}})");
    BakeResult r = Bake();
    ASSERT_FALSE(r.ok);
    std::string all = Joined(r.errors);
    EXPECT_NE(all.find("templates/toy-2.json"), std::string::npos) << all;
    EXPECT_NE(all.find("families/toys.json"), std::string::npos) << all;
}

TEST_F(BakeFamilies, SkeletonMembersGoToTheAnimationsFolder) {
    Write("families/claws.json", R"({"kind": "skeleton", "name": "claw_{{who}}",
        "each": {"who": ["cat", "dog"]},
        "template": {"bones": [{"name": "root"}, {"name": "{{who}}-head", "parent": "root"}]}})");
    BakeResult r = Bake();
    ASSERT_TRUE(r.ok) << Joined(r.errors);
    auto dog = nlohmann::json::parse(Read(out / "Resources/Animations/claw_dog.json"));
    EXPECT_EQ(dog["bones"][1]["name"], "dog-head");
    auto manifest = nlohmann::json::parse(Read(out / "content.json"));
    EXPECT_EQ(manifest["skeletons"].size(), 2u);
    EXPECT_TRUE(manifest["archives"].empty()) << "skeletons are built in, never streamed";
}
