// A small scene drawn on the software backend against its golden picture, and what each
// kind of renderer puts on screen.
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>

#include "platform/Runtime.h"
#include "platform/render/BlurLayer.h"
#include "platform/render/LineRenderer.h"
#include "platform/render/MeshRenderer.h"
#include "platform/render/ParticleSystem.h"
#include "platform/render/RenderModule.h"
#include "platform/render/SdlRenderBackend.h"
#include "platform/render/SpriteRenderer.h"
#include "platform/render/TextMesh.h"
#include "tests/platform/render/RenderFixture.h"

namespace {

struct ScreenshotTest : ::testing::Test {
    RenderFixture fx{"shot"};
    std::unique_ptr<Runtime> rtp;
    Runtime& rt() { return *rtp; }

    void SetUp() override {
        RuntimeSettings s;
        s.contentDir = fx.root();
        s.screenWidth = 320;
        s.screenHeight = 180;
        s.seed = 7;
        rtp = std::make_unique<Runtime>(s);
        GameObject* cam = rt().world().CreateObject("Main Camera");
        cam->SetTag("MainCamera");
        cam->transform().SetPosition({0, 0, -10});
        auto* c = cam->AddComponent<Camera>();
        c->orthographicSize = 5;  // 18 px per unit
        c->backgroundColor = {0.1f, 0.1f, 0.2f, 1};
    }
    GameObject* Object(const std::string& name, Vec3 pos) {
        GameObject* go = rt().world().CreateObject(name);
        go->transform().SetPosition(pos);
        return go;
    }
    // Sprite, sliced panel, text, mesh, line and particles, a second into their life.
    void BuildFixtureScene() {
        auto* bg = Object("Panel", {0, 0, 1})->AddComponent<SpriteRenderer>();
        bg->sprite = "panel";
        bg->drawMode = SpriteDrawMode::Sliced;
        bg->size = {16, 8};
        bg->border = {4, 4, 4, 4};
        bg->color = {0.6f, 0.8f, 1, 1};
        bg->sortingOrder = -10;

        auto* ball = Object("Ball", {-5, 1, 0})->AddComponent<SpriteRenderer>();
        ball->sprite = "red";
        ball->transform().SetLocalScale({2, 2, 1});
        ball->transform().SetLocalEulerAngles({0, 0, 30});

        auto* text = Object("Label", {0, 3.2f, 0})->AddComponent<TextMesh>();
        text->text = "Toy Claw\n123";
        text->fontSize = 1.2f;
        text->anchor = TextAnchor::UpperCenter;
        text->alignment = TextAlignment::Center;
        text->color = {1, 0.9f, 0.2f, 1};
        text->outlineWidth = 0.08f;
        text->sortingOrder = 5;

        auto* mesh = Object("Mesh", {4, -1, 0})->AddComponent<MeshRenderer>();
        mesh->vertices = {{-1.5f, -1.5f, 0}, {1.5f, -1.5f, 0}, {0, 1.5f, 0}};
        mesh->colors = {{1, 0, 0, 1}, {0, 1, 0, 1}, {0, 0, 1, 1}};
        mesh->triangles = {0, 1, 2};

        auto* line = Object("Line", {0, 0, 0})->AddComponent<LineRenderer>();
        line->positions = {{-7, -3.5f, 0}, {-2, -2, 0}, {2, -3.5f, 0}};
        line->startWidth = 0.1f;
        line->endWidth = 0.5f;
        line->startColor = Color::White();
        line->endColor = {1, 0.4f, 0.8f, 1};

        auto* ps = Object("Sparkles", {-1, -2, 0})->AddComponent<ParticleSystem>();
        ps->sprite = "white";
        ps->startSpeed = {2, 4};
        ps->startSize = {0.2f, 0.5f};
        ps->startLifetime = {1, 1.5f};
        ps->startRotation = {0, 90};
        ps->rateOverTime = 40;
        ps->colorOverLifetime = {{1, 1, 0.5f, 1}, {1, 0.5f, 0, 0.2f}};
        ps->sortingOrder = 3;

        for (int i = 0; i < 30; ++i) rt().Frame(1.0 / 30);
        EXPECT_GT(ps->particleCount(), 20);
    }
    std::vector<uint8_t> Draw(int& w, int& h) {
        std::vector<uint8_t> px;
        EXPECT_TRUE(rt().Module<RenderModule>().RenderToPixels(px, w, h));
        return px;
    }
};

// Mean absolute channel difference, and the share of pixels off by more than `tolerance`.
void Compare(const std::vector<uint8_t>& a, const std::vector<uint8_t>& b, double& mean, double& badShare, int tolerance) {
    size_t bad = 0;
    double sum = 0;
    for (size_t i = 0; i < a.size(); i += 4) {
        int worst = 0;
        for (int k = 0; k < 4; ++k) {
            int d = std::abs(int(a[i + k]) - int(b[i + k]));
            sum += d;
            worst = std::max(worst, d);
        }
        if (worst > tolerance) ++bad;
    }
    mean = sum / double(a.size());
    badShare = double(bad) / double(a.size() / 4);
}

TEST_F(ScreenshotTest, FixtureSceneMatchesTheGoldenPicture) {
    BuildFixtureScene();
    int w = 0, h = 0;
    auto px = Draw(w, h);
    ASSERT_EQ(w, 320);
    std::string golden = std::string(TOYCLAW_SOURCE_DIR) + "/tests/golden/render_fixture.png";
    if (std::getenv("TOYCLAW_UPDATE_GOLDEN")) TextureStore::SavePng(golden, w, h, px.data());
    int gw = 0, gh = 0;
    std::vector<uint8_t> expected;
    ASSERT_TRUE(TextureStore::LoadPng(golden, gw, gh, expected)) << "no golden picture at " << golden;
    ASSERT_EQ(gw, w);
    ASSERT_EQ(gh, h);
    double mean = 0, bad = 0;
    Compare(px, expected, mean, bad, 24);
    if (bad > 0.002 || mean > 1.0) {
        std::string out = (std::filesystem::temp_directory_path() / "render_fixture_actual.png").string();
        TextureStore::SavePng(out, w, h, px.data());
        ADD_FAILURE() << "differs from the golden picture: mean " << mean << ", share off " << bad << "; drawn: " << out;
    }
}

TEST_F(ScreenshotTest, SdlRendererDrawsTheSameFrame) {
    // The window's backend (here SDL's software renderer, which needs no display) against
    // ours: sampling and edge coverage differ by a pixel here and there, nothing more.
    BuildFixtureScene();
    int w = 0, h = 0;
    auto ours = Draw(w, h);
    RenderModule& rm = rt().Module<RenderModule>();
    rm.SetHeadlessBackend(SdlRenderBackend::MakeSoftware(rt().Module<TextureStore>(), w, h));
    auto sdl = Draw(w, h);
    double mean = 0, bad = 0;
    Compare(ours, sdl, mean, bad, 48);
    EXPECT_LT(mean, 3.0);
    EXPECT_LT(bad, 0.05);  // edge pixels of the panel, the text and the turned square
}

TEST_F(ScreenshotTest, TextAlignsAndAnchorsItsBlock) {
    auto* t = Object("Label", {0, 0, 0})->AddComponent<TextMesh>();
    t->text = "Wide line\nab";
    t->fontSize = 1;
    t->Measure();
    Vec2 block = t->blockSize();
    EXPECT_GT(block.x, 3);
    EXPECT_NEAR(block.y, 2, 0.4);  // two lines of about one unit
    struct Case {
        TextAnchor anchor;
        float minX, maxY;
    };
    for (Case c : {Case{TextAnchor::UpperLeft, 0, 0}, Case{TextAnchor::MiddleCenter, -block.x / 2, block.y / 2},
                   Case{TextAnchor::LowerRight, -block.x, block.y}}) {
        t->anchor = c.anchor;
        Bounds2D b = t->WorldBounds();
        EXPECT_NEAR(b.min.x, c.minX, 1e-3);
        EXPECT_NEAR(b.max.y, c.maxY, 1e-3);
    }
    // Right alignment puts the short line's right edge under the long one's.
    t->anchor = TextAnchor::UpperLeft;
    t->alignment = TextAlignment::Right;
    DrawList list;
    Camera* cam = Camera::main(rt());
    t->Submit(list, *cam);
    ASSERT_EQ(list.commands().size(), 2u);
    float right0 = list.commands()[0].vertices[1].position.x, right1 = list.commands()[1].vertices[1].position.x;
    EXPECT_NEAR(right0, right1, 1e-3);
    float left1 = list.commands()[1].vertices[0].position.x;
    EXPECT_GT(left1, 1.0f);
}

// A text that changes draws its lines' pictures again in place: what shows is what a label made
// with the new text shows, whether lines come, go or change.
TEST_F(ScreenshotTest, ChangedTextDrawsAsTextMadeWithIt) {
    struct Case {
        const char* before;
        const char* after;
    };
    for (Case c : {Case{"Toy Claw\n123", "7"}, Case{"7", "88\n9"}, Case{"ab", ""}, Case{"", "x\ny\nz"}}) {
        auto label = [&](const char* text) {
            auto* t = Object("Label", {0, 0, 0})->AddComponent<TextMesh>();
            t->text = text;
            t->fontSize = 1.5f;
            t->outlineWidth = 0.08f;
            t->color = {1, 0.9f, 0.2f, 1};
            return t;
        };
        int w = 0, h = 0;
        TextMesh* changing = label(c.before);
        auto first = Draw(w, h);
        changing->text = c.after;
        auto changed = Draw(w, h);
        changing->gameObject().SetActive(false);
        TextMesh* fresh = label(c.after);
        auto made = Draw(w, h);
        EXPECT_TRUE(changed == made) << c.before << " -> " << c.after;
        EXPECT_TRUE(changing->blockSize() == fresh->blockSize()) << c.before << " -> " << c.after;
        if (std::string(c.before) != c.after) {
            EXPECT_FALSE(first == changed) << c.before << " -> " << c.after;
        }
        fresh->gameObject().SetActive(false);
    }
}

TEST_F(ScreenshotTest, MeshDropsTrianglesWithBadIndices) {
    auto* m = Object("Mesh", {0, 0, 0})->AddComponent<MeshRenderer>();
    m->vertices = {{0, 0, 0}, {1, 0, 0}, {0, 1, 0}};
    m->triangles = {0, 1, 2, 0, 1, 7};
    DrawList list;
    m->Submit(list, *Camera::main(rt()));
    ASSERT_EQ(list.commands().size(), 1u);
    EXPECT_EQ(list.commands()[0].indices, (std::vector<int>{0, 1, 2}));
}

TEST_F(ScreenshotTest, BlurSoftensAnEdgeBelowItOnly) {
    auto* s = Object("Left", {-5, 0, 0})->AddComponent<SpriteRenderer>();
    s->sprite = "white";
    s->drawMode = SpriteDrawMode::Tiled;
    s->size = {10, 20};
    int w = 0, h = 0;
    auto sharp = Draw(w, h);
    auto* blur = Object("Blur", {0, 0, 0})->AddComponent<BlurLayer>();
    blur->blurRadius = 1;
    blur->sortingOrder = 1;
    auto soft = Draw(w, h);
    // At the edge (x = 160), sharp goes white to background in one pixel; blurred it ramps.
    int y = 90;
    EXPECT_GT(PixelAt(sharp, w, 158, y).r, 240);
    EXPECT_LT(PixelAt(sharp, w, 162, y).r, 40);
    EXPECT_LT(PixelAt(soft, w, 156, y).r, 235);
    EXPECT_GT(PixelAt(soft, w, 164, y).r, 60);
    // Far from the edge nothing changes much.
    EXPECT_NEAR(PixelAt(soft, w, 40, y).r, PixelAt(sharp, w, 40, y).r, 6);
    // Drawn on top of the blur, a sprite stays sharp.
    auto* top = Object("Top", {5, 0, 0})->AddComponent<SpriteRenderer>();
    top->sprite = "white";
    top->sortingOrder = 2;
    auto third = Draw(w, h);
    EXPECT_GT(PixelAt(third, w, 250, y).r, 240);
    EXPECT_LT(PixelAt(third, w, 250 - 11, y).r, 40);
}

TEST_F(ScreenshotTest, TranslucentQuadsBlendEachPixelOnce) {
    // The two triangles of a quad share a diagonal: a pixel on it must be blended once, or a
    // translucent sprite shows a bright seam. Pixel-aligned and turned.
    for (float angle : {0.0f, 30.0f, 45.0f}) {
        auto* s = Object("Glass", {0, 0, 0})->AddComponent<SpriteRenderer>();
        s->sprite = "white";
        s->color = {1, 1, 1, 0.5f};
        s->transform().SetLocalScale({8, 8, 1});  // 144 px
        s->transform().SetLocalEulerAngles({0, 0, angle});
        int w = 0, h = 0;
        auto px = Draw(w, h);
        Pixel ref = PixelAt(px, w, 160, 90);
        int odd = 0;
        for (int y = 70; y < 110; ++y)
            for (int x = 140; x < 180; ++x) {
                Pixel p = PixelAt(px, w, x, y);
                if (std::abs(p.r - ref.r) > 1 || std::abs(p.g - ref.g) > 1) ++odd;
            }
        EXPECT_EQ(odd, 0) << "angle " << angle;
        EXPECT_NEAR(ref.r, (255 + 26) / 2, 2);  // half white over the background
        rt().world().DestroyImmediate(&s->gameObject());
    }
}

TEST_F(ScreenshotTest, OverlayDrawsInItsOwnUnitsAboveTheWorld) {
    struct OverlayQuad : Renderer {
        void Submit(DrawList& list, const Camera&) override {
            Vec2 c[4] = {{-10, -10}, {10, -10}, {10, 10}, {-10, 10}};
            DrawCommand d = DrawList::Quad(c, {0, 0}, {1, 1}, {0, 1, 0, 1}, 0);
            d.pass = DrawPass::Overlay;
            d.order = -100;  // orders do not mix passes: the overlay is still on top
            list.Submit(std::move(d));
        }
    };
    auto* s = Object("World", {0, 0, 0})->AddComponent<SpriteRenderer>();
    s->sprite = "red";
    s->sortingOrder = 100;
    Object("UI", {0, 0, 0})->AddComponent<OverlayQuad>();
    RenderModule& rm = rt().Module<RenderModule>();
    // Interface units: 0,0 at the middle, 90 units from bottom to top (2 px each).
    rm.SetOverlayView({0, 0}, 90);
    EXPECT_NEAR(rm.OverlayToScreen({10, 10}).x, 180, 1e-3);
    EXPECT_NEAR(rm.ScreenToOverlay({180, 110}).y, 10, 1e-3);
    int w = 0, h = 0;
    auto px = Draw(w, h);
    Pixel mid = PixelAt(px, w, 160, 90);
    EXPECT_GT(mid.g, 240);
    EXPECT_LT(mid.r, 10);
    // The red sprite (18 px wide) shows around the 40 px square.
    EXPECT_GT(PixelAt(px, w, 160 - 8, 90).g, 240);
    EXPECT_LT(PixelAt(px, w, 160 - 25, 90).r, 40);
    // Until set, overlay units are pixels from the bottom-left.
    rm.SetOverlayView({0, 0}, 0);
    EXPECT_NEAR(rm.OverlayToScreen({10, 10}).x, 10, 1e-3);
}

}  // namespace
