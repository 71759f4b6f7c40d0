// Start-up cost of baked content: reading one atlas (description and picture) and one clip.
#include <benchmark/benchmark.h>

#include "platform/Runtime.h"
#include "platform/audio/AudioModule.h"
#include "platform/render/SpriteStore.h"

namespace {

const std::string kContent = std::string(TOYCLAW_BUILD_DIR) + "/content";

void BM_LoadOneAtlas(benchmark::State& state) {
    for (auto _ : state) {
        RuntimeSettings s;
        s.contentDir = kContent;
        Runtime rt(s);
        bool ok = rt.Module<SpriteStore>().LoadAtlas(rt.content().PathOf("Atlases/machine.json"), "machine");
        if (!ok) state.SkipWithError("the machine atlas is not baked");
        benchmark::DoNotOptimize(ok);
    }
}
BENCHMARK(BM_LoadOneAtlas)->Unit(benchmark::kMillisecond);

void BM_LoadOneClip(benchmark::State& state) {
    const char* names[] = {"redbutton_click", "bgm_1"};
    const char* name = names[state.range(0)];
    state.SetLabel(name);
    for (auto _ : state) {
        RuntimeSettings s;
        s.contentDir = kContent;
        Runtime rt(s);
        auto clip = rt.Module<AudioModule>().LoadClip(name);
        if (!clip) state.SkipWithError("the clip is not baked");
        benchmark::DoNotOptimize(clip);
    }
}
BENCHMARK(BM_LoadOneClip)->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond);

}  // namespace
