#pragma once
// The runtime's archive downloads: a location ("file://PATH" or a plain path) and a version
// name one download; asking again, before or after it is done, hands out the same one, so
// archives wanted twice in a frame are read once. Requests complete at the start of the
// next frame. The cache is cleared after each scene load.
#include <memory>
#include <string>
#include <unordered_map>
#include <vector>

#include "platform/RuntimeModule.h"
#include "platform/assets/ArchiveDownload.h"

class Runtime;

class ArchiveCache : public RuntimeModule {
public:
    static constexpr FramePlace kFramePlace = FramePlace::Archives;

    explicit ArchiveCache(Runtime& rt) : rt_(rt) {}

    std::shared_ptr<ArchiveDownload> Request(const std::string& location, int version = 0);
    bool IsCached(const std::string& location, int version = 0) const;
    // Drops one download (its archive lives on while somebody holds it).
    void Release(const std::string& location, int version = 0);
    void ClearCache();
    size_t cachedCount() const { return downloads_.size(); }
    // How many archives were actually read from disk (for tests and tools).
    size_t readCount() const { return reads_; }

    // The file path of a location: "file://" is taken off.
    static std::string PathOf(const std::string& location);

    void OnInput() override;

private:
    static std::string Key(const std::string& location, int version);
    void Complete(ArchiveDownload& d);

    Runtime& rt_;
    std::unordered_map<std::string, std::shared_ptr<ArchiveDownload>> downloads_;
    std::vector<std::shared_ptr<ArchiveDownload>> pending_;
    size_t reads_ = 0;
};
