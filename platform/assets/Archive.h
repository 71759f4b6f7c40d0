#pragma once
// One zip archive held in memory: list its entries and read them whole.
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
    // The entry's bytes; nothing when it is not there or does not inflate.
    std::optional<std::string> Read(const std::string& entry) const;

private:
    Archive() = default;
    std::string label_;
    std::string bytes_;
    void* zip_ = nullptr;  // zip_t*
    std::vector<std::string> entries_;
};
