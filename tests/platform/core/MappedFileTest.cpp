// A file's bytes mapped: they read as the file, pages given back read the same again, and a
// file that cannot be read is empty.
#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>

#include "platform/core/MappedFile.h"
#include "tests/platform/core/ResidentBytes.h"

namespace {

struct TempFile {
    std::filesystem::path path;
    explicit TempFile(const std::vector<uint8_t>& bytes, const std::string& name = "bytes") {
        path = std::filesystem::temp_directory_path() / ("toyclaw-mapped-" + std::to_string(::getpid()) + "-" + name);
        std::ofstream(path, std::ios::binary).write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
    }
    ~TempFile() { std::filesystem::remove(path); }
};

std::vector<uint8_t> Pattern(size_t n) {
    std::vector<uint8_t> b(n);
    uint32_t x = 12345;
    for (auto& v : b) v = static_cast<uint8_t>((x = x * 1103515245 + 12345) >> 16);
    return b;
}

}  // namespace

#ifdef __EMSCRIPTEN__
#define SKIP_WITHOUT_PAGES() GTEST_SKIP() << "the web build reads files into memory: no pages to give back"
#else
#define SKIP_WITHOUT_PAGES() (void)0
#endif

TEST(MappedFile, ReadsTheFileAndGivenBackPagesReadTheSameAgain) {
    SKIP_WITHOUT_PAGES();
    const auto bytes = Pattern(10 * 4096 + 123);  // a part page at the end
    TempFile file(bytes);
    MappedFile f = MappedFile::Open(file.path.string());
    ASSERT_TRUE(f.mapped());
    ASSERT_EQ(f.size(), bytes.size());
    EXPECT_TRUE(std::equal(bytes.begin(), bytes.end(), f.data()));
    const long long all = ResidentBytes(f.data());
    EXPECT_GT(all, 0);

    // Part pages at either side of a range stay; the whole ones inside go.
    f.GiveBack(4096 + 1, 4 * 4096);
    EXPECT_TRUE(std::equal(bytes.begin(), bytes.end(), f.data()));
    f.GiveBackAll();
    EXPECT_EQ(ResidentBytes(f.data()), 0);
    EXPECT_TRUE(std::equal(bytes.begin(), bytes.end(), f.data())) << "read again from the file";
    EXPECT_EQ(f.data()[bytes.size() - 1], bytes.back());

    // Ranges past the end or empty change nothing; moving keeps the bytes where they are.
    f.GiveBack(bytes.size(), 10);
    f.GiveBack(0, 0);
    const uint8_t* at = f.data();
    MappedFile moved = std::move(f);
    EXPECT_EQ(moved.data(), at);
    EXPECT_TRUE(f.empty());
    EXPECT_TRUE(std::equal(bytes.begin(), bytes.end(), moved.data()));
}

TEST(MappedFile, AWholePageInsideARangeGoesAndItsNeighboursStay) {
    SKIP_WITHOUT_PAGES();
    const auto bytes = Pattern(4 * 4096);
    TempFile file(bytes, "pages");
    MappedFile f = MappedFile::Open(file.path.string());
    ASSERT_TRUE(f.mapped());
    ASSERT_TRUE(std::equal(bytes.begin(), bytes.end(), f.data()));  // every page in
    const long long before = ResidentBytes(f.data());
    ASSERT_EQ(before, 4 * 4096);
    f.GiveBack(4096 - 1, 2 * 4096 + 2);  // pages 1 and 2 whole, 0 and 3 in part
    EXPECT_EQ(ResidentBytes(f.data()), 2 * 4096);
}

TEST(MappedFile, MissingEmptyAndInMemory) {
    EXPECT_TRUE(MappedFile::Open("/nonexistent/toyclaw/file.tcpx").empty());
    EXPECT_TRUE(MappedFile::Open(std::filesystem::temp_directory_path().string()).empty()) << "a folder";
    TempFile empty({}, "empty");
    MappedFile e = MappedFile::Open(empty.path.string());
    EXPECT_TRUE(e.empty());
    EXPECT_FALSE(e.mapped());

    // Bytes in memory stay whatever is given back.
    MappedFile m(std::vector<uint8_t>{1, 2, 3});
    EXPECT_FALSE(m.mapped());
    m.GiveBackAll();
    ASSERT_EQ(m.size(), 3u);
    EXPECT_EQ(m.data()[2], 3);
}
