/*
 * Turns asset names into bytes, templates and clips read from zip archives. A load request runs as
 * a sequence that opens the archive if it is not cached, reads one entry and passes the bytes to a
 * callback; the template and clip loaders wrap that callback with their own decoding step. Two
 * maps carry the shared state: the open archives, and the clip names decoded out of each, which
 * unloading uses to make the audio module forget them. The "Now" methods skip the download and
 * work only on an archive that is already cached.
 */
#include "framework/MgrBundle.h"

#include "framework/App.h"
#include "platform/Runtime.h"
#include "platform/assets/Archive.h"
#include "platform/assets/ArchiveCache.h"
#include "platform/audio/AudioModule.h"
#include "platform/scene/SceneLoader.h"

TOYCLAW_REGISTER(MgrBundle);

// Letters, digits and "-_.~" pass through and every other byte becomes two upper-case hex digits,
// so "ui/Main Menu" gives "ui2FMain20Menu". The loop variable is unsigned because a negative char,
// as in UTF-8 text, would index outside kHex.
std::string MgrBundle::ArchiveNameOf(const std::string& assetName) {
    static const char* kHex = "0123456789ABCDEF";
    std::string out;
    for (unsigned char c : assetName) {
        bool plain = (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || (c >= '0' && c <= '9') || c == '-' ||
                     c == '_' || c == '.' || c == '~';
        if (plain) {
            out += static_cast<char>(c);
        } else {  // "%XX" with the "%" dropped
            out += kHex[c >> 4];
            out += kHex[c & 15];
        }
    }
    return out;
}

void MgrBundle::Awake() { base_ = "file://" + runtime().content().StreamingAssetsPath() + "/"; }

void MgrBundle::Start() {
    // Android reads its streaming assets by plain path.
    if (runtime().system().platform() == RuntimePlatform::Android)
        base_ = runtime().content().StreamingAssetsPath() + "/";
}

std::shared_ptr<Archive> MgrBundle::CachedArchive(const std::string& name) const {
    auto it = cache_.find(name);
    return it == cache_.end() ? nullptr : it->second;
}

// The name is taken by value because the sequence outlives the call that started it, and a
// reference could dangle after the first wait. A failed download leaves the cache untouched, so
// callers test HasArchive afterwards.
Sequence MgrBundle::LoadArchive(std::string name) {
    if (HasArchive(name)) co_return;
    auto download = runtime().Module<ArchiveCache>().Request(LocationOf(name), 0);
    // A frame loop, not Until: GCC 12 destroys a capturing predicate of co_await twice.
    while (!download->isDone) co_await NextFrame();
    if (!download->archive) {
        App::LogError(download->error);
        co_return;
    }
    // Another sequence may have cached the same archive during the wait; the one already there is
    // kept.
    if (!HasArchive(name)) cache_[name] = download->archive;
}

void MgrBundle::LoadAssetFromArchive(const std::string& archiveName, const std::string& assetName,
                                     const std::string& extension, std::function<void(const std::string&)> callback,
                                     bool unloadAfter) {
    StartSequence(LoadAssetRoutine(archiveName, assetName, extension, std::move(callback), unloadAfter));
}

// The callback runs only when the entry was read. With unloadAfter the archive is dropped even if
// the entry was missing, but a failed download returns earlier with nothing to drop.
Sequence MgrBundle::LoadAssetRoutine(std::string archiveName, std::string assetName, std::string extension,
                                     std::function<void(const std::string&)> callback, bool unloadAfter) {
    if (!HasArchive(archiveName)) {
        Sequence load = LoadArchive(archiveName);  // named, for the same GCC 12 reason
        co_await load;
        if (!HasArchive(archiveName)) co_return;  // the download failed and said why
    }
    auto bytes = LoadAssetNow(archiveName, assetName, extension);
    if (bytes && callback) callback(*bytes);
    // False leaves the audio module's clips alone, so a clip just handed to the callback is not
    // forgotten here.
    if (unloadAfter) UnloadArchive(archiveName, false);
}

std::optional<std::string> MgrBundle::LoadAssetNow(const std::string& archiveName, const std::string& assetName,
                                                   const std::string& extension) {
    auto archive = CachedArchive(archiveName);
    if (!archive) return std::nullopt;
    return archive->Read(assetName + extension);
}

// For archive "A" and template "ui/Menu" the label is "StreamingAssets/A.zip:ui/Menu.json" while
// the template's own name is "Menu", the part after the last slash.
std::shared_ptr<const Template> MgrBundle::ParseTemplate(const std::string& bytes, const std::string& archiveName,
                                                         const std::string& templateName) {
    std::string label = "StreamingAssets/" + archiveName + kSuffix + ":" + templateName + ".json";
    auto slash = templateName.rfind('/');
    return runtime().loader().ParseTemplate(bytes, label,
                                            slash == std::string::npos ? templateName : templateName.substr(slash + 1));
}

void MgrBundle::LoadTemplateFromArchive(const std::string& archiveName, const std::string& templateName,
                                        std::function<void(std::shared_ptr<const Template>)> callback,
                                        bool unloadAfter) {
    // The callback may run frames later, after this behaviour is destroyed, so it holds a Ref and
    // gives up when that is empty.
    Ref<MgrBundle> self(this);
    LoadAssetFromArchive(
        archiveName, templateName, ".json",
        [self, archiveName, templateName, callback](const std::string& bytes) {
            if (!self) return;
            auto t = self->ParseTemplate(bytes, archiveName, templateName);
            if (t && callback) callback(t);
        },
        unloadAfter);
}

std::shared_ptr<const Template> MgrBundle::LoadTemplateNow(const std::string& archiveName,
                                                           const std::string& templateName) {
    auto bytes = LoadAssetNow(archiveName, templateName, ".json");
    return bytes ? ParseTemplate(*bytes, archiveName, templateName) : nullptr;
}

void MgrBundle::LoadClipFromArchive(const std::string& archiveName, const std::string& clipName,
                                    std::function<void(std::shared_ptr<AudioClip>)> callback, bool unloadAfter) {
    Ref<MgrBundle> self(this);
    LoadAssetFromArchive(
        archiveName, clipName, ".ogg",
        [self, archiveName, clipName, callback](const std::string& bytes) {
            if (!self) return;
            auto clip = self->runtime().Module<AudioModule>().LoadClipFromBytes(
                clipName, reinterpret_cast<const uint8_t*>(bytes.data()), bytes.size());
            // Recorded under the archive so that UnloadArchive with unloadLoaded can find it; a
            // clip that failed to decode has nothing to forget.
            if (clip) self->clipsFrom_[archiveName].push_back(clipName);
            // A clip that does not decode still arrives (empty): the caller says so.
            if (callback) callback(clip);
        },
        unloadAfter);
}

void MgrBundle::UnloadArchive(const std::string& name, bool unloadLoaded) {
    if (unloadLoaded) {
        auto it = clipsFrom_.find(name);
        if (it != clipsFrom_.end()) {
            auto& audio = runtime().Module<AudioModule>();
            for (auto& clip : it->second) audio.ForgetClip(clip);
        }
    }
    // The clip list goes in both cases, so clips kept by an unload with false are not reached by a
    // later unload of the same name.
    clipsFrom_.erase(name);
    cache_.erase(name);
}

void MgrBundle::UnloadAllArchives(bool unloadLoaded) {
    // Names are copied first because UnloadArchive erases from both maps, which would invalidate a
    // running iteration and the key passed by reference. A name found in both maps is unloaded
    // twice, and the second time finds nothing.
    std::vector<std::string> names;
    for (auto& [name, archive] : cache_) names.push_back(name);
    for (auto& [name, clips] : clipsFrom_) names.push_back(name);
    for (auto& n : names) UnloadArchive(n, unloadLoaded);
    cache_.clear();
}
