#include "platform/render/TextureStore.h"

#include <SDL.h>
#include <SDL_image.h>

#include <algorithm>
#include <bit>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <future>
#include <new>
#include <thread>
#ifndef __EMSCRIPTEN__
#include <sys/mman.h>
#endif

#include "platform/Runtime.h"
#include "platform/core/MappedFile.h"
#include "platform/render/PictureCodec.h"

namespace {

// Room for a picture's pixels, made with new[] and so not zeroed: the decoder writes every
// byte, and zeroing first would touch every page twice.
using PixelBuffer = std::unique_ptr<uint8_t[]>;

// A file of the game's own format, read without SDL (so on any thread): its bytes, and its
// pixels when they were decoded whole.
struct OwnPicture {
    MappedFile bytes;
    PixelBuffer pixels;
    int width = 0, height = 0;
};

int DecodeThreads() {
#ifdef __EMSCRIPTEN__
    return 1;
#else
    unsigned n = std::thread::hardware_concurrency();
    return static_cast<int>(std::clamp(n, 1u, 4u));
#endif
}

// A file's bytes decoded whole (then the bytes are let go).
OwnPicture Whole(MappedFile bytes) {
    OwnPicture p;
    int w = 0, h = 0;
    if (!PictureCodec::ReadSize(bytes.data(), bytes.size(), w, h)) return p;
    PixelBuffer px(new (std::nothrow) uint8_t[static_cast<size_t>(w) * h * 4]);
    if (!px || !PictureCodec::Decode(bytes.data(), bytes.size(), px.get(), static_cast<size_t>(w) * 4, DecodeThreads())) return p;
    p.pixels = std::move(px);
    p.width = w, p.height = h;
    return p;
}

// The file's bytes, decoded whole when `whole`.
OwnPicture ReadOwn(const std::string& file, bool whole) {
    if (whole) return Whole(MappedFile::Open(file));
    OwnPicture p;
    p.bytes = MappedFile::Open(file);
    return p;
}

#ifndef __EMSCRIPTEN__
constexpr size_t kPage = 4096;
#endif

}  // namespace

// A picture of our own format read tile by tile: its file's bytes, and room for all its pixels
// of which only the rows asked for of the tiles asked for are decoded. Natively the room is
// reserved address space whose rows are whole pages: a tile's row never decoded takes no
// memory, and one let go gives its pages back.
struct TextureStore::Tiles {
    MappedFile bytes;
    PictureCodec::Grid grid;
    uint8_t* pixels = nullptr;
    size_t pitch = 0, room = 0;
    std::vector<uint64_t> asked;    // per tile: the ask that last needed it; 0 while nothing of it is decoded
    std::vector<uint64_t> present;  // per tile: its rows decoded (bit r: its row r; taller tiles: all or none)
    std::vector<uint64_t> want;     // per tile: the rows the current ask reads
    std::vector<char> wantOpaque;   // per tile: the current ask needs its opacity
    std::vector<std::unique_ptr<uint64_t[]>> opaque;  // per tile once decoded: a bit per pixel, alpha 255
    std::vector<uint8_t> broken;    // per tile: its bytes are damaged, its pixels left clear
    size_t* decodedBytes = nullptr;  // the store's count of decoded rows' bytes
    size_t mine = 0;                 // this picture's part of it

