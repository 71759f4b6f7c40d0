// The first machine, e_01, from the baked content, drawn headless every frame at 1280x720 as
// `--draw` does, while the built-in player plays it (goal: 99th percentile frame under 2 ms),
// and at a large phone's 1920x1080 and a tablet's 2560x1600 (goal: under 16.7 ms, 60 frames a
// second). After the
// fill has settled, each of 600 frames is timed whole (input, physics, behaviours, drawing);
// the same frame's draw list is then drawn once more on a second software backend, timed
// alone, and checked to give the very same picture. Median and 99th percentile of both.
#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <cstring>
#include <memory>
#include <vector>

#include "app/Autoplay.h"
#include "platform/Runtime.h"
#include "platform/render/Camera.h"
#include "platform/render/RenderModule.h"
#include "platform/render/SoftwareRenderBackend.h"
#include "platform/render/TextureStore.h"

namespace {

const std::string kMachineContent = std::string(TOYCLAW_BUILD_DIR) + "/content";
constexpr double kStep = 1.0 / 60;

double Percentile(std::vector<double> v, double q) {
    if (v.empty()) return 0;
    std::sort(v.begin(), v.end());
    size_t i = static_cast<size_t>(q * static_cast<double>(v.size() - 1) + 0.5);
    return v[std::min(i, v.size() - 1)];
}

double MsSince(std::chrono::steady_clock::time_point t0) {
    return std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - t0).count();
}

// As RenderModule maps a camera to the screen.
RenderView ViewOf(const Camera& cam, Vec2 screen) {
    RenderView v;
    v.center = cam.center();
    v.screen = screen;
    v.pixelsPerUnit = screen.y / (2 * std::max(1e-6f, cam.orthographicSize));
    return v;
}

void MachineFrames(benchmark::State& state, bool draw, int width = 1280, int height = 720) {
    RuntimeSettings s;
    s.contentDir = kMachineContent;
    s.screenWidth = width;
    s.screenHeight = height;
    Runtime rt(s);
    if (!rt.LoadScene("e_01")) {
        state.SkipWithError("scene e_01 is not baked");
        return;
    }
    Autoplay player;
    auto frame = [&] {
        player.BeforeFrame(rt);
        rt.Frame(kStep);
    };
    for (int i = 0; i < 180; ++i) frame();  // the fill settles
    RenderModule& rm = rt.Module<RenderModule>();
    rm.SetDrawEveryFrame(draw);
    auto own = std::make_unique<SoftwareRenderBackend>(rt.Module<TextureStore>(), width, height);
    SoftwareRenderBackend* first = own.get();  // kept by the module while the screen keeps its size
    rm.SetHeadlessBackend(std::move(own));
    SoftwareRenderBackend again(rt.Module<TextureStore>(), width, height);
    std::vector<double> frameMs, drawMs;
    size_t triangles = 0, commands = 0;
    for (auto _ : state) {
        auto t0 = std::chrono::steady_clock::now();
        frame();
        double ms = MsSince(t0);
        frameMs.push_back(ms);
        state.SetIterationTime(ms / 1000);
        if (!draw) continue;
        // The rasteriser alone, on this frame's commands (sorting included, as the module does).
        const DrawList& list = rm.lastDrawList();
        Camera* cam = Camera::main(rt);
        Vec2 screen{static_cast<float>(width), static_cast<float>(height)};
        auto t1 = std::chrono::steady_clock::now();
        again.Begin(cam ? cam->backgroundColor : Color::Black());
        if (cam) again.Draw(list.Sorted(DrawPass::World), ViewOf(*cam, screen));
        again.Draw(list.Sorted(DrawPass::Overlay), ViewOf(rm.overlayCamera(), screen));
        again.End();
        drawMs.push_back(MsSince(t1));
        commands = list.commands().size();
        triangles = 0;
        for (auto& c : list.commands()) triangles += (c.indices.empty() ? c.vertices.size() : c.indices.size()) / 3;
        if (first->pixels().size() != again.pixels().size() ||
            std::memcmp(first->pixels().data(), again.pixels().data(), again.pixels().size()) != 0) {
            state.SkipWithError("drawing the same list twice gave two pictures");
            return;
        }
    }
    state.counters["frame_median_ms"] = Percentile(frameMs, 0.5);
    state.counters["frame_p99_ms"] = Percentile(frameMs, 0.99);
    if (draw) {
        state.counters["draw_median_ms"] = Percentile(drawMs, 0.5);
        state.counters["draw_p99_ms"] = Percentile(drawMs, 0.99);
        state.counters["commands"] = static_cast<double>(commands);
        state.counters["triangles"] = static_cast<double>(triangles);
    }
    state.counters["drops"] = player.drops();
}

void BM_MachineFrameDrawn(benchmark::State& state) { MachineFrames(state, true); }
BENCHMARK(BM_MachineFrameDrawn)->Iterations(600)->UseManualTime()->Unit(benchmark::kMillisecond);

// The same at larger screens: width and height are the arguments.
void BM_MachineFrameDrawnAt(benchmark::State& state) {
    MachineFrames(state, true, static_cast<int>(state.range(0)), static_cast<int>(state.range(1)));
}
BENCHMARK(BM_MachineFrameDrawnAt)->Args({1920, 1080})->Args({2560, 1600})->Iterations(600)->UseManualTime()->Unit(benchmark::kMillisecond);

// The same frames without drawing: what the game costs besides the picture.
void BM_MachineFrameNotDrawn(benchmark::State& state) { MachineFrames(state, false); }
BENCHMARK(BM_MachineFrameNotDrawn)->Iterations(600)->UseManualTime()->Unit(benchmark::kMillisecond);

}  // namespace
