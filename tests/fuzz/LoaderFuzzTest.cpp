// Damaged copies of the baked scenes, templates, atlases, atlas pictures, skeletons, clips and archives never
// crash their loader and never leave a non-finite value behind. The default run is a short,
// fixed-seed pass; tools/fuzz-loaders runs it for a given time per loader with fresh seeds:
//   TOYCLAW_FUZZ_SECONDS=600 TOYCLAW_FUZZ_SEED=N TOYCLAW_FUZZ_CURRENT=FILE toyclaw_tests --gtest_filter=LoaderFuzz.scene
#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>

#include "tests/fuzz/LoaderFuzz.h"

namespace {

std::string Env(const char* name) {
    const char* v = std::getenv(name);
    return v ? v : "";
}

void Fuzz(const std::string& kind) {
    auto loaders = loaderfuzz::MakeLoaders(std::string(TOYCLAW_BUILD_DIR) + "/content");
    for (auto& l : loaders) {
        if (l.kind != kind) continue;
        ASSERT_FALSE(l.seeds.empty()) << "no baked " << kind << " files to start from";
        double seconds = Env("TOYCLAW_FUZZ_SECONDS").empty() ? 0 : std::atof(Env("TOYCLAW_FUZZ_SECONDS").c_str());
        uint64_t seed = Env("TOYCLAW_FUZZ_SEED").empty() ? 1 : std::strtoull(Env("TOYCLAW_FUZZ_SEED").c_str(), nullptr, 10);
        // The short pass: a fixed number of damaged inputs from a fixed seed.
        uint64_t executions = seconds > 0 ? 0 : 150;
        auto tally = loaderfuzz::Run(l, seed, executions, seconds, Env("TOYCLAW_FUZZ_CURRENT"));
        std::printf("fuzz %s: %llu executions, %zu unsound results, 0 crashes\n", kind.c_str(),
                    static_cast<unsigned long long>(tally.executions), tally.faults.size());
        EXPECT_GT(tally.executions, 0u);
        for (auto& f : tally.faults) ADD_FAILURE() << f;
        return;
    }
    FAIL() << "no loader " << kind;
}

TEST(LoaderFuzz, scene) { Fuzz("scene"); }
TEST(LoaderFuzz, template) { Fuzz("template"); }
TEST(LoaderFuzz, atlas) { Fuzz("atlas"); }
TEST(LoaderFuzz, skeleton) { Fuzz("skeleton"); }
TEST(LoaderFuzz, clip) { Fuzz("clip"); }
TEST(LoaderFuzz, archive) { Fuzz("archive"); }
TEST(LoaderFuzz, picture) { Fuzz("picture"); }

}  // namespace
