/*
 * Packs RGBA pictures without loss into tiles that can each be decoded alone, and unpacks them
 * again. Encode writes a header, a table of where each tile's bytes end, and then the tiles
 * themselves. Reading goes through ReadLayout, which checks the header and table, then
 * DecodeTileOf, which finds one tile's bytes, then DecodeTile, which replays its steps. Encoder
 * and decoder each keep a previous pixel and a 64-entry index, and these must change in exactly
 * the same way on both sides or the colours drift apart.
 */
#include "platform/render/PictureCodec.h"

#include <algorithm>
#include <cstring>
#include <thread>

namespace {

constexpr uint8_t kMagic[5] = {'T', 'C', 'P', 'X', 2};
constexpr size_t kHeader = 24;  // magic, 3 zero bytes, width, height, rows per band, (version 2: tile width,) tiles

constexpr uint8_t kIndex = 0x00, kDiff = 0x40, kLuma = 0x80, kRun = 0xC0, kRgb = 0xFE, kRgba = 0xFF;
constexpr int kLongestRun = 62;  // 0xFE and 0xFF are the two lengths left over

// The default, transparent black, is the pixel both sides assume before a tile's first one.
struct Px {
    uint8_t r = 0, g = 0, b = 0, a = 0;
    bool operator==(const Px&) const = default;
};

// The result, 0 to 63, fits the low six bits of an index step. For (10, 0, 0, 255) the sum is
// 2835, which gives slot 19. A different formula would make existing files decode to wrong
// colours.
inline int Hash(const Px& p) { return (p.r * 3 + p.g * 5 + p.b * 7 + p.a * 11) & 63; }

// The lowest byte goes first whatever the machine's own order: 258 is written as 2, 1, 0, 0.
void PutU32(std::vector<uint8_t>& out, uint32_t v) {
    for (int i = 0; i < 4; ++i) out.push_back(static_cast<uint8_t>(v >> (8 * i)));
}

uint32_t GetU32(const uint8_t* p) {
    return static_cast<uint32_t>(p[0]) | static_cast<uint32_t>(p[1]) << 8 | static_cast<uint32_t>(p[2]) << 16 |
           static_cast<uint32_t>(p[3]) << 24;
}

// One tile's pixels (w * rows, rows `pitch` apart) as steps.
void EncodeTile(const uint8_t* rgba, size_t pitch, int w, int rows, std::vector<uint8_t>& out) {
    // The index and previous pixel start afresh for each tile; this is what lets tiles be decoded
    // in any order.
    Px index[64] = {};
    Px prev;
    int run = 0;
    const size_t count = static_cast<size_t>(w) * rows;
    for (size_t i = 0; i < count; ++i) {
        const uint8_t* s = rgba + (i / w) * pitch + (i % w) * 4;
        Px px{s[0], s[1], s[2], s[3]};
        if (px == prev) {
            // A run is written when it reaches the longest length or the tile ends, since no later
            // pixel would flush it. Runs may cross rows but not tiles.
            if (++run == kLongestRun || i + 1 == count) {
                out.push_back(static_cast<uint8_t>(kRun | (run - 1)));
                run = 0;
            }
            continue;
        }
        // The waiting run covers earlier pixels, so it must go out before this pixel's own step.
        if (run > 0) {
            out.push_back(static_cast<uint8_t>(kRun | (run - 1)));
            run = 0;
        }
        int h = Hash(px);
        // The whole pixel is compared, because different colours can share a slot; a newcomer then
        // replaces the old one.
        if (index[h] == px) {
            out.push_back(static_cast<uint8_t>(kIndex | h));
        } else {
            index[h] = px;
            // The three shorter colour steps carry no alpha, so the decoder keeps the previous
            // one. A changed alpha needs the full five bytes.
            if (px.a == prev.a) {
                // Differences wrap at 8 bits: going from 255 to 1 counts as +2, and the decoder's
                // own wrapping brings it back to 1.
                int dr = static_cast<int8_t>(px.r - prev.r), dg = static_cast<int8_t>(px.g - prev.g),
                    db = static_cast<int8_t>(px.b - prev.b);
                int drg = dr - dg, dbg = db - dg;
                // Changes of +1, 0 and -1 are stored as 3, 2 and 1, giving the single byte 0x79.
                if (dr >= -2 && dr <= 1 && dg >= -2 && dg <= 1 && db >= -2 && db <= 1) {
                    out.push_back(static_cast<uint8_t>(kDiff | (dr + 2) << 4 | (dg + 2) << 2 | (db + 2)));
                } else if (dg >= -32 && dg <= 31 && drg >= -8 && drg <= 7 && dbg >= -8 && dbg <= 7) {
                    // Red and blue are stored relative to green's change. Changes of 10, 12 and 11
                    // give dg 12, drg -2 and dbg -1, written as 0xAC and 0x67.
                    out.push_back(static_cast<uint8_t>(kLuma | (dg + 32)));
                    out.push_back(static_cast<uint8_t>((drg + 8) << 4 | (dbg + 8)));
                } else {
                    out.insert(out.end(), {kRgb, px.r, px.g, px.b});
                }
            } else {
                out.insert(out.end(), {kRgba, px.r, px.g, px.b, px.a});
            }
        }
        prev = px;
    }
}

// Bits of one row of pixels whose alpha is 255, 64 pixels a word.
void OpaqueBits(const uint8_t* row, int w, uint64_t* bits) {
    // A row 70 pixels wide takes two words, and the second uses only its low 6 bits; the rest stay
    // zero.
    for (int x = 0; x < w; x += 64) {
        uint64_t word = 0;
        const int n = std::min(64, w - x);
        for (int j = 0; j < n; ++j) word |= uint64_t{row[(x + j) * 4 + 3] == 255} << j;
        bits[x / 64] = word;
    }
}

// Decodes one tile into rows of w pixels `pitch` bytes apart, `rows` of them, writing only the
// rows `wanted` says (the others pass through a scratch row); false unless its bytes are
// exactly the steps of those pixels.
bool DecodeTile(const uint8_t* p, const uint8_t* end, uint8_t* out, size_t pitch, int w, int rows, uint64_t wanted, uint64_t* opaque) {
    Px index[64] = {};
    Px px;
    const size_t rowBytes = static_cast<size_t>(w) * 4;
    const size_t words = (static_cast<size_t>(w) + 63) / 64;
    uint8_t local[4096];
    std::vector<uint8_t> wide;
    uint8_t* scratch = local;
    if (rowBytes > sizeof local) wide.resize(rowBytes), scratch = wide.data();
    // Only rows 0 to 63 have a bit in wanted. Later rows are written whenever wanted is not zero.
    // Skipped rows must still be decoded, as later pixels build on them.
    auto rowAt = [&](int r) { return (r < 64 ? (wanted >> r & 1) != 0 : wanted != 0) ? out + static_cast<size_t>(r) * pitch : scratch; };
    int r = 0;
    uint8_t* row = rowAt(0);
    uint8_t* o = row;
    uint8_t* rowEnd = row + rowBytes;
    size_t left = static_cast<size_t>(w) * rows;  // pixels still to come
    while (left > 0) {
        if (p >= end) return false;
        uint8_t op = *p++;
        size_t n = 1;
        if (op == kRgb) {
            if (end - p < 3) return false;
            px.r = p[0], px.g = p[1], px.b = p[2];
            p += 3;
            index[Hash(px)] = px;
        } else if (op == kRgba) {
            if (end - p < 4) return false;
            px = {p[0], p[1], p[2], p[3]};
            p += 4;
            index[Hash(px)] = px;
        } else {
            switch (op & 0xC0) {
                case kIndex:
                    // The top two bits are zero here, so op itself is the slot, 0 to 63.
                    px = index[op];
                    break;
                case kDiff:
                    px.r = static_cast<uint8_t>(px.r + ((op >> 4) & 3) - 2);
                    px.g = static_cast<uint8_t>(px.g + ((op >> 2) & 3) - 2);
                    px.b = static_cast<uint8_t>(px.b + (op & 3) - 2);
                    index[Hash(px)] = px;
                    break;
                case kLuma: {
                    if (p >= end) return false;
                    int dg = (op & 63) - 32;
                    uint8_t rb = *p++;
                    px.r = static_cast<uint8_t>(px.r + dg + (rb >> 4) - 8);
                    px.g = static_cast<uint8_t>(px.g + dg);
                    px.b = static_cast<uint8_t>(px.b + dg + (rb & 15) - 8);
                    index[Hash(px)] = px;
                    break;
                }
                default:  // a run: this pixel and (op & 63) more
                    n = static_cast<size_t>(op & 63) + 1;
                    // A run longer than the pixels left would write past the tile's last row.
                    if (left < n) return false;
                    break;
            }
        }
        left -= n;
        uint32_t word;
        std::memcpy(&word, &px, 4);
        // A run may go on into the next row.
        for (;;) {
            // With rows of 4 pixels, a run of 6 that starts in the last column writes 1, then 4,
            // then 1.
            size_t here = std::min(n, static_cast<size_t>(rowEnd - o) / 4);
            for (size_t k = 0; k < here; ++k, o += 4) std::memcpy(o, &word, 4);
            n -= here;
            if (o == rowEnd) {
                // The bits are taken before moving on, because the next skipped row reuses the
                // same scratch memory. Skipped rows therefore get their bits too.
                if (opaque) OpaqueBits(row, w, opaque + static_cast<size_t>(r) * words);
                if (++r < rows) {
                    row = rowAt(r);
                    o = row;
                    rowEnd = row + rowBytes;
                }
            }
            if (n == 0) break;
        }
    }
    // Bytes left over count as failure, just as missing ones do. Pixels written before a failure
    // stay in the output.
    return p == end;
}

// Version 1 cut the picture into bands of whole rows; version 2 into tiles of at most
// `tileWidth` columns, band by band and left to right within a band.
struct Layout {
    PictureCodec::Grid grid;
    const uint8_t* ends = nullptr;   // the tiles' end offsets
    const uint8_t* first = nullptr;  // the first tile
    size_t payload = 0;              // bytes from `first` to the file's end
};

bool ReadLayout(const uint8_t* data, size_t size, Layout& l) {
    if (!data || size < kHeader || std::memcmp(data, kMagic, 4) != 0 || (data[4] != 1 && data[4] != 2)) return false;
    if (data[5] || data[6] || data[7]) return false;
    const bool tiled = data[4] == 2;
    // Version 1 has no tile width field, so its header is 4 bytes shorter; in both versions the
    // tile count is the last field.
    const size_t header = tiled ? kHeader + 4 : kHeader;
    if (size < header) return false;
    uint32_t w = GetU32(data + 8), h = GetU32(data + 12), rows = GetU32(data + 16);
    uint32_t tileWidth = tiled ? GetU32(data + 20) : w, tiles = GetU32(data + header - 4);
    if (w < 1 || h < 1 || w > PictureCodec::kLargest || h > PictureCodec::kLargest) return false;
    if (rows < 1 || rows > h || tileWidth < 1 || tileWidth > w) return false;
    // Both divisions round up: a width of 300 in tiles of 128 gives 3 columns.
    uint32_t columns = (w + tileWidth - 1) / tileWidth, bands = (h + rows - 1) / rows;
    if (tiles != columns * bands) return false;
    // The end table must fit in the bytes after the header before any of it is read.
    if ((size - header) / 4 < tiles) return false;
    l.grid = {static_cast<int>(w), static_cast<int>(h), static_cast<int>(tileWidth), static_cast<int>(rows), static_cast<int>(columns),
              static_cast<int>(bands)};
    l.ends = data + header;
    l.first = l.ends + 4 * static_cast<size_t>(tiles);
    l.payload = size - header - 4 * static_cast<size_t>(tiles);
    // There is at least one tile by now, so tiles - 1 is a valid entry.
    return GetU32(l.ends + 4 * (tiles - 1)) == l.payload;  // the last tile ends the file
}

bool DecodeTileOf(const Layout& l, int t, uint8_t* picture, size_t pitch, uint64_t rows = PictureCodec::kAllRows, uint64_t* opaque = nullptr) {
    const PictureCodec::Grid& g = l.grid;
    // A tile begins where the one before it ends: with ends of 100 and 250, tile 1 is bytes 100 up
    // to 250. Only the last end was checked against the payload, so each tile checks its own pair.
    size_t begin = t == 0 ? 0 : GetU32(l.ends + 4 * (t - 1)), end = GetU32(l.ends + 4 * t);
    if (begin > end || end > l.payload) return false;
    int x, y, w, h;
    g.Rect(t, x, y, w, h);
    return DecodeTile(l.first + begin, l.first + end, picture + static_cast<size_t>(y) * pitch + static_cast<size_t>(x) * 4, pitch, w, h, rows, opaque);
}

}  // namespace

