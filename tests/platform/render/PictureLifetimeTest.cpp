// When pictures are read and let go never shows on screen: read ahead at a scene's start or
// on first use, let go after a scene change, given back by the SDL renderer and uploaded again,
// the same pixels are drawn.
#include <gtest/gtest.h>

#include "platform/Runtime.h"
#include "platform/render/PictureCodec.h"
#include "platform/render/RenderModule.h"
#include "platform/render/SdlRenderBackend.h"
#include "platform/render/SpriteStore.h"
#include "platform/render/TextureStore.h"
#include "platform/scene/SceneLoader.h"
#include "tests/platform/render/RenderFixture.h"

namespace {

// Loads small scenes into a Runtime that draws into memory, then compares the frames and the byte
// counts TextureStore reports. The helpers add the fixture's atlas in the picture format, start a
// runtime on that folder and draw one frame on request. Tests write their files before making the
// runtime, and call SetDrawEveryFrame before loading a scene, because loading is the step that may
// start reads. The last two tests announce a scene change and run frames until unused pixels are
// dropped, then ask for the pictures again.
constexpr const char* kScene = R"({"objects": [
  {"name": "Main Camera", "position": [0, 0, -10], "tag": "MainCamera",
   "components": [{"type": "Camera", "orthographicSize": 2, "backgroundColor": "#203040"}]},
  {"name": "Red", "position": [-1, 0, 0], "components": [{"type": "SpriteRenderer", "sprite": "red"}]},
  {"name": "Panel", "position": [1, 0, 0], "components": [{"type": "SpriteRenderer", "sprite": "panel"}]},
  {"name": "Hidden", "active": false, "components": [{"type": "SpriteRenderer", "sprite": "blue"}]}
]})";

// The fixture's atlas also in the game's own format, as the baker writes it.
void AddOwnFormat(const RenderFixture& fx) {
    int w = 0, h = 0;
    std::vector<uint8_t> px;
    ASSERT_TRUE(TextureStore::LoadPng((fx.dir / "Atlases/fix.png").string(), w, h, px));
    std::vector<uint8_t> bytes = PictureCodec::Encode(w, h, px.data(), static_cast<size_t>(w) * 4);
    std::ofstream(fx.dir / "Atlases/fix.tcpx", std::ios::binary).write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
    std::string meta;
    {
        // The reader has its own block so that it is closed before the same file is opened for
        // writing below. That opening empties the file, so its text must already be in meta.
        std::ifstream in(fx.dir / "Atlases/fix.json");
        meta.assign(std::istreambuf_iterator<char>(in), {});
    }
    // Replacing zero characters is an insertion: the new key lands just before "image", which
    // stays, so the atlas names both files. Without an "image" key, find gives npos and replace
    // throws.
    meta.replace(meta.find("\"image\""), 0, "\"pixels\": \"fix.tcpx\", ");
    std::ofstream(fx.dir / "Atlases/fix.json") << meta;
}

// Each call gives a runtime with its own TextureStore, so a picture read in one run cannot hide a
// missing read in the next. At 160 x 90 with orthographicSize 2 the view is 4 units high and about
// 7.1 wide, which keeps the sprites of kScene at x = -1 and x = 1 in sight.
std::unique_ptr<Runtime> MakeRuntime(const RenderFixture& fx) {
    RuntimeSettings s;
    s.contentDir = fx.root();
    s.screenWidth = 160;
    s.screenHeight = 90;
    return std::make_unique<Runtime>(s);
}

// EXPECT is used because the ASSERT macros return without a value, which a function returning
// pixels cannot do. After a failed draw the test carries on with whatever px holds.
std::vector<uint8_t> Drawn(Runtime& rt) {
    std::vector<uint8_t> px;
    int w = 0, h = 0;
    EXPECT_TRUE(rt.Module<RenderModule>().RenderToPixels(px, w, h));
    return px;
}

