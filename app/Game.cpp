#include "app/Game.h"

#include "app/Autoplay.h"

#include <algorithm>
#include <cstdio>
#include <ctime>
#include <filesystem>
#include <fstream>
#include <iostream>
#include <memory>
#include <algorithm>

#include "framework/SessionCounters.h"
#include "platform/Runtime.h"
#include "platform/audio/AudioModule.h"
#include "platform/host/Ticker.h"
#include "platform/host/WindowHost.h"
#include "platform/input/InputScript.h"
#include "platform/prefs/SqlitePrefsStore.h"
#include "platform/render/RenderModule.h"
#include "platform/scene/ContentChecker.h"
#include "platform/scene/SceneLoader.h"

namespace {

// The game starts at its brand splash; until the launch scenes exist, at the first machine.
constexpr const char* kFirstScenes[] = {"splash", "e_01"};

int Fail(const std::string& message) {
    std::fprintf(stderr, "toyclaw: %s\n", message.c_str());
    return 2;
}

// Toy keys are a kind word, "-", a number, "-", a variant ("jewelry-6-3").
bool IsToyKey(const std::string& key) {
    static const char* kinds[] = {"machine", "monster", "letter", "vehicle", "food", "jewelry"};
    for (const char* kind : kinds) {
        std::string prefix = std::string(kind) + "-";
        if (key.rfind(prefix, 0) != 0) continue;
        std::string rest = key.substr(prefix.size());
        size_t dash = rest.find('-');
        auto digits = [](const std::string& s) {
            return !s.empty() && std::all_of(s.begin(), s.end(), [](char c) { return c >= '0' && c <= '9'; });
        };
        return dash != std::string::npos && digits(rest.substr(0, dash)) && digits(rest.substr(dash + 1));
    }
    return false;
}

int CountOwnedToys(PrefsStore& prefs) {
    int n = 0;
    for (auto& k : prefs.Keys())
        if (IsToyKey(k) && prefs.GetInt(k) > 0) ++n;
    return n;
}

struct TimedOutputs {
    std::vector<TimedFile> dumps;
    size_t nextDump = 0;
    bool failed = false;

    void After(Runtime& rt) {
        while (nextDump < dumps.size() && rt.clock().time() + 1e-9 >= dumps[nextDump].time) {
            std::ofstream out(dumps[nextDump].file);
            out << rt.loader().DumpWorld() << "\n";
            if (!out) {
                std::fprintf(stderr, "toyclaw: cannot write %s\n", dumps[nextDump].file.c_str());
                failed = true;
            }
            ++nextDump;
        }
    }
};

}  // namespace