    ~Tiles() {
        *decodedBytes -= mine;
#ifdef __EMSCRIPTEN__
        delete[] pixels;
#else
        if (pixels) munmap(pixels, room);
#endif
    }
    // Every row of tile t, as a mask of its rows.
    uint64_t AllRows(int t) const {
        int x, y, w, h;
        grid.Rect(t, x, y, w, h);
        return h >= 64 ? PictureCodec::kAllRows : (uint64_t{1} << h) - 1;
    }
    // Bytes of tile t's rows in `mask`.
    size_t RowBytes(int t, uint64_t mask) const {
        int x, y, w, h;
        grid.Rect(t, x, y, w, h);
        const size_t row = static_cast<size_t>(w) * 4;
        if (h > 64) return mask ? row * static_cast<size_t>(h) : 0;
        return row * static_cast<size_t>(std::popcount(mask & AllRows(t)));
    }
    size_t OpaqueWords(int t) const {
        int x, y, w, h;
        grid.Rect(t, x, y, w, h);
        return (static_cast<size_t>(w) + 63) / 64 * static_cast<size_t>(h);
    }
    bool Reserve() {
        const size_t row = static_cast<size_t>(grid.width) * 4;
#ifdef __EMSCRIPTEN__
        pitch = row, room = pitch * grid.height;
        pixels = new (std::nothrow) uint8_t[room]();
#else
        // Rows a whole number of pages apart, so that a tile 1024 pixels wide is whole pages.
        pitch = (row + kPage - 1) / kPage * kPage, room = pitch * grid.height;
        void* m = mmap(nullptr, room, PROT_READ | PROT_WRITE, MAP_PRIVATE | MAP_ANONYMOUS | MAP_NORESERVE, -1, 0);
        pixels = m == MAP_FAILED ? nullptr : static_cast<uint8_t*>(m);
#endif
        const size_t n = static_cast<size_t>(grid.tiles());
        asked.assign(n, 0);
        present.assign(n, 0);
        want.assign(n, 0);
        wantOpaque.assign(n, 0);
        opaque.resize(n);
        broken.assign(n, 0);
        return pixels != nullptr;
    }
    // Gives back the pages of tile t's rows; their bytes read as zero again.
    void LetGo(int t) {
        const size_t k = static_cast<size_t>(t);
        asked[k] = 0;
        opaque[k].reset();
        const uint64_t rows = present[k];
        present[k] = 0;
        size_t n = RowBytes(t, rows);
        mine -= n, *decodedBytes -= n;
#ifndef __EMSCRIPTEN__
        int x, y, w, h;
        grid.Rect(t, x, y, w, h);
        const bool rightmost = x + w == grid.width;
        auto release = [&](uint8_t* from, uint8_t* to) {
            uintptr_t a = (reinterpret_cast<uintptr_t>(from) + kPage - 1) / kPage * kPage, b = reinterpret_cast<uintptr_t>(to) / kPage * kPage;
            if (a < b) madvise(reinterpret_cast<void*>(a), b - a, MADV_DONTNEED);
        };
        for (int r = 0; r < h; ++r) {
            if (r < 64 ? !(rows >> r & 1) : !rows) continue;
            uint8_t* row = pixels + static_cast<size_t>(y + r) * pitch;
            release(row + static_cast<size_t>(x) * 4, rightmost ? row + pitch : row + static_cast<size_t>(x + w) * 4);
        }
#endif
    }
};

struct TextureStore::Entry {
    TextureInfo info;
    SDL_Surface* surface = nullptr;
    PixelBuffer own;                // the pixels behind `surface` when read from our own format
    std::unique_ptr<Tiles> tiles;   // or its tiles, read as the rasteriser asks for them
    std::string file;               // where the pixels are read from; "" for pictures made in memory
    bool failed = false;            // it could not be read
    std::future<OwnPicture> ahead;  // being read on a worker
    uint64_t lastAsked = 0;         // the frame its pixels were last asked for
    ~Entry() { DropAll(); }
    void Drop() {
        if (surface) SDL_FreeSurface(surface);
        surface = nullptr;
        own.reset();
        tiles.reset();
    }
    // The pixels and any read still on a worker (letting go of the read waits for it).
    void DropAll() {
        ahead = {};
        Drop();
    }
    // Reads `file` into the surface, taking what a worker read (or waiting for it).
    void Read();
    // The pixels of a file read whole, decoding them first if only its bytes were read.
    void Take(OwnPicture p);
};

namespace {

SDL_Surface* ToRgba(SDL_Surface* s) {
    if (!s) return nullptr;
    if (s->format->format == SDL_PIXELFORMAT_RGBA32) return s;
    SDL_Surface* c = SDL_ConvertSurfaceFormat(s, SDL_PIXELFORMAT_RGBA32, 0);
    SDL_FreeSurface(s);
    return c;
}

SDL_Surface* FromBytes(int w, int h, const uint8_t* rgba) {
    SDL_Surface* s = SDL_CreateRGBSurfaceWithFormat(0, w, h, 32, SDL_PIXELFORMAT_RGBA32);
    if (!s) return nullptr;
    for (int y = 0; y < h; ++y)
        std::memcpy(static_cast<uint8_t*>(s->pixels) + y * s->pitch, rgba + static_cast<size_t>(y) * w * 4,
                    static_cast<size_t>(w) * 4);
    return s;
}

}  // namespace

