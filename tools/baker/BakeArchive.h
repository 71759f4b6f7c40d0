#pragma once
// Zip archives the game streams scenes, templates and clips from.
#include <cstdint>
#include <filesystem>
#include <string>
#include <vector>

struct BakeArchiveEntry {
    std::string name;
    std::vector<uint8_t> data;
};

class BakeArchive {
public:
    // The archive name the game asks for: every byte outside A-Z a-z 0-9 - _ . ~ written as %XX
    // (upper-case hex), then every "%" removed. "Lock/NumLockView" -> "Lock2FNumLockView".
    static std::string ArchiveName(const std::string& assetName);
    // Writes a deflated zip whose entries all carry one fixed time, so rebakes are byte-identical.
    // Returns an error text, empty on success.
    static std::string Write(const std::filesystem::path& path, const std::vector<BakeArchiveEntry>& entries);
    // Entry names of a zip, for checks; empty if it cannot be read.
    static std::vector<std::string> List(const std::filesystem::path& path);
    static std::vector<uint8_t> Read(const std::filesystem::path& path, const std::string& entry);
};
