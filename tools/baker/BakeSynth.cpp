/*
 * Turns a recipe into samples by adding its voices to a shared double-precision mix. Render sizes
 * the mix to hold everything that rings, has RenderVoice add the voices one by one, runs the echo
 * over the sum, then trims, folds or fades the result and scales it last. Each voice has its own
 * oscillator phase, noise and filter state, so voices meet only in the mix. Randomness comes from
 * the recipe's seed alone, so a recipe renders the same way each time.
 */
#include "tools/baker/BakeSynth.h"

#include <algorithm>
#include <cmath>
#include <cstdint>

namespace {
constexpr double kPi = 3.14159265358979323846;

// Band-limited step correction for square and saw edges, so high notes stay smooth.
double PolyBlep(double t, double dt) {
    // t is the phase since the edge and dt the phase step per sample, so only samples within one
    // step of the edge are changed. At t = 0 this gives -1, which lifts a saw from -1 to 0,
    // halfway through its jump; towards t = dt it fades to 0.
    if (t < dt) { t /= dt; return t + t - t * t - 1.0; }
    if (t > 1.0 - dt) { t = (t - 1.0) / dt; return t * t + t + t + 1.0; }
    return 0.0;
}

struct Noise {
    uint32_t state;
    double b0 = 0, b1 = 0, b2 = 0, b3 = 0, b4 = 0, b5 = 0, b6 = 0;
    // Xorshift never leaves a zero state, so a zero seed is swapped for a fixed nonzero one.
    explicit Noise(uint32_t seed) : state(seed ? seed : 0x9E3779B9u) {}
    double White() {
        state ^= state << 13; state ^= state >> 17; state ^= state << 5;
        return (state / 4294967295.0) * 2.0 - 1.0;
    }
    double Pink() {  // Paul Kellet's filter
        double w = White();
        b0 = 0.99886 * b0 + w * 0.0555179; b1 = 0.99332 * b1 + w * 0.0750759;
        b2 = 0.96900 * b2 + w * 0.1538520; b3 = 0.86650 * b3 + w * 0.3104856;
        b4 = 0.55000 * b4 + w * 0.5329522; b5 = -0.7616 * b5 - w * 0.0168980;
        double p = b0 + b1 + b2 + b3 + b4 + b5 + b6 + w * 0.5362;
        b6 = w * 0.115926;
        return p * 0.11;
    }
};

// Zero-delay state-variable filter: stays stable while its cutoff sweeps.
struct Svf {
    double ic1 = 0, ic2 = 0, k = 1.4, a1 = 0, a2 = 0, a3 = 0;
    void Tune(double cutoff, double q) {
        // The cutoff is capped at 21600 Hz because tan runs off to infinity at half the sample
        // rate.
        double g = std::tan(kPi * std::min(cutoff, 0.45 * BakeSynth::kRate) / BakeSynth::kRate);
        k = 1.0 / q;
        a1 = 1.0 / (1.0 + g * (g + k));
        a2 = g * a1;
        a3 = g * a2;
    }
    double Process(double x, BakeFilterType type) {
        double v3 = x - ic2;
        double v1 = a1 * ic1 + a2 * v3;
        double v2 = ic2 + a2 * ic1 + a3 * v3;
        ic1 = 2 * v1 - ic1;
        ic2 = 2 * v2 - ic2;
        switch (type) {
            case BakeFilterType::LowPass: return v2;
            case BakeFilterType::HighPass: return x - k * v1 - v2;
            case BakeFilterType::BandPass: return v1;
            default: return x;
        }
    }
};

// Pitch and cutoff move at a control rate of 16 samples (a third of a millisecond): smooth to
// the ear, and it spares a pow and a tan per sample.
constexpr size_t kControl = 16;

double Smooth(double u) { return u * u * (3 - 2 * u); }

// ADSR with rounded segments; t is seconds since the voice started.
double Envelope(const BakeVoice& v, double t, double& gateLevel) {
    if (t < v.length) {
        double level;
        if (t < v.attack) level = Smooth(t / v.attack);
        else if (t < v.attack + v.decay) {
            double u = (t - v.attack) / v.decay;
            level = v.sustain + (1 - v.sustain) * (1 - u) * (1 - u);
        } else level = v.sustain;
        // Kept for the release, which starts from the last level the gate reached. With attack
        // 0.005 and length 0.002 that is about Smooth(0.4) = 0.352, not the sustain level; calls
        // must therefore come in time order.
        gateLevel = level;
        return level;
    }
    double u = (t - v.length) / v.release;
    if (u >= 1) return 0;
    return gateLevel * (1 - u) * (1 - u);
}

// The exponential form covers equal ratios in equal times, so 440 to 880 passes 622 at half way
// where the linear one passes 660. It needs a and b nonzero and of the same sign.
double Lerp(double a, double b, double u, bool exp) {
    return exp ? a * std::pow(b / a, u) : a + (b - a) * u;
}

void RenderVoice(const BakeVoice& v, uint32_t seed, int channels, std::vector<double>& mix, size_t frames) {
    const double dt = 1.0 / BakeSynth::kRate;
    size_t first = static_cast<size_t>(std::llround(v.start * BakeSynth::kRate));
    size_t count = static_cast<size_t>(std::ceil(v.End() * BakeSynth::kRate)) - first;
    double left = 1, right = 1;
    if (channels == 2) {  // equal-power pan
        // Centre gives a = pi/4 and a gain of 1 on both sides; hard left gives 1.414 and 0.
        double a = (v.pan + 1) * kPi / 4;
        left = std::cos(a) * std::sqrt(2.0);
        right = std::sin(a) * std::sqrt(2.0);
    }
    Noise noise(seed);
    Svf svf;
    double phase = 0, gateLevel = 0, inc = 0;
    for (size_t i = 0; i < count && first + i < frames; ++i) {
        double t = i * dt;
        if (i % kControl == 0) {
            double f = v.freq;
            if (v.sweepTo > 0) f = Lerp(v.freq, v.sweepTo, std::min(t / v.sweepTime, 1.0), v.sweepExp);
            if (v.vibratoRate > 0 && t > v.vibratoDelay) {
                double ramp = std::min((t - v.vibratoDelay) / 0.1, 1.0);  // eases in, never jumps
                f *= std::pow(2.0, ramp * v.vibratoCents / 1200.0 *
                                       std::sin(2 * kPi * v.vibratoRate * (t - v.vibratoDelay)));
            }
            // Stays below half a cycle per sample, which also lets a single subtraction wrap the
            // phase.
            inc = std::min(f * dt, 0.49);
            // A fixed cutoff is tuned once, at the first sample; only a sweep retunes the filter.
            if (v.filter != BakeFilterType::None && (i == 0 || v.cutoffTo > 0))
                svf.Tune(v.cutoffTo > 0 ? Lerp(v.cutoff, v.cutoffTo, std::min(t / v.cutoffTime, 1.0), true) : v.cutoff, v.q);
        }
        double s = 0;
        switch (v.osc) {
            case BakeOsc::Sine: s = std::sin(2 * kPi * phase); break;
            case BakeOsc::Triangle: {  // starts at zero like the sine
                double p = phase + 0.25 - (phase >= 0.75 ? 1 : 0);
                s = 1 - 4 * std::abs(p - 0.5);
                break;
            }
            case BakeOsc::Saw: s = 2 * phase - 1 - PolyBlep(phase, inc); break;
            case BakeOsc::Square: {
                s = phase < v.duty ? 1 : -1;
                s += PolyBlep(phase, inc);
                // p2 is the phase counted from the falling edge, so that edge gets its own
                // correction: duty 0.25 and phase 0.2 give 0.95, just before it.
                double p2 = phase - v.duty + (phase < v.duty ? 1 : 0);
                s -= PolyBlep(p2, inc);
                break;
            }
            case BakeOsc::Noise: s = v.pink ? noise.Pink() : noise.White(); break;
        }
        phase += inc;
        if (phase >= 1) phase -= 1;
        if (v.filter != BakeFilterType::None) s = svf.Process(s, v.filter);
        s *= Envelope(v, t, gateLevel) * v.gain;
        size_t at = (first + i) * channels;
        if (channels == 2) { mix[at] += s * left; mix[at + 1] += s * right; }
        else mix[at] += s;
    }
}
}  // namespace

