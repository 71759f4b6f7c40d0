// One drawn frame of a machine-like scene at 1280x720: 30 ball sprites, a skeleton-sized
// mesh, 20 interface quads and 200 particles (goal: under 4 ms on the software backend),
// the same over a full-screen background, with a panel's dimmed backdrop over it all, and
// with a backdrop of one colour fading in over it.
// The real machine frame is in MachineFrameBench.cpp. On the software backend
// (headless screenshots, --draw), and on the window's SDL renderer when a display is there
// (run under `xvfb-run -a`).
#include <benchmark/benchmark.h>

#include <cmath>
#include <filesystem>
#include <fstream>

#include "platform/Runtime.h"
#include "platform/host/WindowHost.h"
#include "platform/render/MeshRenderer.h"
#include "platform/render/ParticleSystem.h"
#include "platform/render/RenderModule.h"
#include "platform/render/SdlRenderBackend.h"
#include "platform/render/SpriteRenderer.h"
#include "platform/render/TextureStore.h"

namespace {

// An atlas with a round 128 px ball and a 512x288 background, written once.
std::string FixtureContent() {
    static std::string dir;
    if (!dir.empty()) return dir;
    std::filesystem::path d = std::filesystem::path(TOYCLAW_BUILD_DIR) / "bench-tmp" / "render-content";
    std::filesystem::create_directories(d / "Atlases");
    const int W = 1024, H = 512;
    std::vector<uint8_t> px(W * H * 4, 0);
    for (int y = 0; y < 288; ++y)
        for (int x = 0; x < 512; ++x) {
            uint8_t* p = &px[(y * W + x) * 4];
            p[0] = uint8_t(120 + x / 8), p[1] = uint8_t(160 + y / 4), p[2] = 230, p[3] = 255;
        }
    for (int y = 0; y < 128; ++y)
        for (int x = 0; x < 128; ++x) {
            float dx = x - 63.5f, dy = y - 63.5f, r = std::sqrt(dx * dx + dy * dy);
            uint8_t* p = &px[((y + 300) * W + x) * 4];
            p[0] = 250, p[1] = uint8_t(100 + x), p[2] = 80;
            p[3] = uint8_t(std::clamp(64.0f - r, 0.0f, 1.0f) * 255);
        }
    TextureStore::SavePng((d / "Atlases/bench.png").string(), W, H, px.data());
    std::ofstream(d / "Atlases/bench.json") << R"({"image": "bench.png", "density": 2, "sprites": {
      "bg":   {"x": 0, "y": 0,   "w": 512, "h": 288, "pivot": [0.5, 0.5], "ppu": 9.375},
      "ball": {"x": 0, "y": 300, "w": 128, "h": 128, "pivot": [0.5, 0.5], "ppu": 50}}})";
    dir = d.string();
    return dir;
}

// A stand-in for the interface: 20 quads in the overlay pass.
struct WidgetQuads : Renderer {
    void Submit(DrawList& list, const Camera&) override {
        for (int i = 0; i < 20; ++i) {
            float x = 40.0f + (i % 10) * 120, y = 40.0f + (i / 10) * 600;
            Vec2 c[4] = {{x, y}, {x + 100, y}, {x + 100, y + 60}, {x, y + 60}};
            DrawCommand d = DrawList::Quad(c, {0, 0}, {1, 1}, {1, 1, 1, 0.8f}, 0);
            d.pass = DrawPass::Overlay;
            d.order = i;
            list.Submit(std::move(d));
        }
    }
};

// A backdrop of one colour over the whole screen, fading in again and again (the award
// panel's), in the world pass over the balls.
struct FadingBackdrop : Renderer {
    int frame = 0;
    void Submit(DrawList& list, const Camera&) override {
        Vec2 c[4] = {{-20, -10}, {20, -10}, {20, 10}, {-20, 10}};
        float a = 0.2f + 0.6f * static_cast<float>(frame++ % 30) / 30;
        list.AddQuad(c, {0, 0}, {1, 1}, {0.1f, 0.15f, 0.3f, a}, 0).order = 10;
    }
};

