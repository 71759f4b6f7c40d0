#pragma once
// The game window: an SDL window whose events become the runtime's input, frames paced by
// vsync (or the target frame rate). Rendering modules draw through the renderer it owns.
#include <memory>
#include <string>

class Runtime;

class WindowHost {
public:
    struct Options {
        std::string title = "Toy Claw";
        int width = 1280, height = 720;
        bool fullscreen = false;
    };
    WindowHost();
    ~WindowHost();
    // False with a clear message when there is no display.
    bool Open(const Options& options, std::string& error);
    // Pumps events into the runtime's input and gives the runtime the window's size in
    // pixels when it changed (a resize, fullscreen on or off); false once the window was closed.
    bool PumpEvents(Runtime& runtime);
    void Present();
    void ToggleFullscreen();
    bool fullscreen() const;
    // A new window size in points, as if the player had dragged its border.
    void Resize(int width, int height);
    bool focused() const;
    void* sdlRenderer() const;  // SDL_Renderer*, for the rendering module
    void* sdlWindow() const;
    int width() const;
    int height() const;

private:
    // Tells the renderer and the runtime when the drawable's size changed.
    void FollowSize(Runtime& rt);
    struct State;
    std::unique_ptr<State> s_;
};
