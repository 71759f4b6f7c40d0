// The game's own picture format: pixels come back byte for byte, whatever the picture's shape,
// the rows' spacing, the number of threads or whether tiles are read one by one; damaged bytes
// are refused, never read past; files of the first version (whole bands) are still read.
#include "platform/render/PictureCodec.h"

#include <gtest/gtest.h>

#include <cstring>
#include <random>

namespace {

struct Picture {
    int w, h;
    std::vector<uint8_t> px;
};

// Pictures that reach every kind of step: runs longer than one step holds and runs across
// rows, bands and tiles, small and large changes (with bytes wrapping past 255), alpha changes,
// colours met again, and noise that has to be written out.
Picture Make(int w, int h, int kind) {
    Picture p{w, h, std::vector<uint8_t>(static_cast<size_t>(w) * h * 4)};
    std::mt19937 rng(static_cast<unsigned>(w * 131 + h * 7 + kind));
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x) {
            uint8_t* o = &p.px[(static_cast<size_t>(y) * w + x) * 4];
            switch (kind) {
                case 0:  // clear with a few opaque blobs: long runs
                    o[0] = o[1] = o[2] = o[3] = 0;
                    if ((x / 37 + y / 23) % 5 == 0) o[0] = 200, o[1] = 90, o[2] = 30, o[3] = 255;
                    break;
                case 1:  // gradients that wrap: small and large steps
                    o[0] = static_cast<uint8_t>(x * 3 + y), o[1] = static_cast<uint8_t>(x * 7), o[2] = static_cast<uint8_t>(255 - x - 2 * y),
                    o[3] = static_cast<uint8_t>(x % 3 == 0 ? 255 : 128 + y);
                    break;
                case 2:  // a few colours in random order: seen again
                    {
                        static const uint8_t colours[5][4] = {{255, 0, 0, 255}, {0, 255, 0, 128}, {1, 2, 3, 4}, {0, 0, 0, 0}, {9, 9, 9, 255}};
                        std::memcpy(o, colours[rng() % 5], 4);
                    }
                    break;
                default:  // noise
                    for (int c = 0; c < 4; ++c) o[c] = static_cast<uint8_t>(rng());
            }
        }
    return p;
}

TEST(PictureCodec, PixelsComeBackByteForByte) {
    // Sizes around the band height, the tile width and the longest run, and single rows and columns.
    const std::pair<int, int> sizes[] = {{1, 1}, {1, 300}, {300, 1}, {61, 63}, {62, 64}, {63, 65}, {129, 128}, {257, 193}, {1025, 70}, {2048, 3}};
    for (auto [w, h] : sizes)
        for (int kind = 0; kind < 4; ++kind) {
            Picture p = Make(w, h, kind);
            std::vector<uint8_t> file = PictureCodec::Encode(w, h, p.px.data(), static_cast<size_t>(w) * 4);
            int rw = 0, rh = 0;
            ASSERT_TRUE(PictureCodec::ReadSize(file.data(), file.size(), rw, rh));
            EXPECT_EQ(rw, w);
            EXPECT_EQ(rh, h);
            for (int threads : {1, 3, 8}) {
                std::vector<uint8_t> back(p.px.size(), 0xAB);
                ASSERT_TRUE(PictureCodec::Decode(file.data(), file.size(), back.data(), static_cast<size_t>(w) * 4, threads))
                    << w << "x" << h << " kind " << kind << " threads " << threads;
                EXPECT_EQ(back, p.px) << w << "x" << h << " kind " << kind << " threads " << threads;
            }
        }
}

TEST(PictureCodec, RowsFarApartGetOnlyTheirPixelsWritten) {
    Picture p = Make(70, 130, 1);
    std::vector<uint8_t> file = PictureCodec::Encode(p.w, p.h, p.px.data(), 70 * 4);
    const size_t pitch = 70 * 4 + 12;
    std::vector<uint8_t> out(pitch * 130, 0xCD);
    ASSERT_TRUE(PictureCodec::Decode(file.data(), file.size(), out.data(), pitch, 2));
    for (int y = 0; y < 130; ++y) {
        EXPECT_EQ(std::memcmp(out.data() + y * pitch, p.px.data() + y * 70 * 4, 70 * 4), 0) << "row " << y;
        for (size_t i = 70 * 4; i < pitch; ++i) ASSERT_EQ(out[y * pitch + i], 0xCD) << "row " << y;
    }
    // Encoding from spaced rows gives the same file.
    EXPECT_EQ(PictureCodec::Encode(p.w, p.h, out.data(), pitch), file);
}

