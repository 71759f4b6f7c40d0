#include "platform/host/WindowHost.h"

#include <SDL.h>

#include <algorithm>
#include <filesystem>
#include <string>
#if defined(__linux__) && !defined(__EMSCRIPTEN__)
#include <unistd.h>
#endif

#include "platform/Runtime.h"
#include "platform/render/RenderModule.h"

struct WindowHost::State {
    SDL_Window* window = nullptr;
    SDL_Renderer* renderer = nullptr;
    bool surface = false;  // the game's rasteriser draws into the window's surface
    std::string choice, warning;  // for the log
    bool focused = true;
    bool fullscreen = false;
    bool quit = false;
    int width = 0, height = 0;
    // The window's place and size in points before fullscreen, and whether fullscreen is the
    // window covering the display (no window manager to ask).
    int windowedX = 0, windowedY = 0, windowedW = 0, windowedH = 0;
    bool coverDisplay = false;
};

WindowHost::WindowHost() : s_(std::make_unique<State>()) {}

WindowHost::~WindowHost() {
    if (s_->renderer) SDL_DestroyRenderer(s_->renderer);
    if (s_->window) SDL_DestroyWindow(s_->window);
    if (s_->window) SDL_QuitSubSystem(SDL_INIT_VIDEO);
}

bool WindowHost::Open(const Options& o, std::string& error) {
    SDL_SetHint(SDL_HINT_MOUSE_TOUCH_EVENTS, "0");
    SDL_SetHint(SDL_HINT_TOUCH_MOUSE_EVENTS, "0");
    if (SDL_InitSubSystem(SDL_INIT_VIDEO) != 0) {
        error = std::string("no display to open the game window on (") + SDL_GetError() + ")";
        return false;
    }
    bool gpu = DrawsWithGpu(o.drawing);
    // Without a GPU the window's own surface (X11 shared memory), not one behind a GL renderer.
    if (!gpu) SDL_SetHint(SDL_HINT_FRAMEBUFFER_ACCELERATION, "0");
    Uint32 flags = SDL_WINDOW_RESIZABLE | SDL_WINDOW_ALLOW_HIGHDPI | (o.fullscreen ? SDL_WINDOW_FULLSCREEN_DESKTOP : 0);
    s_->window = SDL_CreateWindow(o.title.c_str(), SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED, o.width, o.height, flags);
    if (!s_->window) {
        error = std::string("the game window could not be opened (") + SDL_GetError() + ")";
        SDL_QuitSubSystem(SDL_INIT_VIDEO);
        return false;
    }
    s_->fullscreen = o.fullscreen;
    if (!gpu) {
        s_->surface = SDL_GetWindowSurface(s_->window) != nullptr;
        if (s_->surface)
            s_->choice = std::string("Window: drawn by the game's rasteriser (") +
                         (o.drawing == Drawing::Software ? "--renderer software" : "no GPU found") + ")";
        else
            s_->warning = std::string("Window: no surface to draw on (") + SDL_GetError() + "); drawing with SDL's renderer";
    }
    if (!s_->surface) {
        s_->renderer = SDL_CreateRenderer(s_->window, -1, SDL_RENDERER_ACCELERATED | SDL_RENDERER_PRESENTVSYNC);
        // Without a GPU (a dummy or virtual display), the software renderer still draws.
        if (!s_->renderer) s_->renderer = SDL_CreateRenderer(s_->window, -1, SDL_RENDERER_SOFTWARE);
        if (!s_->renderer) {
            error = std::string("no renderer for the game window (") + SDL_GetError() + ")";
            return false;
        }
        SDL_RendererInfo info{};
        SDL_GetRendererInfo(s_->renderer, &info);
        s_->choice = std::string("Window: drawn by SDL's renderer ") + (info.name ? info.name : "?") + " (" +
                     (o.drawing == Drawing::Gpu ? "--renderer gpu" : gpu ? "a GPU found" : "no surface") + ")";
    }
    DrawableSize(s_->width, s_->height);
    return true;
}

bool WindowHost::DrawsWithGpu(Drawing drawing) {
#ifdef __EMSCRIPTEN__
    (void)drawing;
    return true;  // the page's canvas is drawn by SDL's renderer
#else
    return drawing == Drawing::Gpu || (drawing == Drawing::Auto && HasGpu());
#endif
}

