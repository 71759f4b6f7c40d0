#include "platform/render/RenderModule.h"

#include <SDL.h>

#include <cstring>

#include "platform/Runtime.h"
#include "platform/render/SdlRenderBackend.h"
#include "platform/render/SoftwareRenderBackend.h"
#include "platform/render/TextureStore.h"

namespace {

// RGBA bytes to X11's usual 32-bit XRGB: red and blue swapped in whole words, eight at a
// time and on pointers that never overlap, so that the compiler widens the loop (about
// three times a byte at a time, twice SDL's general conversion).
void RgbaToXrgb(const uint8_t* __restrict in, uint32_t* __restrict out, int n) {
    auto pixel = [in](int x) {
        uint32_t v;
        std::memcpy(&v, in + static_cast<size_t>(x) * 4, 4);
        v = SDL_SwapLE32(v);  // red in the low byte
        return 0xFF000000u | (v & 0xFFu) << 16 | (v & 0xFF00u) | (v >> 16 & 0xFFu);
    };
    int x = 0;
    for (; x + 8 <= n; x += 8)
        for (int k = 0; k < 8; ++k) out[x + k] = pixel(x + k);
    for (; x < n; ++x) out[x] = pixel(x);
}

}  // namespace

RenderModule::RenderModule(Runtime& rt) : rt_(rt), overlay_(Camera::MakeStandalone(rt)) {}

RenderModule::~RenderModule() = default;

void RenderModule::AttachWindowRenderer(void* sdlRenderer) {
    window_ = SdlRenderBackend::ForRenderer(rt_.Module<TextureStore>(), sdlRenderer);
    if (window_) {
        // It uploads whole pictures: they are read ahead whole.
        rt_.Module<TextureStore>().SetReadAhead(true);
        rt_.Module<TextureStore>().SetReadAheadWhole(true);
    }
}

void RenderModule::AttachWindowSurface(void* sdlWindow) {
    window_.reset();
    surfaceWindow_ = sdlWindow;
    // The rasteriser decodes only the tiles it reads: ahead, only the files are read.
    rt_.Module<TextureStore>().SetReadAhead(true);
    rt_.Module<TextureStore>().SetReadAheadWhole(false);
}

void RenderModule::CopyToSurface(RenderBackend& drawn) {
    SDL_Surface* surface = SDL_GetWindowSurface(static_cast<SDL_Window*>(surfaceWindow_));
    // A size that changed since the frame was drawn: the next frame is drawn at the new one,
    // and copied whole.
    if (!surface || surface->w != drawn.width() || surface->h != drawn.height()) {
        copiedTo_ = nullptr;
        return;
    }
    const uint8_t* rgba = nullptr;
    auto* sw = dynamic_cast<SoftwareRenderBackend*>(&drawn);
    if (sw) rgba = sw->pixels().data();
    else if (drawn.ReadPixels(readBack_)) rgba = readBack_.data();
    if (!rgba || (SDL_MUSTLOCK(surface) && SDL_LockSurface(surface) != 0)) {
        copiedTo_ = nullptr;
        return;
    }
    // Only what the frame changed, on the surface that holds the frame before it; most
    // frames change a small part of the picture, and the copy is bound by memory.
    int w = surface->w, h = surface->h;
    bool same = copiedTo_ == surface && copiedPixels_ == surface->pixels && sw && sw->ChangedRects(changed_);
    if (!same) changed_.assign(1, {0, 0, w - 1, h - 1});
    bool xrgb = surface->format->format == SDL_PIXELFORMAT_RGB888 || surface->format->format == SDL_PIXELFORMAT_ARGB8888;
    bool ok = true;
    for (const auto& [x0, y0, x1, y1] : changed_) {
        int n = x1 - x0 + 1;
        const uint8_t* from = rgba + (static_cast<size_t>(y0) * w + x0) * 4;
        uint8_t* to = static_cast<uint8_t*>(surface->pixels) + static_cast<size_t>(y0) * surface->pitch +
                      static_cast<size_t>(x0) * surface->format->BytesPerPixel;
        if (xrgb)
            for (int y = y0; y <= y1; ++y, from += static_cast<size_t>(w) * 4, to += surface->pitch)
                RgbaToXrgb(from, reinterpret_cast<uint32_t*>(to), n);
        else  // any other format through SDL
            ok = ok && SDL_ConvertPixels(n, y1 - y0 + 1, SDL_PIXELFORMAT_RGBA32, from, w * 4, surface->format->format, to, surface->pitch) == 0;
    }
    if (SDL_MUSTLOCK(surface)) SDL_UnlockSurface(surface);
    copiedTo_ = ok ? surface : nullptr;
    copiedPixels_ = surface->pixels;
    if (!ok) rt_.log().Error(std::string("Cannot copy the frame to the window (") + SDL_GetError() + ")");
}

