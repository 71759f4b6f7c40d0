/*
 * Draws sorted commands through an SDL_Renderer, either a borrowed one or an owned software one
 * that paints into a surface. A frame runs Begin, Draw, End, and ReadPixels can follow. Draw sends
 * each command to Blur or DrawOne; DrawOne gets its texture from a cache keyed by picture id, then
 * tries a rectangle copy before falling back to triangles. The cache, the frame counter and the
 * scratch buffers live in State and last from frame to frame.
 */
#include "platform/render/SdlRenderBackend.h"

#include <SDL.h>

#include <algorithm>
#include <cmath>

#include "platform/render/BlurPasses.h"
#include "platform/render/TextureStore.h"

struct SdlRenderBackend::State {
    SDL_Renderer* renderer = nullptr;
    SDL_Surface* surface = nullptr;  // software backend only
    // True only when MakeSoftware made the renderer; a borrowed one is left for its owner to
    // destroy.
    bool owned = false;
    struct Uploaded {
        SDL_Texture* texture = nullptr;
        // The picture's version at upload time; TextureFor uploads again when the store reports
        // another.
        uint32_t version = 0;
        uint64_t used = 0;  // the frame that last drew with it
    };
    std::unordered_map<uint32_t, Uploaded> uploaded;
    uint64_t frame = 0;
    std::vector<SDL_Vertex> vertices;
    SDL_Texture* blurTexture = nullptr;
    int blurW = 0, blurH = 0;
    std::vector<uint8_t> blurPixels, blurSmall, blurTmp;
};

SdlRenderBackend::SdlRenderBackend(TextureStore& textures) : textures_(textures), s_(std::make_unique<State>()) {}

// Textures go first, while their renderer still exists, and the surface goes last because the
// software renderer draws into it. The textures are destroyed one by one since a borrowed renderer
// lives on and would keep them. That renderer must therefore outlive this object.
SdlRenderBackend::~SdlRenderBackend() {
    for (auto& [id, u] : s_->uploaded)
        if (u.texture) SDL_DestroyTexture(u.texture);
    if (s_->blurTexture) SDL_DestroyTexture(s_->blurTexture);
    if (s_->owned && s_->renderer) SDL_DestroyRenderer(s_->renderer);
    if (s_->surface) SDL_FreeSurface(s_->surface);
}

std::unique_ptr<SdlRenderBackend> SdlRenderBackend::MakeSoftware(TextureStore& textures, int w, int h) {
    std::unique_ptr<SdlRenderBackend> b(new SdlRenderBackend(textures));
    b->s_->surface = SDL_CreateRGBSurfaceWithFormat(0, std::max(1, w), std::max(1, h), 32, SDL_PIXELFORMAT_ARGB8888);
    // On either failure the half-built backend is destroyed on return, and its destructor frees
    // whatever was already made.
    if (!b->s_->surface) return nullptr;
    b->s_->renderer = SDL_CreateSoftwareRenderer(b->s_->surface);
    if (!b->s_->renderer) return nullptr;
    b->s_->owned = true;
    return b;
}

std::unique_ptr<SdlRenderBackend> SdlRenderBackend::ForRenderer(TextureStore& textures, void* sdlRenderer) {
    if (!sdlRenderer) return nullptr;
    std::unique_ptr<SdlRenderBackend> b(new SdlRenderBackend(textures));
    b->s_->renderer = static_cast<SDL_Renderer*>(sdlRenderer);
    return b;
}

bool SdlRenderBackend::software() const { return s_->surface != nullptr; }

// Asked of SDL on every call, so a resized window is followed without any notice;
// RenderModule::DrawTo builds its view from these two sizes.
int SdlRenderBackend::width() const {
    int w = 0, h = 0;
    SDL_GetRendererOutputSize(s_->renderer, &w, &h);
    return w;
}

int SdlRenderBackend::height() const {
    int w = 0, h = 0;
    SDL_GetRendererOutputSize(s_->renderer, &w, &h);
    return h;
}

namespace {
Uint8 ToByte(float v) { return static_cast<Uint8>(std::lround(std::clamp(v, 0.0f, 1.0f) * 255.0f)); }

// Pictures not drawn for two seconds (at 60 frames a second) give their texture back; one that
// shows again is uploaded anew, from the same pixels.
constexpr uint64_t kUnusedFrames = 120;
}  // namespace

