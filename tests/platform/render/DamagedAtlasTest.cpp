// Damaged atlas descriptions: a value of the wrong type or an absurd number is an error naming
// the file, the sprite and the field; that sprite is left out and the page's others load.
#include <gtest/gtest.h>
#include <unistd.h>

#include <cmath>
#include <filesystem>
#include <fstream>

#include "platform/Runtime.h"
#include "platform/render/SpriteStore.h"
#include "platform/render/TextureStore.h"

namespace {

class DamagedAtlasTest : public ::testing::Test {
protected:
    // The process id keeps test processes running side by side out of each other's files. Tests
    // within one process share the path, which is why TearDown removes the whole directory.
    std::filesystem::path dir = std::filesystem::temp_directory_path() / ("toyclaw-atlas-" + std::to_string(::getpid()));
    std::unique_ptr<Runtime> rt;
    std::vector<std::string> errors;

    void SetUp() override {
        std::filesystem::create_directories(dir / "Atlases");
        std::vector<uint8_t> px(16 * 16 * 4, 255);
        TextureStore::SavePng((dir / "Atlases/page.png").string(), 16, 16, px.data());
        RuntimeSettings s;
        s.contentDir = dir.string();
        rt = std::make_unique<Runtime>(s);
        // The sink holds a pointer to this fixture and keeps only errors, so Logged never matches
        // a warning or an info line.
        rt->log().AddSink([this](double, LogLevel l, const std::string& t) {
            if (l == LogLevel::Error) errors.push_back(t);
        });
    }
    void TearDown() override {
        // The members would be destroyed in reverse order, errors before rt. Ending the runtime
        // here means that anything it logs while shutting down still finds a living vector.
        rt.reset();
        std::filesystem::remove_all(dir);
    }
    // Both arguments are pasted in as raw JSON. The page text must be empty or start with a comma,
    // as it follows the height; the damaged text is the whole value of "bad", and an empty one
    // leaves that sprite out. The temporary stream closes at the end of the statement, so the file
    // is complete before a load reads it.
    void WritePage(const std::string& page, const std::string& damaged) {
        std::ofstream(dir / "Atlases/page.json") << R"({"image": "page.png", "width": 16, "height": 16)" << page
                                                  << R"(, "sprites": {"good": {"x": 0, "y": 0, "w": 8, "h": 8, "pivot": [0.5, 0]})"
                                                  << (damaged.empty() ? "" : ", \"bad\": " + damaged) << "}}";
    }
    // Matches any part of a message, so a case may leave out the file name in front or the wording
    // at the end.
    bool Logged(const std::string& text) const {
        for (auto& e : errors)
            if (e.find(text) != std::string::npos) return true;
        return false;
    }
};

TEST_F(DamagedAtlasTest, ADamagedSpriteIsAnErrorAndLeftOutWhileThePageLoads) {
    // Besides wrong types, the cases hold numbers that are valid as doubles but not as floats:
    // 1e308 is beyond the float range, and 1e-308 would shrink to zero.
    struct Case {
        const char* sprite;
        const char* error;
    } cases[] = {
        {R"({"x": "left", "w": 8, "h": 8})", "Atlases/page.json: sprites/bad: x: expected a number from 0 to 16384"},
        {R"({"w": 1e308, "h": 8})", "sprites/bad: w: expected a number from 0 to 16384"},
        {R"({"w": 8, "h": 8, "ppu": 1e-308})", "sprites/bad: ppu: expected a number from 0.01 to 100000"},
        {R"({"w": 8, "h": 8, "pivot": {"x": 0.5}})", "sprites/bad: pivot: expected [x, y]"},
        {R"({"w": 8, "h": 8, "pivot": ["middle", 0]})", "sprites/bad: pivot: expected [x, y]"},
        {R"({"w": 8, "h": 8, "pivot": [1e308, 0]})", "sprites/bad: pivot: expected [x, y]"},
        {R"("a sprite")", "sprites/bad: (sprite): expected"},
    };
    SpriteStore& store = rt->Module<SpriteStore>();
    for (auto& c : cases) {
        SCOPED_TRACE(c.sprite);
        // Without this, a message from an earlier case could satisfy the check for this one.
        errors.clear();
        WritePage("", c.sprite);
        store.Clear();
        // A damaged sprite does not fail the load. Only damage to the page itself, such as the
        // density in the next test, makes it return false.
        EXPECT_TRUE(store.LoadAtlas((dir / "Atlases/page.json").string()));
        EXPECT_TRUE(Logged(c.error)) << (errors.empty() ? "no error" : errors.front());
        EXPECT_FALSE(store.Has("bad"));
        const Sprite* good = store.TryFind("good");
        ASSERT_NE(good, nullptr);
        // 8 pixels make 0.08 units, so 100 pixels go to a unit when the page gives neither a
        // density nor a ppu.
        EXPECT_FLOAT_EQ(good->size.x, 0.08f);
        EXPECT_FLOAT_EQ(good->pivot.y, 0.f);
    }
}

TEST_F(DamagedAtlasTest, ADamagedPageOrManifestEntryIsAnErrorNotACrash) {
    SpriteStore& store = rt->Module<SpriteStore>();
    WritePage(R"(, "density": "high")", "");
    EXPECT_FALSE(store.LoadAtlas((dir / "Atlases/page.json").string()));
    EXPECT_TRUE(Logged("Atlases/page.json: density: expected a number from 0.01 to 100"));

    // The manifest names a page's file by a number: that page is skipped with an error.
    errors.clear();
    WritePage("", "");
    std::ofstream(dir / "content.json") << R"({"atlases": {"page": {"json": 5}, "other": "x"}})";
    // LoadAtlas is not called after this: the store finds the manifest and the page by itself, so
    // the log is checked only after the lookup.
    store.Clear();
    EXPECT_TRUE(store.Has("good"));  // the default file name serves
    EXPECT_TRUE(Logged("content.json: atlases/page: json: expected a string"));
    EXPECT_TRUE(Logged("content.json: atlases/other: (entry): expected"));
}

}  // namespace