TEST(PictureLifetime, ReadAheadOrNotTheFramesAreTheSame) {
    RenderFixture fx("lifetime_ahead");
    AddOwnFormat(fx);
    std::vector<uint8_t> frames[2];
    for (int ahead = 0; ahead < 2; ++ahead) {
        auto rt = MakeRuntime(fx);
        rt->Module<RenderModule>().SetDrawEveryFrame(ahead == 1);
        EXPECT_EQ(rt->Module<TextureStore>().readAhead(), ahead == 1);
        ASSERT_TRUE(rt->loader().LoadSceneText(kScene, "Scenes/s.json", "s"));
        rt->Frame(1.0 / 60);
        frames[ahead] = Drawn(*rt);
    }
    // Two empty pictures would compare equal, so this must hold before the comparison below means
    // anything.
    ASSERT_FALSE(frames[0].empty());
    EXPECT_TRUE(frames[0] == frames[1]);
}

TEST(PictureLifetime, AScenesActiveObjectsAndTheirTemplatesAreReadAhead) {
    RenderFixture fx("lifetime_which");
    AddOwnFormat(fx);
    // A second page, for sprites of objects that are not shown at the start.
    std::filesystem::copy_file(fx.dir / "Atlases/fix.tcpx", fx.dir / "Atlases/other.tcpx");
    std::ofstream(fx.dir / "Atlases/other.json") << R"({"pixels": "other.tcpx", "width": 64, "height": 32,
        "sprites": {"lone": {"x": 0, "y": 0, "w": 16, "h": 16}}})";
    std::filesystem::create_directories(fx.dir / "Resources/Prefabs");
    std::ofstream(fx.dir / "Resources/Prefabs/Shown.json") << R"({"name": "Shown", "children": [
        {"name": "Part", "components": [{"type": "SpriteRenderer", "sprite": "red"}]}]})";
    // The template's own root is inactive, so "Closed" starts hidden although its scene entry does
    // not say so.
    std::ofstream(fx.dir / "Resources/Prefabs/Panel.json") << R"({"name": "Panel", "active": false,
        "components": [{"type": "SpriteRenderer", "sprite": "lone"}]})";
    const char* scene = R"({"objects": [
      {"name": "Hidden", "active": false, "components": [{"type": "SpriteRenderer", "sprite": "lone"}]},
      {"name": "Closed", "template": "Panel"},
      {"name": "Machine", "template": "Shown"}]})";
#ifdef __EMSCRIPTEN__
    const bool threads = false;  // the web build reads every picture on first use
#else
    const bool threads = true;
#endif
    for (int draws = 0; draws < 2; ++draws) {
        auto rt = MakeRuntime(fx);
        rt->Module<RenderModule>().SetDrawEveryFrame(draws == 1);
        ASSERT_TRUE(rt->loader().LoadSceneText(scene, "Scenes/s.json", "s"));
        TextureStore& textures = rt->Module<TextureStore>();
        // No frame has run yet, so a read seen here was started by loading the scene and not by
        // drawing.
        EXPECT_EQ(textures.HasOrReads(rt->Module<SpriteStore>().Find("red")->texture), threads && draws == 1)
            << "a template's child shows at the start; read ahead only in a run that draws";
        EXPECT_FALSE(textures.HasOrReads(rt->Module<SpriteStore>().Find("lone")->texture)) << "only inactive objects show it";
    }
}

