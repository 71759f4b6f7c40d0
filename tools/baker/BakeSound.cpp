/*
 * Turns a sound recipe in JSON into a flat list of voices plus settings for length, loop, seed,
 * peak and echo. Parse first completes the instrument table, because both voices and music tracks
 * look names up in it. Resolve lays a voice's fields over its instrument, AddVoice splits the
 * result into layers, and ReadLayer checks the values and fills one BakeVoice. ReadMusic reaches
 * the same AddVoice once per note, with times worked out from tempo and beats. Errors carry the
 * pointer of the recipe entry being read, even when the bad value came from an instrument.
 */
#include "tools/baker/BakeSound.h"

#include <algorithm>
#include <cmath>
#include <sstream>

#include "tools/baker/BakeJson.h"

using nlohmann::json;

namespace {
constexpr double kMaxSeconds = 120;

// Soft, rounded presets: sines and triangles, squares only behind a low-pass.
const char* kInstruments = R"({
  "bell":    {"osc": "sine", "env": {"attack": 0.002, "decay": 0.9, "sustain": 0, "release": 0.3},
              "layers": [{"ratio": 1}, {"ratio": 2.0, "gain": 0.3, "env": {"decay": 0.4}},
                         {"ratio": 3.0, "gain": 0.1, "env": {"decay": 0.2}}]},
  "marimba": {"osc": "sine", "env": {"attack": 0.002, "decay": 0.45, "sustain": 0, "release": 0.12},
              "layers": [{"ratio": 1}, {"ratio": 4.0, "gain": 0.12, "env": {"decay": 0.08}}]},
  "pluck":   {"osc": "triangle", "env": {"attack": 0.003, "decay": 0.3, "sustain": 0, "release": 0.1},
              "filter": {"type": "lowpass", "cutoff": 3500, "to": 700, "time": 0.25, "q": 0.8}},
  "pad":     {"osc": "triangle", "env": {"attack": 0.15, "decay": 0.3, "sustain": 0.7, "release": 0.4},
              "filter": {"type": "lowpass", "cutoff": 1800, "q": 0.7},
              "vibrato": {"rate": 4.5, "depth": 8},
              "layers": [{"detune": -6}, {"detune": 6, "gain": 0.8}]},
  "flute":   {"osc": "sine", "env": {"attack": 0.04, "decay": 0.1, "sustain": 0.8, "release": 0.12},
              "vibrato": {"rate": 5, "depth": 14, "delay": 0.15},
              "layers": [{"ratio": 1}, {"ratio": 2, "gain": 0.12}]},
  "bass":    {"osc": "triangle", "env": {"attack": 0.006, "decay": 0.25, "sustain": 0.5, "release": 0.1},
              "filter": {"type": "lowpass", "cutoff": 900, "q": 0.7}},
  "organ":   {"osc": "square", "duty": 0.5, "env": {"attack": 0.02, "decay": 0.2, "sustain": 0.6, "release": 0.15},
              "filter": {"type": "lowpass", "cutoff": 1400, "q": 0.7}},
  "shaker":  {"osc": "noise", "color": "white", "env": {"attack": 0.003, "decay": 0.05, "sustain": 0, "release": 0.03},
              "filter": {"type": "bandpass", "cutoff": 6000, "q": 1.2}, "gain": 0.35},
  "thump":   {"osc": "sine", "env": {"attack": 0.002, "decay": 0.16, "sustain": 0, "release": 0.06},
              "sweep": {"ratio": 0.5, "time": 0.12}}
})";

// Shared by voices, instruments and layers. A new voice field must be added here as well as in
// ReadLayer, or recipes using it are refused.
const char* kVoiceKeys[] = {"osc", "color", "duty", "freq", "ratio", "detune", "start", "length", "gain", "pan",
                            "env", "sweep", "filter", "vibrato", "layers", "instrument"};

// Parse adds the recipe's instruments to this copy one at a time, so a recipe can replace a
// built-in name without touching the shared table.
struct Context {
    json instruments;  // built-ins merged with the recipe's own
};

// Accepts a note name or a plain number in Hz; the 20 to 20000 range applies to the number. "A4"
// and 440 give the same result.
double FreqField(const BakeJson& parent, const std::string& key, std::optional<double> fallback) {
    if (!parent.Has(key)) {
        if (!fallback) parent.At(key);
        return *fallback;
    }
    BakeJson v = parent.At(key);
    if (v.Value().is_string()) {
        auto f = BakeSound::NoteFrequency(v.AsString());
        if (!f) v.Fail("is not a note name like \"C5\" or \"F#4\": \"" + v.AsString() + "\"");
        return *f;
    }
    return v.AsNumber(20, 20000);
}

