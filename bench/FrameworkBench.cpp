// A scene change in Default mode of a machine-sized scene (about 150 objects), from the
// built-in scene file and from its archive. Only the frame that cleans up and loads is timed;
// the busy window after it (0.3 s of frames) is not. Goal: under 30 ms.
#include <benchmark/benchmark.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <string>

#include "framework/App.h"
#include "framework/MgrLevel.h"
#include "platform/Runtime.h"
#include "tools/baker/BakeArchive.h"

namespace {

// A machine's worth of objects: glass, claw parts, 120 balls with sprites and sounds, panels.
std::string MachineScene() {
    std::string objects;
    // Joins the top-level objects, putting a comma before each but the first, since JSON allows no
    // trailing comma.
    auto add = [&](const std::string& o) { objects += (objects.empty() ? "" : ",") + o; };
    add(R"({"name": "Main Camera", "components": [{"type": "Camera", "orthographicSize": 7.68}]})");
    std::string balls;
    // The balls form a grid of 12 columns and 10 rows: ball 0 is at (-6, -4), and ball 119 at (119
    // % 12 - 6, 119 / 12 - 4) = (5, 5).
    for (int i = 0; i < 120; ++i) {
        balls += (i ? "," : "") + std::string(R"({"name": "Ball)") + std::to_string(i) + R"(", "position": [)" +
                 std::to_string(i % 12 - 6) + ", " + std::to_string(i / 12 - 4) +
                 R"(], "components": [{"type": "SpriteRenderer", "sprite": "proof_ball", "sortingOrder": 2},
                     {"type": "AudioSource", "playOnAwake": false}]})";
    }
    add(R"({"name": "Balls", "children": [)" + balls + "]}");
    std::string parts;
    for (int i = 0; i < 27; ++i)
        parts += (i ? "," : "") + std::string(R"({"name": "Part)") + std::to_string(i) +
                 R"(", "components": [{"type": "SpriteRenderer", "sprite": "proof_button"}]})";
    // The scene comes to 150 objects: the camera, Balls with its 120 children, and Machine with
    // its 27.
    add(R"({"name": "Machine", "children": [)" + parts + "]}");
    return R"({"objects": [)" + objects + "]}";
}

// A temporary content directory that lives as long as this object. Its name holds the process id
// and the asset type, so the two benchmarks and parallel runs do not share files.
struct BenchContent {
    std::filesystem::path dir;
    explicit BenchContent(const std::string& assetType) {
        dir = std::filesystem::temp_directory_path() / ("toyclaw-fwbench-" + std::to_string(::getpid()) + assetType);
        for (auto sub : {"Scenes", "Resources", "StreamingAssets"}) std::filesystem::create_directories(dir / sub);
        std::ofstream(dir / "Resources/App.json")
            << R"({"name": "App", "components": [{"type": "App", "_AssetType": ")" + assetType +
                   R"(", "_Debug": false}], "children": [{"name": "MgrData", "components": [{"type": "MgrData"}]}]})";
        // Both scenes get the same text, each as a plain file and inside a zip, so either way of
        // loading builds the same objects and the results can be compared.
        std::string scene = MachineScene();
        for (auto name : {"e_01", "e_02"}) {
            std::ofstream(dir / "Scenes" / (std::string(name) + ".json")) << scene;
            BakeArchive::Write(dir / "StreamingAssets" / (std::string(name) + ".zip"),
                               {{std::string(name) + ".json", std::vector<uint8_t>(scene.begin(), scene.end())}});
        }
    }
    ~BenchContent() {
        // The error code form does not throw on a failed removal, which matters in a destructor.
        std::error_code ec;
        std::filesystem::remove_all(dir, ec);
    }
};

void ChangeScenes(benchmark::State& state, const std::string& assetType) {
    // Declared before the Runtime and so destroyed after it: the files outlast everything that may
    // read them.
    BenchContent content(assetType);
    RuntimeSettings s;
    s.contentDir = content.dir.string();
    Runtime rt(s);
    MgrLevel* level = App::Level();
    int n = 0;
    size_t objects = 0;
    for (auto _ : state) {
        // Alternates the two names, starting with e_02, so each pass asks for a different scene
        // from the one the last pass loaded.
        std::string name = (n++ % 2) ? "e_01" : "e_02";
        // The frames left over from the previous change run off the clock until the level is no
        // longer busy, and so does the request itself. The single frame after ResumeTiming is what
        // gets measured.
        state.PauseTiming();
        while (level->busy()) rt.Frame(1.0 / 60);
        level->LoadScene(name, 0, LoadMode::Default);
        state.ResumeTiming();
        rt.Frame(1.0 / 60);  // cleanup, load and the new objects' first moments
        state.PauseTiming();
        // The new scene must be active after that one frame; otherwise the time would not include
        // the load, so the run is marked as failed.
        if (rt.world().activeScene() != name) state.SkipWithError("the scene did not load");
        objects = rt.world().objectCount();
        state.ResumeTiming();
    }
    state.counters["objects"] = static_cast<double>(objects);
}

// The string goes into App.json as _AssetType, the only difference between the two benchmarks'
// content.
void BM_LoadSceneDefaultFromResources(benchmark::State& state) { ChangeScenes(state, "Resource"); }
void BM_LoadSceneDefaultFromArchive(benchmark::State& state) { ChangeScenes(state, "Bundle"); }
BENCHMARK(BM_LoadSceneDefaultFromResources)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_LoadSceneDefaultFromArchive)->Unit(benchmark::kMillisecond);

}  // namespace
