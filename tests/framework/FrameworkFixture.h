/*
 * Gives each test its own content folder on disk and the means to run the game over it without a
 * window or a clock. SetUp writes a default template and four scenes, which a test may overwrite
 * before it calls Start() to build the runtime. From then on time moves only through Frames(), and
 * what the runtime logs collects in logLines for Logged() to search. The helpers that go through
 * the runtime, such as AddClip, CountNamed and Frames, need Start() to have run.
 */
#pragma once
// A small content folder per test: the "App" template, a few scenes, archives of them, and
// clips put straight into the sound cache. Each test gets a fresh runtime over it.
#include <gtest/gtest.h>
#include <unistd.h>

#include <algorithm>
#include <atomic>
#include <set>
#include <filesystem>
#include <fstream>
#include <memory>
#include <string>
#include <vector>

#include "framework/App.h"
#include "platform/Runtime.h"
#include "platform/audio/AudioClip.h"
#include "platform/audio/AudioModule.h"
#include "tools/baker/BakeArchive.h"
#include "tools/baker/BakeOgg.h"

namespace fwtest {

// The asset type is pasted into the JSON as it is, so it must not contain quotes or backslashes.
inline std::string AppTemplate(const std::string& assetType, bool debug = true) {
    return R"({"name": "App", "components": [{"type": "App", "_AssetType": ")" + assetType +
           R"(", "_Debug": )" + (debug ? "true" : "false") +
           R"(, "_AppID": 7}], "children": [{"name": "MgrData", "components": [{"type": "MgrData"}]}]})";
}

// A scene of one object (plus extras) named after it.
inline std::string SceneText(const std::string& objectName, const std::string& extraObjects = "") {
    // The extras are raw JSON objects, separated by commas if there are several. The leading comma
    // is added only when there are some, as a trailing one would break the list.
    return R"({"objects": [{"name": ")" + objectName + R"("})" + (extraObjects.empty() ? "" : "," + extraObjects) +
           "]}";
}

inline std::vector<uint8_t> Bytes(const std::string& s) { return {s.begin(), s.end()}; }

class FrameworkTest : public ::testing::Test {
protected:
    std::filesystem::path dir;
    std::unique_ptr<Runtime> rt;
    std::vector<std::string> logLines;

    void SetUp() override {
        static std::atomic<int> counter{0};
        // The process id keeps test programs running side by side apart, and the counter separates
        // the tests within one process.
        dir = std::filesystem::temp_directory_path() /
              ("toyclaw-fw-" + std::to_string(::getpid()) + "-" + std::to_string(counter++));
        std::filesystem::remove_all(dir);
        for (auto sub : {"Scenes", "Resources/Prefabs", "Resources/Audios", "StreamingAssets"})
            std::filesystem::create_directories(dir / sub);
        WriteApp("Resource");
        for (auto name : {"A", "B", "C", "Loading"}) WriteScene(name, SceneText(std::string("In") + name));
    }
    void TearDown() override {
        // The runtime goes first: its sink writes into logLines, and its files lie in the folder
        // removed next.
        rt.reset();
        // With an error code a failed removal is ignored instead of throwing out of the teardown.
        std::error_code ec;
        std::filesystem::remove_all(dir, ec);
    }

    void Write(const std::string& rel, const std::string& text) {
        std::filesystem::create_directories((dir / rel).parent_path());
        // The stream is a temporary, so the file is closed and complete when this statement ends.
        std::ofstream(dir / rel, std::ios::binary) << text;
    }
    void WriteApp(const std::string& assetType, bool debug = true) {
        Write("Resources/App.json", AppTemplate(assetType, debug));
    }
    void WriteScene(const std::string& name, const std::string& text) { Write("Scenes/" + name + ".json", text); }
    // The scene's archive: "StreamingAssets/NAME.zip" holding "NAME.json".
    void WriteSceneArchive(const std::string& name, const std::string& text) {
        auto err = BakeArchive::Write(dir / "StreamingAssets" / (name + ".zip"), {{name + ".json", Bytes(text)}});
        // A failed ASSERT leaves only this helper, not the test that called it.
        ASSERT_EQ(err, "");
    }
    // A clip's archive: ArchiveName(clip) holding "CLIP.ogg".
    void WriteClipArchive(const std::string& clip, float seconds) {
        BakePcm pcm;
        pcm.samples.assign(static_cast<size_t>(seconds * pcm.rate), 0.1f);
        auto ogg = BakeOgg::Encode(pcm, 1);
        auto err = BakeArchive::Write(dir / "StreamingAssets" / (BakeArchive::ArchiveName(clip) + ".zip"),
                                      {{clip + ".ogg", ogg}});
        ASSERT_EQ(err, "");
    }

    // Loads no scene and makes no App root. On a second call the new runtime is built before the
    // old one is destroyed, so tests that need them strictly one after the other reset rt first.
    // Lines logged earlier stay in logLines.
    Runtime& Start() {
        RuntimeSettings s;
        s.contentDir = dir.string();
        rt = std::make_unique<Runtime>(s);
        rt->log().AddSink([this](double, LogLevel level, const std::string& text) {
            // The level name comes first, which is why tests look for lines such as "error App:
            // ...".
            logLines.push_back(std::string(LogLevelName(level)) + " " + text);
        });
        return *rt;
    }
    // A clip of the given length in the sound cache, as if it were "Audios/NAME".
    void AddClip(const std::string& name, float seconds) {
        // At 8000 samples a second, a clip of 0.5 seconds gets 4000 samples.
        std::vector<float> samples(static_cast<size_t>(seconds * 8000), 0.2f);
        rt->Module<AudioModule>().AddClip(AudioClip::FromFloat(name, samples, 1, 8000));
    }
    bool Logged(const std::string& line) const {
        for (auto& l : logLines)
            if (l.find(line) != std::string::npos) return true;
        return false;
    }
    int CountNamed(const std::string& name) const {
        int n = 0;
        for (auto* o : rt->world().AllObjects())
            if (o->name() == name && !o->destroyPending()) ++n;
        return n;
    }
    void Frames(int n) {
        // Game time is simulated in fixed steps: Frames(6) is 0.1 seconds however long it really
        // takes.
        for (int i = 0; i < n; ++i) rt->Frame(1.0 / 60);
    }
};

}  // namespace fwtest