TEST(PictureLifetime, AScenesFirstFrameDecodesOnlyTheRowsItDraws) {
    RenderFixture fx("lifetime_tiles");
    // A picture of four bands: a sprite in the first and one in the last.
    constexpr int kW = 64, kH = 4 * PictureCodec::kBandRows;
    std::vector<uint8_t> px(static_cast<size_t>(kW) * kH * 4);
    // Every fourth byte is alpha and stays 255. The colour bytes repeat after 1280 bytes, which is
    // five rows of 256; a whole band is 64 rows, not a multiple of five, so rows taken from a
    // wrong band would show different colours.
    for (size_t i = 0; i < px.size(); ++i) px[i] = static_cast<uint8_t>(i % 4 == 3 ? 255 : i * 7 / 5);
    std::vector<uint8_t> bytes = PictureCodec::Encode(kW, kH, px.data(), static_cast<size_t>(kW) * 4);
    std::ofstream(fx.dir / "Atlases/bands.tcpx", std::ios::binary).write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
    // The height is written out as 256 and must stay equal to kH. With bands of 64 rows, "top"
    // (rows 8 to 23) lies in band 0, "middle" (100 to 115) in band 1 and "bottom" (220 to 235) in
    // band 3.
    std::ofstream(fx.dir / "Atlases/bands.json") << R"({"pixels": "bands.tcpx", "width": 64, "height": 256,
        "sprites": {"top": {"x": 8, "y": 8, "w": 16, "h": 16}, "bottom": {"x": 8, "y": 220, "w": 16, "h": 16},
                    "middle": {"x": 8, "y": 100, "w": 16, "h": 16}}})";
    // "Away" is active but stands at x = 100, while the view reaches only about 3.6 units to each
    // side. Its band must therefore stay undecoded, as must that of the inactive "Hidden".
    const char* scene = R"({"objects": [
      {"name": "Main Camera", "position": [0, 0, -10], "tag": "MainCamera",
       "components": [{"type": "Camera", "orthographicSize": 2}]},
      {"name": "Shown", "components": [{"type": "SpriteRenderer", "sprite": "top"}]},
      {"name": "Away", "position": [100, 0, 0], "components": [{"type": "SpriteRenderer", "sprite": "bottom"}]},
      {"name": "Hidden", "active": false, "components": [{"type": "SpriteRenderer", "sprite": "middle"}]}]})";
    // Bytes of one decoded band: 64 x 64 pixels x 4 = 16384. Decoding a second full band would go
    // past this limit.
    const size_t band = size_t{kW} * PictureCodec::kBandRows * 4;
    std::vector<uint8_t> frames[2];
    for (int draws = 0; draws < 2; ++draws) {
        auto rt = MakeRuntime(fx);
        rt->Module<RenderModule>().SetDrawEveryFrame(draws == 1);
        ASSERT_TRUE(rt->loader().LoadSceneText(scene, "Scenes/s.json", "s"));
        TextureStore& textures = rt->Module<TextureStore>();
        EXPECT_EQ(textures.tileBytes(), 0u) << "only the file is read before the first frame";
        rt->Frame(1.0 / 60);
        if (draws == 1) {
            EXPECT_GT(textures.tileBytes(), 0u);
            EXPECT_LE(textures.tileBytes(), band) << "the rows the shown sprite reads, of its band only";
        }
        frames[draws] = Drawn(*rt);
    }
    EXPECT_TRUE(frames[0] == frames[1]);
    // Hidden before the first frame draws it: nothing is decoded for it.
    auto rt = MakeRuntime(fx);
    rt->Module<RenderModule>().SetDrawEveryFrame(true);
    ASSERT_TRUE(rt->loader().LoadSceneText(scene, "Scenes/s.json", "s"));
    // The object is switched off after loading, when its picture may already have been asked for,
    // but before any frame could draw it.
    rt->world().Find("Shown")->SetActive(false);
    rt->Frame(1.0 / 60);
    EXPECT_EQ(rt->Module<TextureStore>().tileBytes(), 0u);
}

