// Atlases: straight alpha, extruded edges, settings from sprites.json, pages split at the size limit.
#include "tests/tools/BakeFixture.h"

#include <nlohmann/json.hpp>
#include <stb/stb_image.h>

#include "tools/baker/BakeAtlas.h"

namespace {
struct Png {
    int w = 0, h = 0;
    std::vector<uint8_t> px;
    const uint8_t* At(int x, int y) const { return &px[(static_cast<size_t>(y) * w + x) * 4]; }
};

Png LoadPng(const std::filesystem::path& p) {
    Png png;
    int n = 0;
    uint8_t* data = stbi_load(p.c_str(), &png.w, &png.h, &n, 4);
    if (data) {
        png.px.assign(data, data + static_cast<size_t>(png.w) * png.h * 4);
        stbi_image_free(data);
    }
    return png;
}
}  // namespace

class BakeAtlases : public BakeFixture {};

TEST_F(BakeAtlases, PixelsAreStraightAlphaWithEdgesRepeatedIntoThePadding) {
    // Half-transparent red: premultiplied it would read (128, 0, 0, 128).
    Write("art/fx/glow.svg", BoxSvg(10, 6, "#FF0000", " fill-opacity=\"0.5\""));
    Write("art/fx/sprites.json", R"({"default": {"ppu": 20}, "glow": {"pivot": [0.25, 0]}})");
    ASSERT_TRUE(Bake().ok) << log.str();
    auto meta = nlohmann::json::parse(Read(out / "Atlases/fx.json"));
    EXPECT_EQ(meta["image"], "fx.png");
    EXPECT_EQ(meta["density"], 2);
    auto s = meta["sprites"]["glow"];
    EXPECT_EQ(s["w"], 20);
    EXPECT_EQ(s["h"], 12);
    EXPECT_EQ(s["ppu"], 20);
    EXPECT_EQ(s["pivot"], nlohmann::json({0.25, 0}));

    Png png = LoadPng(out / "Atlases/fx.png");
    ASSERT_EQ(png.w, meta["width"].get<int>());
    ASSERT_EQ(png.h, meta["height"].get<int>());
    int x = s["x"], y = s["y"];
    const uint8_t* inside = png.At(x + 5, y + 5);
    EXPECT_EQ(inside[0], 255);
    EXPECT_EQ(inside[1], 0);
    EXPECT_NEAR(inside[3], 128, 1);
    // Two pixels outside each edge repeat the edge, so filtering never pulls in a neighbour.
    for (auto [ox, oy] : {std::pair{x - 2, y + 3}, {x + 21, y + 3}, {x + 4, y - 2}, {x + 4, y + 13}, {x - 2, y - 2}}) {
        const uint8_t* p = png.At(ox, oy);
        EXPECT_EQ(p[0], 255) << ox << "," << oy;
        EXPECT_NEAR(p[3], 128, 1) << ox << "," << oy;
    }
}

TEST_F(BakeAtlases, TransparentPixelsKeepTheColourOfTheirEdge) {
    // A blue disc on a transparent square: the clear corners take the disc's colour, not black.
    Write("art/fx/dot.svg", "<svg xmlns=\"http://www.w3.org/2000/svg\" width=\"16\" height=\"16\">"
                            "<circle cx=\"8\" cy=\"8\" r=\"6\" fill=\"#2060FF\"/></svg>");
    ASSERT_TRUE(Bake().ok) << log.str();
    auto s = nlohmann::json::parse(Read(out / "Atlases/fx.json"))["sprites"]["dot"];
    Png png = LoadPng(out / "Atlases/fx.png");
    const uint8_t* nearEdge = png.At(s["x"].get<int>() + 3, s["y"].get<int>() + 16);  // just left of the disc
    EXPECT_EQ(nearEdge[3], 0);
    EXPECT_GT(nearEdge[2], 200);
}

TEST(BakeAtlasPages, SpritesThatDoNotFitOnePageGoOnNumberedPages) {
    std::vector<BakeSprite> sprites;
    for (int i = 0; i < 5; ++i) sprites.push_back({"s" + std::to_string(i), "s.svg", BoxSvg(50, 50)});
    auto dir = std::filesystem::temp_directory_path() / ("toyclaw-bake-pages-" + std::to_string(getpid()));
    // 104 px each with padding: two fit side by side on 256, never three.
    auto pages = BakeAtlas::Bake("big", sprites, dir, 256);
    ASSERT_EQ(pages.size(), 2u);
    EXPECT_EQ(pages[0].name, "big-1");
    EXPECT_EQ(pages[1].name, "big-2");
    EXPECT_EQ(pages[0].sprites.size() + pages[1].sprites.size(), 5u);
    for (const auto& p : pages) {
        EXPECT_LE(p.width, 256);
        EXPECT_LE(p.height, 256);
        EXPECT_TRUE(std::filesystem::exists(dir / (p.name + ".png")));
        auto meta = nlohmann::json::parse(std::ifstream(dir / (p.name + ".json")));
        EXPECT_EQ(meta["sprites"].size(), p.sprites.size());
    }
    std::filesystem::remove_all(dir);
}
