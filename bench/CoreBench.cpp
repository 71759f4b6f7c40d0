// Cost of the frame loop itself: behaviours with an empty update, and waiting sequences.
#include <benchmark/benchmark.h>

#include "platform/Runtime.h"

namespace {

class EmptyUpdate : public Behaviour {
public:
    int n = 0;
    // DoNotOptimize keeps the increment, so the update is not compiled down to nothing.
    void Update() override { benchmark::DoNotOptimize(++n); }
};

class Waiter : public Behaviour {
public:
    // Never finishes: it waits again each time it is resumed, so the number of waiting sequences
    // stays constant.
    Sequence Loop() {
        for (;;) co_await NextFrame();
    }
};

void BM_FrameWith1000Behaviours(benchmark::State& state) {
    Runtime rt;
    for (int i = 0; i < 1000; ++i) rt.world().CreateObject("o")->AddComponent<EmptyUpdate>();
    // One frame off the clock, so the new objects' first frame is not measured.
    rt.Frame(1.0 / 60);
    for (auto _ : state) rt.Frame(1.0 / 60);
    // Rate and invert together give time divided by objects updated, in seconds: a 20 us frame
    // over 1000 objects shows as 20n.
    state.counters["ns_per_object"] =
        benchmark::Counter(1000.0 * static_cast<double>(state.iterations()), benchmark::Counter::kIsRate | benchmark::Counter::kInvert);
}
BENCHMARK(BM_FrameWith1000Behaviours)->Unit(benchmark::kMicrosecond);

void BM_Resume1000Sequences(benchmark::State& state) {
    Runtime rt;
    auto* w = rt.world().CreateObject("w")->AddComponent<Waiter>();
    // All the sequences belong to one behaviour, so the cost of many objects stays out of the
    // figure.
    for (int i = 0; i < 1000; ++i) w->StartSequence(w->Loop());
    rt.Frame(1.0 / 60);
    for (auto _ : state) rt.Frame(1.0 / 60);
    state.counters["ns_per_sequence"] =
        benchmark::Counter(1000.0 * static_cast<double>(state.iterations()), benchmark::Counter::kIsRate | benchmark::Counter::kInvert);
}
BENCHMARK(BM_Resume1000Sequences)->Unit(benchmark::kMicrosecond);

// The floor for the two figures above: a frame with no objects added.
void BM_EmptyFrame(benchmark::State& state) {
    Runtime rt;
    for (auto _ : state) rt.Frame(1.0 / 60);
}
BENCHMARK(BM_EmptyFrame)->Unit(benchmark::kMicrosecond);

}  // namespace


