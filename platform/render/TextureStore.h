#pragma once
// Pictures the game draws with, kept as straight-alpha RGBA pixels on the CPU side; each
// backend uploads its own copy on first use (and again when a picture's version changes).
// Pictures read from files may let their pixels go (ForgetPixels) and read them again when
// asked; the game's own format (PictureCodec) can be read ahead on a worker (ReadAhead).
#include <cstdint>
#include <memory>
#include <string>
#include <unordered_map>
#include <vector>

#include "platform/RuntimeModule.h"
#include "platform/render/DrawList.h"

class Runtime;

struct TextureInfo {
    int width = 0, height = 0;
    uint32_t version = 0;  // bumped when the pixels change
    std::string path;      // "" for pictures made in memory
};

class TextureStore : public RuntimeModule {
public:
    static constexpr FramePlace kFramePlace = FramePlace::Textures;

    // Texels [x0, x1] x [y0, y1], inclusive (clamped to the picture). With `rows`, only the
    // rows whose bits are set are read: row y is bit y % 64 of rows[y / 64 - firstBand], which
    // must hold a word for every 64 rows from y0 to y1.
    struct TexelRect {
        int x0, y0, x1, y1;
        const uint64_t* rows = nullptr;
        int firstBand = 0;
    };

    explicit TextureStore(Runtime& rt);
    ~TextureStore() override;

    // Half a second after a scene change, files' pictures whose pixels nobody asked for since
    // then let them go (the last scene's art, and art read ahead that was not drawn): they are
    // read again only if they show.
    static constexpr int kSettleFrames = 30;
    // A frame drawn whole reads up to about 28 MB of tiles (the carousel; art is drawn at half
    // its size, so a sprite's every tile is read for a quarter of its texels); less thrashes.
    static constexpr size_t kTileBudget = size_t{32} << 20;
    void OnSceneUnloading() override;
    void OnFrameEnd() override;

    // A PNG (or a picture of the game's own format) by path inside the content folder (or
    // absolute); 0 with one warning when unreadable.
    TextureId Load(const std::string& path);
    // A picture whose size is known (an atlas says it): read only when its pixels are first
    // needed, so a run that never draws never decodes it. 0 with one warning when the file is
    // missing; a size of 0 reads it now, as Load does.
    TextureId LoadLater(const std::string& path, int width, int height);
    // Starts reading a picture's pixels on a worker, when reading ahead is on and the picture
    // is of the game's own format and not read yet; whoever asks for the pixels first waits for
    // them. Pixels are the same whenever the worker finishes. Without threads (the web build)
    // it does nothing: the pixels are read when first asked for.
    // For the rasteriser only the file is read ahead: it decodes the rows a frame reads as it
    // draws it, on several threads at once for a scene's first frame, and tiles decoded whole
    // ahead of it would hold twice that.
    void ReadAhead(TextureId id);
    // Reading ahead is for runs that draw; a run that never draws reads nothing.
    void SetReadAhead(bool on) { readAhead_ = on; }
    // What is read ahead: whole pictures (for the window's renderer, which uploads them), or
    // only the files' bytes (for the rasteriser, which decodes the tiles it reads).
    void SetReadAheadWhole(bool on) { readAheadWhole_ = on; }
    bool readAhead() const { return readAhead_; }
    // Lets a file's picture drop its pixels (a backend keeps its own copy); they are read again
    // when next asked for. Pictures made in memory keep theirs.
    void ForgetPixels(TextureId id);
    // A picture from RGBA bytes (straight alpha, rows top to bottom).
    TextureId Create(int width, int height, const uint8_t* rgba);
    // Replaces the pixels (and size) of a picture made in memory.
    void Update(TextureId id, int width, int height, const uint8_t* rgba);
    void Release(TextureId id);

