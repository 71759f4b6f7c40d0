#pragma once
// A sound recipe, read from content/sounds/NAME.json: everything flattened into timed voices
// (sequenced notes included), ready for BakeSynth.
#include <nlohmann/json.hpp>
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

enum class BakeOsc { Sine, Triangle, Square, Saw, Noise };
enum class BakeFilterType { None, LowPass, HighPass, BandPass };

struct BakeVoice {
    BakeOsc osc = BakeOsc::Sine;
    bool pink = false;         // noise colour
    double duty = 0.5;         // square only
    double freq = 440;         // Hz at the start
    double start = 0;          // seconds into the clip
    double length = 0.1;       // gate time in seconds; the release follows it
    double gain = 1;
    double pan = 0;            // -1 left .. +1 right (stereo clips)
    double attack = 0.005, decay = 0.1, sustain = 0.7, release = 0.1;
    double sweepTo = 0;        // 0: no pitch sweep
    double sweepTime = 0;
    bool sweepExp = true;
    BakeFilterType filter = BakeFilterType::None;
    double cutoff = 20000, cutoffTo = 0, cutoffTime = 0, q = 0.707;
    double vibratoRate = 0, vibratoCents = 0, vibratoDelay = 0;

    double End() const { return start + length + release; }
};

struct BakeSoundRecipe {
    static constexpr double kDefaultPeakDb = -3.0;

    int channels = 1;
    bool loop = false;
    std::optional<double> length;  // seconds; music sets it from its beats
    uint32_t seed = 1;
    double peakDb = kDefaultPeakDb;  // the loudest decoded sample, dBFS: beds sit under the clicks
    double echoDelay = 0, echoFeedback = 0, echoMix = 0;
    std::vector<BakeVoice> voices;

    // The longest the clip can be: the given length, or the last voice's end plus the echo tail
    // (a one-shot's echo is then trimmed where it falls silent).
    double Seconds() const;
    double EchoTail() const;
};

class BakeSound {
public:
    // Reads a recipe; a bad field throws BakeError(file, pointer, problem).
    static BakeSoundRecipe Parse(const nlohmann::json& recipe, const std::string& file);
    // The instruments every recipe may use by name (recipes can add their own or override these).
    static const nlohmann::json& BuiltInInstruments();
    // "C5", "F#3", "Bb4" -> Hz (A4 = 440); nullopt if not a note name.
    static std::optional<double> NoteFrequency(const std::string& name);
};
