// Baked clips decode, as the game decodes them, to the length and level their recipe asks for.
#include "tests/tools/BakeFixture.h"

#include <cmath>
#include <cstdlib>

#define STB_VORBIS_HEADER_ONLY
#include <stb/stb_vorbis.h>

#include "tools/baker/BakeSound.h"

namespace {
struct Decoded {
    int channels = 0, rate = 0;
    std::vector<float> samples;
    size_t Frames() const { return channels ? samples.size() / channels : 0; }
    double PeakDb() const {
        float p = 0;
        for (float s : samples) p = std::max(p, std::abs(s));
        return 20 * std::log10(p);
    }
};

Decoded DecodeOgg(const std::string& bytes) {
    Decoded d;
    short* data = nullptr;
    int frames = stb_vorbis_decode_memory(reinterpret_cast<const unsigned char*>(bytes.data()),
                                          static_cast<int>(bytes.size()), &d.channels, &d.rate, &data);
    if (frames < 0 || !data) return d;
    d.samples.resize(static_cast<size_t>(frames) * d.channels);
    for (size_t i = 0; i < d.samples.size(); ++i) d.samples[i] = data[i] / 32768.0f;
    std::free(data);
    return d;
}

struct ClipCase {
    const char* name;
    std::string recipe;
    size_t frames;
    int channels;
    double peakDb;
};

std::vector<ClipCase> ClipCases() {
    return {
        // A given length wins over the voices.
        {"fixed", R"({"length": 0.5, "voices": [{"osc": "sine", "freq": "A4", "length": 1.0}]})", 24000, 1, -3},
        // Otherwise the last voice's end: start 0.05 + gate 0.1 + release 0.05.
        {"voices", R"({"voices": [{"osc": "triangle", "freq": 300, "start": 0.05, "length": 0.1,
                       "env": {"release": 0.05}}]})", 9600, 1, -3},
        // Music: 4 beats at 120 a minute is 2 s, whatever rings on after the last note.
        {"tune", R"({"stereo": true, "loop": true, "music": {"tempo": 120, "beats": 4,
                    "tracks": [{"instrument": "bell", "notes": "C5 E5 G5 C6"}]}})", 96000, 2, -3},
        // Noise through a filter sweep, layered over a swept sine.
        {"whoosh", R"({"length": 0.3, "voices": [
                        {"osc": "noise", "color": "pink", "freq": 100, "length": 0.25,
                         "filter": {"type": "lowpass", "cutoff": 4000, "to": 300}},
                        {"osc": "sine", "freq": 600, "length": 0.2, "sweep": {"to": 200}, "gain": 0.5}]})", 14400, 1, -3},
        // A quiet bed: its own level, whatever the gains of its voices.
        {"bed", R"({"peak": -14, "stereo": true, "loop": true, "length": 1, "voices": [
                    {"instrument": "pad", "freq": "C4", "length": 1, "gain": 3},
                    {"osc": "noise", "color": "pink", "freq": 100, "length": 1, "gain": 2,
                     "filter": {"type": "lowpass", "cutoff": 800}}]})", 48000, 2, -14},
        // A very soft one, where the decoder's 16-bit steps are coarse next to the signal.
        {"whisper", R"({"peak": -40, "voices": [{"instrument": "bell", "freq": "E6", "length": 0.1}]})", 19200, 1, -40},
    };
}
}  // namespace

class BakeClips : public BakeFixture {};

TEST_F(BakeClips, ClipLengthChannelsAndPeakMatchTheRecipe) {
    for (const ClipCase& c : ClipCases()) Write(std::string("sounds/") + c.name + ".json", c.recipe);
    BakeResult r = Bake();
    ASSERT_TRUE(r.ok) << Joined(r.errors);
    for (const ClipCase& c : ClipCases()) {
        SCOPED_TRACE(c.name);
        Decoded d = DecodeOgg(Read(out / "Resources/Audios" / (std::string(c.name) + ".ogg")));
        EXPECT_EQ(d.rate, 48000);
        EXPECT_EQ(d.channels, c.channels);
        EXPECT_EQ(d.Frames(), c.frames);
        EXPECT_NEAR(d.PeakDb(), c.peakDb, 0.2);
    }
}

