#include "platform/assets/ArchiveCache.h"

#include "platform/assets/Archive.h"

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
        requested_.push_back(slot);
    }
    return slot;
}

bool ArchiveCache::IsCached(const std::string& location, int version) const {
    return downloads_.count(Key(location, version)) > 0;
}

void ArchiveCache::Release(const std::string& location, int version) { downloads_.erase(Key(location, version)); }

void ArchiveCache::ClearCache() { downloads_.clear(); }

void ArchiveCache::Complete(ArchiveDownload& d) {
    if (d.isDone) return;
    ++reads_;
    d.archive = Archive::FromFile(PathOf(d.location), d.error);
    if (!d.archive && d.error.empty()) d.error = "cannot read " + d.location;
    d.isDone = true;
}

void ArchiveCache::OnInput() {
    auto ready = std::move(ready_);
    ready_.clear();
    for (auto& d : ready) Complete(*d);
}

void ArchiveCache::OnFrameEnd() {
    for (auto& d : requested_) ready_.push_back(std::move(d));
    requested_.clear();
}
