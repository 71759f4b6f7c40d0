#pragma once
// The game's own OpenAL (LoopbackMixer.cpp implements the OpenAL calls the sound module makes)
// and what it adds to them.
#include <AL/alc.h>

#include <cstddef>

class LoopbackMixer {
public:
    // Moves every playing source of the device on by `frames`, exactly as a render of that many
    // would (positions, loops, ends, the gain a next render ramps from), mixing nothing: for a
    // mix nobody hears.
    static void Skip(ALCdevice* device, size_t frames);
};
