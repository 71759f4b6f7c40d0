#include "app/Game.h"

#include <algorithm>
#include <cstdio>
#include <ctime>
#include <filesystem>
#include <fstream>
#include <iostream>
#include <memory>
#ifdef __GLIBC__
#include <malloc.h>
#endif
#ifdef __EMSCRIPTEN__
#include <emscripten.h>
#include <emscripten/html5.h>
#include <cstring>
#endif

#include "app/Autoplay.h"
#include "app/ScreenPosition.h"
#include "framework/GameData.h"
#include "framework/SessionCounters.h"
#include "platform/Runtime.h"
#include "platform/audio/AudioModule.h"
#include "platform/host/Ticker.h"
#include "platform/host/WindowHost.h"
#include "platform/input/InputScript.h"
#include "platform/prefs/SqlitePrefsStore.h"
#include "platform/render/RenderModule.h"
#include "platform/render/TextureStore.h"
#include "platform/scene/ContentChecker.h"
#include "platform/scene/SceneLoader.h"

namespace {

// The game starts at its brand splash.
constexpr const char* kFirstScenes[] = {"splash"};

int Fail(const std::string& message) {
    std::fprintf(stderr, "toyclaw: %s\n", message.c_str());
    return 2;
}

int CountOwnedToys(PrefsStore& prefs) {
    int n = 0;
    for (auto& k : prefs.Keys())
        if (GameData::IsToyName(k) && prefs.GetInt(k) > 0) ++n;
    return n;
}

// The content folder named on the command line, else the one beside the executable.
bool FindContentFolder(const CommandLine& cl, std::string& folder, std::string& error) {
    folder = cl.content.empty() ? Content::FindBesideExecutable() : cl.content;
    std::error_code ec;
    if (!cl.content.empty() && !std::filesystem::is_directory(cl.content, ec)) {
        error = "--content: " + cl.content + " is not a folder";
        return false;
    }
    // Absolute, so every loader finds the same files whatever folder it reads from.
    if (!folder.empty())
        if (auto absolute = std::filesystem::absolute(folder, ec); !ec) folder = absolute.lexically_normal().string();
    return true;
}

// --check-content: lists the names the content uses but does not have, and the damaged files.
int CheckContent(const std::string& contentDir) {
    Content content(contentDir);
    ContentChecker checker(content);
    std::string error;
    if (!checker.Run(error)) return Fail("--check-content: " + error);
    for (auto& d : checker.damaged()) std::printf("%s\n", d.ToString().c_str());
    for (auto& m : checker.missing()) std::printf("%s\n", m.ToString().c_str());
    if (!checker.missing().empty() || !checker.damaged().empty()) {
        std::printf("content check: %zu missing names, %zu damaged files or values in %s\n", checker.missing().size(),
                    checker.damaged().size(), contentDir.c_str());
        return 1;
    }
    std::printf("content check: every name is there (%zu clips, %zu templates, %zu scenes, %zu sprites, %zu skeletons)\n",
                checker.Known(AssetKind::Clip).size(), checker.Known(AssetKind::Template).size(),
                checker.Known(AssetKind::Scene).size(), checker.Known(AssetKind::Sprite).size(),
                checker.Known(AssetKind::Skeleton).size());
    return 0;
}

RuntimeSettings SettingsFor(const CommandLine& cl, const std::string& contentDir) {
    RuntimeSettings settings;
    settings.headless = cl.headless;
    settings.seed = cl.seed ? *cl.seed : (cl.headless ? 1 : static_cast<unsigned long long>(std::time(nullptr)));
    settings.contentDir = contentDir;
    settings.language = cl.language;
    settings.screenWidth = cl.width;
    settings.screenHeight = cl.height;
    settings.forceDebugLog = !cl.log.empty();
    return settings;
}

// With --log every line goes to the file (or stdout for "-"); without it, warnings and
// errors go to stderr.
void AttachLog(Runtime& rt, const CommandLine& cl, std::ofstream* logFile) {
    if (!cl.log.empty()) {
        std::ostream* out = logFile ? static_cast<std::ostream*>(logFile) : &std::cout;
        rt.log().AddSink([out](double t, LogLevel level, const std::string& text) {
            *out << Log::Format(t, level, text) << "\n";
            out->flush();
        });
    } else {
        rt.log().AddSink([](double t, LogLevel level, const std::string& text) {
            if (level != LogLevel::Log) std::fprintf(stderr, "%s\n", Log::Format(t, level, text).c_str());
        });
    }
}

// The save store: --prefs, else prefs.db in the player's save folder, else none (memory).
bool OpenSaveStore(Runtime& rt, const CommandLine& cl, std::string& error) {
    std::error_code ec;
    std::string prefsPath = cl.prefs;
    if (prefsPath.empty()) {
        std::string folder = SystemInfo::UserDataFolder();
        if (!folder.empty()) prefsPath = folder + "prefs.db";
    } else {
        auto parent = std::filesystem::path(prefsPath).parent_path();
        if (!parent.empty() && !std::filesystem::is_directory(parent, ec)) {
            error = "--prefs: the folder of " + prefsPath + " does not exist";
            return false;
        }
        if (std::filesystem::is_directory(prefsPath, ec)) {
            error = "--prefs: " + prefsPath + " is a folder";
            return false;
        }
    }
    // The store's problems reach standard error even with the log off: a lost save must not
    // go unseen. With --log they are in the log and on standard error.
    bool toFile = !cl.log.empty();
    if (!prefsPath.empty())
        rt.SetPrefs(SqlitePrefsStore::Open(prefsPath, [&rt, toFile](const std::string& m) {
            if (toFile || !rt.log().enabled()) std::fprintf(stderr, "toyclaw: %s\n", m.c_str());
            // Without --log the log's own lines go to standard error.
            if (rt.log().enabled()) rt.log().Error(m);
        }));
    return true;
}

// Sound: the window opens its device; --audio-out records the whole mix.
bool StartSound(Runtime& rt, const CommandLine& cl, std::string& error) {
    if (!cl.audioOut.empty() && !rt.Module<AudioModule>().StartRecording(cl.audioOut)) {
        error = "--audio-out: cannot write " + cl.audioOut;
        return false;
    }
    return true;
}

// --scene, else the first of the launch scenes the content has (none: an empty world).
bool LoadFirstScene(Runtime& rt, const CommandLine& cl, const std::string& contentDir, std::string& error) {
    std::string scene = cl.scene;
    if (scene.empty())
        for (const char* first : kFirstScenes)
            if (rt.content().Exists(Content::ScenePath(first))) {
                scene = first;
                break;
            }
    bool sceneExists = rt.content().Exists(Content::ScenePath(scene));
    if (!cl.scene.empty() && !sceneExists) {
        error = "--scene: no scene named \"" + scene + "\" in " + (contentDir.empty() ? "(no content folder)" : contentDir);
        return false;
    }
    if (sceneExists) rt.LoadScene(scene);
    return true;
}

// One frame of the game, the same in the window and headless: the scripted input and the
// built-in player go in, the frame runs, the screenshots and dumps due by its end come out.
class FrameStep {
public:
    FrameStep(Runtime& rt, const CommandLine& cl, InputScript& script)
        : rt_(rt), cl_(cl), script_(script), render_(rt.Module<RenderModule>()), audio_(rt.Module<AudioModule>()),
          shots_(cl.screenshots), dumps_(cl.dumps) {
        std::stable_sort(shots_.begin(), shots_.end(), [](const TimedFile& a, const TimedFile& b) { return a.time < b.time; });
    }