void TextureStore::Entry::Read() {
    Drop();
    if (!PictureCodec::IsOurs(file)) {
        surface = ToRgba(IMG_Load(file.c_str()));
        return;
    }
    Take(ahead.valid() ? ahead.get() : ReadOwn(file, true));
}

void TextureStore::Entry::Take(OwnPicture p) {
    if (!p.pixels && !p.bytes.empty()) p = Whole(std::move(p.bytes));  // read ahead for tiles, wanted whole
    if (!p.pixels) return;
    surface = SDL_CreateRGBSurfaceWithFormatFrom(p.pixels.get(), p.width, p.height, 32, p.width * 4,
                                                 SDL_PIXELFORMAT_RGBA32);
    if (surface) own = std::move(p.pixels);
}

TextureStore::TextureStore(Runtime& rt) : rt_(rt) {}
TextureStore::~TextureStore() = default;

TextureId TextureStore::Load(const std::string& path) { return LoadLater(path, 0, 0); }

TextureId TextureStore::LoadLater(const std::string& path, int width, int height) {
    if (auto it = byPath_.find(path); it != byPath_.end()) return it->second;
    std::error_code ec;
    std::string full = std::filesystem::path(path).is_absolute() ? path : rt_.content().PathOf(path);
    auto e = std::make_unique<Entry>();
    if (std::filesystem::is_regular_file(full, ec)) {
        e->file = full;
        if (width > 0 && height > 0) {
            e->info = {width, height, 1, path};
        } else {
            e->Read();
            if (e->surface) e->info = {e->surface->w, e->surface->h, 1, path};
        }
    }
    if (e->file.empty() || ((width <= 0 || height <= 0) && !e->surface)) {
        if (!warned_[path]) rt_.log().Warning("No such picture: " + path);
        warned_[path] = true;
        return 0;
    }
    TextureId id = next_++;
    entries_[id] = std::move(e);
    byPath_[path] = id;
    return id;
}

void TextureStore::ReadAhead(TextureId id) {
#ifndef __EMSCRIPTEN__
    if (!readAhead_) return;
    auto it = entries_.find(id);
    if (it == entries_.end()) return;
    Entry& e = *it->second;
    if (e.surface || e.failed || e.ahead.valid() || !PictureCodec::IsOurs(e.file)) return;
    e.ahead = std::async(std::launch::async, ReadOwn, e.file, readAheadWhole_);
#else
    (void)id;
#endif
}

void TextureStore::OnSceneUnloading() {
    sceneFrame_ = frame_;
    sweepAt_ = frame_ + kSettleFrames;
}

void TextureStore::OnFrameEnd() {
    ++frame_;
    if (frame_ != sweepAt_) return;
    sweepAt_ = 0;
    for (auto& [id, e] : entries_)
        if (!e->file.empty() && e->lastAsked < sceneFrame_) {
            // Read ahead for this scene but not drawn yet: it may never be.
            e->DropAll();
        }
}

void TextureStore::ForgetPixels(TextureId id) {
    auto it = entries_.find(id);
    if (it != entries_.end() && !it->second->file.empty()) it->second->Drop();
}

TextureStore::Entry* TextureStore::Decoded(TextureId id) const {
    auto it = entries_.find(id);
    if (it == entries_.end()) return nullptr;
    Entry& e = *it->second;
    e.lastAsked = frame_;
    if (!e.surface && !e.file.empty() && !e.failed) {
        e.Read();
        if (!e.surface) {
            e.failed = true;
            if (!warned_[e.info.path]) rt_.log().Warning("Cannot read picture: " + e.info.path);
            warned_[e.info.path] = true;
        } else {
            SizeRead(e, e.surface->w, e.surface->h);
        }
    }
    return &e;
}

