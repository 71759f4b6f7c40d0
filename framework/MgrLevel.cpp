/*
 * Changes scenes, one change at a time. LoadScene maps the requested mode to a kind, refuses what
 * cannot be loaded, and starts one sequence that waits, downloads or fades as the kind needs,
 * clears the old scene and loads the new one. busy_ guards the whole change: it is set when the
 * sequence starts and dropped a short while after a scene has loaded, or at once on a reported
 * failure. target_ and download_ belong to the running change and feed progress(). Cleanup must
 * come before the load, since it destroys widgets throughout the world.
 */
#include "framework/MgrLevel.h"

#include "framework/App.h"
#include "framework/FadeScene.h"
#include "framework/MgrAudio.h"
#include "framework/MgrBundle.h"
#include "framework/MgrPrefab.h"
#include "framework/MgrTool.h"
#include "platform/Runtime.h"
#include "platform/assets/Archive.h"
#include "platform/assets/ArchiveCache.h"
#include "platform/audio/AudioModule.h"
#include "platform/assets/Content.h"
#include "platform/scene/AsyncSceneLoader.h"
#include "platform/scene/SceneLoader.h"
#include "platform/ui/UIEventListener.h"
#include "platform/ui/UISprite.h"
#include "platform/ui/UITexture.h"

TOYCLAW_REGISTER(MgrLevel);

namespace {
// Kept per Runtime through Statics. There is one slot, so registering another dialog replaces the
// earlier one, and LoadScene destroys whichever is there.
struct LevelStatics {
    Ref<GameObject> exitDialog;
};
const std::string kLoadingSceneName = "Loading";
}  // namespace

void MgrLevel::RegisterExitDialog(GameObject* dialog) { Runtime::Current().Statics<LevelStatics>().exitDialog = dialog; }

void MgrLevel::Awake() {
    Runtime& rt = runtime();
    std::string path = rt.content().StreamingAssetsPath();
    base_ = rt.system().platform() == RuntimePlatform::Android ? path + "/" : "file://" + path + "/";
}

// The listener holds a Ref, so a call that comes after this object is gone does nothing. OnDisable
// removes it by its id, and 0 means none is registered.
void MgrLevel::OnEnable() {
    Ref<MgrLevel> self(this);
    listener_ = runtime().Module<AsyncSceneLoader>().AddSceneLoadedListener([self](const std::string& name) {
        if (self) self->OnSceneLoaded(name);
    });
}

void MgrLevel::OnDisable() {
    if (listener_) runtime().Module<AsyncSceneLoader>().RemoveSceneLoadedListener(listener_);
    listener_ = 0;
}

void MgrLevel::OnSceneLoaded(const std::string&) {
    Ref<MgrLevel> self(this);
    // This timer is set after the change's Cleanup has cleared the tool's timers; set before the
    // load, it would be wiped and busy_ would stay on.
    App::Tool()->DelayCall(kBusyAfterLoad, [self] {
        if (self) self->busy_ = false;
    });
    runtime().Module<ArchiveCache>().ClearCache();
    App::Template()->UnloadUnusedAssets();
    // The old scene's sounds are read again if the new one plays them.
    if (auto* audio = runtime().FindModule<AudioModule>()) audio->ForgetUnusedClips();
}

// The archive kinds need the Bundle asset source; without it each mode falls back to its
// counterpart, so StreamFadeAsync becomes Fade and LoadingStreamFadeAsync becomes Loading.
// finalFadeIn is false for LoadingCacheStreamFadeInAsync alone, with or without archives.
MgrLevel::Kind MgrLevel::Choose(LoadMode mode, bool bundle, bool& finalFadeIn) {
    finalFadeIn = true;
    switch (mode) {
        case LoadMode::Default: return Kind::Plain;
        case LoadMode::FadeAsync: return Kind::Fade;
        case LoadMode::StreamAsync: return bundle ? Kind::Stream : Kind::Plain;
        case LoadMode::StreamFadeAsync: return bundle ? Kind::StreamFade : Kind::Fade;
        case LoadMode::LoadingFadeAsync: return Kind::Loading;
        case LoadMode::LoadingStreamFadeAsync:
        case LoadMode::LoadingCacheStreamFadeAsync: return bundle ? Kind::LoadingArchive : Kind::Loading;
        case LoadMode::LoadingCacheStreamFadeInAsync:
            finalFadeIn = false;
            return bundle ? Kind::LoadingArchive : Kind::Loading;
    }
    return Kind::Plain;
}

