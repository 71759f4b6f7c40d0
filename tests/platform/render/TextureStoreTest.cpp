// Pictures of files may let their pixels go and read them again, read ahead on a worker or not:
// the pixels and the version the backends see never change by it. Damaged files warn once.
#include <gtest/gtest.h>
#include <unistd.h>

#include <cstring>
#include <filesystem>
#include <fstream>

#include "platform/Runtime.h"
#include "platform/render/PictureCodec.h"
#include "platform/render/TextureStore.h"

namespace {

class TextureStoreTest : public ::testing::Test {
protected:
    static constexpr int W = 90, H = 70;  // two bands of rows
    std::filesystem::path dir = std::filesystem::temp_directory_path() / ("toyclaw-textures-" + std::to_string(::getpid()));
    std::vector<uint8_t> px;
    std::unique_ptr<Runtime> rt;
    std::vector<std::string> warnings;

    void SetUp() override {
        std::filesystem::create_directories(dir);
        warnings.clear();
        px.resize(W * H * 4);
        for (size_t i = 0; i < px.size(); ++i) px[i] = static_cast<uint8_t>(i * 7 / 5 + (i % 4 == 3 ? 100 : 0));
        TextureStore::SavePng((dir / "pic.png").string(), W, H, px.data());
        WriteOwn("pic.tcpx", PictureCodec::Encode(W, H, px.data(), W * 4));
        RuntimeSettings s;
        s.contentDir = dir.string();
        rt = std::make_unique<Runtime>(s);
        rt->log().AddSink([this](double, LogLevel l, const std::string& t) {
            if (l == LogLevel::Warning) warnings.push_back(t);
        });
    }
    void TearDown() override {
        rt.reset();
        std::filesystem::remove_all(dir);
    }
    void WriteOwn(const std::string& name, const std::vector<uint8_t>& bytes) {
        std::ofstream(dir / name, std::ios::binary).write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
    }
    TextureStore& textures() { return rt->Module<TextureStore>(); }
    // The picture's pixels as the backends read them, row by row.
    std::vector<uint8_t> PixelsOf(TextureId id) {
        int pitch = 0;
        const uint8_t* p = textures().Pixels(id, pitch);
        const TextureInfo* info = textures().Info(id);
        if (!p || !info) return {};
        std::vector<uint8_t> out;
        for (int y = 0; y < info->height; ++y) out.insert(out.end(), p + y * pitch, p + y * pitch + info->width * 4);
        return out;
    }
};

TEST_F(TextureStoreTest, AFilesPixelsComeBackTheSameAfterBeingLetGo) {
    struct Case {
        const char* file;
        bool sized, ahead;
    } cases[] = {{"pic.png", true, false}, {"pic.png", false, false}, {"pic.tcpx", true, false},
                 {"pic.tcpx", false, false}, {"pic.tcpx", true, true}};
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.file) + (c.sized ? " sized" : " read now") + (c.ahead ? ", read ahead" : ""));
        SetUp();
        textures().SetReadAhead(c.ahead);
        TextureId id = c.sized ? textures().LoadLater(c.file, W, H) : textures().Load(c.file);
        ASSERT_NE(id, 0u);
        textures().ReadAhead(id);
        EXPECT_EQ(PixelsOf(id), px);
        EXPECT_EQ(textures().pixelBytes(), px.size());
        textures().ForgetPixels(id);
        EXPECT_EQ(textures().pixelBytes(), 0u);
        textures().ReadAhead(id);
        EXPECT_EQ(PixelsOf(id), px);
        EXPECT_EQ(textures().Info(id)->version, 1u) << "read again, the same pixels need no new upload";
        EXPECT_TRUE(warnings.empty());
        TearDown();
    }
}

TEST_F(TextureStoreTest, PixelsMadeInMemoryAreKept) {
    std::vector<uint8_t> other(px.rbegin(), px.rend());
    TextureId made = textures().Create(W, H, other.data());
    textures().ForgetPixels(made);
    EXPECT_EQ(PixelsOf(made), other);
    // A file's picture given new pixels holds the only copy of them.
    TextureId file = textures().LoadLater("pic.tcpx", W, H);
    textures().Update(file, W, H, other.data());
    textures().ForgetPixels(file);
    EXPECT_EQ(PixelsOf(file), other);
    EXPECT_EQ(textures().Info(file)->version, 2u);
    // Made in memory and updated at its size (a text redrawn), in place; at another size, anew.
    int pitch = 0;
    const uint8_t* at = textures().Pixels(made, pitch);
    textures().Update(made, W, H, px.data());
    EXPECT_EQ(textures().Pixels(made, pitch), at);
    EXPECT_EQ(PixelsOf(made), px);
    EXPECT_EQ(textures().Info(made)->version, 2u);
    std::vector<uint8_t> half(px.begin(), px.begin() + px.size() / 2);
    textures().Update(made, W, H / 2, half.data());
    EXPECT_EQ(textures().Info(made)->height, H / 2);
    EXPECT_EQ(PixelsOf(made), half);
    EXPECT_EQ(textures().Info(made)->version, 3u);
}