TextureId TextureStore::Create(int width, int height, const uint8_t* rgba) {
    SDL_Surface* s = FromBytes(width, height, rgba);
    if (!s) return 0;
    auto e = std::make_unique<Entry>();
    e->surface = s;
    e->info = {width, height, 1, ""};
    TextureId id = next_++;
    entries_[id] = std::move(e);
    return id;
}

void TextureStore::Update(TextureId id, int width, int height, const uint8_t* rgba) {
    auto it = entries_.find(id);
    if (it == entries_.end()) return;
    Entry& e = *it->second;
    SDL_Surface* was = e.surface;
    if (e.file.empty() && !e.tiles && was && was->w == width && was->h == height && was->format->format == SDL_PIXELFORMAT_RGBA32) {
        // A text redrawn at the same size: its pixels change in place.
        for (int y = 0; y < height; ++y)
            std::memcpy(static_cast<uint8_t*>(was->pixels) + y * was->pitch, rgba + static_cast<size_t>(y) * width * 4,
                        static_cast<size_t>(width) * 4);
        ++e.info.version;
        return;
    }
    SDL_Surface* s = FromBytes(width, height, rgba);
    if (!s) return;
    e.DropAll();
    e.surface = s;
    e.file.clear();  // the pixels now live only here
    e.info.width = width;
    e.info.height = height;
    ++e.info.version;
}

void TextureStore::Release(TextureId id) {
    auto it = entries_.find(id);
    if (it == entries_.end()) return;
    if (!it->second->info.path.empty()) byPath_.erase(it->second->info.path);
    entries_.erase(it);
    lastId_ = 0, last_ = nullptr;
}

const TextureInfo* TextureStore::Info(TextureId id) const {
    auto it = entries_.find(id);
    return it == entries_.end() ? nullptr : &it->second->info;
}

size_t TextureStore::pixelBytes() const {
    size_t n = 0;
    for (auto& [id, e] : entries_)
        if (e->surface) n += static_cast<size_t>(e->surface->pitch) * e->surface->h;
    return n + decodedTileBytes_;
}

bool TextureStore::HasOrReads(TextureId id) const {
    auto it = entries_.find(id);
    return it != entries_.end() && (it->second->surface || it->second->tiles || it->second->ahead.valid());
}

void* TextureStore::Surface(TextureId id) const {
    Entry* e = Decoded(id);
    return e ? e->surface : nullptr;
}

const uint8_t* TextureStore::Pixels(TextureId id, int& pitch) const {
    Entry* e = Decoded(id);
    if (!e || !e->surface) return nullptr;
    pitch = e->surface->pitch;
    return static_cast<const uint8_t*>(e->surface->pixels);
}

bool TextureStore::SavePng(const std::string& file, int width, int height, const uint8_t* rgba) {
    SDL_Surface* s = FromBytes(width, height, rgba);
    if (!s) return false;
    bool ok = IMG_SavePNG(s, file.c_str()) == 0;
    SDL_FreeSurface(s);
    return ok;
}

bool TextureStore::LoadPng(const std::string& file, int& width, int& height, std::vector<uint8_t>& rgba) {
    SDL_Surface* s = ToRgba(IMG_Load(file.c_str()));
    if (!s) return false;
    width = s->w;
    height = s->h;
    rgba.resize(static_cast<size_t>(width) * height * 4);
    for (int y = 0; y < height; ++y)
        std::memcpy(rgba.data() + static_cast<size_t>(y) * width * 4, static_cast<uint8_t*>(s->pixels) + y * s->pitch,
                    static_cast<size_t>(width) * 4);
    SDL_FreeSurface(s);
    return true;
}

bool TextureStore::LoadPicture(const std::string& file, int& width, int& height, std::vector<uint8_t>& rgba) {
    if (!PictureCodec::IsOurs(file)) return LoadPng(file, width, height, rgba);
    OwnPicture p = ReadOwn(file, true);
    if (!p.pixels) return false;
    width = p.width;
    height = p.height;
    rgba.assign(p.pixels.get(), p.pixels.get() + static_cast<size_t>(width) * height * 4);
    return true;
}

