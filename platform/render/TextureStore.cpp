#include "platform/render/TextureStore.h"

#include <SDL.h>
#include <SDL_image.h>

#include <cstring>
#include <filesystem>

#include "platform/Runtime.h"

struct TextureStore::Entry {
    TextureInfo info;
    SDL_Surface* surface = nullptr;
    std::string file;     // still to be read (LoadLater)
    bool failed = false;  // it could not be read
    ~Entry() {
        if (surface) SDL_FreeSurface(surface);
    }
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

TextureStore::TextureStore(Runtime& rt) : rt_(rt) {}
TextureStore::~TextureStore() = default;

TextureId TextureStore::Load(const std::string& path) { return LoadLater(path, 0, 0); }

TextureId TextureStore::LoadLater(const std::string& path, int width, int height) {
    if (auto it = byPath_.find(path); it != byPath_.end()) return it->second;
    std::error_code ec;
    std::string full = std::filesystem::path(path).is_absolute() ? path : rt_.content().PathOf(path);
    auto e = std::make_unique<Entry>();
    if (std::filesystem::is_regular_file(full, ec)) {
        if (width > 0 && height > 0) {
            e->file = full;
            e->info = {width, height, 1, path};
        } else if ((e->surface = ToRgba(IMG_Load(full.c_str())))) {
            e->info = {e->surface->w, e->surface->h, 1, path};
        }
    }
    if (e->file.empty() && !e->surface) {
        if (!warned_[path]) rt_.log().Warning("No such picture: " + path);
        warned_[path] = true;
        return 0;
    }
    TextureId id = next_++;
    entries_[id] = std::move(e);
    byPath_[path] = id;
    return id;
}

TextureStore::Entry* TextureStore::Decoded(TextureId id) const {
    auto it = entries_.find(id);
    if (it == entries_.end()) return nullptr;
    Entry& e = *it->second;
    if (!e.surface && !e.file.empty() && !e.failed) {
        e.surface = ToRgba(IMG_Load(e.file.c_str()));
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
        e.file.clear();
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
    if (it->second->surface) SDL_FreeSurface(it->second->surface);
    it->second->surface = s;
    it->second->info.width = width;
    it->second->info.height = height;
    ++it->second->info.version;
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