void CheckVoiceKeys(const BakeJson& v) {
    v.Object();
    for (auto it = v.Value().begin(); it != v.Value().end(); ++it) {
        bool ok = false;
        for (const char* k : kVoiceKeys) ok = ok || it.key() == k;
        if (!ok) v.FailAt(it.key(), "is not a known voice field");
    }
}

// Expands an instrument reference: the instrument's fields, then the voice's own on top.
json Resolve(const BakeJson& v, const Context& ctx) {
    CheckVoiceKeys(v);
    json merged = json::object();
    if (v.Has("instrument")) {
        std::string name = v.String("instrument", std::nullopt);
        if (!ctx.instruments.contains(name)) v.FailAt("instrument", "names no instrument: \"" + name + "\"");
        merged = ctx.instruments[name];
    }
    // Objects are patched field by field, while numbers, strings and arrays replace the
    // instrument's value whole, so a voice with its own "layers" drops the instrument's. Under
    // merge-patch rules a null inside an object removes that field: "env": {"attack": null}
    // returns attack to the BakeVoice default.
    for (auto it = v.Value().begin(); it != v.Value().end(); ++it) {
        if (it.key() == "instrument") continue;
        if (it->is_object() && merged.contains(it.key()) && merged[it.key()].is_object())
            merged[it.key()].merge_patch(*it);  // "env": {"decay": 1} keeps the instrument's attack
        else
            merged[it.key()] = *it;
    }
    return merged;
}

// Reads one sounding layer. `where` carries file and pointer of the voice for errors.
BakeVoice ReadLayer(const BakeJson& v, double baseFreq, double start, double length) {
    BakeVoice out;
    std::string osc = v.String("osc", std::nullopt);
    if (osc == "sine") out.osc = BakeOsc::Sine;
    else if (osc == "triangle") out.osc = BakeOsc::Triangle;
    else if (osc == "square") out.osc = BakeOsc::Square;
    else if (osc == "saw") out.osc = BakeOsc::Saw;
    else if (osc == "noise") out.osc = BakeOsc::Noise;
    else v.FailAt("osc", "is not an oscillator (sine, triangle, square, saw, noise): \"" + osc + "\"");
    if (v.Has("color")) {
        std::string c = v.String("color", std::nullopt);
        if (c != "white" && c != "pink") v.FailAt("color", "must be \"white\" or \"pink\"");
        out.pink = c == "pink";
    }
    out.duty = v.Number("duty", 0.5, 0.05, 0.95);
    double ratio = v.Number("ratio", 1, 0.01, 64);
    double detune = v.Number("detune", 0, -1200, 1200);
    // Detune is in cents, 1200 to the octave. At a base of 440 Hz the pad's two layers, at -6 and
    // +6 cents, come out near 438.5 and 441.5 Hz.
    out.freq = baseFreq * ratio * std::pow(2.0, detune / 1200.0);
    out.start = start;
    out.length = length;
    out.gain = v.Number("gain", 1, 0, 4);
    out.pan = v.Number("pan", 0, -1, 1);
    if (v.Has("env")) {
        BakeJson e = v.At("env");
        e.OnlyKeys({"attack", "decay", "sustain", "release"});
        // A 1 ms floor on attack and 5 ms on release keeps every note free of clicks.
        out.attack = e.Number("attack", out.attack, 0.001, 30);
        out.decay = e.Number("decay", out.decay, 0, 30);
        out.sustain = e.Number("sustain", out.sustain, 0, 1);
        out.release = e.Number("release", out.release, 0.005, 30);
    }
    if (v.Has("sweep")) {
        BakeJson s = v.At("sweep");
        s.OnlyKeys({"to", "ratio", "time", "curve"});
        // This sees the merged sweep. A voice that gives "to" over an instrument whose sweep has
        // "ratio" must also set "ratio": null, or both are present and the sweep is refused.
        if (s.Has("to") == s.Has("ratio")) s.Fail("needs exactly one of \"to\" (Hz or note) and \"ratio\"");
        // A ratio is taken from this layer's own frequency, after its ratio and detune, so layers
        // keep their interval as they sweep: thump at 440 Hz ends at 220. "to" is one absolute
        // pitch for whichever layers use it.
        out.sweepTo = s.Has("to") ? FreqField(s, "to", std::nullopt) : out.freq * s.Number("ratio", 1, 0.01, 64);
        out.sweepTime = s.Number("time", length, 0.001, kMaxSeconds);
        std::string curve = s.String("curve", "exp");
        if (curve != "exp" && curve != "linear") s.FailAt("curve", "must be \"exp\" or \"linear\"");
        out.sweepExp = curve == "exp";
    }
    if (v.Has("filter")) {
        BakeJson f = v.At("filter");
        f.OnlyKeys({"type", "cutoff", "to", "time", "q"});
        std::string type = f.String("type", std::nullopt);
        if (type == "lowpass") out.filter = BakeFilterType::LowPass;
        else if (type == "highpass") out.filter = BakeFilterType::HighPass;
        else if (type == "bandpass") out.filter = BakeFilterType::BandPass;
        else f.FailAt("type", "is not a filter (lowpass, highpass, bandpass): \"" + type + "\"");
        out.cutoff = f.Number("cutoff", std::nullopt, 20, 20000);
        // A given target is at least 20 Hz, so 0 can only mean that there is none.
        out.cutoffTo = f.Has("to") ? f.Number("to", std::nullopt, 20, 20000) : 0;
        out.cutoffTime = f.Number("time", length, 0.001, kMaxSeconds);
        out.q = f.Number("q", 0.707, 0.3, 12);
    }
    // Has to follow the filter block, which sets out.filter. A highpass or bandpass does not
    // satisfy it.
    if ((out.osc == BakeOsc::Square || out.osc == BakeOsc::Saw) && out.filter != BakeFilterType::LowPass)
        v.FailAt("osc", "\"" + osc + "\" needs a lowpass filter: the game's sounds stay soft");
    if (v.Has("vibrato")) {
        BakeJson vb = v.At("vibrato");
        vb.OnlyKeys({"rate", "depth", "delay"});
        out.vibratoRate = vb.Number("rate", std::nullopt, 0.1, 30);
        out.vibratoCents = vb.Number("depth", std::nullopt, 0, 200);
        out.vibratoDelay = vb.Number("delay", 0, 0, kMaxSeconds);
    }
    return out;
}