int RunGame(const CommandLine& cl) {
    // Content.
    std::string contentDir = cl.content.empty() ? Content::FindBesideExecutable() : cl.content;
    std::error_code ec;
    if (!cl.content.empty() && !std::filesystem::is_directory(cl.content, ec))
        return Fail("--content: " + cl.content + " is not a folder");

    if (cl.checkContent) {
        Content content(contentDir);
        ContentChecker checker(content);
        std::string error;
        if (!checker.Run(error)) return Fail("--check-content: " + error);
        for (auto& m : checker.missing()) std::printf("%s\n", m.ToString().c_str());
        if (!checker.missing().empty()) {
            std::printf("content check: %zu missing names in %s\n", checker.missing().size(), contentDir.c_str());
            return 1;
        }
        std::printf("content check: every name is there (%zu clips, %zu templates, %zu scenes, %zu sprites, %zu skeletons)\n",
                    checker.Known(AssetKind::Clip).size(), checker.Known(AssetKind::Template).size(),
                    checker.Known(AssetKind::Scene).size(), checker.Known(AssetKind::Sprite).size(),
                    checker.Known(AssetKind::Skeleton).size());
        return 0;
    }

    // Timed input.
    InputScript script;
    if (!cl.input.empty()) {
        std::string error;
        if (!script.LoadFile(cl.input, error)) return Fail("--input: " + error);
    }

    // The log file, before anything logs.
    std::unique_ptr<std::ofstream> logFile;
    if (!cl.log.empty() && cl.log != "-") {
        logFile = std::make_unique<std::ofstream>(cl.log);
        if (!*logFile) return Fail("--log: cannot write " + cl.log);
    }

    RuntimeSettings settings;
    settings.headless = cl.headless;
    settings.seed = cl.seed ? *cl.seed : (cl.headless ? 1 : static_cast<unsigned long long>(std::time(nullptr)));
    settings.contentDir = contentDir;
    settings.language = cl.language;
    settings.screenWidth = cl.width;
    settings.screenHeight = cl.height;
    settings.forceDebugLog = !cl.log.empty();
    Runtime rt(settings);

    if (!cl.log.empty()) {
        std::ostream* out = logFile ? static_cast<std::ostream*>(logFile.get()) : &std::cout;
        rt.log().AddSink([out](double t, LogLevel level, const std::string& text) {
            *out << Log::Format(t, level, text) << "\n";
            out->flush();
        });
    } else {
        rt.log().AddSink([](double t, LogLevel level, const std::string& text) {
            if (level != LogLevel::Log) std::fprintf(stderr, "%s\n", Log::Format(t, level, text).c_str());
        });
    }

    // The save store.
    std::string prefsPath = cl.prefs;
    if (prefsPath.empty()) {
        std::string folder = SystemInfo::UserDataFolder();
        if (!folder.empty()) prefsPath = folder + "prefs.db";
    } else {
        auto parent = std::filesystem::path(prefsPath).parent_path();
        if (!parent.empty() && !std::filesystem::is_directory(parent, ec))
            return Fail("--prefs: the folder of " + prefsPath + " does not exist");
        if (std::filesystem::is_directory(prefsPath, ec)) return Fail("--prefs: " + prefsPath + " is a folder");
    }
    if (!prefsPath.empty())
        rt.SetPrefs(SqlitePrefsStore::Open(prefsPath, [&rt](const std::string& m) { rt.log().Error(m); }));

    // Sound: the window opens its device; --audio-out records the whole mix.
    AudioModule& audio = rt.Module<AudioModule>();
    if (!cl.audioOut.empty() && !audio.StartRecording(cl.audioOut))
        return Fail("--audio-out: cannot write " + cl.audioOut);

    // The first scene.
    std::string scene = cl.scene;
    if (scene.empty())
        for (const char* first : kFirstScenes)
            if (rt.content().Exists(Content::ScenePath(first))) {
                scene = first;
                break;
            }
    bool sceneExists = rt.content().Exists(Content::ScenePath(scene));
    if (!cl.scene.empty() && !sceneExists)
        return Fail("--scene: no scene named \"" + scene + "\" in " + (contentDir.empty() ? "(no content folder)" : contentDir));
    if (sceneExists) rt.LoadScene(scene);

    TimedOutputs outputs{cl.dumps};
    Autoplay autoplay;
    long frames = 0;
    // Screenshots: the frame that reaches time T is drawn and written.
    RenderModule& render = rt.Module<RenderModule>();
    std::vector<TimedFile> shots = cl.screenshots;
    std::stable_sort(shots.begin(), shots.end(), [](const TimedFile& a, const TimedFile& b) { return a.time < b.time; });
    size_t nextShot = 0;
    auto requestShots = [&](double dt) {
        while (nextShot < shots.size() && shots[nextShot].time <= rt.clock().time() + dt + 1e-9)
            render.CaptureThisFrame(shots[nextShot++].file);
    };
    render.SetDrawEveryFrame(cl.headless && cl.draw);
    if (cl.headless) {
        double seconds = cl.seconds ? *cl.seconds : 60.0;
        double dt = 1.0 / cl.fps;
        long total = static_cast<long>(seconds * cl.fps + 0.5);
        for (long i = 0; i < total && !rt.system().quitRequested(); ++i) {
            script.FeedUntil(rt.clock().time() + dt, rt.input(), rt.system().screenHeight());
            if (cl.autoplay) autoplay.BeforeFrame(rt);
            requestShots(dt);
            rt.Frame(dt);
            ++frames;
            outputs.After(rt);
        }
    } else {
        WindowHost window;
        std::string error;
        WindowHost::Options wo;
        wo.width = cl.width;
        wo.height = cl.height;
        if (!window.Open(wo, error)) {
            std::fprintf(stderr, "toyclaw: %s\n", error.c_str());
            return 1;
        }
        rt.system().SetScreenSize(window.width(), window.height());
        render.AttachWindowRenderer(window.sdlRenderer());
        double last = Ticker::NowSeconds();
        bool muted = false;
        while (window.PumpEvents(rt) && !rt.system().quitRequested()) {
            double now = Ticker::NowSeconds();
            double dt = now - last;
            last = now;
            // Losing focus pauses the game: no time passes until the window is back.
            audio.SetPaused(!window.focused());
            if (!window.focused()) {
                Ticker::SleepSeconds(0.05);
                continue;
            }
            script.FeedUntil(rt.clock().time() + dt, rt.input(), rt.system().screenHeight());
            if (cl.autoplay) autoplay.BeforeFrame(rt);
            requestShots(dt);
            rt.Frame(dt);
            ++frames;
            outputs.After(rt);
            // M mutes and unmutes the whole game (a parent's quick switch).
            if (rt.input().GetKeyDown("M")) {
                muted = !muted;
                audio.SetMuted(muted);
            }
            window.Present();
            // Vsync paces the window; without it (a virtual display) and under a target the
            // game sets, frames are paced here: 60 a second unless told otherwise.
            if (int target = rt.clock().targetFrameRate() > 0 ? rt.clock().targetFrameRate() : 60; target > 0) {
                double spent = Ticker::NowSeconds() - now;
                if (spent < 1.0 / target) Ticker::SleepSeconds(1.0 / target - spent);
            }
            // --seconds counts the game clock here too (unscaled, as headless counts frames), so a
            // slow machine plays the same span.
            if (cl.seconds && rt.clock().realTime() >= *cl.seconds - 1e-9) break;
        }
    }

    for (; nextShot < shots.size(); ++nextShot) {
        std::fprintf(stderr, "toyclaw: --screenshot %s: the run ended before %.3f s\n", shots[nextShot].file.c_str(),
                     shots[nextShot].time);
        outputs.failed = true;
    }
    if (!render.failedCaptures().empty()) outputs.failed = true;
    if (!cl.audioOut.empty() && !audio.StopRecording()) {
        std::fprintf(stderr, "toyclaw: --audio-out: writing %s failed\n", cl.audioOut.c_str());
        outputs.failed = true;
    }

    std::printf("summary: time=%.3f frames=%ld scene=%s coins=%d toys=%d catches=%d\n", rt.clock().time(), frames,
                rt.world().activeScene().empty() ? "-" : rt.world().activeScene().c_str(),
                rt.prefs().GetInt("PlayerCoin"), CountOwnedToys(rt.prefs()), rt.Statics<SessionCounters>().catches);
    return outputs.failed ? 1 : 0;
}