bool WindowHost::HasGpu() {
#if defined(__linux__) && !defined(__EMSCRIPTEN__)
    // A GPU that can draw has a render node (that the player may open); a virtual display or
    // a server has none.
    std::error_code ec;
    for (const auto& entry : std::filesystem::directory_iterator("/dev/dri", ec))
        if (entry.path().filename().string().rfind("renderD", 0) == 0 && ::access(entry.path().c_str(), R_OK | W_OK) == 0) return true;
    return false;
#else
    return true;
#endif
}

void WindowHost::AttachRendering(Runtime& rt) {
    rt.system().SetScreenSize(s_->width, s_->height);
    RenderModule& render = rt.Module<RenderModule>();
    if (s_->surface) render.AttachWindowSurface(s_->window);
    else render.AttachWindowRenderer(s_->renderer);
    if (!s_->warning.empty()) rt.log().Warning(s_->warning);
    rt.log().Info(s_->choice);
}

bool WindowHost::drawsOnSurface() const { return s_->surface; }

bool WindowHost::ReadSurface(std::vector<uint8_t>& rgba, int& w, int& h) const {
    SDL_Surface* surface = s_->surface ? SDL_GetWindowSurface(s_->window) : nullptr;
    if (!surface) return false;
    w = surface->w;
    h = surface->h;
    rgba.resize(static_cast<size_t>(w) * h * 4);
    return SDL_ConvertPixels(w, h, surface->format->format, surface->pixels, surface->pitch, SDL_PIXELFORMAT_RGBA32,
                             rgba.data(), w * 4) == 0;
}

void WindowHost::DrawableSize(int& w, int& h) const {
    // A surface is made again at the window's new size when it is asked for after a change.
    if (s_->surface) {
        if (SDL_Surface* surface = SDL_GetWindowSurface(s_->window)) w = surface->w, h = surface->h;
        return;
    }
    SDL_GetRendererOutputSize(s_->renderer, &w, &h);
}

static std::string KeyName(SDL_Keycode k) {
    switch (k) {
        case SDLK_ESCAPE: case SDLK_AC_BACK: return "Escape";
        case SDLK_RETURN: return "Return";
        case SDLK_SPACE: return "Space";
        case SDLK_LEFT: return "Left";
        case SDLK_RIGHT: return "Right";
        case SDLK_UP: return "Up";
        case SDLK_DOWN: return "Down";
        default: break;
    }
    const char* n = SDL_GetKeyName(k);
    return n ? n : "";
}

bool WindowHost::PumpEvents(Runtime& rt) {
    Input& in = rt.input();
    SDL_Event e;
    int h = s_->height;
    auto toScreen = [&](int x, int y) {
        // Window points to drawable pixels (high-DPI screens have more pixels than points).
        int ww = 1, wh = 1;
        SDL_GetWindowSize(s_->window, &ww, &wh);
        float sx = static_cast<float>(s_->width) / static_cast<float>(ww);
        float sy = static_cast<float>(s_->height) / static_cast<float>(wh);
        return Vec2{x * sx, static_cast<float>(h) - y * sy};
    };
    while (SDL_PollEvent(&e)) {
        switch (e.type) {
            case SDL_QUIT: s_->quit = true; break;
            case SDL_WINDOWEVENT:
                if (e.window.event == SDL_WINDOWEVENT_FOCUS_LOST) { s_->focused = false; in.ReleaseAll(); }
                if (e.window.event == SDL_WINDOWEVENT_FOCUS_GAINED) s_->focused = true;
                break;
            case SDL_MOUSEBUTTONDOWN:
                if (e.button.button == SDL_BUTTON_LEFT) in.QueueFingerDown(Input::kMouseFinger, toScreen(e.button.x, e.button.y));
                break;
            case SDL_MOUSEBUTTONUP:
                if (e.button.button == SDL_BUTTON_LEFT) in.QueueFingerUp(Input::kMouseFinger, toScreen(e.button.x, e.button.y));
                break;
            case SDL_MOUSEMOTION: in.QueueFingerMove(Input::kMouseFinger, toScreen(e.motion.x, e.motion.y)); break;
            case SDL_FINGERDOWN:
            case SDL_FINGERMOTION:
            case SDL_FINGERUP: {
                Vec2 p{e.tfinger.x * s_->width, static_cast<float>(h) - e.tfinger.y * s_->height};
                // Touch fingers are 1 and up; finger 0 is the mouse.
                int id = static_cast<int>(e.tfinger.fingerId % 1000000) + 1;
                if (e.type == SDL_FINGERDOWN) in.QueueFingerDown(id, p);
                else if (e.type == SDL_FINGERUP) in.QueueFingerUp(id, p);
                else in.QueueFingerMove(id, p);
                break;
            }
            case SDL_KEYDOWN:
                if (e.key.repeat) break;
                if (e.key.keysym.sym == SDLK_F11 ||
                    (e.key.keysym.sym == SDLK_RETURN && (e.key.keysym.mod & KMOD_ALT))) {
                    ToggleFullscreen();
                    break;
                }
                in.QueueKeyDown(KeyName(e.key.keysym.sym));
                break;
            case SDL_KEYUP: in.QueueKeyUp(KeyName(e.key.keysym.sym)); break;
            default: break;
        }
    }
    FollowSize(rt);
    return !s_->quit;
}