    // Scripts, screenshots and dumps follow the run's real seconds, not the game's time: a
    // dialog that stops the game's time must still take taps and be seen.
    void Run(double dt) {
        script_.FeedUntil(rt_.clock().realTime() + dt, rt_.input(), rt_.system().screenHeight());
        if (cl_.autoplay) autoplay_.BeforeFrame(rt_);
        RequestShots(dt);
        rt_.Frame(dt);
        ++frames_;
        WriteDueDumps();
    }

    long frames() const { return frames_; }

    // Screenshots the run ended before, failed captures and a failed recording; true when
    // every output was written.
    bool FinishOutputs() {
        for (; nextShot_ < shots_.size(); ++nextShot_) {
            std::fprintf(stderr, "toyclaw: --screenshot %s: the run ended before %.3f s\n", shots_[nextShot_].file.c_str(),
                         shots_[nextShot_].time);
            failed_ = true;
        }
        if (!render_.failedCaptures().empty()) failed_ = true;
        if (!cl_.audioOut.empty() && !audio_.StopRecording()) {
            std::fprintf(stderr, "toyclaw: --audio-out: writing %s failed\n", cl_.audioOut.c_str());
            failed_ = true;
        }
        return !failed_;
    }

private:
    // The frame that reaches time T is drawn and written.
    void RequestShots(double dt) {
        while (nextShot_ < shots_.size() && shots_[nextShot_].time <= rt_.clock().realTime() + dt + 1e-9)
            render_.CaptureThisFrame(shots_[nextShot_++].file);
    }

    void WriteDueDumps() {
        while (nextDump_ < dumps_.size() && rt_.clock().realTime() + 1e-9 >= dumps_[nextDump_].time) {
            std::ofstream out(dumps_[nextDump_].file);
            out << rt_.loader().DumpWorld() << "\n";
            if (!out) {
                std::fprintf(stderr, "toyclaw: cannot write %s\n", dumps_[nextDump_].file.c_str());
                failed_ = true;
            }
            ++nextDump_;
        }
    }