TEST_F(TextureStoreTest, ADamagedOrMisSizedPictureWarnsOnce) {
    std::vector<uint8_t> bytes = PictureCodec::Encode(W, H, px.data(), W * 4);
    bytes.resize(bytes.size() - 3);
    WriteOwn("cut.tcpx", bytes);
    textures().SetReadAhead(true);
    TextureId cut = textures().LoadLater("cut.tcpx", W, H);
    ASSERT_NE(cut, 0u);
    textures().ReadAhead(cut);
    int pitch = 0;
    EXPECT_EQ(textures().Pixels(cut, pitch), nullptr);
    EXPECT_EQ(textures().Pixels(cut, pitch), nullptr);
    ASSERT_EQ(warnings.size(), 1u);
    EXPECT_EQ(warnings[0], "Cannot read picture: cut.tcpx");
    EXPECT_EQ(textures().Load("cut.tcpx"), cut) << "known by its path";
    EXPECT_EQ(textures().Load("none.tcpx"), 0u);
    EXPECT_EQ(warnings.back(), "No such picture: none.tcpx");

    // The atlas said another size: the picture's own wins, and backends upload it anew.
    TextureId wrong = textures().LoadLater("pic.tcpx", W + 2, H);
    EXPECT_EQ(PixelsOf(wrong), px);
    EXPECT_EQ(textures().Info(wrong)->width, W);
    EXPECT_EQ(textures().Info(wrong)->version, 2u);
    EXPECT_EQ(warnings.back(), "Picture pic.tcpx is not the size its atlas says");
}

// A picture two tiles wide and three bands high (the last column and band narrower), read tile by
// tile as the rasteriser reads it.
class TileCacheTest : public TextureStoreTest {
protected:
    static constexpr int TW = PictureCodec::kTileWidth + 6, TH = 2 * PictureCodec::kBandRows + 10;
    std::vector<uint8_t> big;
    TextureId id = 0;
    void SetUp() override {
        TextureStoreTest::SetUp();
        big.resize(static_cast<size_t>(TW) * TH * 4);
        for (size_t i = 0; i < big.size(); ++i) big[i] = static_cast<uint8_t>(i * 13 / 7 + i / 4099);
        WriteOwn("big.tcpx", PictureCodec::Encode(TW, TH, big.data(), TW * 4));
        id = textures().LoadLater("big.tcpx", TW, TH);
    }
    static size_t TileBytes(int x, int y) {
        return static_cast<size_t>(std::min(PictureCodec::kTileWidth, TW - x)) * std::min(PictureCodec::kBandRows, TH - y) * 4;
    }
    // Asks for the texels of `r` and says whether they read as the picture's.
    bool ReadsRight(TextureStore::TexelRect r, const std::vector<uint8_t>& want) {
        int pitch = 0;
        const uint8_t* p = textures().Texels(id, &r, 1, pitch);
        if (!p) return false;
        for (int y = r.y0; y <= r.y1; ++y)
            if (std::memcmp(p + static_cast<size_t>(y) * pitch + r.x0 * 4, want.data() + (static_cast<size_t>(y) * TW + r.x0) * 4,
                            static_cast<size_t>(r.x1 - r.x0 + 1) * 4) != 0)
                return false;
        return true;
    }
};

