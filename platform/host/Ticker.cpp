/*
 * Turns SDL's performance counter into seconds, and sleeps in whole milliseconds, dropping any
 * fraction.
 */
#include "platform/host/Ticker.h"

#include <SDL.h>

double Ticker::NowSeconds() {
    return static_cast<double>(SDL_GetPerformanceCounter()) / static_cast<double>(SDL_GetPerformanceFrequency());
}

void Ticker::SleepSeconds(double s) {
    if (s > 0) SDL_Delay(static_cast<Uint32>(s * 1000));
}