    const TextureInfo* Info(TextureId id) const;
    // The SDL_Surface* (RGBA32) behind a picture, for the backends (read now if it waited).
    void* Surface(TextureId id) const;
    // Its RGBA bytes (rows `pitch` bytes apart), or null.
    const uint8_t* Pixels(TextureId id, int& pitch) const;
    // The address of its first pixel (rows `pitch` bytes apart) for reading the texels of
    // `rects` until the next call; null when it cannot be read. A file of our own format not
    // yet read whole is decoded only tile by tile as asked, and of a tile only the rows asked
    // (a tile asked again for rows it lacks is decoded whole), keeping decoded rows within the
    // tile budget (least recently asked tiles let go first; the rows of one ask all decode,
    // even past it, until a later ask decodes). A damaged tile warns once and reads clear.
    const uint8_t* Texels(TextureId id, const TexelRect* rects, int count, int& pitch) const;
    // Whether every texel of `r` (clamped to the picture) is opaque, alpha 255. A picture read
    // tile by tile knows it of the tiles it decoded, whichever rows it kept.
    bool Opaque(TextureId id, const TexelRect& r) const;
    // Bytes of decoded rows kept at most (but those of the latest ask), of all pictures.
    void SetTileBudget(size_t bytes) { tileBudget_ = bytes; }
    size_t tileBytes() const { return decodedTileBytes_; }
    size_t count() const { return entries_.size(); }
    // Bytes of pixels held on the CPU side now, of every picture (decoded tiles too).
    size_t pixelBytes() const;
    // Whether a picture's pixels are in memory or being read ahead.
    bool HasOrReads(TextureId id) const;

    // Writes RGBA bytes as a PNG; false when it cannot.
    static bool SavePng(const std::string& file, int width, int height, const uint8_t* rgba);
    // Reads a PNG as RGBA bytes; false when it cannot.
    static bool LoadPng(const std::string& file, int& width, int& height, std::vector<uint8_t>& rgba);
    // Reads a PNG or a picture of the game's own format as RGBA bytes; false when it cannot.
    static bool LoadPicture(const std::string& file, int& width, int& height, std::vector<uint8_t>& rgba);

private:
    struct Entry;
    struct Tiles;
    Entry* Decoded(TextureId id) const;
    bool OpenTiles(Entry& e) const;
    // Whether a picture is read tile by tile, opening its tiles if it is of our own format and
    // not read yet (warning once when it cannot be read).
    bool OpenedTiles(Entry& e) const;
    // Notes the size a file's picture turned out to have, when its atlas said another.
    void SizeRead(Entry& e, int width, int height) const;
    void MakeTileRoom(size_t bytes) const;
    // Notes the tiles of `r` as asked now, with the rows of them it reads (or, for `opacity`,
    // only their opacity), and lists them in missing_.
    void NeedTiles(Tiles& t, TexelRect r, bool opacity) const;
    // Tiles to decode, each into its picture (named for warnings); they write apart.
    struct TileJob {
        Tiles* tiles;
        int tile;
        uint64_t rows;  // to write
        const std::string* path;
        char ok;
    };
    // Jobs for the rows (and opacity) of the current ask's tiles that are missing; their bytes.
    size_t MissingJobs(Tiles& t, const std::string* path, std::vector<TileJob>& jobs) const;
    // Decodes `jobs` on up to DecodeThreads threads and notes what was decoded.
    void Decode(std::vector<TileJob>& jobs) const;
    void Finish(std::vector<TileJob>& jobs) const;
    mutable std::vector<TileJob> jobs_;
    mutable std::vector<int> missing_;       // tiles of the current ask
    Runtime& rt_;
    // Before the pictures: their tiles count themselves out of it as they go.
    mutable size_t decodedTileBytes_ = 0;
    size_t tileBudget_ = kTileBudget;
    mutable uint64_t asks_ = 0;
    std::unordered_map<TextureId, std::unique_ptr<Entry>> entries_;
    std::unordered_map<std::string, TextureId> byPath_;
    mutable std::unordered_map<std::string, bool> warned_;
    mutable TextureId lastId_ = 0;  // the last picture Texels found
    mutable Entry* last_ = nullptr;
    TextureId next_ = 1;
    bool readAhead_ = false;
    bool readAheadWhole_ = false;
    uint64_t frame_ = 0;       // frames ended
    uint64_t sceneFrame_ = 0;  // the frame of the last scene change
    uint64_t sweepAt_ = 0;     // when to let go of what that scene did not ask for; 0: not due
};
