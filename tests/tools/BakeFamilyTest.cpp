// A family recipe makes exactly its members, as if each had been authored.
#include "tests/tools/BakeFixture.h"

#include <nlohmann/json.hpp>

#include "tools/baker/BakeFamily.h"
#include <set>

class BakeFamilies : public BakeFixture {};

// Two dimensions, n from 1 to 3 inclusive and variant 1 or 2, give 3 x 2 = 6 combinations. The
// skip list drops machine-3-2, so five members must come out. The recipe also carries one
// override, so the same bake shows both the plain path and the patched one.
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
    // The walk collects every regular file under the folder by its stem, so a member too many
    // fails the comparison just as a missing one does.
    for (const auto& e : std::filesystem::recursive_directory_iterator(out / "Resources/Prefabs"))
        if (e.is_regular_file()) made.insert(e.path().stem().string());
    std::set<std::string> want = {"machine-1-1", "machine-1-2", "machine-2-1", "machine-2-2", "machine-3-1"};
    EXPECT_EQ(made, want);

    auto manifest = nlohmann::json::parse(Read(out / "content.json"));
    // Unlike the set above, this JSON array is compared in order: n varies slowest and variant
    // fastest, with the skipped member simply left out.
    EXPECT_EQ(manifest["families"]["toys"]["members"],
              nlohmann::json({"machine-1-1", "machine-1-2", "machine-2-1", "machine-2-2", "machine-3-1"}));
    for (const std::string& m : want) {
        EXPECT_TRUE(manifest["templates"].contains(m)) << m;
        EXPECT_TRUE(std::filesystem::exists(out / "StreamingAssets" / (m + ".zip"))) << m;
    }

    auto t = nlohmann::json::parse(Read(out / "Resources/Prefabs/machine-1-2.json"));
    EXPECT_EQ(t["name"], "machine-1-2");
    EXPECT_EQ(t["toy"]["n"], 1);  // a whole-string placeholder keeps the number a number
    // Inside a longer string the same placeholders become text, so n = 1 and variant = 2 give "toy
    // 1/2".
    EXPECT_EQ(t["toy"]["label"], "toy 1/2");
    // The hue is looked up by the member's variant: 2 maps to blue.
    EXPECT_EQ(t["colour"], "blue");
    // The index counts from zero: machine-1-1 comes first, so machine-1-2 gets 1.
    EXPECT_EQ(t["index"], 1);
    // The patch belongs to machine-2-1 alone and must not leak into its siblings.
    EXPECT_FALSE(t.contains("rare"));
    auto o = nlohmann::json::parse(Read(out / "Resources/Prefabs/machine-2-1.json"));
    // Variant 1 would give red by the lookup. The override's own vars win over that, and its patch
    // then adds a key the template doesn't have.
    EXPECT_EQ(o["colour"], "gold");
    EXPECT_EQ(o["rare"], true);
}

// Generated sprites and a hand-drawn one share the atlas "toys". The settings come from three
// places, and the ppu checks below pin their order: an entry by name in sprites.json, then the
// recipe's sprite block, then the folder's default.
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
    // The new SVG has exactly as many bytes as the old one (12 for 10), so its size gives nothing
    // away. Moving the time on makes the edit visible even if both writes fall in the same clock
    // tick.
    Touch("families/gem.svg.in");
    BakeResult again = Bake();
    ASSERT_EQ(again.rebuilt.size(), 1u) << Joined(again.rebuilt);
    // rfind with position 0 can match only at the start, so this is a "starts with" test.
    EXPECT_EQ(again.rebuilt[0].rfind("atlas toys", 0), 0u);
}

// The recipe would make toy-1, toy-2 and toy-3, and toy-2 is already authored. The bake must fail
// rather than pick one, and the errors must name both files so the author can find either side of
// the clash.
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
    // Placeholders are filled at any depth, here inside an object in an array: "{{who}}-head"
    // becomes "dog-head".
    EXPECT_EQ(dog["bones"][1]["name"], "dog-head");
    auto manifest = nlohmann::json::parse(Read(out / "content.json"));
    EXPECT_EQ(manifest["skeletons"].size(), 2u);
    EXPECT_TRUE(manifest["archives"].empty()) << "skeletons are built in, never streamed";
}

