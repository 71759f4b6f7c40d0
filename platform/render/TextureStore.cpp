#include "platform/render/TextureStore.h"

#include <SDL.h>
#include <SDL_image.h>

#include <algorithm>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <future>
#include <new>
#include <thread>

#include "platform/Runtime.h"
#include "platform/render/PictureCodec.h"

namespace {

// Room for a picture's pixels, made with new[] and so not zeroed: the decoder writes every
// byte, and zeroing first would touch every page twice.
using PixelBuffer = std::unique_ptr<uint8_t[]>;

// Pixels of the game's own format, read without SDL (so on any thread).
struct OwnPicture {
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

OwnPicture ReadOwn(const std::string& file) {
    OwnPicture p;
    std::FILE* f = std::fopen(file.c_str(), "rb");
    if (!f) return p;
    std::vector<uint8_t> bytes;
    if (std::fseek(f, 0, SEEK_END) == 0) {
        long size = std::ftell(f);
        if (size > 0 && std::fseek(f, 0, SEEK_SET) == 0) {
            bytes.resize(static_cast<size_t>(size));
            bytes.resize(std::fread(bytes.data(), 1, bytes.size(), f));
        }
    }
    std::fclose(f);
    int w = 0, h = 0;
    if (!PictureCodec::ReadSize(bytes.data(), bytes.size(), w, h)) return p;
    PixelBuffer px(new (std::nothrow) uint8_t[static_cast<size_t>(w) * h * 4]);
    if (!px || !PictureCodec::Decode(bytes.data(), bytes.size(), px.get(), static_cast<size_t>(w) * 4, DecodeThreads())) return p;
    p = {std::move(px), w, h};
    return p;
}

}  // namespace

struct TextureStore::Entry {
    TextureInfo info;
    SDL_Surface* surface = nullptr;
    PixelBuffer own;                // the pixels behind `surface` when read from our own format
    std::string file;               // where the pixels are read from; "" for pictures made in memory
    bool failed = false;            // it could not be read
    std::future<OwnPicture> ahead;  // being read on a worker
    uint64_t lastAsked = 0;         // the frame its pixels were last asked for
    ~Entry() { DropAll(); }
    void Drop() {
        if (surface) SDL_FreeSurface(surface);
        surface = nullptr;
        own.reset();
    }
    // The pixels and any read still on a worker (letting go of the read waits for it).
    void DropAll() {
        ahead = {};
        Drop();
    }
    // Reads `file` into the surface, taking what a worker read (or waiting for it).
    void Read();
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
    OwnPicture p = ahead.valid() ? ahead.get() : ReadOwn(file);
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
    e.ahead = std::async(std::launch::async, ReadOwn, e.file);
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
        } else if (e.surface->w != e.info.width || e.surface->h != e.info.height) {
            rt_.log().Warning("Picture " + e.info.path + " is not the size its atlas says");
            e.info.width = e.surface->w;
            e.info.height = e.surface->h;
            ++e.info.version;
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
    SDL_Surface* s = FromBytes(width, height, rgba);
    if (!s) return;
    Entry& e = *it->second;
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
}

const TextureInfo* TextureStore::Info(TextureId id) const {
    auto it = entries_.find(id);
    return it == entries_.end() ? nullptr : &it->second->info;
}

size_t TextureStore::pixelBytes() const {
    size_t n = 0;
    for (auto& [id, e] : entries_)
        if (e->surface) n += static_cast<size_t>(e->surface->pitch) * e->surface->h;
    return n;
}

bool TextureStore::HasOrReads(TextureId id) const {
    auto it = entries_.find(id);
    return it != entries_.end() && (it->second->surface || it->second->ahead.valid());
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
    OwnPicture p = ReadOwn(file);
    if (!p.pixels) return false;
    width = p.width;
    height = p.height;
    rgba.assign(p.pixels.get(), p.pixels.get() + static_cast<size_t>(width) * height * 4);
    return true;
}
