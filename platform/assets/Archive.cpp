/*
 * Opens a zip by checking its whole directory up front, so that reading an entry later is a
 * lookup, a copy or inflate, and a checksum. Both factories fill in the label and the byte range,
 * then pass through Opened, which runs Open and turns its reason into the caller's error text.
 * Open walks the central directory and checks each record against its local header before keeping
 * its name and place. Read relies on those bounds and does not check them again.
 */
#include "platform/assets/Archive.h"

#include <zlib.h>

#include <algorithm>
#include <cstring>
#include <fstream>

namespace {

// Zip numbers are little-endian, so 0x04034b50 lies in the file as the bytes 50 4b 03 04.
constexpr uint32_t kEndRecord = 0x06054b50, kCentralRecord = 0x02014b50, kLocalRecord = 0x04034b50;
// The fixed part of each record; names, extra fields and comments follow it and are measured
// separately.
constexpr size_t kEndSize = 22, kCentralSize = 46, kLocalSize = 30;
constexpr uint16_t kStored = 0, kDeflated = 8;
// Deflate never packs better than about 1032 to 1: a larger size is a damaged record.
constexpr uint64_t kMostInflation = 1032;

// Each char goes through uint8_t first: where char is signed, a byte such as 0x80 would otherwise
// widen to a negative number and spoil the upper bits. Reading byte by byte also works at odd
// addresses.
uint16_t U16(const char* p) { return static_cast<uint16_t>(static_cast<uint8_t>(p[0]) | static_cast<uint8_t>(p[1]) << 8); }
uint32_t U32(const char* p) { return U16(p) | static_cast<uint32_t>(U16(p + 2)) << 16; }

}  // namespace

Archive::~Archive() = default;

std::shared_ptr<Archive> Archive::FromBytes(std::string bytes, const std::string& label, std::string& error) {
    std::shared_ptr<Archive> a(new Archive());
    a->label_ = label;
    a->bytes_ = std::move(bytes);
    // Taken after the move, since a short string keeps its characters inside the string object and
    // the old address would not hold. The Archive cannot be copied, so the pointer stays good for
    // its lifetime.
    a->data_ = a->bytes_.data(), a->size_ = a->bytes_.size();
    return Opened(std::move(a), error);
}

std::shared_ptr<Archive> Archive::Opened(std::shared_ptr<Archive> a, std::string& error) {
    if (std::string why = a->Open(); !why.empty()) {
        error = a->label_ + ": not a readable archive (" + why + ")";
        return nullptr;
    }
    a->file_.GiveBack(0, a->size_);  // the directory is read; each entry comes back as it is read
    return a;
}