void SdlRenderBackend::Begin(Color clear) {
    drawCalls = 0;
    // The sweep runs on every 60th frame, so a texture goes 121 to 180 frames after its last use.
    // One last used in frame 100 survives the sweep at 180 (220 is not below 180) and goes at 240.
    if (++s_->frame % 60 == 0)
        for (auto it = s_->uploaded.begin(); it != s_->uploaded.end();) {
            if (it->second.used + kUnusedFrames < s_->frame) {
                if (it->second.texture) SDL_DestroyTexture(it->second.texture);
                it = s_->uploaded.erase(it);
            } else {
                ++it;
            }
        }
    SDL_RenderSetClipRect(s_->renderer, nullptr);
    SDL_SetRenderDrawBlendMode(s_->renderer, SDL_BLENDMODE_NONE);
    SDL_SetRenderDrawColor(s_->renderer, ToByte(clear.r), ToByte(clear.g), ToByte(clear.b), ToByte(clear.a));
    SDL_RenderClear(s_->renderer);
}

// Gives the texture for a picture id, uploading it on first use or when its version changed.
// Returns null for a picture the store does not know or one that could not be uploaded. The cache
// keeps ownership, so callers must not destroy the result.
void* SdlRenderBackend::TextureFor(uint32_t id) {
    const TextureInfo* info = textures_.Info(id);
    auto it = s_->uploaded.find(id);
    if (!info) {
        // Released pictures drop their copy here too.
        if (it != s_->uploaded.end()) {
            SDL_DestroyTexture(it->second.texture);
            s_->uploaded.erase(it);
        }
        return nullptr;
    }
    if (it != s_->uploaded.end() && it->second.version == info->version) {
        // Marks the texture as used in this frame, which keeps the sweep in Begin from dropping
        // it.
        it->second.used = s_->frame;
        return it->second.texture;
    }
    if (it != s_->uploaded.end()) SDL_DestroyTexture(it->second.texture);
    SDL_Surface* surface = static_cast<SDL_Surface*>(textures_.Surface(id));
    SDL_Texture* t = nullptr;
    if (s_->surface) {
        // The software renderer blends fastest between pictures of its own pixel format.
        if (SDL_Surface* same = SDL_ConvertSurfaceFormat(surface, s_->surface->format->format, 0)) {
            t = SDL_CreateTextureFromSurface(s_->renderer, same);
            SDL_FreeSurface(same);
        }
    } else {
        t = SDL_CreateTextureFromSurface(s_->renderer, surface);
        // The window's renderer keeps its own copy: a file's picture can let its pixels go (a
        // screenshot or the software renderer reads them again).
        if (t) textures_.ForgetPixels(id);
    }
    if (t) SDL_SetTextureScaleMode(t, SDL_ScaleModeLinear);
    // A failed upload is stored as null under this version, so it is not tried again on each draw.
    s_->uploaded[id] = {t, info->version, s_->frame};
    return t;
}

// The order matters beyond overlap: a blur reads back what the commands before it have drawn.
void SdlRenderBackend::Draw(const std::vector<const DrawCommand*>& commands, const RenderView& view) {
    for (const DrawCommand* c : commands) {
        if (c->blurRadius > 0)
            Blur(*c, view);
        else
            DrawOne(*c, view);
    }
}

