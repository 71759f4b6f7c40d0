#pragma once
// A file's bytes, read-only. Natively the file is mapped rather than copied: its pages come in
// from the page cache as they are read, and GiveBack drops the pages of a range from the
// process (the next read brings the same bytes back). In the web build, or where a file cannot
// be mapped, the bytes are read into memory and GiveBack keeps them.
#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

class MappedFile {
public:
    MappedFile() = default;
    // Bytes already in memory, held as they are.
    explicit MappedFile(std::vector<uint8_t> bytes);
    ~MappedFile();
    MappedFile(MappedFile&& other) noexcept;
    MappedFile& operator=(MappedFile&& other) noexcept;
    MappedFile(const MappedFile&) = delete;
    MappedFile& operator=(const MappedFile&) = delete;

    // The file's bytes; empty when it cannot be opened or holds nothing.
    static MappedFile Open(const std::string& path);

    const uint8_t* data() const { return data_; }
    size_t size() const { return size_; }
    bool empty() const { return size_ == 0; }
    // The bytes are the file's pages, not a copy.
    bool mapped() const { return mapped_; }
    // Drops from the process's memory the pages wholly inside bytes [offset, offset + length)
    // (the last page counts whole when the range reaches the end). Safe while other threads
    // read any part of the file: nothing was written to the pages, so they read the same bytes.
    void GiveBack(size_t offset, size_t length) const;
    void GiveBackAll() const { GiveBack(0, size_); }

private:
    void Release();
    const uint8_t* data_ = nullptr;
    size_t size_ = 0;
    bool mapped_ = false;
    std::vector<uint8_t> bytes_;
};
