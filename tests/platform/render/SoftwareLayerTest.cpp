// The software backend keeps what stays the same from frame to frame (a layer of the first
// commands, the pixels of a command drawn the same again, the last frame's picture where
// nothing changed) and starts the next frame from it. That must never show: every frame of a long run drawn by one backend has the very bytes of
// the same frame drawn by a fresh one, whatever changes and whenever.
#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <cmath>
#include <cstdint>
#include <random>
#include <vector>

#include "platform/Runtime.h"
#include "platform/render/DrawList.h"
#include "platform/render/SoftwareRenderBackend.h"
#include "platform/render/TextureStore.h"

namespace {

constexpr int kW = 160, kH = 120;

// What may change in a frame of the run.
struct Change {
    int frame;
    enum What { MoveBackground, TurnGlass, MoveView, NewClear, RepaintPicture, AddBlur, DropCommand, OpenPanel, FadeBackdrop, CloseBackdrop, WhitePatch, Sparkles } what;
};

class SoftwareLayerTest : public ::testing::Test {
protected:
    Runtime rt;
    TextureStore& textures = rt.Module<TextureStore>();
    TextureId opaque = 0, soft = 0, edged = 0, patch = 0;
    std::vector<uint8_t> softPixels;

    void SetUp() override {
        std::vector<uint8_t> px(16 * 16 * 4);
        for (int i = 0; i < 256; ++i) {
            px[i * 4 + 0] = static_cast<uint8_t>(i);
            px[i * 4 + 1] = static_cast<uint8_t>(255 - i);
            px[i * 4 + 2] = static_cast<uint8_t>((i * 37) & 255);
            px[i * 4 + 3] = 255;
        }
        opaque = textures.Create(16, 16, px.data());
        for (int i = 0; i < 256; ++i) px[i * 4 + 3] = static_cast<uint8_t>(i % 3 == 0 ? 0 : 60 + i / 2);
        softPixels = px;
        soft = textures.Create(16, 16, px.data());
        // Clear in the middle, opaque round the edge: a frame of glass.
        for (int y = 0; y < 16; ++y)
            for (int x = 0; x < 16; ++x) px[(y * 16 + x) * 4 + 3] = (x < 3 || x > 12 || y < 3 || y > 12) ? 255 : (x + y) % 5 == 0 ? 120 : 0;
        edged = textures.Create(16, 16, px.data());
        // A white square in the middle of a picture of other things, as in an atlas.
        for (int i = 0; i < 256; ++i) {
            bool white = i % 16 >= 4 && i % 16 < 12 && i / 16 >= 4 && i / 16 < 12;
            for (int k = 0; k < 4; ++k) px[i * 4 + k] = white ? 255 : static_cast<uint8_t>(i * (k + 3));
        }
        patch = textures.Create(16, 16, px.data());
    }

    static DrawCommand Box(float x, float y, float w, float h, float turn, Color tint, TextureId tex) {
        Vec2 c[4] = {{-w / 2, -h / 2}, {w / 2, -h / 2}, {w / 2, h / 2}, {-w / 2, h / 2}};
        float cs = std::cos(turn), sn = std::sin(turn);
        for (auto& p : c) p = {x + p.x * cs - p.y * sn, y + p.x * sn + p.y * cs};
        return DrawList::Quad(c, {0, 0}, {1, 1}, tint, tex);
    }

