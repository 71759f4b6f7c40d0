// The rasteriser decodes of an atlas only the texel rows its shapes read: a sprite that is not
// turned asks for the rows of its spans. That must never show: frames drawn from a picture read
// tile by tile have the same bytes as the same frames drawn from the picture in memory, while a
// sprite moves by fractions of a pixel, turns, or is redrawn only where it changed.
#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <filesystem>
#include <fstream>
#include <system_error>
#include <vector>

#include <unistd.h>

#include "platform/Runtime.h"
#include "platform/render/DrawList.h"
#include "platform/render/PictureCodec.h"
#include "platform/render/SoftwareRenderBackend.h"
#include "platform/render/TextureStore.h"

namespace {

constexpr int kW = 320, kH = 240;              // the screen
constexpr int kPw = 256, kPh = 3 * 64;         // the picture: three bands of one tile each

class SoftwareTileRowsTest : public ::testing::Test {
protected:
    Runtime rt;
    TextureStore& textures = rt.Module<TextureStore>();
    TextureId tiled = 0, inMemory = 0;
    RenderView view;
    std::filesystem::path file;

    void TearDown() override {
        std::error_code ignored;
        std::filesystem::remove(file, ignored);  // a mapping holds on to what it read
    }

    void SetUp() override {
        view.screen = {static_cast<float>(kW), static_cast<float>(kH)};
        view.pixelsPerUnit = 10;
        std::vector<uint8_t> px(static_cast<size_t>(kPw) * kPh * 4);
        for (int y = 0; y < kPh; ++y)
            for (int x = 0; x < kPw; ++x) {
                uint8_t* p = &px[(static_cast<size_t>(y) * kPw + x) * 4];
                p[0] = static_cast<uint8_t>(x * 3 + y), p[1] = static_cast<uint8_t>(y * 5), p[2] = static_cast<uint8_t>(x ^ y);
                p[3] = static_cast<uint8_t>((x / 16 + y / 16) % 3 == 0 ? 255 : (x + y) % 200);
            }
        // A name of this process's own: tests run side by side, and a picture's file is read
        // mapped, so another test rewriting it under this one would pull it away.
        file = std::filesystem::path(::testing::TempDir()) / ("tile_rows-" + std::to_string(getpid()) + ".tcpx");
        std::vector<uint8_t> bytes = PictureCodec::Encode(kPw, kPh, px.data(), static_cast<size_t>(kPw) * 4);
        std::ofstream(file, std::ios::binary).write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
        tiled = textures.LoadLater(file.string(), kPw, kPh);
        inMemory = textures.Create(kPw, kPh, px.data());
    }

    static DrawCommand Sprite(float x, float y, float scale, float turn, TextureId tex) {
        const float w = kPw * scale / 10, h = kPh * scale / 10;
        Vec2 c[4] = {{-w / 2, -h / 2}, {w / 2, -h / 2}, {w / 2, h / 2}, {-w / 2, h / 2}};
        const float cs = std::cos(turn), sn = std::sin(turn);
        for (auto& p : c) p = {x + p.x * cs - p.y * sn, y + p.x * sn + p.y * cs};
        return DrawList::Quad(c, {0, 0}, {1, 1}, Color::White(), tex);
    }
};

TEST_F(SoftwareTileRowsTest, ASpriteDrawnAtHalfItsSizeDecodesAboutHalfItsRows) {
    SoftwareRenderBackend backend(textures, kW, kH);
    DrawCommand c = Sprite(0.03f, -0.02f, 0.5f, 0, tiled);
    backend.Begin({0, 0, 0, 1});
    backend.Draw({&c}, view);
    backend.End();
    const size_t row = static_cast<size_t>(kPw) * 4;
    EXPECT_GE(textures.tileBytes(), row * (kPh / 2 - 1));
    EXPECT_LE(textures.tileBytes(), row * (kPh / 2 + 1)) << "one texel row for each screen row";
}

TEST_F(SoftwareTileRowsTest, FramesFromRowsReadAreTheFramesFromThePictureInMemory) {
    SoftwareRenderBackend fromTiles(textures, kW, kH), fromMemory(textures, kW, kH);
    for (int f = 0; f < 24; ++f) {
        // One sprite creeps down by a third of a pixel a frame (new rows of tiles it has), one
        // grows, one turns for a while and stops, one never changes (kept in the layer), and a
        // small one moves alone late on (drawn again only where it changed).
        const float t = static_cast<float>(f);
        auto frame = [&](TextureId tex) {
            return std::vector<DrawCommand>{Sprite(-7, -5, 0.6f, 0, tex), Sprite(-4, -3 + 0.033f * t, 0.5f, 0, tex),
                                            Sprite(6, 4, 0.3f + 0.01f * std::min(t, 12.0f), 0, tex),
                                            Sprite(5, -5, 0.25f, f < 10 ? 0.1f * t : 1.0f, tex), Sprite(-12 + 0.2f * t, 9, 0.1f, 0, tex)};
        };
        std::vector<DrawCommand> a = frame(tiled), b = frame(inMemory);
        std::vector<const DrawCommand*> pa, pb;
        for (size_t i = 0; i < a.size(); ++i) pa.push_back(&a[i]), pb.push_back(&b[i]);
        if (f >= 16) pa.erase(pa.begin() + 1), pb.erase(pb.begin() + 1);  // the creeping one goes
        fromTiles.Begin({0.1f, 0.2f, 0.3f, 1});
        fromTiles.Draw(pa, view);
        fromTiles.End();
        fromMemory.Begin({0.1f, 0.2f, 0.3f, 1});
        fromMemory.Draw(pb, view);
        fromMemory.End();
        ASSERT_TRUE(fromTiles.pixels() == fromMemory.pixels()) << "frame " << f;
    }
    EXPECT_GT(textures.tileBytes(), 0u);
}

}  // namespace
