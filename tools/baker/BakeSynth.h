#pragma once
// Renders a sound recipe to interleaved float samples at 48 kHz, peak-normalised.
#include <vector>

#include "tools/baker/BakeSound.h"

struct BakePcm {
    int channels = 1;
    int rate = 48000;
    std::vector<float> samples;  // interleaved
    double peakDb = BakeSoundRecipe::kDefaultPeakDb;  // the level the samples are scaled to
    size_t Frames() const { return channels ? samples.size() / channels : 0; }
};

class BakeSynth {
public:
    static constexpr int kRate = 48000;
    static constexpr double kFadeSeconds = 0.005;

    // Mixes the voices, adds the echo, then either folds the tail back onto the start (loops, so
    // the end meets the start) or cuts and fades in and out 5 ms; finally scales to the recipe's peak.
    static BakePcm Render(const BakeSoundRecipe& recipe);
    static double PeakDb(const std::vector<float>& samples);
};
