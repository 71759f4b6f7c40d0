// Zip archives as the baker writes them read back entry for entry; damaged or unsupported ones
// are refused with the reason, and an entry whose bytes are damaged reads as nothing.
#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <functional>
#include <sstream>

#include "platform/assets/Archive.h"
#include "tools/baker/BakeArchive.h"

namespace {

// Bakes one small archive, keeps its bytes in a string, and checks what Archive makes of them
// whole, from a file, and after chosen header fields are overwritten. The helpers find the end
// record and the first central directory header, and each damage case patches a fresh copy at
// fixed offsets from those. Damage to the structure has to fail on opening with a reason, while
// damage to one entry's contents shows only when that entry is read.
std::vector<uint8_t> Bytes(const std::string& s) { return {s.begin(), s.end()}; }

// Gives the same entries on every call, so tests can compare what they read with a new call
// instead of keeping the baked input. The contents differ on purpose: short text, one long run of
// a single letter, bytes with hardly any repetition, and nothing at all.
std::vector<BakeArchiveEntry> Entries() {
    std::string noise;
    uint32_t x = 7;
    // The 32-bit state wraps on overflow and its top byte is taken: from 7 the first state is
    // 1025555898, which gives byte 61.
    for (int i = 0; i < 5000; ++i) noise.push_back(static_cast<char>((x = x * 1664525 + 1013904223) >> 24));
    // App.json has to stay first, since the damage cases patch the first headers and expect its
    // name in the errors.
    return {{"App.json", Bytes(R"({"name": "App", "list": [1, 2, 3, 1, 2, 3, 1, 2, 3]})")},
            {"Lock/NumLockView.json", Bytes(std::string(20000, 'a'))},
            {"noise.bin", Bytes(noise)},
            {"empty.txt", {}}};
}

// The baker's archive of Entries(), as bytes.
std::string Baked() {
    // Baked once per test process, on first use. The process id in the file name keeps test
    // processes running side by side from overwriting each other's file.
    static const std::string bytes = [] {
        auto path = std::filesystem::temp_directory_path() / ("toyclaw-zip-" + std::to_string(::getpid()) + ".zip");
        EXPECT_EQ(BakeArchive::Write(path, Entries()), "");
        std::ifstream in(path, std::ios::binary);
        std::ostringstream ss;
        ss << in.rdbuf();
        std::filesystem::remove(path);
        return ss.str();
    }();
    return bytes;
}

// Reads four bytes, lowest first: 50 4b 05 06 gives 0x06054b50. Each char becomes unsigned first,
// or a byte of 0x80 and up could sign-extend over the higher bits; the top byte is widened before
// its shift so that it does not run into an int's sign bit.
uint32_t U32(const std::string& b, size_t at) {
    return static_cast<uint8_t>(b[at]) | static_cast<uint8_t>(b[at + 1]) << 8 | static_cast<uint8_t>(b[at + 2]) << 16 |
           static_cast<uint32_t>(static_cast<uint8_t>(b[at + 3])) << 24;
}
// Overwrites two bytes in place, low one first (40 becomes 28 00), so the length and every other
// offset stay as they were.
void Put16(std::string& b, size_t at, uint16_t v) { b[at] = static_cast<char>(v & 0xff), b[at + 1] = static_cast<char>(v >> 8); }
// Low half first, then the high half: 0x100000 is written as 00 00 10 00.
void Put32(std::string& b, size_t at, uint32_t v) { Put16(b, at, static_cast<uint16_t>(v)), Put16(b, at + 2, static_cast<uint16_t>(v >> 16)); }
// Searches from the back because the end record comes last. The callers add to the result without
// checking it, so the bytes passed in must still have their end record.
size_t EndRecord(const std::string& b) { return b.rfind("PK\x05\x06"); }
// The end record holds the directory's offset at +16, and the directory begins with the first
// entry's header.
size_t FirstCentral(const std::string& b) { return U32(b, EndRecord(b) + 16); }

}  // namespace

TEST(ZipArchive, ReadsEveryEntryTheBakerWrote) {
    std::string error;
    auto a = Archive::FromBytes(Baked(), "baked.zip", error);
    ASSERT_NE(a, nullptr) << error;
    EXPECT_EQ(a->label(), "baked.zip");
    std::vector<std::string> names;
    for (const auto& e : Entries()) {
        names.push_back(e.name);
        auto got = a->Read(e.name);
        ASSERT_TRUE(got.has_value()) << e.name;
        EXPECT_EQ(*got, std::string(e.data.begin(), e.data.end())) << e.name;
    }
    // The names come back in the order they were written.
    EXPECT_EQ(a->entries(), names);
    EXPECT_TRUE(a->Has("Lock/NumLockView.json"));
    // A folder that is only part of an entry's name does not count as an entry.
    EXPECT_FALSE(a->Has("Lock"));
    EXPECT_FALSE(a->Read("missing.json").has_value());

    // An archive comment after the end record is skipped over.
    std::string commented = Baked() + "made by the baker";
    // The end record's comment length must match the 17 characters appended above.
    Put16(commented, EndRecord(commented) + 20, 17);
    auto c = Archive::FromBytes(commented, "commented.zip", error);
    ASSERT_NE(c, nullptr) << error;
    EXPECT_EQ(c->Read("App.json"), a->Read("App.json"));
}

