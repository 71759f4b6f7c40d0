// The reference for the game's time to its first drawn frame: the least an SDL program does
// to show one frame. "window": a window and its renderer, cleared and presented once.
// "surface": a window drawn through its own surface, as the game draws without a GPU (no
// renderer, no GL), filled and shown once. "headless": SDL's software renderer on a surface
// the game's headless size, cleared once.
#include <SDL.h>

#include <cstdio>
#include <cstring>

int main(int argc, char** argv) {
    bool surfaceOnly = argc > 1 && std::strcmp(argv[1], "surface") == 0;
    bool window = surfaceOnly || (argc > 1 && std::strcmp(argv[1], "window") == 0);
    if (surfaceOnly) SDL_SetHint(SDL_HINT_FRAMEBUFFER_ACCELERATION, "0");
    if (SDL_Init(window ? SDL_INIT_VIDEO : 0) != 0) {
        std::fprintf(stderr, "first_frame: %s\n", SDL_GetError());
        return 1;
    }
    SDL_Window* win = nullptr;
    SDL_Surface* surface = nullptr;
    SDL_Renderer* renderer = nullptr;
    if (surfaceOnly) {
        win = SDL_CreateWindow("first frame", SDL_WINDOWPOS_UNDEFINED, SDL_WINDOWPOS_UNDEFINED, 1280, 720, 0);
        SDL_Surface* shown = win ? SDL_GetWindowSurface(win) : nullptr;
        if (!shown || SDL_FillRect(shown, nullptr, SDL_MapRGB(shown->format, 40, 80, 160)) != 0 || SDL_UpdateWindowSurface(win) != 0) {
            std::fprintf(stderr, "first_frame: %s\n", SDL_GetError());
            return 1;
        }
        SDL_Event e;
        while (SDL_PollEvent(&e)) {
        }
        SDL_DestroyWindow(win);
        SDL_Quit();
        return 0;
    }
    if (window) {
        win = SDL_CreateWindow("first frame", SDL_WINDOWPOS_UNDEFINED, SDL_WINDOWPOS_UNDEFINED, 1280, 720, 0);
        if (win) renderer = SDL_CreateRenderer(win, -1, 0);
    } else {
        surface = SDL_CreateRGBSurfaceWithFormat(0, 1280, 720, 32, SDL_PIXELFORMAT_RGBA32);
        if (surface) renderer = SDL_CreateSoftwareRenderer(surface);
    }
    if (!renderer) {
        std::fprintf(stderr, "first_frame: %s\n", SDL_GetError());
        return 1;
    }
    SDL_SetRenderDrawColor(renderer, 40, 80, 160, 255);
    SDL_RenderClear(renderer);
    SDL_RenderPresent(renderer);
    if (window) {
        SDL_Event e;
        while (SDL_PollEvent(&e)) {
        }
    }
    SDL_DestroyRenderer(renderer);
    if (surface) SDL_FreeSurface(surface);
    if (win) SDL_DestroyWindow(win);
    SDL_Quit();
    return 0;
}
