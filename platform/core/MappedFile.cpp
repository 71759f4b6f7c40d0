/*
 * Opens a file as a private read-only mapping, and reads it into a vector when mapping fails or
 * the build is for the web. data_ and size_ describe the bytes either way, while mapped_ tells
 * Release whether there is a mapping to undo. Moving hands all of this over and leaves the source
 * empty, so a mapping has one owner and is undone once.
 */
#include "platform/core/MappedFile.h"

#include <cstdio>
#include <utility>

#include <sys/stat.h>
#ifndef __EMSCRIPTEN__
#include <fcntl.h>
#include <sys/mman.h>
#include <unistd.h>
#endif

namespace {

std::vector<uint8_t> ReadWhole(const std::string& path) {
    std::vector<uint8_t> bytes;
    std::FILE* f = std::fopen(path.c_str(), "rb");
    if (!f) return bytes;
    if (std::fseek(f, 0, SEEK_END) == 0) {
        long size = std::ftell(f);
        if (size > 0 && std::fseek(f, 0, SEEK_SET) == 0) {
            bytes.resize(static_cast<size_t>(size));
            // A short read trims the vector to the bytes that arrived, so zeros from the first
            // resize are not taken for file content.
            bytes.resize(std::fread(bytes.data(), 1, bytes.size(), f));
        }
    }
    std::fclose(f);
    return bytes;
}

#ifndef __EMSCRIPTEN__
size_t PageSize() {
    static const size_t page = [] {
        long n = sysconf(_SC_PAGESIZE);
        return n > 0 ? static_cast<size_t>(n) : size_t{4096};
    }();
    return page;
}
#endif

}  // namespace

MappedFile::MappedFile(std::vector<uint8_t> bytes) : bytes_(std::move(bytes)) {
    // Taken from bytes_ after the move, since the argument no longer holds the buffer.
    data_ = bytes_.data();
    size_ = bytes_.size();
}

MappedFile::~MappedFile() { Release(); }

MappedFile::MappedFile(MappedFile&& other) noexcept { *this = std::move(other); }

MappedFile& MappedFile::operator=(MappedFile&& other) noexcept {
    if (this == &other) return *this;
    Release();
    // Moving a vector keeps its buffer in place, so the data_ pointer copied next is still good
    // for bytes held in memory.
    bytes_ = std::move(other.bytes_);
    data_ = std::exchange(other.data_, nullptr);
    size_ = std::exchange(other.size_, 0);
    mapped_ = std::exchange(other.mapped_, false);
    return *this;
}

void MappedFile::Release() {
#ifndef __EMSCRIPTEN__
    if (mapped_) munmap(const_cast<uint8_t*>(data_), size_);
#endif
    bytes_.clear();
    data_ = nullptr;
    size_ = 0;
    mapped_ = false;
}

MappedFile MappedFile::Open(const std::string& path) {
    struct stat st {};
    // Directories, pipes and empty files stop here: opening a pipe could wait for a writer, and
    // mmap refuses a zero length.
    if (stat(path.c_str(), &st) != 0 || !S_ISREG(st.st_mode) || st.st_size <= 0) return MappedFile();
#ifndef __EMSCRIPTEN__
    int fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC);
    // The size is taken again from the descriptor, because the path may lead to a different file
    // since stat.
    if (fd < 0 || fstat(fd, &st) != 0 || st.st_size <= 0) {
        if (fd >= 0) ::close(fd);
        return MappedFile();
    }
    void* m = mmap(nullptr, static_cast<size_t>(st.st_size), PROT_READ, MAP_PRIVATE, fd, 0);
    ::close(fd);  // the mapping keeps the file
    if (m != MAP_FAILED) {
        MappedFile f;
        f.data_ = static_cast<const uint8_t*>(m);
        f.size_ = static_cast<size_t>(st.st_size);
        f.mapped_ = true;
        // The kernel reads the file into its cache now, so the first reads do not wait for the disk.
        madvise(m, f.size_, MADV_WILLNEED);
        return f;
    }
#endif
    return MappedFile(ReadWhole(path));
}

void MappedFile::GiveBack(size_t offset, size_t length) const {
#ifndef __EMSCRIPTEN__
    if (!mapped_ || offset >= size_ || length == 0) return;
    // Only pages wholly inside the range (the file's last page counts whole at its end), so a
    // reader just past it keeps its page.
    const size_t page = PageSize();
    // Comparing with size_ - offset keeps offset + length from overflowing.
    size_t end = length >= size_ - offset ? size_ : offset + length;
    // With 4096-byte pages and a 10000-byte file, offset 100 and length 9000 give end 9100, from
    // 4096 and to 8192: one page goes. A range reaching byte 10000 gives to 12288 instead.
    size_t from = (offset + page - 1) / page * page, to = end == size_ ? (end + page - 1) / page * page : end / page * page;
    if (from < to) madvise(const_cast<uint8_t*>(data_) + from, to - from, MADV_DONTNEED);
#else
    (void)offset, (void)length;
#endif
}
