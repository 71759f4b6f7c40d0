#pragma once
// The baked pictures' own file format: straight-alpha RGBA, read many times faster than a PNG.
// The picture is cut into tiles (bands of rows, cut into columns), each coded on its own (so tiles
// can be read at the same time, or only those that are needed) as a stream of one-byte-led steps: a run of the last pixel, a pixel seen lately (64
// remembered by a hash of their bytes), a small change of the last pixel, or the bytes as they
// are. Lossless: the pixels read back are the ones written, byte for byte.
//
// File: "TCPX", version 2, width, height, rows per band, columns per tile, tile count
// (little-endian u32s after the 5 bytes and 3 zero bytes), then each tile's end as an offset from
// the first tile's start, then the tiles, band by band and left to right. Version 1 (still read)
// has no columns per tile: its tiles are whole bands.
#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

class PictureCodec {
public:
    static constexpr int kBandRows = 64;
    // 1024 pixels: a tile's row is one 4 KB page of memory, so a tile's pixels can be let go alone.
    static constexpr int kTileWidth = 1024;
    struct Grid {
        int width = 0, height = 0, tileWidth = 0, tileRows = 0, columns = 0, rows = 0;
        int tiles() const { return columns * rows; }
        // Tile `tile`'s pixels: from (x, y), w x h.
        void Rect(int tile, int& x, int& y, int& w, int& h) const;
    };
    static constexpr int kLargest = 16384;  // pixels a side

    // The file's bytes for w x h pixels (rows `pitch` bytes apart).
    static std::vector<uint8_t> Encode(int width, int height, const uint8_t* rgba, size_t pitch);
    // Width and height from a file's first bytes; false when they are not a picture of ours.
    static bool ReadSize(const uint8_t* data, size_t size, int& width, int& height);
    // Decodes into `out` (rows `pitch` bytes apart, at least width * 4), on up to `threads`
    // threads at once (one where there are none); false when the bytes are damaged.
    static bool Decode(const uint8_t* data, size_t size, uint8_t* out, size_t pitch, int threads = 1);
    // How the picture is cut; false when the bytes are not a picture of ours.
    static bool ReadGrid(const uint8_t* data, size_t size, Grid& grid);
    static constexpr uint64_t kAllRows = ~uint64_t{0};
    // Decodes one tile into its place in `picture` (the whole picture's first pixel, rows `pitch`
    // bytes apart); false when its bytes are damaged (then the rows it wrote are undefined). The
    // tile is coded in order, so it is read whole, but only the rows whose bits are set in `rows`
    // are written (bit r for its row r; a tile taller than 64 rows is written whole unless
    // `rows` is 0). `opaque`, when given, gets a bit for each of its pixels, set where alpha is
    // 255: its rows one after another, (width + 63) / 64 words each, written or not.
    static bool DecodeTile(const uint8_t* data, size_t size, int tile, uint8_t* picture, size_t pitch, uint64_t rows = kAllRows,
                           uint64_t* opaque = nullptr);
    // True when the file's name says it is one of ours.
    static bool IsOurs(const std::string& path);
    static constexpr const char* kExtension = ".tcpx";
};