void RenderModule::SetDrawEveryFrame(bool on) {
    drawEveryFrame_ = on;
    // Only runs that draw read pictures ahead: one that never draws reads none.
    if (on) rt_.Module<TextureStore>().SetReadAhead(true);
}

void RenderModule::ReadSceneAhead() {
    TextureStore& textures = rt_.Module<TextureStore>();
    if (!textures.readAhead()) return;
    Camera* cam = Camera::main(rt_);
    Bounds2D view;
    if (cam) view = cam->ViewBounds();
    for (Renderer* r : rt_.world().FindObjectsOfType<Renderer>())
        if (r->isActiveAndEnabled()) r->ReadArtAhead(cam ? &view : nullptr);
}

void RenderModule::CaptureThisFrame(const std::string& pngFile) { captures_.push_back(pngFile); }

void RenderModule::SetOverlayView(Vec2 center, float unitsHigh) {
    overlaySet_ = unitsHigh > 0;
    overlayCenter_ = center;
    overlayUnitsHigh_ = unitsHigh;
}

Camera& RenderModule::overlayCamera() {
    Vec2 screen{static_cast<float>(std::max(1, rt_.system().screenWidth())), static_cast<float>(std::max(1, rt_.system().screenHeight()))};
    if (overlaySet_) {
        overlay_->orthographicSize = overlayUnitsHigh_ / 2;
        overlay_->SetStandaloneCenter(overlayCenter_);
    } else {
        overlay_->orthographicSize = screen.y / 2;
        overlay_->SetStandaloneCenter(screen / 2);
    }
    return *overlay_;
}

Vec2 RenderModule::OverlayToScreen(Vec2 units) { return overlayCamera().WorldToScreenPoint(units).xy(); }
Vec2 RenderModule::ScreenToOverlay(Vec2 pixels) { return overlayCamera().ScreenToWorldPoint(pixels).xy(); }

namespace {

bool Overlaps(const Bounds2D& a, const Bounds2D& view) {
    if (!a.valid) return true;
    if (a.min.x > a.max.x || a.min.y > a.max.y) return false;
    return a.min.x <= view.max.x && a.max.x >= view.min.x && a.min.y <= view.max.y && a.max.y >= view.min.y;
}

void TellBehaviours(Renderer& r, bool visible, std::vector<Ref<Behaviour>>& targets) {
    targets.clear();
    r.gameObject().ForEachComponent<Behaviour>([&](Behaviour* b) { targets.emplace_back(b); });
    for (auto& ref : targets) {
        Behaviour* b = ref.get();
        if (!b || !b->enabled()) continue;
        if (visible)
            b->OnBecameVisible();
        else
            b->OnBecameInvisible();
    }
}

RenderView ViewOf(const Camera& cam, Vec2 screen) {
    RenderView v;
    v.center = cam.center();
    v.screen = screen;
    v.pixelsPerUnit = screen.y / (2 * std::max(1e-6f, cam.orthographicSize));
    return v;
}

}  // namespace

void RenderModule::UpdateVisibility(Camera* cam) {
    // The renderers are read as plain pointers until the first moment is told: a moment may
    // destroy anything, so from then on they are read through references made before it.
    refsMade_ = false;
    auto beforeTelling = [this] {
        if (refsMade_) return;
        renderers_.assign(found_.begin(), found_.end());
        refsMade_ = true;
    };
    // Renderers seen last frame that are gone, disabled or inactive are no longer visible.
    std::vector<Ref<Renderer>>& stillVisible = stillVisible_;
    stillVisible.clear();
    for (auto& ref : visible_) {
        Renderer* r = ref.get();
        if (!r) continue;
        if (!r->isActiveAndEnabled() || !cam) {
            r->visible_ = false;
            beforeTelling();
            TellBehaviours(*r, false, told_);
            continue;
        }
        stillVisible.push_back(ref);
    }
    visible_.swap(stillVisible);
    stillVisible.clear();
    if (!cam) return;
    Bounds2D view = cam->ViewBounds();
    for (size_t i = 0; i < found_.size(); ++i) {
        Renderer* r = refsMade_ ? renderers_[i].get() : found_[i];
        if (!r || !r->isActiveAndEnabled()) continue;
        bool now = Overlaps(r->WorldBounds(), view);
        if (now == r->visible_) continue;
        r->visible_ = now;
        if (now) visible_.push_back(Ref<Renderer>(r));
        beforeTelling();
        TellBehaviours(*r, now, told_);
    }
    std::erase_if(visible_, [](const Ref<Renderer>& x) { return !x || !x->visible_; });
}

