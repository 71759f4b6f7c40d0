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
#include "platform/scene/AsyncSceneLoader.h"
#include "platform/scene/SceneLoader.h"
#include "platform/ui/UIEventListener.h"
#include "platform/ui/UISprite.h"
#include "platform/ui/UITexture.h"

TOYCLAW_REGISTER(MgrLevel);

namespace {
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
    App::Tool()->DelayCall(kBusyAfterLoad, [self] {
        if (self) self->busy_ = false;
    });
    runtime().Module<ArchiveCache>().ClearCache();
    App::Template()->UnloadUnusedAssets();
}

MgrLevel::Kind MgrLevel::Choose(LoadMode mode, bool bundle, bool& finalFadeIn) {
    finalFadeIn = true;
    switch (mode) {
        case LoadMode::Default: return Kind::Plain;
        case LoadMode::FadeAsync: return Kind::Fade;
        case LoadMode::StreamAsync: return bundle ? Kind::Stream : Kind::Plain;
        case LoadMode::StreamFadeAsync: return bundle ? Kind::StreamFade : Kind::Fade;
        case LoadMode::LoadingFadeAsync: return Kind::Loading;
        case LoadMode::LoadingStreamFadeAsync: return bundle ? Kind::LoadingStream : Kind::Loading;
        case LoadMode::LoadingCacheStreamFadeAsync: return bundle ? Kind::LoadingCache : Kind::Loading;
        case LoadMode::LoadingCacheStreamFadeInAsync:
            finalFadeIn = false;
            return bundle ? Kind::LoadingCache : Kind::Loading;
    }
    return Kind::Plain;
}

bool MgrLevel::LoadScene(const std::string& sceneName, float delay, LoadMode mode) {
    if (busy_) return false;
    busy_ = true;
    if (auto& exit = runtime().Statics<LevelStatics>().exitDialog; exit) {
        runtime().world().Destroy(exit.get());
        exit.reset();
    }
    sceneName_ = sceneName;
    target_.reset();
    download_.reset();
    bool finalFadeIn = true;
    switch (Choose(mode, App::AssetType() == AssetSource::Bundle, finalFadeIn)) {
        case Kind::Plain: change_ = StartSequence(Plain(sceneName, delay)); break;
        case Kind::Fade: change_ = StartSequence(Fade(sceneName, delay)); break;
        case Kind::Loading: change_ = StartSequence(Loading(sceneName, delay, finalFadeIn)); break;
        case Kind::Stream: change_ = StartSequence(Stream(sceneName, delay)); break;
        case Kind::StreamFade: change_ = StartSequence(StreamFade(sceneName, delay)); break;
        case Kind::LoadingStream: change_ = StartSequence(LoadingStream(sceneName, delay)); break;
        case Kind::LoadingCache: change_ = StartSequence(LoadingCache(sceneName, delay, finalFadeIn)); break;
    }
    return true;
}

float MgrLevel::progress() const {
    if (!changeRunning()) return 0;
    // The archive's download is the first part when there is one, the target's load the rest.
    float start = download_ ? (download_->isDone ? 0.3f : 0.1f) : 0.f;
    if (!target_) return start;
    float base = download_ ? 0.3f : 0.f;
    return std::max(start, base + (1 - base) * target_->progress);
}

void MgrLevel::Cleanup() {
    Runtime& rt = runtime();
    App::Audio()->ClearSoundTables();
    App::Bundle()->UnloadAllArchives(true);
    App::Tool()->ClearTimers();
    World& world = rt.world();
    // Widgets go at once, so nothing of the old interface is drawn or hit on the way out.
    for (auto* c : world.FindObjectsOfType<UISprite>(true)) world.DestroyImmediate(c);
    for (auto* c : world.FindObjectsOfType<UITexture>(true)) world.DestroyImmediate(c);
    for (auto* c : world.FindObjectsOfType<UIEventListener>(true)) world.DestroyImmediate(c);
    App::Template()->UnloadUnusedAssets();
}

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