    // Frame `f`: a background, a cabinet that never moves, balls that rest for a while and
    // are knocked now and then, glass over them, and whatever the changes say.
    std::vector<DrawCommand> Frame(int f, const std::vector<Change>& changes, RenderView& view, Color& clear) {
        auto happened = [&](Change::What w) {
            for (auto& c : changes)
                if (c.what == w && f >= c.frame) return true;
            return false;
        };
        view = RenderView{};
        view.screen = {static_cast<float>(kW), static_cast<float>(kH)};
        view.pixelsPerUnit = 10;
        if (happened(Change::MoveView)) view.center = {0.35f, -0.2f};
        clear = happened(Change::NewClear) ? Color{0.9f, 0.3f, 0.1f, 1} : Color{0.2f, 0.5f, 0.9f, 1};
        std::vector<DrawCommand> out;
        out.push_back(Box(happened(Change::MoveBackground) ? 0.05f : 0, 0, 17, 13, 0, Color::White(), opaque));
        out.push_back(Box(0, 0, 12, 9, 0, {1, 1, 1, 0.7f}, soft));           // the cabinet's back
        out.push_back(Box(-3, 1, 5.3f, 4.1f, 0, Color::White(), opaque));    // a panel inside it
        if (!happened(Change::DropCommand)) out.push_back(Box(3, -2, 2.2f, 2.9f, 0, {0.8f, 0.9f, 1, 1}, soft));
        if (happened(Change::AddBlur)) {
            DrawCommand blur = Box(0, 0, 9, 7, 0, Color::White(), 0);
            blur.blurRadius = 2;
            out.push_back(blur);
        }
        std::mt19937 rng(7);
        std::uniform_real_distribution<float> pos(-5, 5), unit(0, 1);
        for (int i = 0; i < 12; ++i) {
            // Ball i rests in frames where (f / period) is even, and moves otherwise.
            int period = 9 + i * 5;
            float x = pos(rng), y = pos(rng) * 0.7f;
            bool moving = (f / period) % 2 == 1;
            float t = moving ? static_cast<float>(f % period) : 0;
            TextureId tex = i % 3 == 0 ? opaque : soft;
            Color tint = i % 4 == 1 ? Color{unit(rng), unit(rng), unit(rng), 0.5f + 0.5f * unit(rng)} : Color::White();
            out.push_back(Box(x + 0.11f * t, y - 0.07f * t, 1.2f + 0.4f * unit(rng), 1.3f, i % 2 ? 0.3f * t + 0.2f : 0, tint, tex));
        }
        if (happened(Change::Sparkles))
            for (int i = 0; i < 40; ++i) {  // all over the screen, each somewhere else every frame
                float x = std::sin(static_cast<float>(f * 7 + i * 13)) * 8, y = std::cos(static_cast<float>(f * 5 + i * 11)) * 6;
                out.push_back(Box(x, y, 0.6f, 0.6f, 0, {1, 0.9f, 0.5f, 0.8f}, soft));
            }
        out.push_back(Box(0, 0, happened(Change::TurnGlass) ? 11 : 12, 9, 0, Color::White(), edged));  // the glass
        out.push_back(Box(-6.5f, 0, 2, 11, 0, Color::White(), opaque));                               // a pillar
        out.push_back(Box(0.3f * std::sin(f * 0.2f), 4, 3, 1.5f, 0.1f * f, {1, 1, 1, 0.9f}, soft));     // the claw
        if (happened(Change::FadeBackdrop) && !happened(Change::CloseBackdrop)) {
            // A prize shown over the machine: a dimmed backdrop over the whole screen fades in
            // while the balls go on moving below it, and the prize grows over it.
            float t = std::min(1.0f, static_cast<float>(f % 40) / 30);
            DrawCommand backdrop = Box(0, 0, 17, 13, 0, {0.1f, 0.15f, 0.3f, 0.6f * t}, 0);
            if (happened(Change::WhitePatch)) {
                // Stretched from the white square: from its middle, or reaching its edge.
                float edge = f % 2 ? 0.25f : 0.375f;
                backdrop = DrawList::Quad(std::array<Vec2, 4>{Vec2{-8.5f, -6.5f}, {8.5f, -6.5f}, {8.5f, 6.5f}, {-8.5f, 6.5f}}.data(),
                                          {edge, 0.375f}, {0.625f, 0.625f}, {0.1f, 0.15f, 0.3f, 0.6f * t}, patch);
            }
            out.push_back(backdrop);
            out.push_back(Box(0, 0.5f, 2 + 2 * t, 2 + 2 * t, 0, Color::White(), edged));
        }
        return out;
    }

    // The interface over it, in pixels from the bottom-left: a button, a counter that changes
    // now and then, and a panel with its dimmed backdrop once it opens.
    std::vector<DrawCommand> Overlay(int f, const std::vector<Change>& changes, RenderView& view) {
        view = RenderView{};
        view.screen = {static_cast<float>(kW), static_cast<float>(kH)};
        view.center = {kW / 2.0f, kH / 2.0f};
        std::vector<DrawCommand> out;
        out.push_back(Box(20, 20, 24, 24, 0, Color::White(), edged));
        out.push_back(Box(130 + static_cast<float>((f / 25) % 3), 105, 30, 10, 0, {1, 0.8f, 0.2f, 1}, soft));
        for (auto& c : changes)
            if (c.what == Change::OpenPanel && f >= c.frame) {
                out.push_back(Box(80, 60, 170, 130, 0, {0, 0, 0, 0.5f}, 0));
                out.push_back(Box(80, 60, 90, 70, 0, Color::White(), soft));
            }
        return out;
    }

    static std::vector<const DrawCommand*> Pointers(const std::vector<DrawCommand>& frame) {
        std::vector<const DrawCommand*> all;
        for (auto& c : frame) all.push_back(&c);
        return all;
    }

