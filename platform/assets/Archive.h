#pragma once
// One zip archive held in memory: list its entries and read them whole. Entries are stored or
// deflated, as the baker writes them; an archive it would never write (split, zip64,
// encrypted, another compression) or one whose records do not fit its bytes is refused.
#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "platform/core/MappedFile.h"

class Archive {
public:
    ~Archive();
    Archive(const Archive&) = delete;
    Archive& operator=(const Archive&) = delete;

    // Null, with the reason in error, when the bytes are not a readable zip.
    static std::shared_ptr<Archive> FromBytes(std::string bytes, const std::string& label, std::string& error);
    // The file is mapped, not copied, and the pages of an entry go back once it is read.
    static std::shared_ptr<Archive> FromFile(const std::string& path, std::string& error);

    const std::string& label() const { return label_; }
    const std::vector<std::string>& entries() const { return entries_; }
    bool Has(const std::string& entry) const;
    // The entry's bytes; nothing when it is not there or does not inflate to its size and CRC.
    std::optional<std::string> Read(const std::string& entry) const;

private:
    // Where an entry's bytes lie, from the central directory (checked against its local header).
    struct Place {
        size_t offset = 0;  // of its data in the archive's bytes
        size_t packed = 0, size = 0;
        uint32_t crc = 0;
        bool deflated = false;
    };
    Archive() = default;
    static std::shared_ptr<Archive> Opened(std::shared_ptr<Archive> a, std::string& error);
    std::string Open();
    std::string label_;
    std::string bytes_;  // the bytes it was made from, or
    MappedFile file_;    // the file it was read from
    const char* data_ = nullptr;
    size_t size_ = 0;
    std::vector<std::string> entries_;
    std::vector<Place> places_;  // one per entry
};
