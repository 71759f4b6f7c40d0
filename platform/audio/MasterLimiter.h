#pragma once
// The last step of the mix: keeps overlapping sounds from clipping. A peak limiter without
// look-ahead (1 ms attack, 20 ms hold, 100 ms release) brings the level down to -3 dBFS, and a
// smooth knee above -3 dBFS (tanh-like, x / sqrt(1 + x^2)) bends what passes during the
// attack towards -0.1 dBFS, so the output never reaches full scale and never goes flat. A mix
// that stays at or below -3 dBFS passes bit for bit. Deterministic: its state moves only with
// the samples it is given.
#include <cstddef>

class MasterLimiter {
public:
    static constexpr float kThreshold = 0.70794578f;  // -3 dBFS: limiter target and knee
    static constexpr float kCeiling = 0.98855309f;    // -0.1 dBFS: the knee's asymptote

    explicit MasterLimiter(int rate = 48000, double attackSeconds = 0.001, double holdSeconds = 0.02,
                           double releaseSeconds = 0.1);

    // Interleaved stereo, in place.
    void Process(float* samples, size_t frames);
    // The gain applied now (1 when not limiting).
    float gain() const { return 1 - reduction_; }
    void Reset() { reduction_ = 0; held_ = 0; }

    // The knee alone: x up to the threshold unchanged, above it bent towards the ceiling.
    static float SoftClip(float x);

private:
    float attack_, releaseKeep_;  // per sample frame
    // The hold outlasts a period of the lowest tones, so the gain does not swell between peaks.
    int hold_, held_ = 0;
    // 1 - gain: kept as the distance from 1 so the release decays exactly to 0 in floats.
    float reduction_ = 0;
};