void PictureCodec::Grid::Rect(int tile, int& x, int& y, int& w, int& h) const {
    // With 3 columns, tile 4 is column 1 of band 1. Tiles at the right and bottom edges are cut to
    // what is left of the picture.
    x = tile % columns * tileWidth, y = tile / columns * tileRows;
    w = std::min(tileWidth, width - x), h = std::min(tileRows, height - y);
}

std::vector<uint8_t> PictureCodec::Encode(int width, int height, const uint8_t* rgba, size_t pitch) {
    std::vector<uint8_t> out(kMagic, kMagic + sizeof kMagic);
    out.insert(out.end(), {0, 0, 0});
    // The lower limit of 1 keeps the divisions below from dividing by zero when a side is 0; such
    // a picture gets no tiles, and ReadLayout refuses it.
    const int rows = std::min(kBandRows, std::max(1, height)), tileWidth = std::min(kTileWidth, std::max(1, width));
    const Grid g{width, height, tileWidth, rows, (width + tileWidth - 1) / tileWidth, (height + rows - 1) / rows};
    PutU32(out, static_cast<uint32_t>(width));
    PutU32(out, static_cast<uint32_t>(height));
    PutU32(out, static_cast<uint32_t>(rows));
    PutU32(out, static_cast<uint32_t>(tileWidth));
    PutU32(out, static_cast<uint32_t>(g.tiles()));
    std::vector<uint8_t> body;
    std::vector<uint32_t> ends;
    for (int t = 0; t < g.tiles(); ++t) {
        int x, y, w, h;
        g.Rect(t, x, y, w, h);
        EncodeTile(rgba + static_cast<size_t>(y) * pitch + static_cast<size_t>(x) * 4, pitch, w, h, body);
        // Offsets count from the first tile's start and include every tile so far.
        ends.push_back(static_cast<uint32_t>(body.size()));
    }
    for (uint32_t e : ends) PutU32(out, e);
    out.insert(out.end(), body.begin(), body.end());
    return out;
}