// One voice, or one note of a track: the voice's own fields or its layers, each layered voice
// inheriting the voice's fields.
void AddVoice(const json& merged, const BakeJson& where, double freq, double start, double length,
              double gainScale, double panShift, std::vector<BakeVoice>& out) {
    // The cursor pairs the merged values with the position of the recipe entry they stand for, so
    // messages point at something the author can find. It refers to `merged`, which the caller
    // keeps alive for the whole call.
    BakeJson v(merged, where.File(), where.Pointer());
    auto push = [&](const BakeJson& layer) {
        BakeVoice voice = ReadLayer(layer, freq, start, length);
        voice.gain *= gainScale;
        // The shift can push a panned voice past the edge: 0.7 in the voice plus 0.5 from the
        // track is held at 1.
        voice.pan = std::clamp(voice.pan + panShift, -1.0, 1.0);
        out.push_back(voice);
    };
    if (!v.Has("layers")) {
        push(v);
        return;
    }
    BakeJson layers = v.At("layers").Array();
    if (layers.Size() == 0) layers.Fail("must hold at least one layer");
    for (size_t i = 0; i < layers.Size(); ++i) {
        BakeJson l = layers.At(i);
        CheckVoiceKeys(l);
        for (const char* k : {"instrument", "layers", "freq", "start", "length"})
            if (l.Has(k)) l.FailAt(k, "cannot be set per layer (a layer sounds with its voice; use ratio and detune)");
        // Each layer starts from a fresh copy of the voice, so one layer's overrides cannot leak
        // into the next.
        json layer = merged;
        layer.erase("layers");
        for (auto it = l.Value().begin(); it != l.Value().end(); ++it) {
            if (it->is_object() && layer.contains(it.key()) && layer[it.key()].is_object())
                layer[it.key()].merge_patch(*it);
            else
                layer[it.key()] = *it;
        }
        // Layer gains multiply the voice's gain rather than replace it.
        double g = v.Number("gain", 1, 0, 4) * l.Number("gain", 1, 0, 4);
        // Written after the copy loop, which would otherwise leave the layer's bare gain here. A
        // voice at 0.5 with a layer at 0.3 gives 0.15. ReadLayer checks the product against 0 to 4
        // again, so 3 times 2 is refused.
        layer["gain"] = g;
        push(BakeJson(layer, where.File(), l.Pointer()));
    }
}