// False means that no change was started, either because one is running or because the scene is
// not there. True means only that the sequence has started; a later failure is logged and ends the
// busy state.
bool MgrLevel::LoadScene(const std::string& sceneName, float delay, LoadMode mode) {
    if (busy_) return false;
    bool bundle = App::AssetType() == AssetSource::Bundle;
    bool finalFadeIn = true;
    Kind kind = Choose(mode, bundle, finalFadeIn);
    // Refused before anything of the old scene goes: the player stays where he is.
    if (std::string why; !CanLoad(sceneName, kind, bundle, why)) {
        App::LogError("No scene \"" + sceneName + "\" to change to: " + why);
        return false;
    }
    busy_ = true;
    if (auto& exit = runtime().Statics<LevelStatics>().exitDialog; exit) {
        runtime().world().Destroy(exit.get());
        exit.reset();
    }
    sceneName_ = sceneName;
    // Cleared before the sequence starts, so progress() does not report the previous change's load
    // or download.
    target_.reset();
    download_.reset();
    switch (kind) {
        case Kind::Plain: change_ = StartSequence(Plain(sceneName, delay)); break;
        case Kind::Fade: change_ = StartSequence(Fade(sceneName, delay)); break;
        case Kind::Loading: change_ = StartSequence(ThroughLoading(sceneName, delay, finalFadeIn, false)); break;
        case Kind::Stream: change_ = StartSequence(Stream(sceneName, delay)); break;
        case Kind::StreamFade: change_ = StartSequence(StreamFade(sceneName, delay)); break;
        case Kind::LoadingArchive: change_ = StartSequence(ThroughLoading(sceneName, delay, finalFadeIn, true)); break;
    }
    return true;
}

// Without archives only the built-in file counts. With them the archive is opened and its entry
// looked up, which is enough for every kind. why is filled only on refusal.
bool MgrLevel::CanLoad(const std::string& name, Kind kind, bool bundle, std::string& why) const {
    std::string file = Content::ScenePath(name);
    bool builtIn = runtime().content().Exists(file);
    if (!bundle) {
        if (!builtIn) why = "there is no " + file;
        return builtIn;
    }
    std::string error;
    if (auto archive = Archive::FromFile(ArchiveCache::PathOf(base_ + name + MgrBundle::kSuffix), error)) {
        if (archive->Has(name + ".json")) return true;
        error = archive->label() + ": no scene entry " + name + ".json";
    }
    // Only the archive modes need the archive; the others fall back on the built-in scene.
    bool archiveOnly = kind == Kind::Stream || kind == Kind::StreamFade || kind == Kind::LoadingArchive;
    if (!archiveOnly && builtIn) return true;
    why = error;
    return false;
}

float MgrLevel::progress() const {
    // Otherwise the finished target_ of the last change would still read as full progress.
    if (!changeRunning()) return 0;
    // The load counts as done once it is ready and only held for the screen to fade.
    float load = target_ ? std::min(1.f, target_->progress / kHoldProgress) : 0.f;
    // A load at half of kHoldProgress gives 0.5 here. Plain and Stream load in a single call and
    // never set target_, so their load part stays 0.
    if (!download_) return load;
    // The archive's download is the first part when there is one.
    return (download_->isDone ? kDownloadPart : 0.f) + (1 - kDownloadPart) * load;
}

// Run by the sequences just before the old scene is replaced, and after the screen has faded in
// the fading kinds. Timers are cleared here so that delayed calls of the old scene do not fire in
// the new one.
void MgrLevel::Cleanup() {
    Runtime& rt = runtime();
    App::Audio()->ClearSoundTables();
    // True also makes the audio module forget the clips decoded from these archives.
    App::Bundle()->UnloadAllArchives(true);
    App::Tool()->ClearTimers();
    World& world = rt.world();
    // Widgets go at once, so nothing of the old interface is drawn or hit on the way out.
    for (auto* c : world.FindObjectsOfType<UISprite>(true)) world.DestroyImmediate(c);
    for (auto* c : world.FindObjectsOfType<UITexture>(true)) world.DestroyImmediate(c);
    for (auto* c : world.FindObjectsOfType<UIEventListener>(true)) world.DestroyImmediate(c);
    App::Template()->UnloadUnusedAssets();
}