    Runtime& rt_;
    const CommandLine& cl_;
    InputScript& script_;
    RenderModule& render_;
    AudioModule& audio_;
    Autoplay autoplay_;
    std::vector<TimedFile> shots_;
    size_t nextShot_ = 0;
    std::vector<TimedFile> dumps_;
    size_t nextDump_ = 0;
    long frames_ = 0;
    bool failed_ = false;
};

// Headless: --seconds (60 by default) in frames of 1/fps.
void RunHeadless(Runtime& rt, const CommandLine& cl, FrameStep& step) {
    double seconds = cl.seconds ? *cl.seconds : CommandLine::kHeadlessSeconds;
    double dt = 1.0 / cl.fps;
    long total = static_cast<long>(seconds * cl.fps + 0.5);
    for (long i = 0; i < total && !rt.system().quitRequested(); ++i) step.Run(dt);
}

// The window: frames of the real time that passed, until it is closed, the game quits or
// --seconds of game time have been played. False when no window opens.
bool RunWindow(Runtime& rt, const CommandLine& cl, FrameStep& step) {
    WindowHost window;
    std::string error;
    WindowHost::Options wo;
    wo.width = cl.width;
    wo.height = cl.height;
    wo.drawing = cl.renderer;
    if (!window.Open(wo, error)) {
        std::fprintf(stderr, "toyclaw: %s\n", error.c_str());
        return false;
    }
    window.AttachRendering(rt);
    AudioModule& audio = rt.Module<AudioModule>();
    double last = Ticker::NowSeconds();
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
        step.Run(dt);
        window.Present();
        // Vsync paces a renderer; without it (a virtual display, the window's surface) and
        // under a target the game sets, frames are paced here: 60 a second unless told otherwise.
        if (int target = rt.clock().targetFrameRate() > 0 ? rt.clock().targetFrameRate() : 60; target > 0) {
            double spent = Ticker::NowSeconds() - now;
            if (spent < 1.0 / target) Ticker::SleepSeconds(1.0 / target - spent);
        }
        // --seconds counts the game clock here too (unscaled, as headless counts frames), so a
        // slow machine plays the same span.
        if (cl.seconds && rt.clock().realTime() >= *cl.seconds - 1e-9) break;
    }
    return true;
}

void PrintSummary(Runtime& rt, long frames) {
    std::printf("summary: time=%.3f frames=%ld scene=%s coins=%d toys=%d catches=%d\n", rt.clock().time(), frames,
                rt.world().activeScene().empty() ? "-" : rt.world().activeScene().c_str(),
                rt.prefs().GetInt("PlayerCoin"), CountOwnedToys(rt.prefs()), rt.Statics<SessionCounters>().catches);
}


// Every --dump and --screenshot file can be written: found at start, not at its time.
bool OutputsWritable(const CommandLine& cl, std::string& error) {
    for (auto* list : {&cl.dumps, &cl.screenshots})
        for (const TimedFile& t : *list) {
            std::error_code ec;
            bool existed = std::filesystem::exists(t.file, ec);
            bool ok = static_cast<bool>(std::ofstream(t.file, std::ios::app));
            if (ok && !existed) std::filesystem::remove(t.file, ec);
            if (!ok || std::filesystem::is_directory(t.file, ec)) {
                error = std::string(list == &cl.dumps ? "--dump" : "--screenshot") + ": cannot write " + t.file;
                return false;
            }
        }
    return true;
}


// Everything one run holds, on the heap: in the browser the run outlives RunGame, which hands
// it to the page's frame callback.
struct GameRun {
    explicit GameRun(const CommandLine& c) : cl(c) {}
    CommandLine cl;
    InputScript script;
    std::unique_ptr<std::ofstream> logFile;
    std::unique_ptr<Runtime> rt;
    std::unique_ptr<FrameStep> step;
};

#ifdef __EMSCRIPTEN__
// The page: the browser calls one frame at a time, as often as it draws.
struct BrowserRun {
    std::unique_ptr<GameRun> run;
    WindowHost window;
    double last = 0;
    bool wasHidden = false;
};
BrowserRun* browserRun = nullptr;