TEST_F(TileCacheTest, OnlyTheTilesAskedForAreDecodedAndTheLeastRecentGoFirst) {
#ifdef __EMSCRIPTEN__
    GTEST_SKIP() << "the web build keeps every tile it decoded: memory it gave back would not shrink the page";
#endif
    const int K = PictureCodec::kTileWidth, B = PictureCodec::kBandRows;
    const size_t full = TileBytes(0, 0);
    textures().SetTileBudget(2 * full);
    EXPECT_TRUE(ReadsRight({0, 0, 10, B - 1}, big));
    EXPECT_EQ(textures().tileBytes(), full);
    EXPECT_TRUE(ReadsRight({K - 1, B - 1, K - 1, 2 * B - 1}, big)) << "across the edge of the first two bands";
    EXPECT_EQ(textures().tileBytes(), 2 * full);
    EXPECT_TRUE(ReadsRight({0, 5, 3, 6}, big));  // the first tile again: now the most recent
    EXPECT_EQ(textures().tileBytes(), 2 * full) << "nothing decoded";
    EXPECT_TRUE(ReadsRight({0, 2 * B, 0, TH - 1}, big)) << "the last band: the second band's tile let go";
    EXPECT_EQ(textures().tileBytes(), full + TileBytes(0, 2 * B));
    EXPECT_TRUE(ReadsRight({0, 0, 10, 10}, big));
    EXPECT_EQ(textures().tileBytes(), full + TileBytes(0, 2 * B)) << "the first tile was kept";
    EXPECT_TRUE(ReadsRight({0, B, 0, B}, big)) << "decoded again";
    EXPECT_EQ(textures().tileBytes(), full + TileBytes(0, 2 * B) + K * 4) << "only the row asked for";
    EXPECT_EQ(textures().pixelBytes(), textures().tileBytes());
    // One ask larger than the budget still decodes all it needs; the next that decodes, of any
    // picture, brings the tiles back within the budget.
    EXPECT_TRUE(ReadsRight({0, 0, TW - 1, TH - 1}, big));
    EXPECT_EQ(textures().tileBytes(), big.size());
    TextureId small = textures().LoadLater("pic.tcpx", W, H);
    TextureStore::TexelRect corner{0, 0, 0, 0};
    int pitch = 0;
    ASSERT_NE(textures().Texels(small, &corner, 1, pitch), nullptr);
    EXPECT_LE(textures().tileBytes(), 2 * full);
    EXPECT_TRUE(ReadsRight({0, 0, TW - 1, TH - 1}, big));
    // Let go as a whole, the file's bytes and tiles go too; read whole, the same pixels.
    textures().ForgetPixels(id);
    EXPECT_EQ(textures().tileBytes(), 0u);
    EXPECT_EQ(PixelsOf(id), big);
    EXPECT_TRUE(ReadsRight({3, 3, 4, 4}, big)) << "a picture read whole is read as it is";
    EXPECT_EQ(textures().tileBytes(), 0u);
    EXPECT_EQ(textures().Info(id)->version, 1u);
    EXPECT_TRUE(warnings.empty());
}

TEST_F(TileCacheTest, OnlyTheRowsAskedForAreDecodedAndMissingOnesLater) {
    const int K = PictureCodec::kTileWidth, B = PictureCodec::kBandRows;
    // Every other row of the first band and of the start of the second, across both columns.
    std::vector<uint64_t> even(2, 0x5555555555555555u);
    TextureStore::TexelRect evens{K - 2, 0, K + 1, B + 5, even.data(), 0};
    const size_t row = static_cast<size_t>(K + 6) * 4;  // a row of both tiles
    int pitch = 0;
    const uint8_t* p = textures().Texels(id, &evens, 1, pitch);
    ASSERT_NE(p, nullptr);
    EXPECT_EQ(textures().tileBytes(), row * (B / 2 + 3));
    for (int y = 0; y < B + 6; ++y) {
        const bool asked = y % 2 == 0;
        const uint8_t* at = p + static_cast<size_t>(y) * pitch + (K - 2) * 4;
        const bool same = std::memcmp(at, big.data() + (static_cast<size_t>(y) * TW + K - 2) * 4, 16) == 0;
        EXPECT_EQ(same, asked) << "row " << y;
        if (!asked) {
            EXPECT_TRUE(std::all_of(at, at + 16, [](uint8_t b) { return b == 0; })) << "row " << y << " never written";
        }
    }
    // Rows missing from a tile decoded before: it is decoded whole then, the rows it had as they were.
    EXPECT_TRUE(ReadsRight({0, 1, TW - 1, 1}, big));
    EXPECT_EQ(textures().tileBytes(), row * (B + 3));
    EXPECT_TRUE(ReadsRight({0, 0, TW - 1, B - 1}, big));
    EXPECT_EQ(textures().tileBytes(), row * (B + 3)) << "nothing decoded";
#ifndef __EMSCRIPTEN__  // the web build keeps what it decoded
    // Let go to make room, a tile gives back the rows it had.
    textures().SetTileBudget(row * B);
    EXPECT_TRUE(ReadsRight({0, 2 * B, 0, 2 * B}, big));
    EXPECT_EQ(textures().tileBytes(), static_cast<size_t>(6) * 4 * B + static_cast<size_t>(K) * 4)
        << "the least recent went whole: all but the first band's narrow tile";
#endif
    EXPECT_TRUE(warnings.empty());
}

