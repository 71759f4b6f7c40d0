#pragma once
// Draws the world once a frame: asks every enabled renderer on an active object for its draw
// commands, tells behaviours when their renderer enters or leaves the main camera's view, and
// draws the World pass with the main camera, then the Overlay pass (interface) on top.
// Headless runs draw only when asked (a screenshot this frame, or every frame).
#include <array>
#include <memory>
#include <string>
#include <vector>

#include "platform/RuntimeModule.h"
#include "platform/render/Camera.h"
#include "platform/render/DrawList.h"
#include "platform/render/RenderBackend.h"

class Runtime;

class RenderModule : public RuntimeModule {
public:
    static constexpr FramePlace kFramePlace = FramePlace::Render;

    explicit RenderModule(Runtime& rt);
    ~RenderModule() override;

    void OnRender() override;

    // Draws every frame into the window's renderer (an SDL_Renderer*).
    void AttachWindowRenderer(void* sdlRenderer);
    // Draws every frame on our rasteriser at the screen's size and copies the picture into
    // the window's surface (of an SDL_Window*), which the window presents. Keeps no copy of
    // a picture beyond the texture store's.
    void AttachWindowSurface(void* sdlWindow);
    // Headless: draw every frame on the software backend (as the window would).
    void SetDrawEveryFrame(bool on);
    // Replaces the headless backend (our rasteriser by default), e.g. with SDL's software
    // renderer to compare; it is used while its size matches the screen.
    void SetHeadlessBackend(std::unique_ptr<RenderBackend> backend) { software_ = std::move(backend); }
    // This frame's picture is drawn on the software backend and written as a PNG at render.
    void CaptureThisFrame(const std::string& pngFile);
    // Once a scene is built: the files of the art its first frame shows are read ahead (the
    // rasteriser decodes the rows it reads as it draws that frame; see TextureStore).
    void ReadSceneAhead();
    // Files whose writing failed since the start (screenshots).
    const std::vector<std::string>& failedCaptures() const { return failedCaptures_; }

    // The overlay's units: `center` at the middle of the screen, `unitsHigh` from bottom to
    // top. Until set, overlay units are pixels from the bottom-left corner.
    void SetOverlayView(Vec2 center, float unitsHigh);
    Camera& overlayCamera();
    Vec2 OverlayToScreen(Vec2 units);  // pixels from the bottom-left
    Vec2 ScreenToOverlay(Vec2 pixels);

    // Draws the current world now on a software surface of the screen's size and reads it
    // back (RGBA rows from the top); for tests, screenshots and tools.
    bool RenderToPixels(std::vector<uint8_t>& rgba, int& width, int& height);
    bool RenderToPng(const std::string& file);

    // The commands of the last frame that was drawn, and how many frames were drawn.
    const DrawList& lastDrawList() const { return list_; }
    long framesDrawn() const { return framesDrawn_; }
    RenderBackend* windowBackend() { return window_.get(); }

private:
    // Visibility of found_ (this frame's renderers), telling the moments of what changed.
    void UpdateVisibility(Camera* cam);
    void Collect(Camera* cam, const std::vector<Ref<Renderer>>& renderers);
    void DrawTo(RenderBackend& backend, Camera* cam);
    RenderBackend* Software();
    // The software backend's picture into the window's surface, in the surface's format.
    void CopyToSurface(RenderBackend& drawn);

    Runtime& rt_;
    DrawList list_;
    std::vector<const DrawCommand*> sortedWorld_, sortedOverlay_;  // kept for their room
    std::unique_ptr<RenderBackend> window_;
    std::unique_ptr<RenderBackend> software_;
    void* surfaceWindow_ = nullptr;  // SDL_Window* whose surface the frames go to
    std::vector<uint8_t> readBack_;  // a replaced backend's pixels, for the surface
    // The surface (and its pixels) that holds the last frame copied; what the frame changed.
    void* copiedTo_ = nullptr;
    void* copiedPixels_ = nullptr;
    std::vector<std::array<int, 4>> changed_;
    std::unique_ptr<Camera> overlay_;
    bool overlaySet_ = false;
    Vec2 overlayCenter_;
    float overlayUnitsHigh_ = 0;
    bool drawEveryFrame_ = false;
    std::vector<std::string> captures_;
    std::vector<std::string> failedCaptures_;
    std::vector<Ref<Renderer>> visible_;
    // Kept from frame to frame so that a frame allocates nothing.
    std::vector<Renderer*> found_;
    std::vector<Ref<Renderer>> renderers_, stillVisible_;
    bool refsMade_ = false;  // renderers_ holds found_ as references this frame
    std::vector<Ref<Behaviour>> told_;
    long framesDrawn_ = 0;
};
