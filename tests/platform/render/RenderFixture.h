#pragma once
// A small content folder for render tests: one atlas "fix" of flat-coloured sprites (so pixels
// are easy to check), written to a fresh temp folder.
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "platform/render/TextureStore.h"

struct RenderFixture {
    std::filesystem::path dir;

    // Sprites on a 64x32 atlas: red (0,0 16x16), green (16,0 16x16), blue (32,0 16x16),
    // white (48,0 16x16), frame_a..frame_c (0,16 8x8 each, grey levels), panel (32,16 16x16,
    // white with a black 4 px border). ppu 16, density 1: a 16 px sprite is 1 world unit.
    explicit RenderFixture(const std::string& name) {
        dir = std::filesystem::temp_directory_path() / ("toyclaw_render_" + name + "_" + std::to_string(::getpid()));
        std::filesystem::remove_all(dir);
        std::filesystem::create_directories(dir / "Atlases");
        const int W = 64, H = 32;
        std::vector<uint8_t> px(W * H * 4, 0);
        auto fill = [&](int x0, int y0, int w, int h, uint8_t r, uint8_t g, uint8_t b, uint8_t a = 255) {
            for (int y = y0; y < y0 + h; ++y)
                for (int x = x0; x < x0 + w; ++x) {
                    uint8_t* p = &px[(y * W + x) * 4];
                    p[0] = r, p[1] = g, p[2] = b, p[3] = a;
                }
        };
        fill(0, 0, 16, 16, 255, 0, 0);
        fill(16, 0, 16, 16, 0, 255, 0);
        fill(32, 0, 16, 16, 0, 0, 255);
        fill(48, 0, 16, 16, 255, 255, 255);
        fill(0, 16, 8, 8, 60, 60, 60);
        fill(8, 16, 8, 8, 120, 120, 120);
        fill(16, 16, 8, 8, 180, 180, 180);
        fill(32, 16, 16, 16, 0, 0, 0);
        fill(36, 20, 8, 8, 255, 255, 255);
        TextureStore::SavePng((dir / "Atlases/fix.png").string(), W, H, px.data());
        std::ofstream(dir / "Atlases/fix.json") << R"({"image": "fix.png", "density": 1, "width": 64, "height": 32,
 "sprites": {
  "red":   {"x": 0,  "y": 0, "w": 16, "h": 16, "pivot": [0.5, 0.5], "ppu": 16},
  "green": {"x": 16, "y": 0, "w": 16, "h": 16, "pivot": [0.5, 0.5], "ppu": 16},
  "blue":  {"x": 32, "y": 0, "w": 16, "h": 16, "pivot": [0.5, 0.5], "ppu": 16},
  "white": {"x": 48, "y": 0, "w": 16, "h": 16, "pivot": [0.5, 0.5], "ppu": 16},
  "frame_a": {"x": 0,  "y": 16, "w": 8, "h": 8, "pivot": [0.5, 0.5], "ppu": 16},
  "frame_b": {"x": 8,  "y": 16, "w": 8, "h": 8, "pivot": [0.5, 0.5], "ppu": 16},
  "frame_c": {"x": 16, "y": 16, "w": 8, "h": 8, "pivot": [0.5, 0.5], "ppu": 16},
  "panel": {"x": 32, "y": 16, "w": 16, "h": 16, "pivot": [0.5, 0.5], "ppu": 16}
 }})";
        // The game's font, where the build copies it.
        std::filesystem::create_directories(dir / "Fonts");
        std::error_code ec;
        std::filesystem::copy_file("/usr/share/fonts/truetype/comfortaa/Comfortaa-Bold.ttf", dir / "Fonts/Comfortaa-Bold.ttf", ec);
    }
    ~RenderFixture() {
        std::error_code ec;
        std::filesystem::remove_all(dir, ec);
    }
    std::string root() const { return dir.string(); }
};

// One pixel of an RGBA image, rows from the top.
struct Pixel {
    int r, g, b, a;
};
inline Pixel PixelAt(const std::vector<uint8_t>& px, int w, int x, int y) {
    const uint8_t* p = &px[(static_cast<size_t>(y) * w + x) * 4];
    return {p[0], p[1], p[2], p[3]};
}