// The include path itself holds a placeholder, so the four members (2 shapes x 2 looks) each pull
// in one shape and one palette. The included text holds placeholders too, which have to be filled
// in turn.
TEST_F(BakeFamilies, IncludedFilesFillPlaceholdersPerMemberAndRebakeWhenEdited) {
    // Each member draws its own shape file; the shape uses the palette, itself an include.
    Write("families/parts/round.svg.in", R"(<style>{{palette}}</style><circle class="main" cx="5" cy="5" r="4"/>)");
    Write("families/parts/square.svg.in", R"(<style>{{palette}}</style><rect class="main" width="{{size}}" height="{{size}}"/>)");
    Write("families/parts/palette-gold.css", ".main{fill:#FFCB45}");
    Write("families/parts/palette-plain.css", ".main{fill:#7FD3F7}");
    Write("families/shapes.json", R"({"kind": "svg", "atlas": "shapes", "name": "shape-{{shape}}-{{look}}",
        "each": {"shape": ["round", "square"], "look": ["plain", "gold"]},
        "vars": {"size": 8, "art": {"include": "parts/{{shape}}.svg.in"},
                 "palette": {"include": "parts/palette-{{look}}.css"}},
        "template": "<svg xmlns=\"http://www.w3.org/2000/svg\" width=\"10\" height=\"10\">{{art}}</svg>"})");
    // A lookup by value may mix kinds: n = 1 yields an include and n = 2 a plain string.
    Write("families/notes.json", R"({"kind": "template", "name": "note-{{n}}", "each": {"n": [1, 2]},
        "vars": {"text": {"n": {"1": {"include": "parts/palette-gold.css"}, "2": "plain words"}}},
        "template": {"note": "{{text}}"}})");
    BakeResult r = Bake();
    ASSERT_TRUE(r.ok) << Joined(r.errors);
    auto atlas = nlohmann::json::parse(Read(out / "Atlases/shapes.json"));
    EXPECT_EQ(atlas["sprites"].size(), 4u);
    EXPECT_EQ(atlas["sprites"]["shape-square-gold"]["w"], 20);
    auto note1 = nlohmann::json::parse(Read(out / "Resources/Prefabs/note-1.json"));
    auto note2 = nlohmann::json::parse(Read(out / "Resources/Prefabs/note-2.json"));
    EXPECT_EQ(note1["note"], ".main{fill:#FFCB45}");  // a typed placeholder takes the file's text
    EXPECT_EQ(note2["note"], "plain words");

    // Expand is called directly, without a bake, to see the members' order and their filled text.
    // "look" sorts before "shape", so the order is round-plain, square-plain, round-gold,
    // square-gold.
    BakeFamilyRecipe shapes = BakeFamily::Expand(src, "families/shapes.json");
    ASSERT_EQ(shapes.members.size(), 4u);
    // Dimensions go in name order, the last (shape) varying fastest: plain round comes first.
    EXPECT_NE(shapes.members[0].text.find("<circle class=\"main\""), std::string::npos) << shapes.members[0].text;
    EXPECT_NE(shapes.members[0].text.find("#7FD3F7"), std::string::npos) << shapes.members[0].text;
    EXPECT_NE(shapes.members[3].text.find("#FFCB45"), std::string::npos) << shapes.members[3].text;
    EXPECT_NE(shapes.members[3].text.find("width=\"8\""), std::string::npos) << "the include's own placeholders are filled";
    // Five inputs: the recipe, two shapes and two palettes. Each counts once, though every include
    // serves two members.
    EXPECT_EQ(shapes.inputs.size(), 5u) << Joined(shapes.inputs);

    // An edited include rebakes what uses it, and only that.
    Write("families/parts/square.svg.in", R"(<style>{{palette}}</style><rect class="main" width="6" height="6"/>)");
    Touch("families/parts/square.svg.in");
    BakeResult again = Bake();
    ASSERT_EQ(again.rebuilt.size(), 1u) << Joined(again.rebuilt);
    EXPECT_EQ(again.rebuilt[0].rfind("atlas shapes", 0), 0u);
}

TEST_F(BakeFamilies, BrokenIncludesFailNamingTheRecipe) {
    // "vars" is raw JSON spliced into the recipe, and "says" is a piece of text the errors must
    // contain.
    struct Case { const char* vars; const char* says; };
    const Case cases[] = {
        {R"({"a": {"include": "missing-{{n}}.txt"}})", "missing-1.txt"},
        {R"({"a": {"include": "../outside.txt"}})", "inside the families folder"},
        {R"({"a": {"include": "loop.txt"}})", "includes itself"},
        {R"({"a": {"include": "{{nope}}.txt"}})", "{{nope}}"},
        {R"({"a": {"include": 5}})", "must be a file name"},
    };
    // The recipe's "a" includes this file, and the file asks for "a" again, which closes the loop
    // for the third case.
    Write("families/loop.txt", "again {{a}}");
    for (const Case& c : cases) {
        // Each pass overwrites the same recipe, so a bake sees one fault at a time. With n = 1 the
        // first case looks for missing-1.txt: the name is filled in before the file is sought.
        Write("families/bad.json", std::string(R"({"kind": "template", "name": "bad-{{n}}", "each": {"n": [1]}, "vars": )") +
                                       c.vars + R"(, "template": {"v": "{{a}}"}})");
        BakeResult r = Bake();
        // A fatal check inside the loop: the first case that bakes ends the test, and the later
        // cases don't run.
        ASSERT_FALSE(r.ok) << c.vars;
        std::string all = Joined(r.errors);
        EXPECT_NE(all.find(c.says), std::string::npos) << c.vars << "\n" << all;
        EXPECT_NE(all.find("families/"), std::string::npos) << all;
    }
}