TEST_F(TileCacheTest, OpacityIsKnownWithoutTheRows) {
    // Opaque everywhere but a clear texel in each tile of the first band, and the last band clear.
    const int K = PictureCodec::kTileWidth, B = PictureCodec::kBandRows;
    for (int y = 0; y < TH; ++y)
        for (int x = 0; x < TW; ++x) big[(static_cast<size_t>(y) * TW + x) * 4 + 3] = y >= 2 * B ? 0 : 255;
    big[(static_cast<size_t>(7) * TW + 100) * 4 + 3] = 254;
    big[(static_cast<size_t>(40) * TW + K + 3) * 4 + 3] = 0;
    WriteOwn("big.tcpx", PictureCodec::Encode(TW, TH, big.data(), TW * 4));
    WriteOwn("same.tcpx", PictureCodec::Encode(TW, TH, big.data(), TW * 4));
    TextureId whole = textures().LoadLater("same.tcpx", TW, TH);
    int pitch = 0;
    ASSERT_NE(textures().Pixels(whole, pitch), nullptr);  // read whole: its texels are looked at
    struct Case {
        TextureStore::TexelRect r;
        bool opaque;
    } cases[] = {
        {{0, 0, 99, 63}, true},           {{0, 0, 100, 6}, true},         {{100, 7, 100, 7}, false},
        {{0, 0, TW - 1, B - 1}, false},   {{K, 0, TW - 1, 39}, true},     {{K + 3, 40, K + 3, 40}, false},
        {{0, B, TW - 1, 2 * B - 1}, true}, {{5, 2 * B - 1, 9, 2 * B}, false}, {{-5, -5, 3, 3}, true},
        {{TW - 3, 2 * B - 3, TW + 9, 2 * B - 1}, true},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(textures().Opaque(id, c.r), c.opaque) << c.r.x0 << "," << c.r.y0 << " " << c.r.x1 << "," << c.r.y1;
        EXPECT_EQ(textures().Opaque(whole, c.r), c.opaque) << "read whole";
    }
    EXPECT_EQ(textures().tileBytes(), 0u) << "no row kept for it";
    EXPECT_TRUE(ReadsRight({0, 0, TW - 1, TH - 1}, big)) << "and the rows decoded later are right";
}

TEST_F(TileCacheTest, ADamagedTileWarnsOnceAndReadsClear) {
    std::vector<uint8_t> bytes = PictureCodec::Encode(TW, TH, big.data(), TW * 4);
    PictureCodec::Grid g;
    ASSERT_TRUE(PictureCodec::ReadGrid(bytes.data(), bytes.size(), g));
    // The second tile's bytes become runs: far more pixels than it has.
    const size_t table = 28, first = table + 4 * static_cast<size_t>(g.tiles());
    auto end = [&](int t) { return static_cast<size_t>(bytes[table + 4 * t] | bytes[table + 4 * t + 1] << 8 | bytes[table + 4 * t + 2] << 16); };
    std::fill(bytes.begin() + static_cast<long>(first + end(0)), bytes.begin() + static_cast<long>(first + end(1)), uint8_t{0xFF - 0x3F});
    WriteOwn("big.tcpx", bytes);
    std::vector<uint8_t> want = big;
    for (int y = 0; y < PictureCodec::kBandRows; ++y)
        std::fill(want.begin() + (static_cast<long>(y) * TW + PictureCodec::kTileWidth) * 4, want.begin() + (static_cast<long>(y) + 1) * TW * 4, uint8_t{0});
    EXPECT_TRUE(ReadsRight({0, 0, TW - 1, TH - 1}, want));
    EXPECT_TRUE(ReadsRight({TW - 2, 0, TW - 1, 1}, want));
    EXPECT_FALSE(textures().Opaque(id, {TW - 2, 0, TW - 1, 1})) << "clear";
    ASSERT_EQ(warnings.size(), 1u);
    EXPECT_EQ(warnings[0], "Part of picture big.tcpx is damaged: drawn without it");
}

TEST_F(TileCacheTest, PicturesMadeInMemoryAreReadAsTheyAre) {
    std::vector<uint8_t> other(big.rbegin(), big.rend());
    id = textures().Create(TW, TH, other.data());
    EXPECT_TRUE(ReadsRight({0, 0, TW - 1, TH - 1}, other));
    EXPECT_EQ(textures().tileBytes(), 0u);
}

}  // namespace