void MgrLevel::LoadNow(const std::string& name) {
    auto& loader = runtime().Module<AsyncSceneLoader>();
    if (App::AssetType() == AssetSource::Bundle) {
        std::string error;
        auto archive = Archive::FromFile(ArchiveCache::PathOf(base_ + name + MgrBundle::kSuffix), error);
        if (!archive) App::LogError(error);
        if (archive)
            if (auto text = SceneFromArchive(*archive, name)) {
                loader.LoadText(*text, ArchiveLabel(name) + ":" + name + ".json", name);
                return;
            }
    }
    loader.Load(name);
}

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
    if (name == sceneName_) target_ = op;
    return op;
}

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

Sequence MgrLevel::Plain(std::string name, float delay) {
    co_await Seconds(delay);
    Cleanup();
    LoadNow(name);
}

Sequence MgrLevel::Fade(std::string name, float delay) { co_await FadeInto(&name, delay); }

// After the delay: fade to white, clear the old scene, load *name and fade back in. (A
// pointer goes in, not a string: GCC 12 destroys the temporaries of a co_await expression
// twice.)
Sequence MgrLevel::FadeInto(const std::string* name, float delay) {
    co_await Seconds(delay);
    FadeScene::FadeOut();
    co_await Seconds(kFadeWait);
    Cleanup();
    {
        auto op = StartLoad(*name);
        while (op && !op->isDone) co_await NextFrame();
    }
    FadeScene::FadeIn();
}

// The way into every loading mode: the fade into "Loading".
Sequence MgrLevel::ShowLoading(float delay) { co_await FadeInto(&kLoadingSceneName, delay); }

Sequence MgrLevel::Loading(std::string name, float delay, bool finalFadeIn) {
    co_await ShowLoading(delay);
    co_await Seconds(1);
    FadeScene::FadeOut();
    co_await Seconds(kFadeWait);
    {
        auto op = StartLoad(name);
        while (op && !op->isDone) co_await NextFrame();
    }
    if (finalFadeIn) FadeScene::FadeIn();
    App::Template()->UnloadUnusedAssets();
}

Sequence MgrLevel::Stream(std::string name, float delay) {
    auto download = StartDownload(name);
    co_await Seconds(delay);
    Cleanup();
    while (!download->isDone) co_await NextFrame();
    if (!download->archive) {
        App::LogError(download->error);
        co_return;
    }
    if (auto text = SceneFromArchive(*download->archive, name))
        runtime().Module<AsyncSceneLoader>().LoadText(*text, ArchiveLabel(name) + ":" + name + ".json", name);
    ReleaseDownload(name);
}

Sequence MgrLevel::StreamFade(std::string name, float delay) {
    auto download = StartDownload(name);
    co_await Seconds(delay);
    FadeScene::FadeOut();
    co_await Seconds(kFadeWait);
    Cleanup();
    while (!download->isDone) co_await NextFrame();
    if (!download->archive) {
        App::LogError(download->error);
        co_return;
    }
    {
        auto op = StartLoadFrom(*download, name, true);
        while (op && !op->isDone) co_await NextFrame();
    }
    FadeScene::FadeIn();
    ReleaseDownload(name);
}

Sequence MgrLevel::LoadingStream(std::string name, float delay) {
    auto download = StartDownload(name);
    co_await ShowLoading(delay);
    while (!download->isDone) co_await NextFrame();
    if (!download->archive) {
        App::LogError(download->error);
        co_return;
    }
    FadeScene::FadeOut();
    {
        auto op = StartLoadFrom(*download, name, true);
        while (op && !op->isDone) co_await NextFrame();
    }
    FadeScene::FadeIn();
    ReleaseDownload(name);
}

Sequence MgrLevel::LoadingCache(std::string name, float delay, bool finalFadeIn) {
    auto download = StartDownload(name);
    co_await ShowLoading(delay);
    while (!download->isDone) co_await NextFrame();
    if (!download->archive) {
        App::LogError(download->error);
        co_return;
    }
    held_ = StartLoadFrom(*download, name, false);
    if (held_) {
        auto op = held_;
        while (!op->isDone && op->progress < kHoldProgress) co_await NextFrame();
        FadeScene::FadeOut();
        co_await Seconds(kFadeWait);
        op->allowSceneActivation = true;
        co_await Seconds(kFadeWait);
        held_.reset();
    }
    if (finalFadeIn) FadeScene::FadeIn();
    ReleaseDownload(name);
}