TEST(PictureCodec, DamagedBytesAreRefused) {
    Picture p = Make(100, 140, 1);
    const std::vector<uint8_t> good = PictureCodec::Encode(p.w, p.h, p.px.data(), 400);
    std::vector<uint8_t> out(p.px.size());
    auto decodes = [&](const std::vector<uint8_t>& f) { return PictureCodec::Decode(f.data(), f.size(), out.data(), 400, 2); };
    ASSERT_TRUE(decodes(good));
    // Cut short anywhere (the header, the band table, a step).
    for (size_t n = 0; n < good.size(); n += 1 + n / 16) {
        std::vector<uint8_t> cut(good.begin(), good.begin() + static_cast<long>(n));
        EXPECT_FALSE(decodes(cut)) << "cut at " << n;
    }
    auto changed = [&](size_t at, uint8_t v) {
        std::vector<uint8_t> f = good;
        f[at] = v;
        return f;
    };
    EXPECT_FALSE(decodes(changed(0, 'X'))) << "not our magic";
    EXPECT_FALSE(decodes(changed(4, 3))) << "another version";
    EXPECT_FALSE(decodes(changed(8, 0))) << "no width";
    EXPECT_FALSE(decodes(changed(20, 0))) << "no tile width";
    EXPECT_FALSE(decodes(changed(24, 1))) << "tile count wrong";
    EXPECT_FALSE(decodes(changed(28, 0xFF))) << "tile table damaged";
    std::vector<uint8_t> longer = good;
    longer.push_back(0);
    EXPECT_FALSE(decodes(longer)) << "bytes left over";
    int w = 0, h = 0;
    EXPECT_FALSE(PictureCodec::ReadSize(good.data(), 10, w, h));
    EXPECT_FALSE(PictureCodec::Decode(good.data(), good.size(), out.data(), 399, 1)) << "rows narrower than the picture";
    // A run that would go past the band's last pixel: one opaque pixel, then three more of it.
    Picture one = Make(4, 1, 0);
    std::vector<uint8_t> f = PictureCodec::Encode(4, 1, one.px.data(), 16);
    ASSERT_EQ(f.back(), 0xC0 | 2);
    f.back() = 0xC0 | 3;
    std::vector<uint8_t> small(16);
    EXPECT_FALSE(PictureCodec::Decode(f.data(), f.size(), small.data(), 16, 1));
}

TEST(PictureCodec, TilesDecodeAloneIntoTheirPlace) {
    // Three columns of tiles (the last narrower) and three bands (the last shorter).
    Picture p = Make(2 * PictureCodec::kTileWidth + 5, 2 * PictureCodec::kBandRows + 9, 1);
    const size_t row = static_cast<size_t>(p.w) * 4, pitch = row + 8;
    std::vector<uint8_t> file = PictureCodec::Encode(p.w, p.h, p.px.data(), row);
    PictureCodec::Grid g;
    ASSERT_TRUE(PictureCodec::ReadGrid(file.data(), file.size(), g));
    ASSERT_EQ(g.columns, 3);
    ASSERT_EQ(g.rows, 3);
    std::vector<uint8_t> out(pitch * p.h, 0xCD);
    // Backwards, so that no tile leans on one read before it.
    for (int t = g.tiles() - 1; t >= 0; --t) {
        ASSERT_TRUE(PictureCodec::DecodeTile(file.data(), file.size(), t, out.data(), pitch)) << "tile " << t;
        for (int yy = 0; yy < p.h; ++yy)
            for (int xx = 0; xx < p.w; ++xx) {
                const uint8_t* got = &out[yy * pitch + xx * 4];
                // This tile or one decoded before it has its pixels; the others are untouched.
                if (yy / g.tileRows * g.columns + xx / g.tileWidth >= t)
                    ASSERT_EQ(std::memcmp(got, &p.px[yy * row + xx * 4], 4), 0) << "tile " << t << " at " << xx << "," << yy;
                else ASSERT_EQ(got[0], 0xCD) << "tile " << t << " wrote outside itself at " << xx << "," << yy;
            }
        for (int yy = 0; yy < p.h; ++yy) ASSERT_EQ(out[yy * pitch + row], 0xCD) << "past the row's end";
    }
    EXPECT_FALSE(PictureCodec::DecodeTile(file.data(), file.size(), g.tiles(), out.data(), pitch)) << "no such tile";
    // The first tile's bytes damaged: that tile is refused, the others still read.
    std::vector<uint8_t> bad = file;
    const size_t first = 28 + 4 * static_cast<size_t>(g.tiles()), firstEnd = first + (bad[28] | bad[29] << 8 | bad[30] << 16);
    ASSERT_GT(firstEnd - first, 1024u) << "long enough for its runs to go past its pixels";
    std::fill(bad.begin() + static_cast<long>(first), bad.begin() + static_cast<long>(firstEnd), uint8_t{0xC0 | 63});
    EXPECT_FALSE(PictureCodec::DecodeTile(bad.data(), bad.size(), 0, out.data(), pitch));
    EXPECT_TRUE(PictureCodec::DecodeTile(bad.data(), bad.size(), 1, out.data(), pitch));
}