namespace {

// A single quad that is a (possibly turned or mirrored) rectangle of a picture in one colour
// is copied instead of rasterised as triangles: SDL's software renderer blits rectangles
// many times faster than it fills triangles.
bool DrawAsCopy(SDL_Renderer* r, SDL_Texture* tex, const DrawCommand& c, const RenderView& view) {
    if (c.vertices.size() != 4 || c.indices.size() != 6) return false;
    static const int kQuad[6] = {0, 1, 2, 0, 2, 3};
    for (int i = 0; i < 6; ++i)
        if (c.indices[static_cast<size_t>(i)] != kQuad[i]) return false;
    const Vertex* v = c.vertices.data();
    for (int i = 1; i < 4; ++i)
        if (!(v[i].color == v[0].color)) return false;
    // uv corners as DrawList::Quad lays them: bottom-left, bottom-right, top-right, top-left.
    if (v[0].uv.x != v[3].uv.x || v[1].uv.x != v[2].uv.x || v[0].uv.y != v[1].uv.y || v[2].uv.y != v[3].uv.y) return false;
    Vec2 p0 = view.ToPixels(v[0].position), p1 = view.ToPixels(v[1].position), p2 = view.ToPixels(v[2].position),
         p3 = view.ToPixels(v[3].position);
    Vec2 e1 = p1 - p0, e2 = p3 - p0;
    float w = e1.Length(), h = e2.Length();
    if (w < 1e-3f || h < 1e-3f) return true;  // nothing to see
    // Dividing the dot product by w * h gives the cosine of the corner's angle, so the limit does
    // not depend on size: a 100 x 50 quad may reach 5.
    if (std::fabs(Vec2::Dot(e1, e2)) > 1e-3f * w * h) return false;  // sheared
    if ((p2 - (p1 + e2)).Length() > 0.01f) return false;
    float angle = std::atan2(e1.y, e1.x) * kRad2Deg;
    int flip = SDL_FLIP_NONE;
    // Screen y runs down, so an unmirrored quad has e1 = (10, 0), e2 = (0, -10) and a cross
    // product of -100. Mirrored in x, e1 is (-10, 0) and the product is +100: the angle is then
    // 180 degrees, and that turn with a vertical flip makes a horizontal mirror.
    if (e1.x * e2.y - e1.y * e2.x > 0) flip |= SDL_FLIP_VERTICAL;  // mirrored by a negative scale
    // SDL_RenderFillRectF cannot turn a rectangle, so a turned or mirrored plain quad goes to the
    // triangle path.
    if (!tex && (std::fabs(angle) > 1e-3f || flip)) return false;
    Vec2 center = p0 + (e1 + e2) * 0.5f;
    // The rectangle as it lies before turning, placed around the quad's centre, because
    // SDL_RenderCopyExF turns about the centre of dst when given no other point.
    SDL_FRect dst{center.x - w / 2, center.y - h / 2, w, h};
    const Color& col = v[0].color;
    auto byte = [](float f) { return static_cast<Uint8>(std::lround(std::clamp(f, 0.0f, 1.0f) * 255.0f)); };
    if (!tex) {
        SDL_SetRenderDrawColor(r, byte(col.r), byte(col.g), byte(col.b), byte(col.a));
        SDL_RenderFillRectF(r, &dst);
        return true;
    }
    int tw = 0, th = 0;
    SDL_QueryTexture(tex, nullptr, nullptr, &tw, &th);
    float u0 = v[0].uv.x, u1 = v[1].uv.x, vTop = v[3].uv.y, vBottom = v[0].uv.y;
    // SDL_Rect needs a positive size, so reversed uv coordinates are put in order and the reversal
    // becomes a flip. XOR lets a vertical reversal cancel the flip already set for a mirrored
    // quad.
    if (u1 < u0) flip ^= SDL_FLIP_HORIZONTAL, std::swap(u0, u1);
    if (vTop > vBottom) flip ^= SDL_FLIP_VERTICAL, std::swap(vTop, vBottom);
    SDL_Rect src{static_cast<int>(std::lround(u0 * tw)), static_cast<int>(std::lround(vTop * th)), 0, 0};
    src.w = static_cast<int>(std::lround(u1 * tw)) - src.x;
    src.h = static_cast<int>(std::lround(vBottom * th)) - src.y;
    if (src.w <= 0 || src.h <= 0) return false;
    SDL_SetTextureColorMod(tex, byte(col.r), byte(col.g), byte(col.b));
    SDL_SetTextureAlphaMod(tex, byte(col.a));
    SDL_RenderCopyExF(r, tex, &src, &dst, angle, nullptr, static_cast<SDL_RendererFlip>(flip));
    // Colour and alpha modulation stay on the texture, which is cached and shared by later
    // commands, so both go back to neutral.
    SDL_SetTextureColorMod(tex, 255, 255, 255);
    SDL_SetTextureAlphaMod(tex, 255);
    return true;
}

}  // namespace

void SdlRenderBackend::DrawOne(const DrawCommand& c, const RenderView& view) {
    if (c.vertices.empty()) return;
    SDL_Texture* tex = nullptr;
    if (c.texture) {
        tex = static_cast<SDL_Texture*>(TextureFor(c.texture));
        // Without its picture the command is skipped; going on with a null texture would paint a
        // plain coloured shape instead.
        if (!tex) return;
        SDL_SetTextureBlendMode(tex, c.blend == BlendMode::Additive ? SDL_BLENDMODE_ADD : SDL_BLENDMODE_BLEND);
    } else {
        SDL_SetRenderDrawBlendMode(s_->renderer, c.blend == BlendMode::Additive ? SDL_BLENDMODE_ADD : SDL_BLENDMODE_BLEND);
    }
    // The clip holds x, y, width and height in pixels, and a width or height of zero means no
    // clip. The origin is cut to a whole pixel and the size rounded up: 10.4 and 20.2 become 10
    // and 21.
    if (c.clip[2] > 0 && c.clip[3] > 0) {
        SDL_Rect r{static_cast<int>(c.clip[0]), static_cast<int>(c.clip[1]), static_cast<int>(std::ceil(c.clip[2])),
                   static_cast<int>(std::ceil(c.clip[3]))};
        SDL_RenderSetClipRect(s_->renderer, &r);
    }
    if (DrawAsCopy(s_->renderer, tex, c, view)) {
        ++drawCalls;
        if (c.clip[2] > 0 && c.clip[3] > 0) SDL_RenderSetClipRect(s_->renderer, nullptr);
        return;
    }
    auto& vs = s_->vertices;
    vs.resize(c.vertices.size());
    for (size_t i = 0; i < c.vertices.size(); ++i) {
        const Vertex& v = c.vertices[i];
        Vec2 p = view.ToPixels(v.position);
        vs[i].position = {p.x, p.y};
        vs[i].color = {ToByte(v.color.r), ToByte(v.color.g), ToByte(v.color.b), ToByte(v.color.a)};
        vs[i].tex_coord = {v.uv.x, v.uv.y};
    }
    // With no indices SDL takes the vertices in order, three to a triangle.
    SDL_RenderGeometry(s_->renderer, tex, vs.data(), static_cast<int>(vs.size()), c.indices.empty() ? nullptr : c.indices.data(),
                       static_cast<int>(c.indices.size()));
    ++drawCalls;
    if (c.clip[2] > 0 && c.clip[3] > 0) SDL_RenderSetClipRect(s_->renderer, nullptr);
}

