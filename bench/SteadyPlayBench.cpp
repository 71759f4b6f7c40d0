// The first machine, e_01, played by the built-in player as the goals are stated:
// - BM_SteadyPlay/W/H/drawn: after the fill has settled, every frame timed whole (median and
//   99th percentile) with the heap allocations the game's frame makes (the player's own are
//   not counted: a child's fingers do not allocate). drawn:0 is a headless run without
//   pictures; its game seconds per wall second follow from the median.
// - BM_SteadyMachine/M/drawn: the same at 1280x720 for every machine, over 3000 frames.
// - BM_VisitWorstFrame: a fresh visit drawn from its very first frame, so every picture is
//   new when it first shows; the worst frame is the stall of art drawn for the first time.
#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <string>
#include <vector>

#include "AllocationCounter.h"
#include "app/Autoplay.h"
#include "platform/Runtime.h"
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

void SteadyPlay(benchmark::State& state, const std::string& scene, int w, int h, bool drawn) {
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
    rm.SetDrawEveryFrame(drawn);
    for (int i = 0; i < 60; ++i) {  // what the first drawn frames make once
        player.BeforeFrame(rt);
        rt.Frame(kStep);
    }
    std::vector<double> ms;
    uint64_t allocations = 0, worstAllocations = 0, allocatingFrames = 0;
    for (auto _ : state) {
        player.BeforeFrame(rt);
        uint64_t a0 = AllocationCounter::Count();
        auto t0 = std::chrono::steady_clock::now();
        AllocationCounter::Recording(true);
        rt.Frame(kStep);
        AllocationCounter::Recording(false);
        double spent = std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - t0).count();
        uint64_t made = AllocationCounter::Count() - a0;
        allocations += made;
        worstAllocations = std::max(worstAllocations, made);
        allocatingFrames += made > 0 ? 1 : 0;
        ms.push_back(spent);
        state.SetIterationTime(spent / 1000);
    }
    AllocationCounter::WriteRecorded((scene + (drawn ? " drawn " : " undrawn ") + std::to_string(w) + "x" + std::to_string(h)).c_str());
    double frames = static_cast<double>(ms.size());
    state.counters["frame_median_ms"] = Percentile(ms, 0.5);
    state.counters["frame_p99_ms"] = Percentile(ms, 0.99);
    state.counters["allocs_per_frame"] = frames > 0 ? static_cast<double>(allocations) / frames : 0;
    state.counters["allocs_worst_frame"] = static_cast<double>(worstAllocations);
    state.counters["allocating_frames"] = static_cast<double>(allocatingFrames);
    state.counters["drawn_frames"] = static_cast<double>(rm.framesDrawn());
    state.counters["drops"] = player.drops();
}

void BM_SteadyPlay(benchmark::State& state) {
    SteadyPlay(state, "e_01", static_cast<int>(state.range(0)), static_cast<int>(state.range(1)), state.range(2) != 0);
}
BENCHMARK(BM_SteadyPlay)
    ->Args({1280, 720, 0})
    ->Args({1280, 720, 1})
    ->Args({1920, 1080, 1})
    ->Args({2560, 1600, 1})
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
    SteadyPlay(state, "e_0" + std::to_string(state.range(0)), 1280, 720, state.range(1) != 0);
}
BENCHMARK(BM_SteadyMachine)
    ->ArgsProduct({{1, 2, 3, 4, 5, 6}, {0, 1}})
    ->ArgNames({"machine", "drawn"})
    ->Iterations(3000)
    ->UseManualTime()
    ->Unit(benchmark::kMillisecond);

BENCHMARK(BM_VisitWorstFrame)->Iterations(1)->Unit(benchmark::kMillisecond);

}  // namespace
