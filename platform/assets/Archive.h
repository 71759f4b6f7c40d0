#pragma once
// One zip archive held in memory: list its entries and read them whole. Entries are stored or
// deflated, as the baker writes them; an archive it would never write (split, zip64,
// encrypted, another compression) or one whose records do not fit its bytes is refused.
#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <vector>

class Archive {
public:
    ~Archive();
    Archive(const Archive&) = delete;
    Archive& operator=(const Archive&) = delete;

    // Null, with the reason in error, when the bytes are not a readable zip.
    static std::shared_ptr<Archive> FromBytes(std::string bytes, const std::string& label, std::string& error);
    static std::shared_ptr<Archive> FromFile(const std::string& path, std::string& error);

    const std::string& label() const { return label_; }
    const std::vector<std::string>& entries() const { return entries_; }
    bool Has(const std::string& entry) const;
    // The entry's bytes; nothing when it is not there or does not inflate to its size and CRC.
    std::optional<std::string> Read(const std::string& entry) const;

private:
    // Where an entry's bytes lie, from the central directory (checked against its local header).
    struct Place {
        size_t offset = 0;  // of its data in bytes_
        size_t packed = 0, size = 0;
        uint32_t crc = 0;
        bool deflated = false;
    };
    Archive() = default;
    std::string Open();
    std::string label_;
    std::string bytes_;
    std::vector<std::string> entries_;
    std::vector<Place> places_;  // one per entry
};
