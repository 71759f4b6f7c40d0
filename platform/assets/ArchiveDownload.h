#pragma once
// A request for an archive through the runtime's archive cache: done on a later frame,
// with the opened archive or the error text.
#include <memory>
#include <string>

class Archive;

struct ArchiveDownload {
    std::string location;
    bool isDone = false;
    std::string error;  // empty on success
    std::shared_ptr<Archive> archive;
    float progress() const { return isDone ? 1.f : 0.f; }
};