TEST_F(BakeClips, OneShotsFadeInAndOut) {
    // A loud square-ish tone cut off mid-note: the 5 ms fades must still bring both ends to silence.
    Write("sounds/cut.json", R"({"length": 0.2, "voices": [{"osc": "square", "freq": 220, "length": 1,
        "filter": {"type": "lowpass", "cutoff": 3000}, "env": {"attack": 0.001}}]})");
    ASSERT_TRUE(Bake().ok);
    Decoded d = DecodeOgg(Read(out / "Resources/Audios/cut.ogg"));
    ASSERT_GT(d.Frames(), 1000u);
    float head = 0, tail = 0, middle = 0;
    for (size_t i = 0; i < 24; ++i) {  // first and last half millisecond
        head = std::max(head, std::abs(d.samples[i]));
        tail = std::max(tail, std::abs(d.samples[d.Frames() - 1 - i]));
    }
    for (size_t i = 2000; i < 6000; ++i) middle = std::max(middle, std::abs(d.samples[i]));
    EXPECT_LT(head, 0.1f * middle);
    EXPECT_LT(tail, 0.1f * middle);
}

TEST_F(BakeClips, ALoopEndsWhereItStarts) {
    // A held pad with echo: without folding the tail back, the end would ring while the start is silent.
    Write("sounds/bed.json", R"({"loop": true, "music": {"tempo": 120, "beats": 4,
        "tracks": [{"instrument": "pad", "notes": "C4+E4+G4:4", "gate": 1}]},
        "echo": {"delay": 0.25, "feedback": 0.4, "mix": 0.3}})");
    ASSERT_TRUE(Bake().ok);
    Decoded d = DecodeOgg(Read(out / "Resources/Audios/bed.ogg"));
    ASSERT_EQ(d.Frames(), 96000u);
    // The jump from the last sample round to the first is no bigger than the steps inside the clip.
    float biggestStep = 0;
    for (size_t i = 1; i < d.Frames(); ++i) biggestStep = std::max(biggestStep, std::abs(d.samples[i] - d.samples[i - 1]));
    float seam = std::abs(d.samples.front() - d.samples.back());
    EXPECT_LE(seam, biggestStep);
    // And the end is not silence: the last 10 ms carry the held chord's tail.
    float endLevel = 0;
    for (size_t i = d.Frames() - 480; i < d.Frames(); ++i) endLevel = std::max(endLevel, std::abs(d.samples[i]));
    EXPECT_GT(endLevel, 0.05f);
}

TEST_F(BakeClips, APeakOutsideTheRangeFailsTheBake) {
    // 0 dBFS would leave Vorbis no room; a typo such as 14 for -14 must not blast.
    for (const char* peak : {"0", "14", "-61", "\"soft\""}) {
        SCOPED_TRACE(peak);
        Write("sounds/hum.json", std::string(R"({"peak": )") + peak +
                                     R"(, "voices": [{"osc": "sine", "freq": 220, "length": 0.1}]})");
        BakeResult r = Bake();
        EXPECT_FALSE(r.ok);
        EXPECT_NE(Joined(r.errors).find("sounds/hum.json: /peak:"), std::string::npos) << Joined(r.errors);
    }
}

TEST(BakeNotes, NamesToFrequencies) {
    struct { const char* name; double hz; } good[] = {
        {"A4", 440.0}, {"A5", 880.0}, {"C4", 261.626}, {"C#4", 277.183}, {"Db4", 277.183}, {"B3", 246.942}, {"c5", 523.251},
    };
    for (auto& g : good) {
        auto f = BakeSound::NoteFrequency(g.name);
        ASSERT_TRUE(f.has_value()) << g.name;
        EXPECT_NEAR(*f, g.hz, 0.01) << g.name;
    }
    for (const char* bad : {"H4", "C", "C44", "#4", "", "Cb", "r"}) EXPECT_FALSE(BakeSound::NoteFrequency(bad)) << bad;
}
