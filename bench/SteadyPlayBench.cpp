// The first machine, e_01, played by the built-in player as the goals are stated:
// - BM_SteadyPlay/W/H/drawn: after the fill has settled, every frame timed whole (median and
//   99th percentile) with the heap allocations the game's frame makes (the player's own are
//   not counted: a child's fingers do not allocate), and apart, the C allocations made through
//   SDL (sdl_allocs_per_frame: surfaces, text lines drawn by the font library). drawn:0 is a headless run without
//   pictures; its game seconds per wall second follow from the median. drawn:2 is the window
//   of a machine without a GPU: each frame drawn by the rasteriser, copied into the window's
//   surface and presented (on SDL's offscreen video driver, so no display is needed).
// - BM_SteadyMachine/M/drawn: the same at 1280x720 for every machine, over 3000 frames.
// - BM_VisitWorstFrame: a fresh visit drawn from its very first frame, so every picture is
//   new when it first shows; the worst frame is the stall of art drawn for the first time.
#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <cstdlib>
#include <memory>
#include <string>
#include <vector>

#include "AllocationCounter.h"
#include "app/Autoplay.h"
#include "platform/Runtime.h"
#include "platform/host/WindowHost.h"
#include "platform/render/RenderModule.h"

namespace {

constexpr double kStep = 1.0 / 60;

double Percentile(std::vector<double> v, double q) {
    if (v.empty()) return 0;
    std::sort(v.begin(), v.end());
    size_t i = static_cast<size_t>(q * static_cast<double>(v.size() - 1) + 0.5);
    return v[std::min(i, v.size() - 1)];
}

RuntimeSettings MachineSettings(int width, int height) {
    RuntimeSettings s;
    s.contentDir = std::string(TOYCLAW_BUILD_DIR) + "/content";
    s.headless = true;
    s.screenWidth = width;
    s.screenHeight = height;
    return s;
}

// drawing: 0 none, 1 headless on the rasteriser, 2 the rasteriser into a window's surface.
void SteadyPlay(benchmark::State& state, const std::string& scene, int w, int h, int drawing) {
    const bool drawn = drawing != 0;
    Runtime rt(MachineSettings(w, h));
    if (!rt.LoadScene(scene)) {
        state.SkipWithError(("scene " + scene + " is not baked").c_str());
        return;
    }
    Autoplay player;
    RenderModule& rm = rt.Module<RenderModule>();
    for (int i = 0; i < 600; ++i) {  // the fill settles and the first drops are played
        player.BeforeFrame(rt);
        rt.Frame(kStep);
    }
    std::unique_ptr<WindowHost> window;
    if (drawing == 2) {
        ::setenv("SDL_VIDEODRIVER", "offscreen", 1);
        window = std::make_unique<WindowHost>();
        WindowHost::Options o;
        o.width = w, o.height = h, o.drawing = WindowHost::Drawing::Software;
        std::string error;
        if (!window->Open(o, error) || !window->drawsOnSurface()) {
            state.SkipWithError(("no window surface: " + error).c_str());
            return;
        }
        window->AttachRendering(rt);
    } else {
        rm.SetDrawEveryFrame(drawn);
    }
    auto frame = [&] {
        if (window) window->PumpEvents(rt);
        rt.Frame(kStep);
        if (window) window->Present();
    };
    for (int i = 0; i < 60; ++i) {  // what the first drawn frames make once
        player.BeforeFrame(rt);
        frame();
    }
    std::vector<double> ms;
    uint64_t allocations = 0, worstAllocations = 0, allocatingFrames = 0, sdlAllocations = 0;
    for (auto _ : state) {
        player.BeforeFrame(rt);
        uint64_t a0 = AllocationCounter::Count(), s0 = AllocationCounter::SdlCount();
        auto t0 = std::chrono::steady_clock::now();
        AllocationCounter::Recording(true);
        frame();
        AllocationCounter::Recording(false);
        double spent = std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - t0).count();
        uint64_t made = AllocationCounter::Count() - a0;
        sdlAllocations += AllocationCounter::SdlCount() - s0;
        allocations += made;
        worstAllocations = std::max(worstAllocations, made);
        allocatingFrames += made > 0 ? 1 : 0;
        ms.push_back(spent);
        state.SetIterationTime(spent / 1000);
    }
    AllocationCounter::WriteRecorded((scene + (drawing == 2 ? " window " : drawn ? " drawn " : " undrawn ") + std::to_string(w) + "x" + std::to_string(h)).c_str());
    double frames = static_cast<double>(ms.size());
    state.counters["frame_median_ms"] = Percentile(ms, 0.5);
    state.counters["frame_p99_ms"] = Percentile(ms, 0.99);
    state.counters["allocs_per_frame"] = frames > 0 ? static_cast<double>(allocations) / frames : 0;
    state.counters["sdl_allocs_per_frame"] = frames > 0 ? static_cast<double>(sdlAllocations) / frames : 0;
    state.counters["allocs_worst_frame"] = static_cast<double>(worstAllocations);
    state.counters["allocating_frames"] = static_cast<double>(allocatingFrames);
    state.counters["drawn_frames"] = static_cast<double>(rm.framesDrawn());
    state.counters["drops"] = player.drops();
}

void BM_SteadyPlay(benchmark::State& state) {
    SteadyPlay(state, "e_01", static_cast<int>(state.range(0)), static_cast<int>(state.range(1)), static_cast<int>(state.range(2)));
}
BENCHMARK(BM_SteadyPlay)
    ->Args({1280, 720, 0})
    ->Args({1280, 720, 1})
    ->Args({1920, 1080, 1})
    ->Args({2560, 1600, 1})
    ->Args({1280, 720, 2})
    ->Args({1920, 1080, 2})
    ->ArgNames({"w", "h", "drawn"})
    ->Iterations(600)
    ->UseManualTime()
    ->Unit(benchmark::kMillisecond);

void BM_VisitWorstFrame(benchmark::State& state) {
    std::vector<double> ms;
    for (auto _ : state) {
        Runtime rt(MachineSettings(1280, 720));
        rt.Module<RenderModule>().SetDrawEveryFrame(true);
        if (!rt.LoadScene("e_01")) {
            state.SkipWithError("scene e_01 is not baked");
            return;
        }
        Autoplay player;
        for (int i = 0; i < 20 * 60; ++i) {
            player.BeforeFrame(rt);
            auto t0 = std::chrono::steady_clock::now();
            rt.Frame(kStep);
            ms.push_back(std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - t0).count());
        }
    }
    state.counters["worst_frame_ms"] = ms.empty() ? 0 : *std::max_element(ms.begin(), ms.end());
    state.counters["frame_median_ms"] = Percentile(ms, 0.5);
}
// Every machine, 3000 frames (50 s) of steady play, drawn or not: the allocations of a long
// stretch, with the theme events and props that a short one at e_01 never meets.
void BM_SteadyMachine(benchmark::State& state) {
    SteadyPlay(state, "e_0" + std::to_string(state.range(0)), 1280, 720, static_cast<int>(state.range(1)));
}
BENCHMARK(BM_SteadyMachine)
    ->ArgsProduct({{1, 2, 3, 4, 5, 6}, {0, 1}})
    ->ArgNames({"machine", "drawn"})
    ->Iterations(3000)
    ->UseManualTime()
    ->Unit(benchmark::kMillisecond);

BENCHMARK(BM_VisitWorstFrame)->Iterations(1)->Unit(benchmark::kMillisecond);

}  // namespace
