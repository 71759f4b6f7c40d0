// Cost of the save store's calls. A write is durable when it returns (synced log), so it
// pays for one fsync: that is the number to watch on each platform.
#include <benchmark/benchmark.h>

#include <filesystem>
#include <string>

#include "platform/prefs/SqlitePrefsStore.h"

namespace {

std::string FreshStorePath(const char* name) {
    std::filesystem::path folder = std::filesystem::path(TOYCLAW_BUILD_DIR) / "bench-tmp";
    std::error_code ec;
    std::filesystem::create_directories(folder, ec);
    std::string path = (folder / name).string();
    for (const char* suffix : {"", "-wal", "-shm"}) std::filesystem::remove(path + suffix, ec);
    return path;
}

void BM_PrefsSetIntDurable(benchmark::State& state) {
    auto store = SqlitePrefsStore::Open(FreshStorePath("set-int.db"));
    int coins = 0;
    for (auto _ : state) store->SetInt("coins", ++coins);
    state.SetItemsProcessed(state.iterations());
}
BENCHMARK(BM_PrefsSetIntDurable)->Unit(benchmark::kMicrosecond);

void BM_PrefsSetStringDurable(benchmark::State& state) {
    auto store = SqlitePrefsStore::Open(FreshStorePath("set-string.db"));
    // Two values in turn: writing the value already stored changes no page and syncs nothing.
    const std::string toys[2] = {"owned.bear.golden", "owned.duck.yellow"};
    int turn = 0;
    for (auto _ : state) store->SetString("lastToy", toys[turn ^= 1]);
    state.SetItemsProcessed(state.iterations());
}
BENCHMARK(BM_PrefsSetStringDurable)->Unit(benchmark::kMicrosecond);

// Reads go to SQLite every time (nothing is cached beside the file).
void BM_PrefsGetInt(benchmark::State& state) {
    auto store = SqlitePrefsStore::Open(FreshStorePath("get-int.db"));
    for (int i = 0; i < 200; ++i) store->SetInt("owned.toy" + std::to_string(i), 1);
    store->SetInt("coins", 120);
    for (auto _ : state) benchmark::DoNotOptimize(store->GetInt("coins"));
    state.SetItemsProcessed(state.iterations());
}
BENCHMARK(BM_PrefsGetInt)->Unit(benchmark::kMicrosecond);

}  // namespace