bool PictureCodec::ReadSize(const uint8_t* data, size_t size, int& width, int& height) {
    Layout l;
    // This checks the header and table but not the tiles' steps, so a true result does not promise
    // that Decode will succeed. On false, width and height are left alone.
    if (!ReadLayout(data, size, l)) return false;
    width = l.grid.width;
    height = l.grid.height;
    return true;
}

bool PictureCodec::ReadGrid(const uint8_t* data, size_t size, Grid& grid) {
    Layout l;
    if (!ReadLayout(data, size, l)) return false;
    grid = l.grid;
    return true;
}

bool PictureCodec::DecodeTile(const uint8_t* data, size_t size, int tile, uint8_t* picture, size_t pitch, uint64_t rows, uint64_t* opaque) {
    Layout l;
    // picture is the top left of the whole picture, not of the tile, so pitch must span the full
    // width.
    if (!ReadLayout(data, size, l) || !picture || pitch < static_cast<size_t>(l.grid.width) * 4 || tile < 0 || tile >= l.grid.tiles())
        return false;
    return DecodeTileOf(l, tile, picture, pitch, rows, opaque);
}

bool PictureCodec::Decode(const uint8_t* data, size_t size, uint8_t* out, size_t pitch, int threads) {
    Layout l;
    if (!ReadLayout(data, size, l) || !out || pitch < static_cast<size_t>(l.grid.width) * 4) return false;
    const int tiles = l.grid.tiles();
    // Tiles [from, to): each checks its own bytes, so any order of work gives the same pixels.
    auto run = [&](int from, int to) {
        for (int t = from; t < to; ++t)
            if (!DecodeTileOf(l, t, out, pitch)) return false;
        return true;
    };
#ifdef __EMSCRIPTEN__
    (void)threads;  // the web build has no threads
    return run(0, tiles);
#else
    // There are never more threads than tiles, so each has at least one to do.
    threads = std::clamp(threads, 1, tiles);
    if (threads == 1) return run(0, tiles);
    std::vector<std::thread> workers;
    // Each thread writes its own char. A vector<bool> packs its flags into shared bytes, which
    // threads could not set independently.
    std::vector<char> ok(static_cast<size_t>(threads), 0);
    // Ten tiles on three threads split as 0 to 2, 3 to 5 and 6 to 9; the calling thread takes the
    // first share itself.
    for (int t = 1; t < threads; ++t)
        workers.emplace_back([&, t] { ok[t] = run(tiles * t / threads, tiles * (t + 1) / threads); });
    ok[0] = run(0, tiles / threads);
    // All workers must finish before ok is read, and before the locals they refer to go away.
    for (auto& w : workers) w.join();
    return std::all_of(ok.begin(), ok.end(), [](char c) { return c != 0; });
#endif
}

bool PictureCodec::IsOurs(const std::string& path) {
    const std::string ext = kExtension;
    // The length test comes first because the subtraction would wrap round for a path shorter than
    // the extension. Letter case matters.
    return path.size() >= ext.size() && path.compare(path.size() - ext.size(), ext.size(), ext) == 0;
}