void WindowHost::FollowSize(Runtime& rt) {
    // The drawable's size, asked every frame: it is what frames are drawn at, whichever
    // window events did or did not arrive.
    int w = s_->width, h = s_->height;
    DrawableSize(w, h);
    if (w == s_->width && h == s_->height && rt.system().screenWidth() == w && rt.system().screenHeight() == h) return;
    s_->width = w;
    s_->height = h;
    rt.system().SetScreenSize(w, h);
}

void WindowHost::Present() {
    if (s_->surface) SDL_UpdateWindowSurface(s_->window);
    else SDL_RenderPresent(s_->renderer);
}

// A window manager frames a bordered window; on X without one (a kiosk, a virtual display)
// the window has no frame and a fullscreen request goes unanswered while SDL reports the
// display's size.
static bool NoWindowManager(SDL_Window* window) {
    const char* driver = SDL_GetCurrentVideoDriver();
    if (!driver || std::string(driver) != "x11" || (SDL_GetWindowFlags(window) & SDL_WINDOW_BORDERLESS)) return false;
    int top = 0, left = 0, bottom = 0, right = 0;
    return SDL_GetWindowBordersSize(window, &top, &left, &bottom, &right) != 0 || (top == 0 && left == 0 && bottom == 0 && right == 0);
}

void WindowHost::ToggleFullscreen() {
    s_->fullscreen = !s_->fullscreen;
    SDL_Window* w = s_->window;
    if (s_->fullscreen) {
        SDL_GetWindowSize(w, &s_->windowedW, &s_->windowedH);
        SDL_GetWindowPosition(w, &s_->windowedX, &s_->windowedY);
        s_->coverDisplay = NoWindowManager(w);
    }
    if (!s_->coverDisplay) {
        SDL_SetWindowFullscreen(w, s_->fullscreen ? SDL_WINDOW_FULLSCREEN_DESKTOP : 0);
        return;
    }
    // Without a window manager the window itself covers the display, and gives it back.
    SDL_SetWindowBordered(w, s_->fullscreen ? SDL_FALSE : SDL_TRUE);
    SDL_Rect r{s_->windowedX, s_->windowedY, s_->windowedW, s_->windowedH};
    if (s_->fullscreen) SDL_GetDisplayBounds(std::max(0, SDL_GetWindowDisplayIndex(w)), &r);
    SDL_SetWindowPosition(w, r.x, r.y);
    SDL_SetWindowSize(w, r.w, r.h);
}

void WindowHost::Resize(int width, int height) { SDL_SetWindowSize(s_->window, width, height); }

bool WindowHost::fullscreen() const { return s_->fullscreen; }
bool WindowHost::focused() const { return s_->focused; }
void* WindowHost::sdlRenderer() const { return s_->renderer; }
void* WindowHost::sdlWindow() const { return s_->window; }
int WindowHost::width() const { return s_->width; }
int WindowHost::height() const { return s_->height; }