// The pointer is kept in download_ for progress() and also returned, so the sequence's own copy
// outlives the reset in ReleaseDownload. Both methods must build the same location and pass the
// same number for the release to match the request.
std::shared_ptr<ArchiveDownload> MgrLevel::StartDownload(const std::string& name) {
    download_ = runtime().Module<ArchiveCache>().Request(base_ + name + MgrBundle::kSuffix, 0);
    return download_;
}

void MgrLevel::ReleaseDownload(const std::string& name) {
    runtime().Module<ArchiveCache>().Release(base_ + name + MgrBundle::kSuffix, 0);
    download_.reset();
}

namespace {
// The scene's text from its archive, or nothing (with the reason logged).
std::optional<std::string> SceneFromArchive(const Archive& archive, const std::string& name) {
    auto text = archive.Read(name + ".json");
    if (!text) App::LogError(archive.label() + ": no scene entry " + name + ".json");
    return text;
}
std::string ArchiveLabel(const std::string& name) { return "StreamingAssets/" + name + MgrBundle::kSuffix; }
}  // namespace

// Tries the archive first when assets come from bundles, and falls back to the built-in scene if
// the archive does not open or lacks the entry. For a scene "Farm" the label is
// "StreamingAssets/Farm.zip:Farm.json".
bool MgrLevel::LoadNow(const std::string& name) {
    auto& loader = runtime().Module<AsyncSceneLoader>();
    if (App::AssetType() == AssetSource::Bundle) {
        std::string error;
        auto archive = Archive::FromFile(ArchiveCache::PathOf(base_ + name + MgrBundle::kSuffix), error);
        if (!archive) App::LogError(error);
        if (archive)
            if (auto text = SceneFromArchive(*archive, name))
                return loader.LoadText(*text, ArchiveLabel(name) + ":" + name + ".json", name);
    }
    return loader.Load(name);
}

// The frame-by-frame counterpart of LoadNow, with the same fallback. With allowActivation false
// the operation is held when ready, until the caller sets the flag.
std::shared_ptr<SceneLoadOperation> MgrLevel::StartLoad(const std::string& name, bool allowActivation) {
    auto& loader = runtime().Module<AsyncSceneLoader>();
    std::shared_ptr<SceneLoadOperation> op;
    if (App::AssetType() == AssetSource::Bundle) {
        std::string error;
        auto archive = Archive::FromFile(ArchiveCache::PathOf(base_ + name + MgrBundle::kSuffix), error);
        if (!archive) App::LogError(error);
        if (archive)
            if (auto text = SceneFromArchive(*archive, name))
                op = loader.LoadTextAsync(std::move(*text), ArchiveLabel(name) + ":" + name + ".json", name);
    }
    if (!op) op = loader.LoadAsync(name);
    op->allowSceneActivation = allowActivation;
    // The "Loading" scene also comes through here; leaving it out keeps progress() on the scene
    // the player asked for.
    if (name == sceneName_) target_ = op;
    return op;
}

// Reads from the download already held and has no built-in fallback: null means the entry could
// not be read, and the caller must treat that as a failed load.
std::shared_ptr<SceneLoadOperation> MgrLevel::StartLoadFrom(const ArchiveDownload& download, const std::string& name,
                                                            bool allowActivation) {
    auto text = SceneFromArchive(*download.archive, name);
    if (!text) return nullptr;
    auto op = runtime().Module<AsyncSceneLoader>().LoadTextAsync(std::move(*text),
                                                                 ArchiveLabel(name) + ":" + name + ".json", name);
    op->allowSceneActivation = allowActivation;
    target_ = op;
    return op;
}

// On false everything is wound up here, the download released and busy_ dropped, so the caller
// just returns. Sequences ask before any fade or Cleanup, which leaves the old scene standing
// after a failed download.
bool MgrLevel::Fetched(const ArchiveDownload& download, const std::string& name) {
    if (!download.archive) App::LogError(download.error);
    if (download.archive && download.archive->Has(name + ".json")) return true;
    if (download.archive) App::LogError(download.archive->label() + ": no scene entry " + name + ".json");
    ReleaseDownload(name);
    busy_ = false;
    return false;
}

void MgrLevel::LoadFailed(const std::string& name) {
    App::LogError("The scene \"" + name + "\" did not load");
    busy_ = false;
}

// LoadNow finishes within the call, so no operation is watched and the result is known at once.
Sequence MgrLevel::Plain(std::string name, float delay) {
    co_await Seconds(delay);
    Cleanup();
    if (!LoadNow(name)) LoadFailed(name);
}

