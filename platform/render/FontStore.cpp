/*
 * Opens one font on first use and renders lines of text from it as white RGBA pixels. Font finds
 * the file through fontPath, opens it once and resizes that single handle for each request;
 * LineSkip and RenderLine both go through it. Size and outline are therefore state shared by every
 * user of the handle. When no font can be had, callers get a fallback value or false.
 */
#include "platform/render/FontStore.h"

#include <SDL.h>
#include <SDL_ttf.h>

#include <cstring>
#include <filesystem>

#include "platform/Runtime.h"

namespace {
constexpr const char* kFontFile = "Fonts/Comfortaa-Bold.ttf";
constexpr int kOpenSize = 16;  // any size the font takes: each use sets its own
constexpr const char* kSystemFont = "/usr/share/fonts/truetype/comfortaa/Comfortaa-Bold.ttf";
}  // namespace

FontStore::FontStore(Runtime& rt) : rt_(rt) { ttf_ = TTF_Init() == 0; }

FontStore::~FontStore() {
    // The font must be closed while the library is still running, so this comes before TTF_Quit.
    if (font_) TTF_CloseFont(static_cast<TTF_Font*>(font_));
    if (ttf_) TTF_Quit();
}

const std::string& FontStore::fontPath() {
    if (!searched_) {
        // Set before looking, so a failed search is neither repeated nor logged again; the path
        // then stays empty.
        searched_ = true;
        std::error_code ec;
        if (rt_.content().Exists(kFontFile))
            path_ = rt_.content().PathOf(kFontFile);
        else if (std::filesystem::is_regular_file(kSystemFont, ec)) {
            path_ = kSystemFont;
            rt_.log().Warning(std::string("The content has no ") + kFontFile + ": using the system's copy");
        } else {
            rt_.log().Error(std::string("No font: the content has no ") + kFontFile);
        }
    }
    return path_;
}

void* FontStore::Font(int pixelSize) {
    if (!opened_) {
        // Opening is likewise tried once: after a failure, later calls return null without
        // touching the disk.
        opened_ = true;
        if (ttf_ && !fontPath().empty()) {
            // path_ is filled by the fontPath() call in the condition above.
            font_ = TTF_OpenFont(path_.c_str(), kOpenSize);
            if (font_) {
                TTF_SetFontHinting(static_cast<TTF_Font*>(font_), TTF_HINTING_LIGHT);
                size_ = kOpenSize;
            }
        }
    }
    if (!font_) return nullptr;
    // Resizing changes the one shared font, so a pointer returned earlier takes on the new size
    // too. Call Font again before each use that depends on size.
    if (pixelSize != size_) {
        // A size the font cannot take is no font, as it would be for a font opened at it.
        size_ = TTF_SetFontSize(static_cast<TTF_Font*>(font_), pixelSize) == 0 ? pixelSize : kNoSize;
        if (size_ == kNoSize) return nullptr;
    }
    return font_;
}

int FontStore::LineSkip(int pixelSize) {
    auto* f = static_cast<TTF_Font*>(Font(pixelSize));
    // Without a usable font the pixel size itself serves as the line height, so layout still
    // advances.
    return f ? TTF_FontLineSkip(f) : pixelSize;
}

bool FontStore::RenderLine(const std::string& utf8, int pixelSize, int outline, int& w, int& h, std::vector<uint8_t>& rgba) {
    auto* f = static_cast<TTF_Font*>(Font(pixelSize));
    // On every false return w, h and rgba are left as they were.
    if (!f || utf8.empty()) return false;
    TTF_SetFontOutline(f, outline);
    SDL_Surface* s = TTF_RenderUTF8_Blended(f, utf8.c_str(), SDL_Color{255, 255, 255, 255});
    // The outline stays set on the font, so it is cleared before any return; otherwise later
    // measurements and lines would inherit it.
    TTF_SetFontOutline(f, 0);
    if (!s) return false;
    if (s->format->format == SDL_PIXELFORMAT_ARGB8888 && SDL_LockSurface(s) == 0) {
        // What the font library draws: the channels put in order here, as the conversion
        // below would copy them, without a second surface made and freed for every line.
        w = s->w;
        h = s->h;
        rgba.resize(static_cast<size_t>(w) * h * 4);
        uint8_t* out = rgba.data();
        for (int y = 0; y < h; ++y) {
            // Rows are stepped by pitch, which may exceed w * 4 because of padding, while the
            // output is tightly packed.
            const auto* row = reinterpret_cast<const uint8_t*>(s->pixels) + static_cast<size_t>(y) * s->pitch;
            for (int x = 0; x < w; ++x, out += 4) {
                uint32_t p;
                std::memcpy(&p, row + static_cast<size_t>(x) * 4, 4);
                // Shifting the whole 32-bit value, not picking bytes, gives R, G, B, A on either
                // byte order: 0x80FFFFFF yields 255, 255, 255, 128.
                out[0] = static_cast<uint8_t>(p >> 16);
                out[1] = static_cast<uint8_t>(p >> 8);
                out[2] = static_cast<uint8_t>(p);
                out[3] = static_cast<uint8_t>(p >> 24);
            }
        }
        SDL_UnlockSurface(s);
        SDL_FreeSurface(s);
        return true;
    }
    // Any other format, or a failed lock, takes this slower route; RGBA32 names the byte order in
    // memory, so rows can be copied directly.
    SDL_Surface* c = SDL_ConvertSurfaceFormat(s, SDL_PIXELFORMAT_RGBA32, 0);
    SDL_FreeSurface(s);
    if (!c) return false;
    w = c->w;
    h = c->h;
    rgba.resize(static_cast<size_t>(w) * h * 4);
    for (int y = 0; y < h; ++y)
        std::memcpy(rgba.data() + static_cast<size_t>(y) * w * 4, static_cast<uint8_t*>(c->pixels) + y * c->pitch,
                    static_cast<size_t>(w) * 4);
    SDL_FreeSurface(c);
    return true;
}
