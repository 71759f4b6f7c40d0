#pragma once
// The baked pictures' own file format: straight-alpha RGBA, read many times faster than a PNG.
// The picture is cut into bands of rows, each coded on its own (so bands can be read at the same
// time) as a stream of one-byte-led steps: a run of the last pixel, a pixel seen lately (64
// remembered by a hash of their bytes), a small change of the last pixel, or the bytes as they
// are. Lossless: the pixels read back are the ones written, byte for byte.
//
// File: "TCPX", version 1, width, height, rows per band, band count (little-endian u32s after
// the 5 bytes and 3 zero bytes), then each band's end as an offset from the first band's start,
// then the bands.
#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

class PictureCodec {
public:
    static constexpr int kBandRows = 64;
    static constexpr int kLargest = 16384;  // pixels a side

    // The file's bytes for w x h pixels (rows `pitch` bytes apart).
    static std::vector<uint8_t> Encode(int width, int height, const uint8_t* rgba, size_t pitch);
    // Width and height from a file's first bytes; false when they are not a picture of ours.
    static bool ReadSize(const uint8_t* data, size_t size, int& width, int& height);
    // Decodes into `out` (rows `pitch` bytes apart, at least width * 4), on up to `threads`
    // threads at once (one where there are none); false when the bytes are damaged.
    static bool Decode(const uint8_t* data, size_t size, uint8_t* out, size_t pitch, int threads = 1);
    // True when the file's name says it is one of ours.
    static bool IsOurs(const std::string& path);
    static constexpr const char* kExtension = ".tcpx";
};