TEST(PictureCodec, ATileWritesOnlyTheRowsAskedAndTellsItsOpacity) {
    // Runs across rows, and alpha both 255 and not; the last column narrower and its band shorter.
    for (int kind : {0, 1}) {
        Picture p = Make(PictureCodec::kTileWidth + 70, PictureCodec::kBandRows + 9, kind);
        const size_t row = static_cast<size_t>(p.w) * 4;
        std::vector<uint8_t> file = PictureCodec::Encode(p.w, p.h, p.px.data(), row);
        PictureCodec::Grid g;
        ASSERT_TRUE(PictureCodec::ReadGrid(file.data(), file.size(), g));
        for (uint64_t rows : {uint64_t{0}, uint64_t{0x8000000000000001u}, uint64_t{0xAAAAAAAAAAAAAAAAu}, PictureCodec::kAllRows})
            for (int t = 0; t < g.tiles(); ++t) {
                int x, y, w, h;
                g.Rect(t, x, y, w, h);
                const size_t words = (static_cast<size_t>(w) + 63) / 64;
                std::vector<uint8_t> out(row * p.h, 0xCD);
                std::vector<uint64_t> bits(words * h, 0x1234);
                ASSERT_TRUE(PictureCodec::DecodeTile(file.data(), file.size(), t, out.data(), row, rows, bits.data())) << "tile " << t;
                for (int r = 0; r < h; ++r)
                    for (int c = 0; c < w; ++c) {
                        const size_t at = (static_cast<size_t>(y + r) * p.w + x + c) * 4;
                        if (rows >> r & 1) ASSERT_EQ(std::memcmp(&out[at], &p.px[at], 4), 0) << "tile " << t << " row " << r;
                        else ASSERT_EQ(out[at], 0xCD) << "tile " << t << " wrote row " << r;
                        const bool opaque = (bits[static_cast<size_t>(r) * words + c / 64] >> (c % 64) & 1) != 0;
                        ASSERT_EQ(opaque, p.px[at + 3] == 255) << "tile " << t << " at " << c << "," << r;
                    }
                for (int r = 0; r < h && w % 64; ++r) ASSERT_EQ(bits[static_cast<size_t>(r) * words + words - 1] >> (w % 64), 0u) << "bits past the row";
            }
    }
}

TEST(PictureCodec, FilesOfTheFirstVersionAreRead) {
    // Version 1 is version 2 without the tile width, every tile a whole band: the same as a
    // picture no wider than one tile.
    Picture p = Make(300, 150, 2);
    std::vector<uint8_t> file = PictureCodec::Encode(p.w, p.h, p.px.data(), 300 * 4);
    file[4] = 1;
    file.erase(file.begin() + 20, file.begin() + 24);
    std::vector<uint8_t> back(p.px.size());
    ASSERT_TRUE(PictureCodec::Decode(file.data(), file.size(), back.data(), 300 * 4, 2));
    EXPECT_EQ(back, p.px);
    PictureCodec::Grid g;
    ASSERT_TRUE(PictureCodec::ReadGrid(file.data(), file.size(), g));
    EXPECT_EQ(g.tileWidth, 300);
    EXPECT_EQ(g.tiles(), 3);
}

}  // namespace
