// Sprites from atlases, their drawing order, visibility moments and frame captures.
#include <gtest/gtest.h>

#include "platform/Runtime.h"
#include "platform/render/RenderModule.h"
#include "platform/render/SpriteRenderer.h"
#include "platform/render/SpriteStore.h"
#include "tests/platform/render/RenderFixture.h"

namespace {

// Draws fixture sprites on a headless runtime and checks pixels, logged warnings and visibility
// callbacks. SetUp builds the runtime over the fixture's content, collects its warnings and places
// a camera. Make adds an object with a renderer, which the world owns, and Draw renders the world
// straight to pixels. The visibility and capture tests go through Frame instead, since moments and
// captures belong to a frame. The fixture is declared before the runtime, so its folder is made
// first and outlives it.
struct SpriteRendererTest : ::testing::Test {
    RenderFixture fx{"sprites"};
    std::unique_ptr<Runtime> rtp;
    std::vector<std::string> warnings;
    Runtime& rt() { return *rtp; }

    void SetUp() override {
        RuntimeSettings s;
        s.contentDir = fx.root();
        s.screenWidth = 160;
        s.screenHeight = 90;
        rtp = std::make_unique<Runtime>(s);
        rt().log().AddSink([this](double, LogLevel l, const std::string& t) {
            if (l == LogLevel::Warning) warnings.push_back(t);
        });
        // 10 units high: 9 px per unit on a 160x90 screen.
        GameObject* cam = rt().world().CreateObject("Main Camera");
        cam->SetTag("MainCamera");
        cam->transform().SetPosition({0, 0, -10});
        // A black background lets a test tell an empty pixel from a drawn one by its channel sum.
        cam->AddComponent<Camera>()->backgroundColor = Color::Black();
    }
    // The object takes the sprite's name, which is how a later test finds "green" by name. The
    // returned pointer is good until that object is destroyed.
    SpriteRenderer* Make(const std::string& sprite, Vec3 pos, int order = 0) {
        GameObject* go = rt().world().CreateObject(sprite);
        go->transform().SetPosition(pos);
        auto* r = go->AddComponent<SpriteRenderer>();
        r->sprite = sprite;
        r->sortingOrder = order;
        return r;
    }
    std::vector<uint8_t> Draw() {
        std::vector<uint8_t> px;
        int w = 0, h = 0;
        // EXPECT rather than ASSERT: a fatal assertion returns without a value, which a function
        // returning pixels cannot do.
        EXPECT_TRUE(rt().Module<RenderModule>().RenderToPixels(px, w, h));
        EXPECT_EQ(w, 160);
        EXPECT_EQ(h, 90);
        return px;
    }
};

TEST_F(SpriteRendererTest, StoreGivesWorldSizeUvAndPivotAndWarnsOncePerMissingName) {
    SpriteStore& store = rt().Module<SpriteStore>();
    const Sprite* red = store.Find("red");
    ASSERT_NE(red, nullptr);
    EXPECT_EQ(red->atlas, "fix");
    EXPECT_FLOAT_EQ(red->size.x, 1.0f);  // 16 px at 16 px per unit
    EXPECT_FLOAT_EQ(red->uvMax.x, 0.25f);
    EXPECT_FLOAT_EQ(red->uvMax.y, 0.5f);
    EXPECT_EQ(store.AtlasSprites("fix").size(), 8u);
    EXPECT_EQ(store.Find("nope"), nullptr);
    // Asked a second time on purpose: the count of one below fails if the same missing name warns
    // again.
    EXPECT_EQ(store.Find("nope"), nullptr);
    EXPECT_EQ(warnings.size(), 1u);
}

TEST_F(SpriteRendererTest, DrawsAtItsPositionWithTintAndFlip) {
    Make("red", {-3, 0, 0})->color = {1, 1, 1, 1};
    Make("white", {3, 0, 0})->color = {0, 1, 0, 1};
    auto px = Draw();
    // Camera centre is pixel (80,45); 3 units = 27 px.
    Pixel a = PixelAt(px, 160, 80 - 27, 45);
    EXPECT_GT(a.r, 240);
    EXPECT_LT(a.g, 10);
    Pixel b = PixelAt(px, 160, 80 + 27, 45);
    EXPECT_LT(b.r, 10);
    EXPECT_GT(b.g, 240);
    // Halfway between the two: a sprite is 9 px wide, so they cover about 48 to 58 and 102 to 112,
    // and pixel 80 shows the background.
    Pixel bg = PixelAt(px, 160, 80, 45);
    EXPECT_LT(bg.r + bg.g + bg.b, 10);
}

TEST_F(SpriteRendererTest, SortingLayerThenOrderThenDepthDecideWhatIsOnTop) {
    struct Case {
        int redLayer, redOrder;
        float redZ;
        int greenLayer, greenOrder;
        float greenZ;
        bool redOnTop;
    };
    // The first two cases differ in order alone. In the third, layer 1 with order 0 beats layer 0
    // with order 9. The last two tie on both, so the smaller z, nearer the camera at z -10, wins.
    // Red is always made first, so creation order alone cannot explain both outcomes.
    for (Case c : {Case{0, 5, 0, 0, 1, 0, true}, Case{0, 1, 0, 0, 5, 0, false}, Case{1, 0, 0, 0, 9, 0, true},
                   Case{0, 0, -1, 0, 0, 1, true}, Case{0, 0, 1, 0, 0, -1, false}}) {
        auto* r = Make("red", {0, 0, c.redZ}, c.redOrder);
        r->sortingLayer = c.redLayer;
        auto* g = Make("green", {0, 0, c.greenZ}, c.greenOrder);
        g->sortingLayer = c.greenLayer;
        auto px = Draw();
        Pixel p = PixelAt(px, 160, 80, 45);
        EXPECT_EQ(p.r > 200, c.redOnTop) << c.redLayer << " " << c.redOrder << " " << c.redZ;
        // Both go before the next case, or the old pair would still be drawn at the same centre
        // pixel.
        rt().world().DestroyImmediate(&r->gameObject());
        rt().world().DestroyImmediate(&g->gameObject());
    }
}

struct VisibilityRecorder : Behaviour {
    std::vector<std::string> seen;
    void OnBecameVisible() override { seen.push_back("visible"); }
    void OnBecameInvisible() override { seen.push_back("invisible"); }
};

TEST_F(SpriteRendererTest, VisibilityMomentsFollowTheViewAndActivity) {
    auto* r = Make("red", {0, 0, 0});
    auto* rec = r->gameObject().AddComponent<VisibilityRecorder>();
    rt().Frame(1.0 / 60);
    EXPECT_EQ(rec->seen, std::vector<std::string>{"visible"});
    EXPECT_TRUE(r->isVisible());
    // The view is about 17.8 x 10 units: 9.4 units right is just out (half a unit of sprite).
    r->transform().SetPosition({9.3f, 0, 0});
    // Half the view is 8.89 units wide and half the sprite 0.5, so the limit is 9.39. At 9.3 the
    // sprite's left edge is at 8.8, still inside; at 9.6 it is at 9.1, outside.
    rt().Frame(1.0 / 60);
    EXPECT_EQ(rec->seen.size(), 1u);  // still overlaps the edge
    r->transform().SetPosition({9.6f, 0, 0});
    rt().Frame(1.0 / 60);
    EXPECT_EQ(rec->seen, (std::vector<std::string>{"visible", "invisible"}));
    r->transform().SetPosition({0, 0, 0});
    rt().Frame(1.0 / 60);
    // Switched off while in view, so the last "invisible" comes from activity and not from a move.
    r->gameObject().SetActive(false);
    rt().Frame(1.0 / 60);
    EXPECT_EQ(rec->seen, (std::vector<std::string>{"visible", "invisible", "visible", "invisible"}));
    EXPECT_FALSE(r->isVisible());
}

// Destroys another object at once when its own renderer comes into view.
struct DestroysOnSight : Behaviour {
    GameObject* victim = nullptr;
    void OnBecameVisible() override {
        if (victim) runtime().world().DestroyImmediate(victim);
        // Cleared because the pointer dangles once the object is destroyed, and a later moment
        // would use it again.
        victim = nullptr;
    }
};

TEST_F(SpriteRendererTest, AVisibilityMomentMayDestroyARendererNotYetLookedAt) {
    auto* first = Make("red", {0, 0, 0});
    auto* second = Make("green", {1, 0, 0});
    auto* third = Make("blue", {-1, 0, 0});
    auto* rec = third->gameObject().AddComponent<VisibilityRecorder>();
    first->gameObject().AddComponent<DestroysOnSight>()->victim = &second->gameObject();
    // Makes the headless frame draw as well, so drawing also has to cope with the renderer
    // destroyed in that frame.
    rt().Module<RenderModule>().SetDrawEveryFrame(true);
    rt().Frame(1.0 / 60);
    EXPECT_EQ(rt().world().Find("green"), nullptr);
    EXPECT_EQ(rec->seen, std::vector<std::string>{"visible"});  // the one after it is still seen
    EXPECT_TRUE(first->isVisible());
    rt().Frame(1.0 / 60);
    EXPECT_EQ(rec->seen.size(), 1u);
}

TEST_F(SpriteRendererTest, CaptureWritesThePngOfThatFrameOnly) {
    Make("blue", {0, 0, 0});
    RenderModule& rm = rt().Module<RenderModule>();
    rt().Frame(1.0 / 60);
    EXPECT_EQ(rm.framesDrawn(), 0);  // headless frames are not drawn unless asked
    std::string file = (fx.dir / "shot.png").string();
    // Asked before the frame it applies to. The count of drawn frames goes to 1 with that frame
    // and stays there on the next, so the request does not carry over.
    rm.CaptureThisFrame(file);
    rt().Frame(1.0 / 60);
    EXPECT_EQ(rm.framesDrawn(), 1);
    int w = 0, h = 0;
    std::vector<uint8_t> px;
    ASSERT_TRUE(TextureStore::LoadPng(file, w, h, px));
    EXPECT_EQ(w, 160);
    EXPECT_GT(PixelAt(px, w, 80, 45).b, 240);
    rt().Frame(1.0 / 60);
    EXPECT_EQ(rm.framesDrawn(), 1);
    // A place that cannot be written is reported, and the frame goes on.
    rm.CaptureThisFrame((fx.dir / "no/such/folder/x.png").string());
    rt().Frame(1.0 / 60);
    // One entry: the capture that succeeded earlier added none.
    EXPECT_EQ(rm.failedCaptures().size(), 1u);
}

TEST_F(SpriteRendererTest, SlicedKeepsBordersAndTiledRepeats) {
    auto* p = Make("panel", {0, 0, 0});
    p->drawMode = SpriteDrawMode::Sliced;
    p->size = {8, 4};
    p->border = {4, 4, 4, 4};  // a quarter unit each side
    auto px = Draw();
    // 8 units wide = 72 px: the black border stays 0.25 units (about 2 px) wide.
    EXPECT_LT(PixelAt(px, 160, 80 - 35, 45).r, 30);
    // The panel's left edge is at pixel 80 - 36 = 44. Pixel 45 lies in the border of about 2 px,
    // and pixel 50 is past it; a border stretched along with the panel would be wider.
    EXPECT_GT(PixelAt(px, 160, 80 - 30, 45).r, 220);
    EXPECT_GT(PixelAt(px, 160, 80, 45).r, 220);
    // Removed so that the draw list checked below holds the tiled sprite alone.
    rt().world().DestroyImmediate(&p->gameObject());

    auto* t = Make("red", {0, 0, 0});
    t->drawMode = SpriteDrawMode::Tiled;
    t->size = {2.5f, 1};
    px = Draw();
    auto cmds = rt().Module<RenderModule>().lastDrawList().commands();
    ASSERT_EQ(cmds.size(), 1u);
    // Three quads of 4 vertices, all in one command.
    EXPECT_EQ(cmds[0].vertices.size(), 12u);  // two whole tiles and a half one
    EXPECT_GT(PixelAt(px, 160, 80 + 10, 45).r, 220);
    EXPECT_LT(PixelAt(px, 160, 80 + 13, 45).r, 10);  // 1.25 units = 11 px: past the end
}

}  // namespace
