#pragma once
// OGG Vorbis in and out for baked clips.
#include <cstdint>
#include <string>
#include <vector>

#include "tools/baker/BakeSynth.h"

class BakeOgg {
public:
    // Encodes with libvorbisenc (VBR). The stream serial is fixed so bakes are reproducible.
    static std::vector<uint8_t> Encode(const BakePcm& pcm, uint32_t serial, float quality = 0.6f);
    // Decodes with stb_vorbis, as the game does; false if the data is not a readable OGG.
    static bool Decode(const std::vector<uint8_t>& ogg, BakePcm& out);
    // Encodes so that the decoded clip, not just the synthesised one, peaks at pcm.peakDb:
    // Vorbis moves peaks by a few tenths of a dB, so the level is corrected and encoded again.
    static std::vector<uint8_t> EncodeAtPeak(const BakePcm& pcm, uint32_t serial, double* decodedPeakDb = nullptr);
};