double BakeSynth::PeakDb(const std::vector<float>& samples) {
    float peak = 0;
    for (float s : samples) peak = std::max(peak, std::abs(s));
    // Silence, or no samples at all, gives a fixed low value, as log10(0) is minus infinity; a
    // peak of 0.5 gives about -6.
    return peak > 0 ? 20.0 * std::log10(peak) : -1000.0;
}

BakePcm BakeSynth::Render(const BakeSoundRecipe& r) {
    const int ch = r.channels;
    size_t frames = static_cast<size_t>(std::llround(r.Seconds() * kRate));
    double voiceEnd = 0;
    for (const BakeVoice& v : r.voices) voiceEnd = std::max(voiceEnd, v.End());
    // Everything that sounds, tails included, even past the clip's length.
    size_t total = std::max(frames, static_cast<size_t>(std::ceil((voiceEnd + r.EchoTail()) * kRate)) + 1);
    std::vector<double> mix(total * ch, 0.0);
    uint32_t seed = r.seed;
    for (const BakeVoice& v : r.voices) {
        seed = seed * 1664525u + 1013904223u;  // each noise voice its own stream
        RenderVoice(v, seed, ch, mix, total);
    }

    if (r.echoDelay > 0 && r.echoMix > 0) {
        // The delay counts interleaved samples but spans whole frames, so left repeats on left and
        // right on right.
        size_t d = static_cast<size_t>(std::llround(r.echoDelay * kRate)) * ch;
        std::vector<double> line(mix.size(), 0.0);
        for (size_t i = 0; i < mix.size(); ++i) {
            double back = i >= d ? line[i - d] : 0;
            // The line holds the dry sound plus its fed-back repeats. A click of 1 with mix 0.5
            // and feedback 0.4 comes back as 0.5, then 0.2, then 0.08.
            line[i] = mix[i] + r.echoFeedback * back;
            mix[i] += r.echoMix * back;
        }
    }

    // A one-shot's echo ends where it falls 50 dB under the loudest sample, not at its last
    // inaudible repeat; the voices themselves are never cut short.
    if (!r.loop && !r.length && r.echoDelay > 0 && r.echoMix > 0) {
        double peak = 0;
        for (double s : mix) peak = std::max(peak, std::abs(s));
        double floor = peak * std::pow(10.0, -50.0 / 20.0);
        size_t last = 0;
        for (size_t i = mix.size(); i-- > 0;)
            if (std::abs(mix[i]) > floor) { last = i / ch + 1; break; }
        size_t voicesFrames = static_cast<size_t>(std::llround(voiceEnd * kRate));
        size_t fade = static_cast<size_t>(kFadeSeconds * kRate);
        // The fade's length is added after the last audible frame, so the fade-out falls on the
        // quiet tail.
        frames = std::min(frames, std::max(voicesFrames, last + fade));
    }

    BakePcm pcm;
    pcm.channels = ch;
    pcm.peakDb = r.peakDb;
    pcm.samples.assign(frames * ch, 0.0f);
    if (r.loop) {
        // Whatever rings past the end belongs at the start of the next time round.
        for (size_t i = 0; i < total * ch; ++i) pcm.samples[i % (frames * ch)] += static_cast<float>(mix[i]);
    } else {
        for (size_t i = 0; i < frames * ch; ++i) pcm.samples[i] = static_cast<float>(mix[i]);
        // Half the clip at most, so that the two ramps do not overlap in a very short one.
        size_t fade = std::min<size_t>(static_cast<size_t>(kFadeSeconds * kRate), frames / 2);
        for (size_t f = 0; f < fade; ++f) {
            float g = static_cast<float>(f) / fade;
            for (int c = 0; c < ch; ++c) {
                pcm.samples[f * ch + c] *= g;
                pcm.samples[(frames - 1 - f) * ch + c] *= g;
            }
        }
    }
    // Measured after folding and fading, since both can change the peak. A target of -3 dB scales
    // the loudest sample to about 0.708; silence is left as it is.
    float peak = 0;
    for (float s : pcm.samples) peak = std::max(peak, std::abs(s));
    if (peak > 0) {
        float scale = static_cast<float>(std::pow(10.0, r.peakDb / 20.0) / peak);
        for (float& s : pcm.samples) s *= scale;
    }
    return pcm;
}
