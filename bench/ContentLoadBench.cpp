// Start-up cost of baked content: reading one atlas (description and picture) and one clip,
// and decoding the machine's atlas picture as a PNG and in the game's own format.
#include <benchmark/benchmark.h>

#include "platform/Runtime.h"
#include "platform/audio/AudioModule.h"
#include "platform/render/SpriteStore.h"
#include "platform/render/TextureStore.h"

namespace {

const std::string kContent = std::string(TOYCLAW_BUILD_DIR) + "/content";

// Each pass makes a new Runtime, so the atlas cannot come from a store filled by the pass before.
// Making and destroying the Runtime is therefore part of the time.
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

// The argument picks the clip, 0 for the click and 1 for the music bed, and the label names it in
// the results. As above, a new Runtime per pass keeps earlier loads out.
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

// Calls LoadPicture without a Runtime, so only reading and decoding are timed: argument 0 is the
// PNG, 1 the tcpx file. The pixel buffer lives outside the loop, so its memory can be reused
// between passes.
void BM_DecodeAtlasPicture(benchmark::State& state) {
    const char* files[] = {"Atlases/machine.png", "Atlases/machine.tcpx"};
    const std::string file = kContent + "/" + files[state.range(0)];
    state.SetLabel(files[state.range(0)]);
    std::vector<uint8_t> px;
    for (auto _ : state) {
        int w = 0, h = 0;
        if (!TextureStore::LoadPicture(file, w, h, px)) state.SkipWithError("the machine atlas is not baked");
        benchmark::DoNotOptimize(px.data());
    }
}
BENCHMARK(BM_DecodeAtlasPicture)->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond);

}  // namespace