    // With `plainly`, an empty first pass: the layer (and what it allows) is the first pass's
    // alone, so nothing of the frame is drawn from one.
    static void DrawFrame(SoftwareRenderBackend& backend, const std::vector<DrawCommand>& world, const RenderView& view,
                          const std::vector<DrawCommand>& overlay, const RenderView& overlayView, Color clear, bool plainly = false) {
        backend.Begin(clear);
        if (plainly) backend.Draw({}, view);
        backend.Draw(Pointers(world), view);
        backend.Draw(Pointers(overlay), overlayView);
        backend.End();
    }

    // Frames drawn by one backend that keeps what it can, each checked against a fresh one.
    void Run(const std::vector<Change>& changes, int frames, const char* name) {
        SoftwareRenderBackend kept(textures, kW, kH);
        bool reused = false;  // some frame started from the layer (fewer commands drawn)
        // The window copies only the pixels a frame says it changed: every pixel that differs
        // from the frame before must be inside them.
        std::vector<uint8_t> before;
        std::vector<std::array<int, 4>> changed;
        bool toldChanges = false;  // some frame told its changed pixels
        for (int f = 0; f < frames; ++f) {
            if (f == 90)
                for (auto& c : changes)
                    if (c.what == Change::RepaintPicture) {
                        for (size_t i = 0; i < softPixels.size(); i += 4) softPixels[i] = static_cast<uint8_t>(softPixels[i] ^ 0x5A);
                        textures.Update(soft, 16, 16, softPixels.data());
                    }
            RenderView view, overlayView;
            Color clear;
            auto frame = Frame(f, changes, view, clear);
            auto overlay = Overlay(f, changes, overlayView);
            DrawFrame(kept, frame, view, overlay, overlayView, clear);
            SoftwareRenderBackend fresh(textures, kW, kH);
            DrawFrame(fresh, frame, view, overlay, overlayView, clear, true);
            size_t differ = 0;
            for (size_t i = 0; i < fresh.pixels().size(); ++i) differ += kept.pixels()[i] != fresh.pixels()[i];
            ASSERT_EQ(differ, 0u) << name << ", frame " << f;
            reused = reused || kept.drawCalls < fresh.drawCalls;
            if (!before.empty() && kept.ChangedRects(changed)) {
                toldChanges = true;
                for (int y = 0; y < kH; ++y)
                    for (int x = 0; x < kW; ++x) {
                        size_t at = (static_cast<size_t>(y) * kW + x) * 4;
                        if (std::equal(&before[at], &before[at] + 4, &kept.pixels()[at])) continue;
                        bool inside = std::any_of(changed.begin(), changed.end(),
                                                  [&](const auto& r) { return x >= r[0] && y >= r[1] && x <= r[2] && y <= r[3]; });
                        ASSERT_TRUE(inside) << name << ", frame " << f << ": pixel " << x << ", " << y << " changed outside what was told";
                    }
            }
            before = kept.pixels();
        }
        EXPECT_TRUE(reused) << name;
        EXPECT_TRUE(toldChanges) << name;
    }
};

}  // namespace

TEST_F(SoftwareLayerTest, AFrameStartedFromWhatWasKeptIsTheFrameDrawnAfresh) {
    struct Case {
        const char* name;
        std::vector<Change> changes;
    } cases[] = {
        {"nothing but the balls and the claw", {}},
        {"the background moves", {{100, Change::MoveBackground}}},
        {"the glass changes", {{70, Change::TurnGlass}}},
        {"the camera moves", {{110, Change::MoveView}}},
        {"the clear colour changes", {{75, Change::NewClear}}},
        {"a picture is repainted", {{90, Change::RepaintPicture}}},
        {"a blur comes in", {{60, Change::AddBlur}}},
        {"a command goes", {{80, Change::DropCommand}}},
        {"a panel opens over everything", {{85, Change::OpenPanel}}},
        {"a backdrop fades in over the machine", {{50, Change::FadeBackdrop}}},
        {"a backdrop comes and goes", {{30, Change::FadeBackdrop}, {95, Change::CloseBackdrop}, {96, Change::MoveBackground}}},
        {"a backdrop from a white square of a picture", {{50, Change::FadeBackdrop}, {50, Change::WhitePatch}}},
        {"a backdrop over sparkles everywhere", {{40, Change::FadeBackdrop}, {60, Change::Sparkles}}},
        {"a backdrop over a blur", {{50, Change::FadeBackdrop}, {70, Change::AddBlur}}},
        {"several at once", {{40, Change::OpenPanel}, {40, Change::TurnGlass}, {41, Change::MoveBackground}, {120, Change::AddBlur}}},
    };
    for (auto& c : cases) Run(c.changes, 160, c.name);
}
