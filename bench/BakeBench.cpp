// What a content bake costs: the whole proof content, and its two heavy parts alone.
#include <benchmark/benchmark.h>

#include <filesystem>
#include <unistd.h>

#include "tools/baker/BakeAtlas.h"
#include "tools/baker/BakeJson.h"
#include "tools/baker/BakeOgg.h"
#include "tools/baker/BakeSound.h"
#include "tools/baker/BakeSynth.h"
#include "tools/baker/Baker.h"

namespace fs = std::filesystem;

namespace {
// Found from this source file's path, two levels up and into content, so the source tree must
// still be where it was compiled.
fs::path Content() { return fs::path(__FILE__).parent_path().parent_path() / "content"; }
// The process id keeps two runs at the same time out of each other's output.
fs::path Scratch(const char* what) {
    return fs::temp_directory_path() / ("toyclaw-bakebench-" + std::string(what) + "-" + std::to_string(getpid()));
}

void BM_CleanBakeOfProofContent(benchmark::State& state) {
    fs::path out = Scratch("clean");
    for (auto _ : state) {
        state.PauseTiming();
        // Old output is removed off the clock, so every timed bake starts from an empty place.
        fs::remove_all(out);
        state.ResumeTiming();
        BakeOptions o{Content(), out, "bench", static_cast<int>(state.range(0))};
        if (!Baker::Bake(o).ok) state.SkipWithError("the bake failed");
    }
    fs::remove_all(out);
}
BENCHMARK(BM_CleanBakeOfProofContent)->Arg(0)->Arg(1)->ArgName("threads")->Unit(benchmark::kMillisecond);

void BM_UpToDateBake(benchmark::State& state) {
    fs::path out = Scratch("warm");
    fs::remove_all(out);
    BakeOptions o{Content(), out, "bench"};
    // An untimed bake fills the output first; each timed one must then find nothing to rebuild, or
    // the benchmark reports an error.
    Baker::Bake(o);
    for (auto _ : state)
        if (!Baker::Bake(o).rebuilt.empty()) state.SkipWithError("something was rebuilt");
    fs::remove_all(out);
}
BENCHMARK(BM_UpToDateBake)->Unit(benchmark::kMillisecond);

// The recipe is parsed once, outside the timing. Argument 0 times the synthesis alone and 1 adds
// the Ogg encoding, so the difference is the encoder's cost.
void BM_SynthAndEncodeMusicBed(benchmark::State& state) {
    fs::path file = Content() / "sounds/bgm_proof.json";
    BakeSoundRecipe recipe = BakeSound::Parse(BakeJson::Load(file, "bgm_proof.json"), "bgm_proof.json");
    for (auto _ : state) {
        BakePcm pcm = BakeSynth::Render(recipe);
        if (state.range(0)) benchmark::DoNotOptimize(BakeOgg::EncodeAtPeak(pcm, 1));
        benchmark::DoNotOptimize(pcm.samples.data());
    }
}
BENCHMARK(BM_SynthAndEncodeMusicBed)->Arg(0)->Arg(1)->ArgName("encode")->Unit(benchmark::kMillisecond);

void BM_ProofAtlas(benchmark::State& state) {
    // The SVG texts are read before the loop, so the time is that of BakeAtlas::Bake and not of
    // reading the sources.
    std::vector<BakeSprite> sprites;
    for (const auto& e : fs::directory_iterator(Content() / "art/proof"))
        if (e.path().extension() == ".svg")
            sprites.push_back({e.path().stem().string(), e.path().string(), BakeJson::ReadText(e.path(), "svg")});
    fs::path out = Scratch("atlas");
    for (auto _ : state) benchmark::DoNotOptimize(BakeAtlas::Bake("proof", sprites, out));
    fs::remove_all(out);
}
BENCHMARK(BM_ProofAtlas)->Unit(benchmark::kMillisecond);
}  // namespace
