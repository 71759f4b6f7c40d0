#pragma once
// A family recipe (content/families/NAME.json) makes many regular members from one description.
// A variable {"include": "PATH"} (given directly, from a table or by an override) is the text of
// the file PATH beside the recipe, its placeholders filled from the member's variables; PATH may
// itself use placeholders ("parts/{{n}}-body.svg.in"), and included texts may use other includes.
#include <nlohmann/json.hpp>
#include <filesystem>
#include <string>
#include <vector>

enum class BakeFamilyKind { Template, Svg, Skeleton };

struct BakeFamilyMember {
    std::string name;
    nlohmann::json value;  // template and skeleton members
    std::string text;      // svg members
};

struct BakeFamilyRecipe {
    std::string name;       // the recipe's file name without extension
    BakeFamilyKind kind = BakeFamilyKind::Template;
    std::string atlas;      // svg members: the art family whose atlas takes them
    double pivotX = 0.5, pivotY = 0.5, ppu = 100;  // svg members' sprite settings
    bool hasSprite = false;
    std::vector<std::string> inputs;  // source files read (the recipe, its "source" file, included files)
    std::vector<BakeFamilyMember> members;
};

class BakeFamily {
public:
    // Reads and expands a recipe. `root` is the content folder; file is the recipe's path below it.
    static BakeFamilyRecipe Expand(const std::filesystem::path& root, const std::string& file);
    static const char* KindName(BakeFamilyKind kind);
};
