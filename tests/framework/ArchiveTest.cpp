// Archives and built-in resources: escaped archive names, one read for two requests in a
// frame, failures that log and call nothing back, the Android location, JSON texts.
#include "framework/MgrBundle.h"
#include "framework/MgrResource.h"
#include "platform/assets/Archive.h"
#include "platform/assets/ArchiveCache.h"
#include "platform/scene/SceneLoader.h"
#include "tests/framework/FrameworkFixture.h"

namespace {

using fwtest::Bytes;
using fwtest::FrameworkTest;

// A byte outside the unreserved set becomes its two hex digits: "/" is 0x2F and gives "2F", and
// the two UTF-8 bytes of an accented e give "C3A9". Since the percent sign is dropped, names
// cannot be turned back: "50%" and "5025" both end up as "5025".
TEST(ArchiveNameTest, EscapesEverythingButUnreservedBytesAndDropsThePercent) {
    struct Case {
        const char* name;
        const char* archive;
    } cases[] = {{"Lock/NumLockView", "Lock2FNumLockView"}, {"a b", "a20b"}, {"jewelry-6-3", "jewelry-6-3"},
                 {"x_y.z~", "x_y.z~"}, {"\xC3\xA9t\xC3\xA9", "C3A9tC3A9"}, {"50%", "5025"}};
    for (auto c : cases) {
        EXPECT_EQ(MgrBundle::ArchiveNameOf(c.name), c.archive) << c.name;
        // The game looks archives up by the name the baker wrote, so the two functions have to
        // agree on each case.
        EXPECT_EQ(MgrBundle::ArchiveNameOf(c.name), BakeArchive::ArchiveName(c.name));  // as the baker names them
    }
}

TEST_F(FrameworkTest, TwoRequestsForOneUncachedArchiveInAFrameReadItOnce) {
    // Only the archive's file name is escaped; the entry inside keeps its slash and its extension.
    auto err = BakeArchive::Write(dir / "StreamingAssets/Lock2FNumLockView.zip",
                                  {{"Lock/NumLockView.json", Bytes(R"({"name": "NumLockView"})")}});
    ASSERT_EQ(err, "");
    Runtime& r = Start();
    MgrBundle* bundle = App::Bundle();
    std::vector<std::string> got;
    // Both requests are made before a frame runs, so the second arrives while the first is still
    // waiting for the archive.
    for (int i = 0; i < 2; ++i)
        bundle->LoadTemplateFromArchive("Lock2FNumLockView", "Lock/NumLockView",
                                        [&](std::shared_ptr<const Template> t) { got.push_back(t->name()); }, false);
    // HasArchive tells what is in the cache, not what is on disk: the zip exists already, but
    // nothing has been read yet.
    EXPECT_FALSE(bundle->HasArchive("Lock2FNumLockView"));
    Frames(3);
    EXPECT_EQ(got, (std::vector<std::string>{"NumLockView", "NumLockView"}));
    // Two callbacks but one read: the second request shared the first one's archive.
    EXPECT_EQ(r.Module<ArchiveCache>().readCount(), 1u);
    EXPECT_TRUE(bundle->HasArchive("Lock2FNumLockView"));
    EXPECT_EQ(bundle->cachedCount(), 1u);

    // Unload-after drops it from the cache once the asset is handed over.
    bundle->LoadTemplateFromArchive("Lock2FNumLockView", "Lock/NumLockView",
                                    [&](std::shared_ptr<const Template> t) { got.push_back(t->name()); }, true);
    // The archive is already cached, so a single frame is enough to hand the template over.
    Frames(1);
    EXPECT_EQ(got.size(), 3u);
    EXPECT_FALSE(bundle->HasArchive("Lock2FNumLockView"));
}

// Three different failures: no file, a file that is no zip, and a good zip without the wanted
// entry. The last still leaves its archive in the cache, because reading the archive itself
// succeeded.
TEST_F(FrameworkTest, MissingOrBrokenArchivesAndAssetsLogAndCallNothingBack) {
    Write("StreamingAssets/broken.zip", "this is no zip at all");
    auto err = BakeArchive::Write(dir / "StreamingAssets/ok.zip", {{"ok.json", Bytes("{}")}});
    ASSERT_EQ(err, "");
    Start();
    MgrBundle* bundle = App::Bundle();
    int calls = 0;
    auto count = [&](const std::string&) { ++calls; };
    bundle->LoadAssetFromArchive("nothere", "nothere", ".json", count, false);
    bundle->LoadAssetFromArchive("broken", "broken", ".json", count, false);
    bundle->LoadAssetFromArchive("ok", "missing", ".json", count, false);
    Frames(4);
    EXPECT_EQ(calls, 0);
    EXPECT_TRUE(Logged("error Couldn't open file " + (dir / "StreamingAssets/nothere.zip").string()));
    EXPECT_TRUE(Logged("broken.zip: not a readable archive"));
    EXPECT_FALSE(bundle->HasArchive("nothere"));
    EXPECT_FALSE(bundle->HasArchive("broken"));
    EXPECT_TRUE(bundle->HasArchive("ok"));
    bundle->UnloadAllArchives(true);
    EXPECT_FALSE(bundle->HasArchive("ok"));
}

TEST_F(FrameworkTest, ArchiveLocationIsAFileAddressExceptOnAndroid) {
    Runtime& r = Start();
    // Kept as a copy, because the runtime it came from is dropped below. The second runtime uses
    // the same content folder, so the same path is expected of it.
    std::string streaming = r.content().StreamingAssetsPath();
    EXPECT_EQ(App::Bundle()->LocationOf("title"), "file://" + streaming + "/title.zip");
    rt.reset();

    Runtime& android = Start();
    // The platform is set before the first accessor, so that the root is made on Android from the
    // start.
    android.system().SetPlatform(RuntimePlatform::Android);
    App::Instance();
    Frames(1);  // the plain path is set before the first frame
    EXPECT_EQ(App::Bundle()->LocationOf("title"), streaming + "/title.zip");
}

TEST_F(FrameworkTest, ResourcesLoadByCategoryFolder) {
    Write("Resources/Jsons/toys.json", R"({"n": 3})");
    Write("Resources/Jsons/empty.json", "");
    Write("Resources/Prefabs/Ball.json", R"({"name": "Ball"})");
    Start();
    MgrResource* res = App::Resource();
    EXPECT_EQ(res->LoadJsonText("toys"), R"({"n": 3})");
    EXPECT_EQ(res->LoadJsonText("empty"), "");
    EXPECT_EQ(res->LoadJsonText("none"), "");
    // The empty file and the missing one both read as an empty string and each logs the warning,
    // which makes two; "toys" logs none. The whole line is compared, level included.
    int warnings = 0;
    for (auto& l : logLines) warnings += l == "warning this is jsons is null !";
    EXPECT_EQ(warnings, 2);
    ASSERT_NE(res->LoadTemplate("Ball"), nullptr);
    EXPECT_EQ(res->LoadTemplate("Ball")->name(), "Ball");
    // Root stands for the Resources folder itself, so this reads Resources/App.json, while the
    // default for templates is the Prefabs folder used for Ball.
    EXPECT_EQ(res->LoadTemplate("App", ResourceRoot::Root)->name(), "App");
    // A value without a folder yields no path, and loading through it gives nullopt where a known
    // folder would give text.
    EXPECT_FALSE(MgrResource::FolderOf(static_cast<ResourceRoot>(9)).has_value());
    EXPECT_EQ(res->LoadText("toys", static_cast<ResourceRoot>(9)), std::nullopt);
    EXPECT_EQ(*MgrResource::FolderOf(ResourceRoot::AudioRoot), "Audios/");
}

}  // namespace
