#pragma once
// The game window: an SDL window whose events become the runtime's input, frames paced by
// vsync (or the target frame rate). With a GPU the rendering module draws through the SDL
// renderer it owns; without one the game's own rasteriser draws into the window's surface
// (no renderer, no GL: a generic software GL is slower and several times bigger).
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

class Runtime;

class WindowHost {
public:
    // What draws the window: found out at Open (auto), or forced.
    enum class Drawing { Auto, Gpu, Software };
    struct Options {
        std::string title = "Toy Claw";
        int width = 1280, height = 720;
        bool fullscreen = false;
        Drawing drawing = Drawing::Auto;
    };
    WindowHost();
    ~WindowHost();
    // False with a clear message when there is no display.
    bool Open(const Options& options, std::string& error);
    // Pumps events into the runtime's input and gives the runtime the window's size in
    // pixels when it changed (a resize, fullscreen on or off); false once the window was closed.
    bool PumpEvents(Runtime& runtime);
    // Gives the runtime the window's size and its rendering module the renderer or surface;
    // logs what draws the window and why (and a warning when the surface could not be had).
    void AttachRendering(Runtime& runtime);
    // True when the game's rasteriser draws into the window's surface.
    bool drawsOnSurface() const;
    // What the window's surface holds, as RGBA rows from the top; false without a surface.
    bool ReadSurface(std::vector<uint8_t>& rgba, int& w, int& h) const;
    // Whether this machine has a GPU to draw with, found without loading GL (on Linux: a DRI
    // render node).
    static bool HasGpu();
    // Whether a window opened with this choice is drawn by SDL's renderer on the GPU (unless
    // the window's surface then cannot be had): known before the window opens.
    static bool DrawsWithGpu(Drawing drawing);
    void Present();
    void ToggleFullscreen();
    bool fullscreen() const;
    // A new window size in points, as if the player had dragged its border.
    void Resize(int width, int height);
    bool focused() const;
    void* sdlRenderer() const;  // SDL_Renderer*, for the rendering module (none on a surface)
    void* sdlWindow() const;
    int width() const;
    int height() const;

private:
    // Tells the renderer and the runtime when the drawable's size changed.
    void FollowSize(Runtime& rt);
    // The drawable's size in pixels now.
    void DrawableSize(int& w, int& h) const;
    struct State;
    std::unique_ptr<State> s_;
};