// Read from its file, an archive is mapped and gives back each entry's pages once read: a
// second read of an entry reads them again, the same bytes.
TEST(ZipArchive, FromAFileReadsAsFromItsBytesAndAgain) {
    auto path = std::filesystem::temp_directory_path() / ("toyclaw-zipfile-" + std::to_string(::getpid()) + ".zip");
    const std::string baked = Baked();
    // The temporary stream closes at the end of this statement, so the file is complete before it
    // is opened as an archive.
    std::ofstream(path, std::ios::binary).write(baked.data(), static_cast<std::streamsize>(baked.size()));
    std::string error;
    auto a = Archive::FromFile(path.string(), error);
    ASSERT_NE(a, nullptr) << error;
    EXPECT_EQ(a->label(), path.string());
    for (const auto& e : Entries())
        for (int time = 0; time < 2; ++time) EXPECT_EQ(a->Read(e.name), std::string(e.data.begin(), e.data.end())) << e.name;
    // Let go of first, so that the archive no longer holds the file when it is removed.
    a.reset();
    std::filesystem::remove(path);
}

TEST(ZipArchive, RefusesDamagedAndUnsupportedArchivesWithTheReason) {
    const std::string baked = Baked();
    // Each case breaks one thing and leaves the rest in order, so that the intended check is the
    // one to refuse. The two entry counts at +8 and +10 are changed together to keep them in
    // agreement. Cutting off 5 bytes keeps the end record's signature but leaves the record itself
    // incomplete.
    struct Case {
        const char* what;
        std::function<void(std::string&)> damage;
        const char* reason;
    } cases[] = {
        {"no bytes", [](std::string& b) { b.clear(); }, "too short"},
        {"not a zip", [](std::string& b) { b = std::string(100, 'x'); }, "no end of central directory"},
        {"cut short", [](std::string& b) { b.resize(b.size() - 5); }, "no end of central directory"},
        {"a comment longer than the file", [](std::string& b) { Put16(b, EndRecord(b) + 20, 40); }, "no end of central directory"},
        {"directory past the end", [](std::string& b) { Put32(b, EndRecord(b) + 16, static_cast<uint32_t>(b.size())); },
         "outside the archive"},
        {"split", [](std::string& b) { Put16(b, EndRecord(b) + 4, 1); }, "split"},
        {"zip64", [](std::string& b) { Put16(b, EndRecord(b) + 8, 0xffff), Put16(b, EndRecord(b) + 10, 0xffff); }, "zip64"},
        {"more entries than recorded", [](std::string& b) { Put16(b, EndRecord(b) + 8, 9), Put16(b, EndRecord(b) + 10, 9); },
         "damaged central directory"},
        {"encrypted", [](std::string& b) { Put16(b, FirstCentral(b) + 8, 1); }, "App.json is encrypted"},
        {"bzip2", [](std::string& b) { Put16(b, FirstCentral(b) + 10, 12); }, "not supported (12)"},
        {"a size that cannot inflate", [](std::string& b) { Put32(b, FirstCentral(b) + 24, 0x7fffffff); }, "sizes that do not match"},
        {"packed past the directory", [](std::string& b) { Put32(b, FirstCentral(b) + 20, 0x100000); }, "runs past its archive"},
        {"a local header elsewhere", [](std::string& b) { Put32(b, FirstCentral(b) + 42, 3); }, "no local header"},
        {"another name in the local header", [](std::string& b) { b[30] = 'X'; }, "does not match its local header"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        // Damage goes into a copy, so no case builds on the one before.
        std::string bytes = baked;
        c.damage(bytes);
        std::string error;
        EXPECT_EQ(Archive::FromBytes(bytes, "bad.zip", error), nullptr);
        // rfind with position 0 matches only at the very start, so this checks the prefix.
        EXPECT_EQ(error.rfind("bad.zip: not a readable archive (", 0), 0u) << error;
        EXPECT_NE(error.find(c.reason), std::string::npos) << error;
    }
}

TEST(ZipArchive, AnEntryWithDamagedBytesReadsAsNothing) {
    std::string bytes = Baked();
    std::string error;
    const size_t local = U32(bytes, FirstCentral(bytes) + 42);
    // An entry's data follows 30 fixed bytes, its name and its extra field: with the 8 letters of
    // App.json and no extra field, it starts 38 bytes after the local header. Only the low byte of
    // each length is read, which is enough below 256.
    const size_t data = local + 30 + static_cast<uint8_t>(bytes[local + 26]) + static_cast<uint8_t>(bytes[local + 28]);
    // The headers still agree well enough for the archive to open; only unpacking the entry and
    // checking its size and CRC can tell. Both XORs use a nonzero value, so the byte or CRC is
    // sure to change.
    struct Case {
        const char* what;
        std::function<void(std::string&)> damage;
    } cases[] = {
        {"a byte of its deflated data", [&](std::string& b) { b[data + 3] = static_cast<char>(b[data + 3] ^ 0x5a); }},
        {"its CRC", [&](std::string& b) { Put32(b, FirstCentral(b) + 16, U32(b, FirstCentral(b) + 16) ^ 1); }},
        {"a size one short", [&](std::string& b) { Put32(b, FirstCentral(b) + 24, U32(b, FirstCentral(b) + 24) - 1); }},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        std::string damaged = bytes;
        c.damage(damaged);
        auto a = Archive::FromBytes(damaged, "bad.zip", error);
        ASSERT_NE(a, nullptr) << error;
        EXPECT_FALSE(a->Read("App.json").has_value());
        EXPECT_TRUE(a->Read("noise.bin").has_value()) << "the other entries read as ever";
    }
}