void BrowserFrame(void*) {
    BrowserRun& b = *browserRun;
    Runtime& rt = *b.run->rt;
    const CommandLine& cl = b.run->cl;
    bool played = cl.seconds && rt.clock().realTime() >= *cl.seconds - 1e-9;
    if (!b.window.PumpEvents(rt) || rt.system().quitRequested() || played) {
        emscripten_cancel_main_loop();
        b.run->step->FinishOutputs();
        PrintSummary(rt, b.run->step->frames());
        return;
    }
    // A hidden page (another tab, the tablet's home screen) pauses the game, as a window that
    // lost focus does; the browser stops calling while hidden, and no time passes meanwhile.
    // Focus alone does not count: a page shown but not focused (beside the address bar, in a
    // frame) plays on.
    EmscriptenVisibilityChangeEvent visibility{};
    bool hidden = emscripten_get_visibility_status(&visibility) == EMSCRIPTEN_RESULT_SUCCESS && visibility.hidden;
    double now = Ticker::NowSeconds();
    double dt = b.wasHidden ? 0 : now - b.last;
    b.last = now;
    b.wasHidden = hidden;
    rt.Module<AudioModule>().SetPaused(hidden);
    if (hidden) return;
    b.run->step->Run(dt);
    b.window.Present();
}

// Opens the canvas and never returns: the frames go on in the browser's callbacks.
int RunInBrowser(std::unique_ptr<GameRun> run) {
    browserRun = new BrowserRun;
    browserRun->run = std::move(run);
    std::string error;
    WindowHost::Options wo;
    wo.width = browserRun->run->cl.width;
    wo.height = browserRun->run->cl.height;
    Runtime& rt = *browserRun->run->rt;
    if (!browserRun->window.Open(wo, error)) {
        std::fprintf(stderr, "toyclaw: %s\n", error.c_str());
        return 1;
    }
    browserRun->window.AttachRendering(rt);
    browserRun->last = Ticker::NowSeconds();
    emscripten_set_main_loop_arg(BrowserFrame, nullptr, 0, true);
    return 0;
}
#endif

}  // namespace

#ifdef __EMSCRIPTEN__
// For the page's own checks: frames run so far, and the world as --dump writes it (the caller
// frees the text).
extern "C" EMSCRIPTEN_KEEPALIVE long toyclaw_frames() {
    return browserRun ? browserRun->run->step->frames() : 0;
}
extern "C" EMSCRIPTEN_KEEPALIVE char* toyclaw_world_json() {
    std::string dump = browserRun ? browserRun->run->rt->loader().DumpWorld() : "{}";
    return strdup(dump.c_str());
}
#endif

namespace {

// glibc gives threads that allocate at the same time heaps of their own, each keeping what it
// freed: the game's few workers (sound, pictures read ahead) share two.
void LimitHeapArenas() {
#ifdef __GLIBC__
    mallopt(M_ARENA_MAX, 2);
#endif
}

}  // namespace

int RunGame(const CommandLine& commandLine) {
    auto run = std::make_unique<GameRun>(commandLine);
    const CommandLine& cl = run->cl;
    std::string contentDir, error;
    if (!FindContentFolder(cl, contentDir, error)) return Fail(error);
    if (cl.checkContent) return CheckContent(contentDir);

    if (!OutputsWritable(cl, error)) {
        std::fprintf(stderr, "toyclaw: %s\n", error.c_str());
        return 1;
    }

    InputScript& script = run->script;
    if (!cl.input.empty() && !script.LoadFile(cl.input, error)) return Fail("--input: " + error);

    // The log file, before anything logs.
    if (!cl.log.empty() && cl.log != "-") {
        run->logFile = std::make_unique<std::ofstream>(cl.log);
        if (!*run->logFile) return Fail("--log: cannot write " + cl.log);
    }

    LimitHeapArenas();
    run->rt = std::make_unique<Runtime>(SettingsFor(cl, contentDir));
    Runtime& rt = *run->rt;
    AttachLog(rt, cl, run->logFile.get());
    rt.screenPosition = [&rt](const GameObject& object) { return ScreenPosition(rt, object); };
    // A run that draws reads its first scene's pictures ahead, while the window opens.
    rt.Module<TextureStore>().SetReadAhead(!cl.headless || cl.draw);
    // The rasteriser (headless, or a window without a GPU) decodes only the tiles it reads:
    // ahead, only the files are read. SDL's renderer uploads whole pictures.
    rt.Module<TextureStore>().SetReadAheadWhole(!cl.headless && WindowHost::DrawsWithGpu(cl.renderer));
    if (!OpenSaveStore(rt, cl, error) || !StartSound(rt, cl, error) || !LoadFirstScene(rt, cl, contentDir, error))
        return Fail(error);

    run->step = std::make_unique<FrameStep>(rt, cl, script);
    FrameStep& step = *run->step;
    rt.Module<RenderModule>().SetDrawEveryFrame(cl.headless && cl.draw);
#ifdef __EMSCRIPTEN__
    if (!cl.headless) return RunInBrowser(std::move(run));
#endif
    if (cl.headless) RunHeadless(rt, cl, step);
    else if (!RunWindow(rt, cl, step)) return 1;

    bool written = step.FinishOutputs();
    PrintSummary(rt, step.frames());
    return written ? 0 : 1;
}