void ReadMusic(const BakeJson& m, const Context& ctx, BakeSoundRecipe& r) {
    m.OnlyKeys({"tempo", "beats", "tracks"});
    double tempo = m.Number("tempo", std::nullopt, 20, 300);
    double beat = 60.0 / tempo;
    BakeJson tracks = m.At("tracks").Array();
    double longest = 0;
    for (size_t t = 0; t < tracks.Size(); ++t) {
        BakeJson tr = tracks.At(t);
        tr.OnlyKeys({"instrument", "notes", "gain", "pan", "transpose", "gate", "repeat"});
        std::string inst = tr.String("instrument", std::nullopt);
        if (!ctx.instruments.contains(inst)) tr.FailAt("instrument", "names no instrument: \"" + inst + "\"");
        // Table entries are already resolved, so no merge is needed. The track's gain and pan act
        // on top of the instrument's own: shaker at 0.35 in a track with gain 2 sounds at 0.7.
        json voice = ctx.instruments[inst];
        double gain = tr.Number("gain", 1, 0, 4);
        double pan = tr.Number("pan", 0, -1, 1);
        double transpose = tr.Number("transpose", 0, -48, 48);
        double gate = tr.Number("gate", 0.9, 0.05, 1);
        int repeat = static_cast<int>(tr.Number("repeat", 1, 1, 64));
        std::string notes = tr.String("notes", std::nullopt);
        BakeJson notesAt = tr.At("notes");

        // Position in beats from the start of the music. It is not reset between repeats, so they
        // follow one another, while separate tracks all begin at 0.
        double pos = 0;
        for (int rep = 0; rep < repeat; ++rep) {
            std::istringstream in(notes);
            std::string token;
            while (in >> token) {
                if (token == "|") continue;  // bar lines are for the reader
                std::string pitch = token, len = "1";
                if (auto colon = token.find(':'); colon != std::string::npos) {
                    pitch = token.substr(0, colon);
                    len = token.substr(colon + 1);
                }
                char* end = nullptr;
                double beats = std::strtod(len.c_str(), &end);
                // The end check catches trailing text such as "1/2", and !(beats > 0) rejects
                // zero, negatives and NaN alike.
                if (len.empty() || *end != '\0' || !(beats > 0) || beats > 64)
                    notesAt.Fail("has a bad length in \"" + token + "\" (beats after ':', e.g. \"C5:0.5\")");
                if (pitch != "r" && pitch != "-") {
                    std::istringstream chord(pitch);
                    std::string one;
                    // The length was split off before this, so it covers the whole chord:
                    // "C4+E4+G4:2" makes three voices with the same start and two beats each.
                    while (std::getline(chord, one, '+')) {
                        auto f = BakeSound::NoteFrequency(one);
                        if (!f) notesAt.Fail("has \"" + one + "\", which is not a note name like \"C5\" (or \"r\" for a rest)");
                        double freq = *f * std::pow(2.0, transpose / 12.0);
                        // Gate shortens the sounding part only. At tempo 120 a beat is 0.5 s, so
                        // "C5:0.5" with gate 0.9 sounds for 0.225 s while the position moves on by
                        // 0.25 s.
                        AddVoice(voice, tr, freq, pos * beat, beats * beat * gate, gain, pan, r.voices);
                    }
                }
                // Rests advance too, which is what makes them silent time.
                pos += beats;
            }
        }
        longest = std::max(longest, pos);
    }
    // Without "beats" the longest track sets the length. An explicit value may cut the music short
    // or leave silence after it, for example to fill a loop's last bar.
    double beats = m.Number("beats", longest, 0.25, 4096);
    r.length = beats * beat;
}
}  // namespace

const json& BakeSound::BuiltInInstruments() {
    static const json instruments = json::parse(kInstruments);
    return instruments;
}

// Counts semitones from MIDI note 69, which is 440 Hz. "F#4" is 12 * 5 + 6 = 66, three below, so
// about 370 Hz. The octave belongs to the letter, so "Cb4" is 59, the same as "B3". The letter may
// be in either case, but a flat is a lowercase b.
std::optional<double> BakeSound::NoteFrequency(const std::string& name) {
    static const int kSemis[] = {9, 11, 0, 2, 4, 5, 7};  // A B C D E F G
    if (name.size() < 2) return std::nullopt;
    char letter = static_cast<char>(std::toupper(static_cast<unsigned char>(name[0])));
    if (letter < 'A' || letter > 'G') return std::nullopt;
    int semi = kSemis[letter - 'A'];
    size_t i = 1;
    if (name[i] == '#') { ++semi; ++i; }
    else if (name[i] == 'b') { --semi; ++i; }
    if (i >= name.size()) return std::nullopt;
    bool negative = name[i] == '-';
    if (negative) ++i;
    // Exactly one digit must remain, so octaves run from -9 to 9 and "C10" is no note. The length
    // test comes first and keeps name[i] in bounds for "C-".
    if (i + 1 != name.size() || !std::isdigit(static_cast<unsigned char>(name[i]))) return std::nullopt;
    int octave = (name[i] - '0') * (negative ? -1 : 1);
    int midi = 12 * (octave + 1) + semi;
    return 440.0 * std::pow(2.0, (midi - 69) / 12.0);
}