void TextureStore::Decode(std::vector<TileJob>& jobs) const {
    auto run = [](TileJob* job, size_t n) {
        for (size_t i = 0; i < n; ++i, ++job) {
            Tiles& t = *job->tiles;
            job->ok = PictureCodec::DecodeTile(t.bytes.data(), t.bytes.size(), job->tile, t.pixels, t.pitch, job->rows,
                                               t.opaque[static_cast<size_t>(job->tile)].get());
            t.bytes.GiveBackAll();  // the file's pages come back from the page cache for the next tile
        }
    };
    const size_t n = jobs.size();
    const size_t threads = std::min<size_t>(static_cast<size_t>(DecodeThreads()), n / 2);
#ifdef __EMSCRIPTEN__
    (void)threads;  // no threads: decoded here
#else
    if (threads > 1) {
        std::vector<std::thread> workers;
        for (size_t w = 1; w < threads; ++w) workers.emplace_back(run, jobs.data() + n * w / threads, n * (w + 1) / threads - n * w / threads);
        run(jobs.data(), n / threads);
        for (auto& w : workers) w.join();
        Finish(jobs);
        return;
    }
#endif
    run(jobs.data(), n);
    Finish(jobs);
}

void TextureStore::Finish(std::vector<TileJob>& jobs) const {
    for (TileJob& job : jobs) {
        Tiles& t = *job.tiles;
        const int k = job.tile;
        const size_t at = static_cast<size_t>(k);
        if (job.ok) {
            const size_t n = t.RowBytes(k, job.rows & ~t.present[at]);
            t.mine += n, decodedTileBytes_ += n;
            t.present[at] |= job.rows;
            continue;
        }
        // Drawn without it: the rows it wrote cleared, as the rest of the picture is drawn.
        const uint64_t written = job.rows | t.present[at];
        t.LetGo(k);
        t.broken[at] = 1;
        int x, y, w, h;
        t.grid.Rect(k, x, y, w, h);
        for (int row = 0; row < h; ++row)
            if (row < 64 ? (written >> row & 1) != 0 : written != 0)
                std::memset(t.pixels + static_cast<size_t>(y + row) * t.pitch + static_cast<size_t>(x) * 4, 0, static_cast<size_t>(w) * 4);
        const std::string key = *job.path + "#tiles";
        if (!warned_[key]) rt_.log().Warning("Part of picture " + *job.path + " is damaged: drawn without it");
        warned_[key] = true;
    }
    jobs.clear();
}

const uint8_t* TextureStore::Texels(TextureId id, const TexelRect* rects, int count, int& pitch) const {
    Entry* e = id == lastId_ ? last_ : nullptr;
    if (!e) {
        auto it = entries_.find(id);
        if (it == entries_.end()) return nullptr;
        e = it->second.get();
        lastId_ = id, last_ = e;
    }
    e->lastAsked = frame_;
    if (!OpenedTiles(*e)) return Pixels(id, pitch);
    Tiles& t = *e->tiles;
    pitch = static_cast<int>(t.pitch);
    if (count <= 0) return t.pixels;
    ++asks_;
    missing_.clear();
    for (int i = 0; i < count; ++i) NeedTiles(t, rects[i], false);
    // Tiles write apart from one another: many at once (a scene's first frame) share threads.
    jobs_.clear();
    const size_t bytes = MissingJobs(t, &e->info.path, jobs_);
    if (jobs_.empty()) return t.pixels;
    MakeTileRoom(bytes);
    Decode(jobs_);
    return t.pixels;
}

