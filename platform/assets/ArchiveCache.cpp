/*
 * Shares one download object between everyone asking for the same location and version, and reads
 * the archive on a later frame's OnInput. The map answers repeated requests while the pending list
 * keeps unfinished ones alive, so dropping a key does not cancel its read.
 */
#include "platform/assets/ArchiveCache.h"

#include "platform/Runtime.h"
#include "platform/assets/Archive.h"

// The version comes first, so a "|" inside a location cannot make two keys alike.
std::string ArchiveCache::Key(const std::string& location, int version) {
    return std::to_string(version) + "|" + location;
}

std::string ArchiveCache::PathOf(const std::string& location) {
    static const std::string kFile = "file://";
    return location.rfind(kFile, 0) == 0 ? location.substr(kFile.size()) : location;
}

std::shared_ptr<ArchiveDownload> ArchiveCache::Request(const std::string& location, int version) {
    auto& slot = downloads_[Key(location, version)];
    if (!slot) {
        slot = std::make_shared<ArchiveDownload>();
        slot->location = location;
        slot->requestFrame = rt_.clock().frameCount();
        pending_.push_back(slot);
    }
    return slot;
}

// True from the moment of the request, even before the read is done.
bool ArchiveCache::IsCached(const std::string& location, int version) const {
    return downloads_.count(Key(location, version)) > 0;
}

void ArchiveCache::Release(const std::string& location, int version) { downloads_.erase(Key(location, version)); }

void ArchiveCache::ClearCache() { downloads_.clear(); }

void ArchiveCache::Complete(ArchiveDownload& d) {
    if (d.isDone) return;
    ++reads_;
    d.archive = Archive::FromFile(PathOf(d.location), d.error);
    // A failure also ends as done, and the same failed download is handed out until its key is
    // dropped.
    if (!d.archive && d.error.empty()) d.error = "cannot read " + d.location;
    d.isDone = true;
}

void ArchiveCache::OnInput() {
    uint64_t frame = rt_.clock().frameCount();
    // Requests of this frame wait for the next one, so two of them in a frame share one read.
    for (auto& d : pending_)
        if (d->requestFrame < frame) Complete(*d);
    std::erase_if(pending_, [](auto& d) { return d->isDone; });
}
