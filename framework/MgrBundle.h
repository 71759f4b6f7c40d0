#pragma once
// Asset archives from the streaming-assets folder: each opened archive is kept under its
// name until it is unloaded (the scene loader unloads them all at every change). An archive
// named A is the file base + A + ".zip"; asset N of it is its entry N + the asset's extension.
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <unordered_map>
#include <vector>

#include "platform/objects/Behaviour.h"
#include "platform/reflect/TypeRegistry.h"

class Archive;
class AudioClip;
class Template;

class MgrBundle : public Behaviour {
public:
    static void Describe(Description<MgrBundle>& d) {}

    // The archive a template or clip named N lives in: N URL-escaped, every "%" removed.
    static std::string ArchiveNameOf(const std::string& assetName);
    static constexpr const char* kSuffix = ".zip";

    const std::string& baseLocation() const { return base_; }
    std::string LocationOf(const std::string& archiveName) const { return base_ + archiveName + kSuffix; }

    bool HasArchive(const std::string& name) const { return cache_.count(name) > 0; }
    std::shared_ptr<Archive> CachedArchive(const std::string& name) const;
    // Downloads the archive through the runtime's archive cache unless it is cached here.
    Sequence LoadArchive(std::string name);

    // Hands asset N of archive A to the callback when it arrives (not when it is missing).
    // Bytes of the entry N + extension; with unloadAfter the archive is dropped afterwards.
    void LoadAssetFromArchive(const std::string& archiveName, const std::string& assetName, const std::string& extension,
                              std::function<void(const std::string& bytes)> callback, bool unloadAfter);
    void LoadTemplateFromArchive(const std::string& archiveName, const std::string& templateName,
                                 std::function<void(std::shared_ptr<const Template>)> callback, bool unloadAfter);
    void LoadClipFromArchive(const std::string& archiveName, const std::string& clipName,
                             std::function<void(std::shared_ptr<AudioClip>)> callback, bool unloadAfter);
    // At once, from an archive already cached; nothing when it is not.
    std::optional<std::string> LoadAssetNow(const std::string& archiveName, const std::string& assetName,
                                            const std::string& extension);
    std::shared_ptr<const Template> LoadTemplateNow(const std::string& archiveName, const std::string& templateName);

    // With unloadLoaded, clips loaded from the archive are forgotten too.
    void UnloadArchive(const std::string& name, bool unloadLoaded);
    void UnloadAllArchives(bool unloadLoaded);
    size_t cachedCount() const { return cache_.size(); }

    void Awake() override;
    void Start() override;

private:
    Sequence LoadAssetRoutine(std::string archiveName, std::string assetName, std::string extension,
                              std::function<void(const std::string&)> callback, bool unloadAfter);
    std::shared_ptr<const Template> ParseTemplate(const std::string& bytes, const std::string& archiveName,
                                                  const std::string& templateName);

    std::string base_;
    std::unordered_map<std::string, std::shared_ptr<Archive>> cache_;
    std::unordered_map<std::string, std::vector<std::string>> clipsFrom_;  // archive -> clip names
};