bool TextureStore::Opaque(TextureId id, const TexelRect& rect) const {
    auto it = entries_.find(id);
    if (it == entries_.end()) return false;
    Entry& e = *it->second;
    e.lastAsked = frame_;
    TexelRect r = rect;
    r.rows = nullptr;
    r.x0 = std::max(r.x0, 0), r.y0 = std::max(r.y0, 0), r.x1 = std::min(r.x1, e.info.width - 1), r.y1 = std::min(r.y1, e.info.height - 1);
    if (!OpenedTiles(e)) {
        int pitch = 0;
        const uint8_t* px = Pixels(id, pitch);
        if (!px) return false;
        r.x1 = std::min(r.x1, e.surface->w - 1), r.y1 = std::min(r.y1, e.surface->h - 1);
        for (int y = r.y0; y <= r.y1; ++y)
            for (int x = r.x0; x <= r.x1; ++x)
                if (px[static_cast<size_t>(y) * static_cast<size_t>(pitch) + static_cast<size_t>(x) * 4 + 3] != 255) return false;
        return true;
    }
    Tiles& t = *e.tiles;
    const PictureCodec::Grid& g = t.grid;
    r.x1 = std::min(r.x1, g.width - 1), r.y1 = std::min(r.y1, g.height - 1);
    if (r.x0 > r.x1 || r.y0 > r.y1) return true;
    // The tiles' opacity, made as they decode: none of their rows need be kept for it.
    ++asks_;
    missing_.clear();
    NeedTiles(t, r, true);
    jobs_.clear();
    const size_t bytes = MissingJobs(t, &e.info.path, jobs_);
    if (!jobs_.empty()) {
        MakeTileRoom(bytes);
        Decode(jobs_);
    }
    for (int y = r.y0; y <= r.y1; ++y) {
        const int band = y / g.tileRows;
        for (int x = r.x0; x <= r.x1;) {
            const int k = band * g.columns + x / g.tileWidth;
            const uint64_t* bits = t.opaque[static_cast<size_t>(k)].get();
            int tx, ty, tw, th;
            g.Rect(k, tx, ty, tw, th);
            const int end = std::min(r.x1, tx + tw - 1);
            if (!bits) return false;  // damaged: read clear
            const uint64_t* row = bits + (static_cast<size_t>(tw) + 63) / 64 * static_cast<size_t>(y - ty);
            for (int c = x - tx; c <= end - tx; ++c)
                if (!(row[c / 64] >> (c % 64) & 1)) return false;
            x = end + 1;
        }
    }
    return true;
}

size_t TextureStore::MissingJobs(Tiles& t, const std::string* path, std::vector<TileJob>& jobs) const {
    size_t bytes = 0;
    for (int k : missing_) {
        const size_t at = static_cast<size_t>(k);
        uint64_t rows = t.want[at] & ~t.present[at];
        // Asked again for rows it lacks, it is art that moves or changes size: decoded whole, so
        // that it is not decoded again and again as it reads other rows.
        if (rows && t.present[at]) rows = t.AllRows(k) & ~t.present[at];
        const bool opaque = t.wantOpaque[at] != 0 && !t.opaque[at];
        t.want[at] = 0, t.wantOpaque[at] = 0;
        if (!rows && !opaque) continue;
        // Its opacity is made by its first decode, whatever rows that writes.
        if (!t.opaque[at]) t.opaque[at].reset(new uint64_t[t.OpaqueWords(k)]);
        jobs.push_back({&t, k, rows, path, 0});
        bytes += t.RowBytes(k, rows);
    }
    missing_.clear();
    return bytes;
}

bool TextureStore::OpenedTiles(Entry& e) const {
    if (!e.surface && !e.tiles && !e.failed && PictureCodec::IsOurs(e.file) && !OpenTiles(e)) {
        e.failed = true;
        if (!warned_[e.info.path]) rt_.log().Warning("Cannot read picture: " + e.info.path);
        warned_[e.info.path] = true;
    }
    return e.tiles != nullptr;
}