// Reads the frame back under the command's bounds, shrinks and blurs it on the CPU, then stretches
// the small picture over the same area. Linear scaling smooths the enlargement. If the area is
// empty or the read fails, the frame stays as it was.
void SdlRenderBackend::Blur(const DrawCommand& c, const RenderView& view) {
    // The pixels under the command's bounds, as drawn so far.
    BlurPasses::PixelRect area;
    if (!BlurPasses::Bounds(c, view, width(), height(), area)) return;
    SDL_Rect r{area.x0, area.y0, area.width(), area.height()};
    auto& full = s_->blurPixels;
    full.resize(static_cast<size_t>(r.w) * r.h * 4);
    if (SDL_RenderReadPixels(s_->renderer, &r, SDL_PIXELFORMAT_RGBA32, full.data(), r.w * 4) != 0) return;
    const int scale = BlurPasses::kScale;
    int sw = std::max(1, r.w / scale), sh = std::max(1, r.h / scale);
    auto& small = s_->blurSmall;
    BlurPasses::ShrinkAndBlur(full.data(), r.w, {0, 0, r.w, r.h}, sw, sh, c.blurRadius, view.pixelsPerUnit, small,
                              s_->blurTmp);
    for (size_t i = 3; i < small.size(); i += 4) small[i] = 255;  // the frame below is opaque
    // The streaming texture is kept between blurs and made anew only when the shrunken size
    // changes.
    if (!s_->blurTexture || s_->blurW != sw || s_->blurH != sh) {
        if (s_->blurTexture) SDL_DestroyTexture(s_->blurTexture);
        s_->blurTexture = SDL_CreateTexture(s_->renderer, SDL_PIXELFORMAT_RGBA32, SDL_TEXTUREACCESS_STREAMING, sw, sh);
        s_->blurW = sw, s_->blurH = sh;
        if (!s_->blurTexture) return;
        SDL_SetTextureScaleMode(s_->blurTexture, SDL_ScaleModeLinear);
    }
    SDL_UpdateTexture(s_->blurTexture, nullptr, small.data(), sw * 4);
    // The first vertex's colour tints the whole area, and its alpha sets how strongly the blur
    // covers the sharp frame.
    const Color& tint = c.vertices[0].color;
    SDL_SetTextureColorMod(s_->blurTexture, ToByte(tint.r), ToByte(tint.g), ToByte(tint.b));
    SDL_SetTextureAlphaMod(s_->blurTexture, ToByte(tint.a));
    SDL_SetTextureBlendMode(s_->blurTexture, SDL_BLENDMODE_BLEND);
    SDL_RenderCopy(s_->renderer, s_->blurTexture, nullptr, &r);
    ++drawCalls;
}

// SDL may queue draw calls; flushing carries them out, so the target holds the full frame once
// this returns.
void SdlRenderBackend::End() { SDL_RenderFlush(s_->renderer); }

// Resizes the buffer to tightly packed rows of w * 4 bytes; on false its contents are not a usable
// picture.
bool SdlRenderBackend::ReadPixels(std::vector<uint8_t>& rgba) {
    int w = width(), h = height();
    rgba.resize(static_cast<size_t>(w) * h * 4);
    return SDL_RenderReadPixels(s_->renderer, nullptr, SDL_PIXELFORMAT_RGBA32, rgba.data(), w * 4) == 0;
}