double BakeSoundRecipe::EchoTail() const {
    if (echoDelay <= 0 || echoMix <= 0) return 0;
    // Repeats until they fall 60 dB below the first one.
    double repeats = echoFeedback > 0 ? std::ceil(std::log(0.001) / std::log(echoFeedback)) : 1;
    // With delay 0.25 and feedback 0.3, six repeats reach -60 dB and the tail is 0.25 * 7 = 1.75
    // s. Feedback 0.9 would need 66, so the 4 s cap applies. The logarithm needs feedback below 1,
    // and Parse allows at most 0.9.
    return std::min(echoDelay * (repeats + 1), 4.0);
}

double BakeSoundRecipe::Seconds() const {
    // A set length is final: the echo tail is not added, and voices may run past it.
    if (length) return *length;
    double end = 0;
    for (const BakeVoice& v : voices) end = std::max(end, v.End());
    return end + EchoTail();
}

BakeSoundRecipe BakeSound::Parse(const json& recipe, const std::string& file) {
    BakeJson root(recipe, file);
    root.OnlyKeys({"length", "stereo", "loop", "seed", "peak", "voices", "instruments", "music", "echo", "about"});
    Context ctx{BuiltInInstruments()};
    BakeSoundRecipe r;
    r.channels = root.Bool("stereo", false) ? 2 : 1;
    r.loop = root.Bool("loop", false);
    r.seed = static_cast<uint32_t>(root.Number("seed", 1, 0, 4294967295.0));
    // Up to -1 dBFS: Vorbis may overshoot a hotter peak into clipping before the bake corrects it.
    r.peakDb = root.Number("peak", BakeSoundRecipe::kDefaultPeakDb, -60, -1);
    if (root.Has("instruments")) {
        BakeJson insts = root.At("instruments").Object();
        // nlohmann::json iterates keys in sorted order, not file order, so an instrument can build
        // on the built-ins and on recipe instruments whose names sort before its own. The table is
        // updated after Resolve, so a recipe's "bell" may itself extend the built-in "bell".
        for (auto it = insts.Value().begin(); it != insts.Value().end(); ++it) {
            BakeJson inst = insts.At(it.key());
            json resolved = Resolve(inst, ctx);  // an instrument may build on another
            // Read it once now so a bad instrument is reported where it is defined.
            std::vector<BakeVoice> probe;
            // The pitch and length are arbitrary valid values; the probe voices are thrown away.
            AddVoice(resolved, inst, 440, 0, 0.1, 1, 0, probe);
            ctx.instruments[it.key()] = resolved;
        }
    }
    if (root.Has("echo")) {
        BakeJson e = root.At("echo");
        e.OnlyKeys({"delay", "feedback", "mix"});
        r.echoDelay = e.Number("delay", std::nullopt, 0.01, 2);
        r.echoFeedback = e.Number("feedback", 0.3, 0, 0.9);
        r.echoMix = e.Number("mix", 0.3, 0, 1);
    }
    if (root.Has("voices")) {
        BakeJson voices = root.At("voices").Array();
        for (size_t i = 0; i < voices.Size(); ++i) {
            BakeJson v = voices.At(i);
            json merged = Resolve(v, ctx);
            BakeJson m(merged, file, v.Pointer());
            // Read from the merged fields, so an instrument can supply freq, start or length for
            // voices that leave them out.
            double freq = FreqField(m, "freq", std::nullopt);
            double start = m.Number("start", 0, 0, kMaxSeconds);
            double length = m.Number("length", std::nullopt, 0.001, kMaxSeconds);
            AddVoice(merged, v, freq, start, length, 1, 0, r.voices);
        }
    }
    if (root.Has("music")) ReadMusic(root.At("music"), ctx, r);
    // Comes after the music so that an explicit length overrides the one worked out from beats.
    if (root.Has("length")) r.length = root.Number("length", std::nullopt, 0.01, kMaxSeconds);
    if (r.voices.empty()) root.Fail("makes no sound: give \"voices\" or \"music\" with notes");
    if (r.loop && !r.length) root.FailAt("length", "is needed by a loop (or use \"music\" with a tempo)");
    // Needs the final length, voices and echo. The per-field limits do not bound the sum: a voice
    // starting at 100 s and lasting 60 s passes each of them but is caught here.
    if (r.Seconds() > kMaxSeconds) root.Fail("is longer than " + std::to_string(int(kMaxSeconds)) + " s");
    return r;
}