TEST(PictureLifetime, ArtNotAskedForSinceASceneChangeIsLetGo) {
    RenderFixture fx("lifetime_sweep");
    AddOwnFormat(fx);
    auto rt = MakeRuntime(fx);
    TextureStore& textures = rt->Module<TextureStore>();
    // The same image under two file names gives two separate textures of 64 x 32 x 4 = 8192 bytes,
    // so one can be dropped while the other stays.
    TextureId kept = textures.LoadLater("Atlases/fix.tcpx", 64, 32);
    TextureId old = textures.LoadLater("Atlases/fix.png", 64, 32);
    std::vector<uint8_t> grey(8 * 8 * 4, 128);
    // This texture is made from memory and has no file to be read from again, so the store must
    // keep it even though nobody asks for it.
    TextureId made = textures.Create(8, 8, grey.data());
    int pitch = 0;
    const uint8_t* before = textures.Pixels(old, pitch);
    ASSERT_NE(before, nullptr);
    // A copy is needed because the pointer leads into pixels that the store is about to let go.
    std::vector<uint8_t> oldPixels(before, before + 64 * 32 * 4);
    ASSERT_NE(textures.Pixels(kept, pitch), nullptr);
    const size_t all = textures.pixelBytes();

    rt->Frame(1.0 / 60);  // asked for in an earlier frame than the change
    rt->NotifySceneUnloading();
    // Asking for "kept" before each frame marks it as in use, while "old" is left alone. The loop
    // stops one frame short of kSettleFrames, so the single frame after it is the one that drops
    // "old".
    for (int i = 0; i < TextureStore::kSettleFrames - 1; ++i) {
        textures.Pixels(kept, pitch);
        rt->Frame(1.0 / 60);
    }
    EXPECT_EQ(textures.pixelBytes(), all) << "not before half a second";
    rt->Frame(1.0 / 60);
    EXPECT_EQ(textures.pixelBytes(), all - 64 * 32 * 4) << "only the picture nobody asked for goes";
    ASSERT_NE(textures.Pixels(made, pitch), nullptr);
    const uint8_t* again = textures.Pixels(old, pitch);
    ASSERT_NE(again, nullptr);
    EXPECT_TRUE(std::equal(oldPixels.begin(), oldPixels.end(), again));
    // Reading the file again is not a change of content, so the version stays at 1.
    EXPECT_EQ(textures.Info(old)->version, 1u);
}

TEST(PictureLifetime, ATextureGivenBackIsUploadedAgainWithTheSamePixels) {
    RenderFixture fx("lifetime_sdl");
    AddOwnFormat(fx);
    auto rt = MakeRuntime(fx);
    ASSERT_TRUE(rt->loader().LoadSceneText(kScene, "Scenes/s.json", "s"));
    RenderModule& rm = rt->Module<RenderModule>();
    rm.SetHeadlessBackend(SdlRenderBackend::MakeSoftware(rt->Module<TextureStore>(), 160, 90));
    rt->Frame(1.0 / 60);
    std::vector<uint8_t> first = Drawn(*rt);
    GameObject* red = rt->world().Find("Red");
    GameObject* panel = rt->world().Find("Panel");
    ASSERT_TRUE(red && panel);
    red->SetActive(false);
    panel->SetActive(false);
    std::vector<uint8_t> empty = Drawn(*rt);
    // Proves that both sprites really left the picture; otherwise the match at the end would say
    // nothing about a new upload.
    EXPECT_FALSE(empty == first);
    for (int i = 0; i < 300; ++i) Drawn(*rt);  // long enough for the renderer to give the texture back
    rt->Frame(1.0 / 60);
    // Only the notice is sent and the objects stay in the world, so red and panel can still be
    // switched on below.
    rt->NotifySceneUnloading();
    for (int i = 0; i < TextureStore::kSettleFrames; ++i) rt->Frame(1.0 / 60);  // and the store its pixels
    // With no pixels left in the store, the last draw has to read the file again before it can
    // upload.
    EXPECT_EQ(rt->Module<TextureStore>().pixelBytes(), 0u);
    red->SetActive(true);
    panel->SetActive(true);
    EXPECT_TRUE(Drawn(*rt) == first);
}

}  // namespace