void RenderModule::Collect(Camera* cam, const std::vector<Ref<Renderer>>& renderers) {
    list_.Clear();
    Camera& pass = cam ? *cam : overlayCamera();
    for (auto& ref : renderers)
        if (Renderer* r = ref.get(); r && r->isActiveAndEnabled()) r->Submit(list_, pass);
}

void RenderModule::DrawTo(RenderBackend& backend, Camera* cam) {
    Vec2 screen{static_cast<float>(backend.width()), static_cast<float>(backend.height())};
    backend.Begin(cam ? cam->backgroundColor : Color::Black());
    if (cam) {
        // The camera's own size, with the backend's pixels (they match the screen).
        list_.Sorted(DrawPass::World, sortedWorld_);
        backend.Draw(sortedWorld_, ViewOf(*cam, screen));
    }
    Camera& overlay = overlayCamera();
    RenderView ov = ViewOf(overlay, screen);
    list_.Sorted(DrawPass::Overlay, sortedOverlay_);
    backend.Draw(sortedOverlay_, ov);
    backend.End();
}

RenderBackend* RenderModule::Software() {
    int w = std::max(1, rt_.system().screenWidth()), h = std::max(1, rt_.system().screenHeight());
    if (!software_ || software_->width() != w || software_->height() != h)
        software_ = std::make_unique<SoftwareRenderBackend>(rt_.Module<TextureStore>(), w, h);
    if (!software_) rt_.log().Error("Cannot make the software renderer");
    return software_.get();
}

void RenderModule::OnRender() {
    rt_.world().FindObjectsOfType(found_);
    Camera* cam = Camera::main(rt_);
    UpdateVisibility(cam);

    bool softwareDraw = drawEveryFrame_ || !captures_.empty() || surfaceWindow_;
    if (!window_ && !softwareDraw) return;
    // Drawing runs the renderers' own code: through references, as the moments above.
    if (!refsMade_) renderers_.assign(found_.begin(), found_.end());
    Collect(cam, renderers_);
    if (window_) DrawTo(*window_, cam);
    else if (RenderBackend* sw = Software()) {
        DrawTo(*sw, cam);
        if (surfaceWindow_) CopyToSurface(*sw);
    }
    ++framesDrawn_;
    for (auto& file : captures_) {
        bool ok = false;
        if (RenderBackend* b = window_ ? window_.get() : Software()) {
            std::vector<uint8_t> px;
            ok = b->ReadPixels(px) && TextureStore::SavePng(file, b->width(), b->height(), px.data());
        }
        if (!ok) {
            rt_.log().Error("Cannot write screenshot " + file);
            failedCaptures_.push_back(file);
        }
    }
    captures_.clear();
}

bool RenderModule::RenderToPixels(std::vector<uint8_t>& rgba, int& width, int& height) {
    std::vector<Ref<Renderer>> renderers;
    for (Renderer* r : rt_.world().FindObjectsOfType<Renderer>()) renderers.emplace_back(r);
    Camera* cam = Camera::main(rt_);
    RenderBackend* sw = Software();
    if (!sw) return false;
    // The window's surface no longer holds what the rasteriser last drew: copied whole next.
    copiedTo_ = nullptr;
    Collect(cam, renderers);
    DrawTo(*sw, cam);
    width = sw->width();
    height = sw->height();
    return sw->ReadPixels(rgba);
}

bool RenderModule::RenderToPng(const std::string& file) {
    std::vector<uint8_t> px;
    int w = 0, h = 0;
    return RenderToPixels(px, w, h) && TextureStore::SavePng(file, w, h, px.data());
}