void BuildScene(Runtime& rt, bool background, bool backdrop = false, bool fading = false) {
    GameObject* cam = rt.world().CreateObject("Main Camera");
    cam->SetTag("MainCamera");
    cam->transform().SetPosition({0, 0, -10});
    cam->AddComponent<Camera>()->orthographicSize = 7.68f;
    if (background) rt.world().CreateObject("Bg")->AddComponent<SpriteRenderer>()->sprite = "bg";
    for (int i = 0; i < 30; ++i) {
        GameObject* b = rt.world().CreateObject("Ball");
        b->transform().SetPosition({-10.0f + (i % 10) * 2.2f, -5.0f + (i / 10) * 1.6f, 0});
        b->transform().SetLocalEulerAngles({0, 0, i * 12.0f});
        auto* s = b->AddComponent<SpriteRenderer>();
        s->sprite = "ball";
        s->sortingOrder = 1;
    }
    // Skeleton-sized: 40 region quads of a creature.
    auto* m = rt.world().CreateObject("Creature")->AddComponent<MeshRenderer>();
    m->sprite = "ball";
    m->sortingOrder = 2;
    for (int q = 0; q < 40; ++q) {
        float cx = std::cos(q * 0.7f) * 2.5f, cy = 3 + std::sin(q * 0.9f) * 2;
        int base = static_cast<int>(m->vertices.size());
        m->vertices.insert(m->vertices.end(), {{cx - 0.6f, cy - 0.6f, 0}, {cx + 0.6f, cy - 0.6f, 0}, {cx + 0.6f, cy + 0.6f, 0}, {cx - 0.6f, cy + 0.6f, 0}});
        m->uvs.insert(m->uvs.end(), {{0, 0}, {1, 0}, {1, 1}, {0, 1}});
        m->triangles.insert(m->triangles.end(), {base, base + 1, base + 2, base, base + 2, base + 3});
    }
    auto* ps = rt.world().CreateObject("Sparkles")->AddComponent<ParticleSystem>();
    ps->sprite = "ball";
    ps->maxParticles = 200;
    ps->rateOverTime = 400;
    ps->startLifetime = {5, 5};
    ps->startSpeed = {0.2f, 1.5f};
    ps->startSize = {0.2f, 0.4f};
    ps->shape = ParticleShape::Circle;
    ps->radius = 4;
    ps->sortingOrder = 3;
    rt.world().CreateObject("UI")->AddComponent<WidgetQuads>();
    if (backdrop) {
        // A panel's dimmed backdrop: a tinted, translucent picture stretched over everything.
        auto* dim = rt.world().CreateObject("Backdrop")->AddComponent<SpriteRenderer>();
        dim->sprite = "bg";
        dim->color = {0.1f, 0.15f, 0.3f, 0.8f};
        dim->sortingOrder = 10;
    }
    if (fading) rt.world().CreateObject("Fading backdrop")->AddComponent<FadingBackdrop>();
}

RuntimeSettings Settings() {
    RuntimeSettings s;
    s.contentDir = FixtureContent();
    s.screenWidth = 1280;
    s.screenHeight = 720;
    return s;
}

void SoftwareFrame(benchmark::State& state, bool background, bool sdlSoftware = false, bool backdrop = false, bool fading = false) {
    Runtime rt(Settings());
    BuildScene(rt, background, backdrop, fading);
    RenderModule& rm = rt.Module<RenderModule>();
    if (sdlSoftware) rm.SetHeadlessBackend(SdlRenderBackend::MakeSoftware(rt.Module<TextureStore>(), 1280, 720));
    rm.SetDrawEveryFrame(true);
    rt.Advance(1, 60);  // particles at their cap
    for (auto _ : state) rt.Frame(1.0 / 60);
    state.counters["draws"] = static_cast<double>(rm.lastDrawList().commands().size());
}

void BM_RenderFrameSoftware(benchmark::State& state) { SoftwareFrame(state, true); }
BENCHMARK(BM_RenderFrameSoftware)->Unit(benchmark::kMillisecond)->Repetitions(5)->ReportAggregatesOnly(true);

void BM_RenderFrameSoftwareNoBackground(benchmark::State& state) { SoftwareFrame(state, false); }
BENCHMARK(BM_RenderFrameSoftwareNoBackground)->Unit(benchmark::kMillisecond)->Repetitions(5)->ReportAggregatesOnly(true);

void BM_RenderFrameSoftwareBackdrop(benchmark::State& state) { SoftwareFrame(state, true, false, true); }
BENCHMARK(BM_RenderFrameSoftwareBackdrop)->Unit(benchmark::kMillisecond)->Repetitions(5)->ReportAggregatesOnly(true);

void BM_RenderFrameSoftwareFadingBackdrop(benchmark::State& state) { SoftwareFrame(state, true, false, false, true); }
BENCHMARK(BM_RenderFrameSoftwareFadingBackdrop)->Unit(benchmark::kMillisecond)->Repetitions(5)->ReportAggregatesOnly(true);

// SDL's own software renderer on the same frame, for comparison: it fills each blended
// triangle through a temporary surface.
void BM_RenderFrameSdlSoftware(benchmark::State& state) { SoftwareFrame(state, false, true); }
BENCHMARK(BM_RenderFrameSdlSoftware)->Unit(benchmark::kMillisecond)->Repetitions(5)->ReportAggregatesOnly(true);

// The frame without drawing: collecting, visibility, particles.
void BM_RenderFrameNotDrawn(benchmark::State& state) {
    Runtime rt(Settings());
    BuildScene(rt, true);
    rt.Module<RenderModule>();
    rt.Advance(1, 60);
    for (auto _ : state) rt.Frame(1.0 / 60);
}
BENCHMARK(BM_RenderFrameNotDrawn)->Unit(benchmark::kMillisecond)->Repetitions(5)->ReportAggregatesOnly(true);

void BM_RenderFrameWindow(benchmark::State& state) {
    WindowHost window;
    std::string error;
    WindowHost::Options o;
    if (!window.Open(o, error)) {
        state.SkipWithError(("no display: " + error).c_str());
        return;
    }
    Runtime rt(Settings());
    rt.system().SetScreenSize(window.width(), window.height());
    BuildScene(rt, true);
    RenderModule& rm = rt.Module<RenderModule>();
    rm.AttachWindowRenderer(window.sdlRenderer());
    rt.Advance(1, 60);
    for (auto _ : state) {
        window.PumpEvents(rt);
        rt.Frame(1.0 / 60);
        window.Present();
    }
}
BENCHMARK(BM_RenderFrameWindow)->Unit(benchmark::kMillisecond)->Repetitions(5)->ReportAggregatesOnly(true);

}  // namespace
