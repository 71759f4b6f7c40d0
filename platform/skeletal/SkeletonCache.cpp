/*
 * Reads a skeleton file on the first request for its name and keeps the outcome, success or
 * failure, so repeats neither read nor log again.
 */
#include "platform/skeletal/SkeletonCache.h"

#include "platform/Runtime.h"

std::shared_ptr<const SkeletonData> SkeletonCache::Get(const std::string& name) {
    auto it = entries_.find(name);
    if (it != entries_.end()) return it->second.data;
    // Made before the read, so a failure stays too, as null data, until Clear or AddFromText.
    Entry& e = entries_[name];
    std::string path = PathOf(name);
    auto text = rt_.content().ReadText(path);
    if (!text) {
        e.error = path + ": no such skeleton file";
    } else {
        std::string error;
        auto d = SkeletonData::Parse(*text, path, error);
        if (d) d->name = name;
        e.data = d;
        e.error = error;
    }
    if (!e.error.empty()) rt_.log().Error(e.error);
    return e.data;
}

std::string SkeletonCache::ErrorOf(const std::string& name) const {
    auto it = entries_.find(name);
    return it == entries_.end() ? "" : it->second.error;
}

bool SkeletonCache::AddFromText(const std::string& name, const std::string& text) {
    std::string error;
    auto d = SkeletonData::Parse(text, PathOf(name), error);
    // Replaces what the name held: a failed parse leaves null even over a loaded skeleton.
    Entry& e = entries_[name];
    if (d) d->name = name;
    e.data = d;
    e.error = error;
    if (!d) rt_.log().Error(error);
    return d != nullptr;
}