void TextureStore::NeedTiles(Tiles& t, TexelRect r, bool opacity) const {
    const PictureCodec::Grid& g = t.grid;
    r.x0 = std::max(r.x0, 0), r.y0 = std::max(r.y0, 0), r.x1 = std::min(r.x1, g.width - 1), r.y1 = std::min(r.y1, g.height - 1);
    if (r.x0 > r.x1 || r.y0 > r.y1) return;
    const int c0 = r.x0 / g.tileWidth, c1 = r.x1 / g.tileWidth;
    for (int b = r.y0 / g.tileRows; b <= r.y1 / g.tileRows; ++b) {
        // The rows of this band that the ask reads, as a mask of its tiles' rows.
        const int top = b * g.tileRows, bottom = std::min(top + g.tileRows, g.height) - 1;
        const int from = std::max(top, r.y0), to = std::min(bottom, r.y1);
        uint64_t rows = 0;
        if (opacity) {
            rows = 0;  // an ask for opacity only
        } else if (g.tileRows > 64) {
            rows = PictureCodec::kAllRows;  // written whole or not at all
            if (r.rows) {
                rows = 0;
                for (int y = from; y <= to && !rows; ++y) {
                    const int word = y / 64 - r.firstBand;
                    if (word >= 0 && (r.rows[word] >> (y % 64) & 1)) rows = PictureCodec::kAllRows;
                }
            }
        } else {
            const int span = to - from + 1;
            rows = (span >= 64 ? PictureCodec::kAllRows : (uint64_t{1} << span) - 1) << (from - top);
            if (r.rows) {
                uint64_t asked = 0;
                for (int y = from; y <= to;) {
                    // A word of the ask's rows at a time.
                    const int word = y / 64 - r.firstBand, last = std::min(to, (y / 64) * 64 + 63);
                    const uint64_t bits = r.rows[word] >> (y % 64);
                    const int n = last - y + 1;
                    asked |= (n >= 64 ? bits : bits & ((uint64_t{1} << n) - 1)) << (y - top);
                    y = last + 1;
                }
                rows &= asked;
            }
        }
        if (!rows && !opacity) continue;
        for (int c = c0; c <= c1; ++c) {
            const int k = b * g.columns + c;
            const size_t at = static_cast<size_t>(k);
            if (t.broken[at]) continue;
            if (t.want[at] == 0 && !t.wantOpaque[at]) missing_.push_back(k);  // decoded by the caller when it lacks any
            t.want[at] |= rows;
            t.wantOpaque[at] |= opacity;
            t.asked[at] = asks_;
        }
    }
}

bool TextureStore::OpenTiles(Entry& e) const {
    OwnPicture p = e.ahead.valid() ? e.ahead.get() : ReadOwn(e.file, false);
    if (p.pixels) {
        e.Take(std::move(p));  // read ahead whole: kept as it is
        if (!e.surface) return false;
        SizeRead(e, e.surface->w, e.surface->h);
        return true;
    }
    auto t = std::make_unique<Tiles>();
    t->bytes = std::move(p.bytes);
    t->decodedBytes = &decodedTileBytes_;
    if (!PictureCodec::ReadGrid(t->bytes.data(), t->bytes.size(), t->grid) || !t->Reserve()) return false;
    e.tiles = std::move(t);
    SizeRead(e, e.tiles->grid.width, e.tiles->grid.height);
    return true;
}

void TextureStore::SizeRead(Entry& e, int width, int height) const {
    if (width == e.info.width && height == e.info.height) return;
    rt_.log().Warning("Picture " + e.info.path + " is not the size its atlas says");
    e.info.width = width;
    e.info.height = height;
    ++e.info.version;
}

void TextureStore::MakeTileRoom(size_t bytes) const {
#ifdef __EMSCRIPTEN__
    (void)bytes;  // nothing given back would free memory: every tile decoded stays
#else
    // Least recently asked first, never one the current ask needs; the picture's number and
    // the tile's break ties, so the same run lets go of the same tiles.
    while (decodedTileBytes_ + bytes > tileBudget_) {
        Tiles* oldest = nullptr;
        TextureId oldestId = 0;
        int oldestTile = -1;
        for (auto& [id, e] : entries_) {
            if (!e->tiles) continue;
            Tiles& t = *e->tiles;
            for (int k = 0; k < t.grid.tiles(); ++k) {
                uint64_t a = t.asked[static_cast<size_t>(k)];
                if (a == 0 || a == asks_) continue;
                uint64_t best = oldest ? oldest->asked[static_cast<size_t>(oldestTile)] : UINT64_MAX;
                if (a < best || (a == best && id < oldestId)) oldest = &t, oldestId = id, oldestTile = k;
            }
        }
        if (!oldest) return;  // all needed now: the budget is exceeded until the next ask
        oldest->LetGo(oldestTile);
    }
#endif
}
