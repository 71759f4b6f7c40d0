#pragma once
// Renders one art family's SVGs and packs them into atlas pages (PNG + JSON).
#include <nlohmann/json.hpp>
#include <filesystem>
#include <string>
#include <vector>

struct BakeSprite {
    std::string name;      // SVG file name without extension
    std::string file;      // where it came from, for errors (a file or "families/X.json: member")
    std::string svg;       // the SVG text
    double pivotX = 0.5, pivotY = 0.5;  // 0..1 from the bottom-left
    double ppu = 100;      // SVG px per world unit
    bool ownSettings = false;  // set by a family recipe: sprites.json's "default" leaves it alone
};

struct BakeAtlasPage {
    std::string name;      // FAMILY, or FAMILY-1, FAMILY-2 ... when split
    int width = 0, height = 0;
    std::vector<std::string> sprites;
};

class BakeAtlas {
public:
    static constexpr int kDensity = 2;    // atlas px per SVG px
    static constexpr int kPadding = 2;    // extruded edge around each sprite
    static constexpr int kMaxSize = 4096;

    // Reads sprites.json into the sprites (pivot and ppu per name, or "default").
    static void ApplySettings(const nlohmann::json& settings, const std::string& file, std::vector<BakeSprite>& sprites);
    // Writes DIR/PAGE.png and DIR/PAGE.json for every page; throws BakeError naming a bad SVG.
    static std::vector<BakeAtlasPage> Bake(const std::string& family, const std::vector<BakeSprite>& sprites,
                                           const std::filesystem::path& dir, int maxSize = kMaxSize);
};
