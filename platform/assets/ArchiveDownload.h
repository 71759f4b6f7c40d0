#pragma once
// A request for an archive through the runtime's archive cache: done on a later frame,
// with the opened archive or the error text.
#include <cstdint>
#include <memory>
#include <string>

class Archive;

struct ArchiveDownload {
    std::string location;
    bool isDone = false;
    std::string error;  // empty on success
    std::shared_ptr<Archive> archive;
    uint64_t requestFrame = 0;
    float progress() const { return isDone ? 1.f : 0.f; }
};
