#include "platform/audio/MasterLimiter.h"

#include <algorithm>
#include <cmath>

MasterLimiter::MasterLimiter(int rate, double attackSeconds, double holdSeconds, double releaseSeconds)
    : attack_(static_cast<float>(1 - std::exp(-1.0 / (attackSeconds * rate)))),
      releaseKeep_(static_cast<float>(std::exp(-1.0 / (releaseSeconds * rate)))),
      hold_(static_cast<int>(holdSeconds * rate)) {}

float MasterLimiter::SoftClip(float x) {
    float a = std::fabs(x);
    if (a <= kThreshold) return x;
    constexpr float room = kCeiling - kThreshold;
    // Slope 1 and no bend at the knee, so it starts without a corner; still rising at 4 x
    // full scale, where tanh would already be flat in floats.
    float u = (a - kThreshold) / room;
    return std::copysign(kThreshold + room * u / std::sqrt(1 + u * u), x);
}

namespace {

// Whether any sample is above the level (a NaN is not): eight at a time with no early exit,
// so the compiler makes it wide; the same answer as looking at one sample at a time.
bool AnyAbove(const float* s, size_t n, float level) {
    size_t i = 0;
    int over = 0;
    for (; i + 8 <= n; i += 8) {
        int o = 0;
        for (size_t k = 0; k < 8; ++k) o |= std::fabs(s[i + k]) > level;
        over |= o;
    }
    for (; i < n; ++i) over |= std::fabs(s[i]) > level;
    return over != 0;
}

}  // namespace

void MasterLimiter::Process(float* samples, size_t frames) {
    // The usual case: nothing above -3 dBFS and not limiting, so nothing to touch.
    if (reduction_ == 0 && !AnyAbove(samples, frames * 2, kThreshold)) return;
    for (size_t i = 0; i < frames; ++i) {
        float* s = samples + 2 * i;
        // Both sides share one gain, so the image does not shift while limiting.
        float peak = std::max(std::fabs(s[0]), std::fabs(s[1]));
        float wanted = peak > kThreshold ? 1 - kThreshold / peak : 0.f;
        if (wanted > reduction_) {
            reduction_ += (wanted - reduction_) * attack_;
            held_ = 0;
        } else if (held_ < hold_) {
            ++held_;
        } else {
            reduction_ = std::max(wanted, reduction_ * releaseKeep_);
        }
        // Released far enough: exactly 1 again, so quiet sound afterwards is untouched.
        if (reduction_ < 1e-6f) reduction_ = 0;
        float gain = 1 - reduction_;
        s[0] = SoftClip(s[0] * gain);
        s[1] = SoftClip(s[1] * gain);
    }
}