Sequence MgrLevel::Fade(std::string name, float delay) {
    // The pointer refers to this sequence's own parameter, which lives until FadeInto has
    // finished. The name equals sceneName_, so StartLoad has set target_ for the check that
    // follows.
    co_await FadeInto(&name, delay);
    if (target_ && target_->failed) LoadFailed(name);
}

// After the delay: fade to white, clear the old scene, load *name and fade back in. (A
// pointer goes in, not a string: GCC 12 destroys the temporaries of a co_await expression
// twice.)
Sequence MgrLevel::FadeInto(const std::string* name, float delay) {
    co_await Seconds(delay);
    FadeScene::FadeOut();
    // Gives the fade time to cover the screen before Cleanup removes the widgets.
    co_await Seconds(kFadeWait);
    Cleanup();
    {
        auto op = StartLoad(*name);
        while (op && !op->isDone) co_await NextFrame();
    }
    FadeScene::FadeIn();
}

// Every loading mode: "Loading" is shown while the target loads behind it with its
// activation held; once it is ready the screen fades to white and the target takes over.
Sequence MgrLevel::ThroughLoading(std::string name, float delay, bool finalFadeIn, bool fromArchive) {
    // The download starts before the delay, so the two overlap. This local pointer keeps the
    // download object alive while "Loading" comes in, when OnSceneLoaded clears the archive cache.
    auto download = fromArchive ? StartDownload(name) : nullptr;
    co_await Seconds(delay);
    if (download) {
        while (!download->isDone) co_await NextFrame();
        if (!Fetched(*download, name)) co_return;
    }
    // The old scene is cleared inside this call; no second Cleanup follows, as only "Loading" is
    // replaced later.
    co_await FadeInto(&kLoadingSceneName, 0);
    {
        // Held back by false, the operation is not done until activation is allowed, so the wait
        // below also ends at kHoldProgress; waiting for isDone alone would never finish.
        auto op = download ? StartLoadFrom(*download, name, false) : StartLoad(name, false);
        // The built-in scene's screen stays up a second at least.
        if (!download) co_await Seconds(1);
        while (op && !op->isDone && op->progress < kHoldProgress) co_await NextFrame();
        FadeScene::FadeOut();
        co_await Seconds(kFadeWait);
        // Allowed only after the fade-out wait, so the swap from "Loading" to the target happens
        // behind the white screen.
        if (op) op->allowSceneActivation = true;
        while (op && !op->isDone) co_await NextFrame();
        // The sequence carries on after a failure, so the fade-in and the release below still take
        // place.
        if (!op || op->failed) LoadFailed(name);
    }
    if (download) co_await Seconds(kFadeWait);
    // When finalFadeIn is false this sequence leaves the screen faded out.
    if (finalFadeIn) FadeScene::FadeIn();
    App::Template()->UnloadUnusedAssets();
    if (download) ReleaseDownload(name);
}

// Delay and download overlap, so a 2 second delay with a 3 second download waits about 3 seconds,
// not 5. There is no fade, and the old scene stays up until the archive has arrived.
Sequence MgrLevel::Stream(std::string name, float delay) {
    auto download = StartDownload(name);
    co_await Seconds(delay);
    while (!download->isDone) co_await NextFrame();
    if (!Fetched(*download, name)) co_return;
    Cleanup();
    if (auto text = SceneFromArchive(*download->archive, name))
        if (!runtime().Module<AsyncSceneLoader>().LoadText(*text, ArchiveLabel(name) + ":" + name + ".json", name))
            LoadFailed(name);
    ReleaseDownload(name);
}

Sequence MgrLevel::StreamFade(std::string name, float delay) {
    auto download = StartDownload(name);
    co_await Seconds(delay);
    while (!download->isDone) co_await NextFrame();
    if (!Fetched(*download, name)) co_return;
    // The fade waits for the download, so a slow archive keeps the old scene in view rather than a
    // white screen.
    FadeScene::FadeOut();
    co_await Seconds(kFadeWait);
    Cleanup();
    {
        // Activation is allowed from the start, since the screen is already covered and nothing
        // needs to be held.
        auto op = StartLoadFrom(*download, name, true);
        while (op && !op->isDone) co_await NextFrame();
        // A null operation means the entry could not be read. The fade-in still follows, so a
        // failure does not leave the screen white.
        if (!op || op->failed) LoadFailed(name);
    }
    FadeScene::FadeIn();
    ReleaseDownload(name);
}
