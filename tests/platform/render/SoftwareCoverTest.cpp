// The software backend leaves out pixels that a later opaque, untinted quad paints over.
// That must never show: a frame drawn in one go has the same bytes as the same commands drawn
// one call at a time (where nothing later is known), with and without a blur in between.
#include <gtest/gtest.h>

#include <cstdint>
#include <random>
#include <vector>

#include "platform/Runtime.h"
#include "platform/render/DrawList.h"
#include "platform/render/SoftwareRenderBackend.h"
#include "platform/render/TextureStore.h"

namespace {

constexpr int kW = 160, kH = 120;

class SoftwareCoverTest : public ::testing::Test {
protected:
    Runtime rt;
    TextureStore& textures = rt.Module<TextureStore>();
    TextureId opaque = 0, soft = 0;
    RenderView view;

    void SetUp() override {
        view.screen = {static_cast<float>(kW), static_cast<float>(kH)};
        view.pixelsPerUnit = 10;  // the screen is 16 x 12 units around the origin
        std::vector<uint8_t> px(8 * 8 * 4);
        for (int i = 0; i < 64; ++i) {
            px[i * 4 + 0] = static_cast<uint8_t>(i * 4);
            px[i * 4 + 1] = static_cast<uint8_t>(255 - i * 3);
            px[i * 4 + 2] = static_cast<uint8_t>((i * 37) & 255);
            px[i * 4 + 3] = 255;
        }
        opaque = textures.Create(8, 8, px.data());
        for (int i = 0; i < 64; ++i) px[i * 4 + 3] = static_cast<uint8_t>(i % 3 == 0 ? 0 : 90 + i);
        soft = textures.Create(8, 8, px.data());
    }

    DrawCommand Box(float x, float y, float w, float h, float turn, Color tint, TextureId tex) {
        Vec2 c[4] = {{-w / 2, -h / 2}, {w / 2, -h / 2}, {w / 2, h / 2}, {-w / 2, h / 2}};
        float cs = std::cos(turn), sn = std::sin(turn);
        for (auto& p : c) p = {x + p.x * cs - p.y * sn, y + p.x * sn + p.y * cs};
        return DrawList::Quad(c, {0, 0}, {1, 1}, tint, tex);
    }

    // A frame: a translucent backdrop, random sprites, big opaque untinted covers, more on top.
    std::vector<DrawCommand> Frame(unsigned seed, bool withBlur) {
        std::mt19937 rng(seed);
        std::uniform_real_distribution<float> pos(-8, 8), size(0.5f, 6), turn(0, 6.3f), unit(0, 1);
        std::vector<DrawCommand> out;
        out.push_back(Box(0, 0, 17, 13, 0, {1, 1, 1, 0.8f}, soft));
        for (int i = 0; i < 40; ++i) {
            bool cover = i % 9 == 4;
            TextureId tex = cover || unit(rng) < 0.4f ? opaque : soft;
            Color tint = cover ? Color::White() : Color{unit(rng), unit(rng), unit(rng), 0.3f + 0.7f * unit(rng)};
            out.push_back(Box(pos(rng) / 2, pos(rng) / 2, cover ? 8 + size(rng) : size(rng), cover ? 6 + size(rng) : size(rng),
                              cover ? 0 : (unit(rng) < 0.5f ? 0 : turn(rng)), tint, tex));
            if (withBlur && i == 20) {
                DrawCommand blur = Box(0, 0, 10, 8, 0, Color::White(), 0);
                blur.blurRadius = 2;
                out.push_back(blur);
            }
        }
        return out;
    }

    std::vector<uint8_t> Draw(const std::vector<DrawCommand>& frame, bool oneCallEach) {
        SoftwareRenderBackend backend(textures, kW, kH);
        backend.Begin({0.2f, 0.5f, 0.9f, 1});
        std::vector<const DrawCommand*> all;
        for (auto& c : frame) all.push_back(&c);
        if (oneCallEach) {
            for (auto* c : all) backend.Draw({c}, view);
        } else {
            backend.Draw(all, view);
        }
        backend.End();
        return backend.pixels();
    }
};

}  // namespace

TEST_F(SoftwareCoverTest, LeavingOutCoveredPixelsNeverChangesTheFrame) {
    for (bool withBlur : {false, true})
        for (unsigned seed = 1; seed <= 12; ++seed) {
            auto frame = Frame(seed, withBlur);
            auto together = Draw(frame, false);
            auto apart = Draw(frame, true);
            ASSERT_EQ(together.size(), apart.size());
            size_t differ = 0;
            for (size_t i = 0; i < together.size(); ++i) differ += together[i] != apart[i];
            EXPECT_EQ(differ, 0u) << "seed " << seed << (withBlur ? " with a blur" : "");
        }
}