// Reads the central directory; what is wrong with the bytes, or "".
std::string Archive::Open() {
    const char* b = data_;
    const size_t size = size_;
    // The end record is the last thing in the file but for its comment (at most 65535 bytes).
    if (size < kEndSize) return "too short for a zip";
    // One past the last possible position, because the loop steps down before it looks. In a
    // 100-byte file the first position tried is 78.
    size_t end = size - kEndSize + 1;
    const size_t lowest = size - kEndSize > 0xffff ? size - kEndSize - 0xffff : 0;
    do {
        --end;
        // The signature alone could also turn up inside the comment, so the record's comment
        // length must also reach exactly to the end of the bytes.
        if (U32(b + end) == kEndRecord && end + kEndSize + U16(b + end + 20) == size) break;
        if (end == lowest) return "no end of central directory";
    } while (true);
    const char* e = b + end;
    if (U16(e + 4) != 0 || U16(e + 6) != 0 || U16(e + 8) != U16(e + 10)) return "split over several files";
    const size_t count = U16(e + 10);
    const size_t dirSize = U32(e + 12), dirAt = U32(e + 16);
    // All-ones fields are the format's sign that the real values are in zip64 records.
    if (count == 0xffff || dirSize == 0xffffffff || dirAt == 0xffffffff) return "zip64, which is not supported";
    // Written as a subtraction after the first test, so that no sum of two file-supplied numbers
    // can wrap round.
    if (dirAt > end || dirSize > end - dirAt) return "the central directory lies outside the archive";

    size_t at = dirAt;
    for (size_t i = 0; i < count; ++i) {
        // `at` never passes the directory's end, as the length test below covers the whole step to
        // the next record; so this subtraction cannot go below zero.
        if (dirAt + dirSize - at < kCentralSize || U32(b + at) != kCentralRecord) return "a damaged central directory";
        const char* c = b + at;
        const uint16_t flags = U16(c + 8), method = U16(c + 10);
        const size_t nameLength = U16(c + 28), extra = U16(c + 30), comment = U16(c + 32);
        if (dirAt + dirSize - at - kCentralSize < nameLength + extra + comment) return "a damaged central directory";
        std::string name(c + kCentralSize, nameLength);
        Place p;
        p.crc = U32(c + 16), p.packed = U32(c + 20), p.size = U32(c + 24);
        const size_t local = U32(c + 42);
        if (flags & 0x41) return name + " is encrypted";
        if (method != kStored && method != kDeflated) return name + " is packed in a way not supported (" + std::to_string(method) + ")";
        if (p.packed == 0xffffffff || p.size == 0xffffffff || local == 0xffffffff || U16(c + 34) != 0)
            return name + " is zip64, which is not supported";
        p.deflated = method == kDeflated;
        // This bounds what Read allocates from a declared size: 10 packed bytes may claim at most
        // 10 * 1032 + 1024 = 11344. A stored entry must have equal sizes, as Read copies `packed`
        // bytes.
        if (p.deflated ? p.size > p.packed * kMostInflation + 1024 : p.size != p.packed) return name + " has sizes that do not match";
        // Its local header: the same name and method, and its data before the central directory.
        if (local > dirAt || dirAt - local < kLocalSize || U32(b + local) != kLocalRecord) return name + " has no local header";
        const char* l = b + local;
        const size_t localName = U16(l + 26), localExtra = U16(l + 28);
        // The lengths are compared first, which keeps memcmp inside the archive. The local extra
        // field may differ in length from the central one, so it is only required to fit.
        if (U16(l + 8) != method || localName != nameLength || dirAt - local - kLocalSize < localName + localExtra ||
            std::memcmp(l + kLocalSize, name.data(), nameLength) != 0)
            return name + " does not match its local header";
        // Uses the local lengths: a header at 0 with a 5-byte name and no extra field puts the
        // data at 35.
        p.offset = local + kLocalSize + localName + localExtra;
        if (p.packed > dirAt - p.offset) return name + " runs past its archive";
        // The two vectors grow together, since Read finds an entry's place by the index of its
        // name. With duplicate names the first one is found.
        entries_.push_back(std::move(name));
        places_.push_back(p);
        at += kCentralSize + nameLength + extra + comment;
    }
    return "";
}

std::shared_ptr<Archive> Archive::FromFile(const std::string& path, std::string& error) {
    if (!std::ifstream(path, std::ios::binary)) {
        error = "Couldn't open file " + path;
        return nullptr;
    }
    std::shared_ptr<Archive> a(new Archive());
    a->label_ = path;
    a->file_ = MappedFile::Open(path);
    a->data_ = reinterpret_cast<const char*>(a->file_.data()), a->size_ = a->file_.size();
    return Opened(std::move(a), error);
}

bool Archive::Has(const std::string& entry) const {
    return std::find(entries_.begin(), entries_.end(), entry) != entries_.end();
}

std::optional<std::string> Archive::Read(const std::string& entry) const {
    auto it = std::find(entries_.begin(), entries_.end(), entry);
    if (it == entries_.end()) return std::nullopt;
    // Valid only because entries_ and places_ run in parallel.
    const Place& p = places_[static_cast<size_t>(it - entries_.begin())];
    const char* in = data_ + p.offset;
    std::string out;
    if (!p.deflated) {
        out.assign(in, p.packed);
    } else {
        out.resize(p.size);
        z_stream z{};
        // Negative window bits select raw deflate: zip entries carry no zlib header or trailer.
        if (inflateInit2(&z, -MAX_WBITS) != Z_OK) return std::nullopt;
        z.next_in = reinterpret_cast<Bytef*>(const_cast<char*>(in));
        z.avail_in = static_cast<uInt>(p.packed);
        z.next_out = reinterpret_cast<Bytef*>(out.data());
        z.avail_out = static_cast<uInt>(out.size());
        // One call is enough, as all the input and room for the whole output are given. Data that
        // inflates to more than the declared size never reaches Z_STREAM_END, and data that ends
        // early fails the total_out test.
        const int done = inflate(&z, Z_FINISH);
        const bool whole = done == Z_STREAM_END && z.total_out == p.size;
        inflateEnd(&z);
        if (!whole) return std::nullopt;
    }
    file_.GiveBack(p.offset, p.packed);
    // The CRC covers the unpacked bytes, so stored entries are checked the same way.
    const uLong crc = crc32(crc32(0L, Z_NULL, 0), reinterpret_cast<const Bytef*>(out.data()), static_cast<uInt>(out.size()));
    if (crc != p.crc) return std::nullopt;
    return out;
}
