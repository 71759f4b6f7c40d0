// Archives hold exactly the entries the game's loaders look for, and rebakes are byte-identical.
#include "tests/tools/BakeFixture.h"

#include <cstdio>
#include <nlohmann/json.hpp>
#include <zip.h>

#include <ctime>

#include "tools/baker/BakeArchive.h"

// Bakes a small source tree and reads the results back: zip names, the single entry in each, its
// bytes and time stamp, and the manifest that describes them. WriteContent supplies the same
// sources to the tests that bake, and the expected counts of archives and files follow from it.
// The name escaping is tested separately, without a bake.
class BakeArchives : public BakeFixture {
protected:
    // One scene, two templates, one sound and one sprite. The first four give an archive each; the
    // sprite is there to show that art gets none. Adding a source here changes the counts of 4 and
    // 11 below.
    void WriteContent() {
        Write("scenes/title.json", R"({"objects": [{"name": "Main Camera"}]})");
        Write("templates/App.json", R"({"name": "App"})");
        Write("templates/Lock/NumLockView.json", R"({"name": "NumLockView"})");
        Write("sounds/button.json", R"({"voices": [{"instrument": "marimba", "freq": "G5", "length": 0.03}]})");
        Write("art/ui/dot.svg", BoxSvg(8, 8));
    }
};

TEST(BakeArchiveNames, EscapedWithThePercentSignsRemoved) {
    // A slash would be %2F and becomes 2F; the percent sign itself is %25 and becomes 25. Text
    // outside ASCII is escaped byte by byte, so the two UTF-8 bytes of one letter give C3BC.
    // Letters, digits, hyphen, underscore, dot and tilde pass through.
    struct { const char* asset; const char* archive; } cases[] = {
        {"jewelry-6-3", "jewelry-6-3"}, {"Lock/NumLockView", "Lock2FNumLockView"}, {"a b", "a20b"},
        {"x%y", "x25y"}, {"snake_case.v2~", "snake_case.v2~"}, {"\xC3\xBC", "C3BC"},
    };
    for (auto& c : cases) EXPECT_EQ(BakeArchive::ArchiveName(c.asset), c.archive) << c.asset;
}

TEST_F(BakeArchives, EachSceneTemplateAndClipHasItsArchiveWithItsEntry) {
    WriteContent();
    BakeResult r = Bake();
    ASSERT_TRUE(r.ok) << Joined(r.errors);
    // The zip's name is escaped but the entry inside keeps its slash. The third column is the
    // loose output file whose bytes the entry must equal.
    struct { const char* zip; const char* entry; const char* same; } cases[] = {
        {"title.zip", "title.json", "Scenes/title.json"},
        {"App.zip", "App.json", "Resources/App.json"},
        {"Lock2FNumLockView.zip", "Lock/NumLockView.json", "Resources/Prefabs/Lock/NumLockView.json"},
        {"button.zip", "button.ogg", "Resources/Audios/button.ogg"},
    };
    for (auto& c : cases) {
        SCOPED_TRACE(c.zip);
        auto zip = out / "StreamingAssets" / c.zip;
        // Comparing the whole list also rules out extra entries.
        EXPECT_EQ(BakeArchive::List(zip), std::vector<std::string>{c.entry});
        std::vector<uint8_t> data = BakeArchive::Read(zip, c.entry);
        EXPECT_EQ(std::string(data.begin(), data.end()), Read(out / c.same));
        // Every entry carries the same fixed time (2020-01-01 00:00 local), never the bake's.
        int err = 0;
        // Opened with libzip directly, because the test needs the entry's time stamp as well as
        // its bytes.
        zip_t* za = zip_open(zip.c_str(), ZIP_RDONLY, &err);
        ASSERT_NE(za, nullptr);
        zip_stat_t st;
        ASSERT_EQ(zip_stat_index(za, 0, 0, &st), 0);
        std::tm t{};
        time_t mtime = st.mtime;
        // Zip times carry no time zone, so the stamp is read as local time; in UTC the date could
        // shift by a day. Day 0 of the year is 1 January.
        localtime_r(&mtime, &t);
        EXPECT_EQ(t.tm_year + 1900, 2020);
        EXPECT_EQ(t.tm_yday, 0);
        EXPECT_EQ(t.tm_hour * 60 + t.tm_min, 0);
        zip_discard(za);
    }
    // Sprites are not streamed: nothing else is in the folder.
    size_t zips = 0;
    for (const auto& e : std::filesystem::directory_iterator(out / "StreamingAssets")) zips += e.path().extension() == ".zip";
    EXPECT_EQ(zips, 4u);

    // The manifest tells the runtime the same without opening anything.
    auto manifest = nlohmann::json::parse(Read(out / "content.json"));
    EXPECT_EQ(manifest["archives"]["Lock2FNumLockView"]["asset"], "Lock/NumLockView");
    EXPECT_EQ(manifest["templates"]["Lock/NumLockView"]["archive"], "Lock2FNumLockView");
    EXPECT_EQ(manifest["scenes"]["title"]["archive"], "title");
    EXPECT_EQ(manifest["templates"]["/App"]["file"], "Resources/App.json");  // loaded as "/App"
    EXPECT_FALSE(manifest["templates"].contains("App"));
    EXPECT_EQ(manifest["clips"]["button"]["archive"], "button");
    EXPECT_EQ(manifest["sprites"]["dot"]["atlas"], "ui");
}

TEST_F(BakeArchives, UnzipReadsThem) {
    // A non-zero status means the shell found no unzip, and the test is skipped rather than
    // failed.
    if (std::system("command -v unzip > /dev/null 2>&1") != 0) GTEST_SKIP() << "unzip is not installed";
    WriteContent();
    ASSERT_TRUE(Bake().ok);
    std::string cmd = "unzip -l '" + (out / "StreamingAssets/Lock2FNumLockView.zip").string() + "' 2>&1";
    FILE* p = popen(cmd.c_str(), "r");
    ASSERT_NE(p, nullptr);
    std::string listing;
    char buf[256];
    while (fgets(buf, sizeof buf, p)) listing += buf;
    // pclose gives unzip's exit status, and 0 means it accepted the archive. Its error output is
    // in the listing too, so a failure prints the reason.
    EXPECT_EQ(pclose(p), 0) << listing;
    EXPECT_NE(listing.find("Lock/NumLockView.json"), std::string::npos) << listing;
    EXPECT_NE(listing.find("1 file"), std::string::npos) << listing;
}

TEST_F(BakeArchives, TwoBakesOfTheSameContentAreByteIdentical) {
    WriteContent();
    ASSERT_TRUE(Bake(root / "one").ok);
    ASSERT_TRUE(Bake(root / "two").ok);
    size_t compared = 0;
    for (const auto& e : std::filesystem::recursive_directory_iterator(root / "one")) {
        // The stamps file is the bake's own record, not content, so it is left out of the
        // comparison.
        if (!e.is_regular_file() || e.path().filename() == ".bake-stamps.json") continue;
        auto rel = std::filesystem::relative(e.path(), root / "one");
        EXPECT_EQ(Read(e.path()), Read(root / "two" / rel)) << rel;
        ++compared;
    }
    // Keeps the loop from passing without having compared anything.
    EXPECT_GE(compared, 11u);  // 4 outputs + 4 archives + atlas png and json + manifest
}
