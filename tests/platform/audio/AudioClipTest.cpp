#include <gtest/gtest.h>

#include <algorithm>
#include <fstream>

#include "platform/scene/SceneLoader.h"
#include "tests/platform/audio/AudioFixture.h"
#include "tools/baker/BakeOgg.h"

namespace {

std::vector<uint8_t> ToneOgg(double seconds, int channels = 1) {
    BakePcm pcm;
    pcm.channels = channels;
    pcm.rate = 48000;
    auto frames = static_cast<size_t>(seconds * pcm.rate);
    for (size_t i = 0; i < frames; ++i)
        for (int c = 0; c < channels; ++c) pcm.samples.push_back(0.5f * std::sin(2 * M_PI * 440 * i / 48000.0));
    return BakeOgg::Encode(pcm, 7);
}

void WriteFile(const std::filesystem::path& p, const std::vector<uint8_t>& bytes) {
    std::filesystem::create_directories(p.parent_path());
    std::ofstream(p, std::ios::binary).write(reinterpret_cast<const char*>(bytes.data()),
                                             static_cast<std::streamsize>(bytes.size()));
}

uint32_t Le32(const std::string& s, size_t at) {
    uint32_t v = 0;
    for (int i = 3; i >= 0; --i) v = (v << 8) | static_cast<uint8_t>(s[at + static_cast<size_t>(i)]);
    return v;
}

// What a fresh mixer renders of a clip played from `start` seconds for 20 frames.
std::vector<float> Heard(const std::shared_ptr<AudioClip>& clip, float start) {
    Runtime rt;
    AudioModule& audio = rt.Module<AudioModule>();
    std::vector<float> heard;
    audio.AddMixTap([&](const float* s, size_t n) { heard.insert(heard.end(), s, s + n * AudioModule::kChannels); });
    auto* source = rt.world().CreateObject("Sound")->AddComponent<AudioSource>();
    source->playOnAwake = false;
    source->SetClip(clip);
    source->SetTime(start);
    source->Play();
    for (int i = 0; i < 20; ++i) rt.Frame(1.0 / 60);
    return heard;
}

}  // namespace

// Baked clips are read from the content folder by name, once.
class AudioClipContent : public ::testing::Test {
protected:
    TempFolder content{"audio-content"};
    std::unique_ptr<Runtime> rt;
    std::vector<std::string> errors;

    void SetUp() override {
        WriteFile(content.path / "Resources/Audios/beep.ogg", ToneOgg(0.25));
        WriteFile(content.path / "Resources/Audios/wide.ogg", ToneOgg(0.5, 2));
        WriteFile(content.path / "Resources/Audios/broken.ogg", {'O', 'g', 'g', 'S', 1, 2, 3});
        RuntimeSettings s;
        s.contentDir = content.path.string();
        rt = std::make_unique<Runtime>(s);
        rt->log().AddSink([this](double, LogLevel level, const std::string& text) {
            if (level == LogLevel::Error) errors.push_back(text);
        });
    }
};

TEST_F(AudioClipContent, LoadsBakedOggByNameAndCachesIt) {
    AudioModule& audio = rt->Module<AudioModule>();
    auto beep = audio.LoadClip("beep");
    ASSERT_NE(beep, nullptr);
    EXPECT_EQ(beep->name(), "beep");
    EXPECT_EQ(beep->channels(), 1);
    EXPECT_EQ(beep->frequency(), 48000);
    EXPECT_EQ(beep->samples(), 12000u);
    EXPECT_FLOAT_EQ(beep->length(), 0.25f);
    EXPECT_EQ(audio.LoadClip("beep"), beep);  // the same clip, not a second copy

    auto wide = audio.LoadClip("wide");
    ASSERT_NE(wide, nullptr);
    EXPECT_EQ(wide->channels(), 2);
    EXPECT_FLOAT_EQ(wide->length(), 0.5f);
    EXPECT_TRUE(errors.empty());
}

TEST_F(AudioClipContent, MissingIsNullQuietlyAndBrokenIsNullWithItsFileNamed) {
    AudioModule& audio = rt->Module<AudioModule>();
    EXPECT_EQ(audio.LoadClip("nothing"), nullptr);
    EXPECT_EQ(audio.LoadClip(""), nullptr);
    EXPECT_TRUE(errors.empty());  // the game says which clip it missed
    EXPECT_EQ(audio.LoadClip("broken"), nullptr);
    ASSERT_EQ(errors.size(), 1u);
    EXPECT_NE(errors[0].find("Resources/Audios/broken.ogg"), std::string::npos);
}

// A clip read ahead on a worker is the clip a plain read gives; what cannot be read ahead
// (missing, broken, forgotten meanwhile) is answered as a plain read would answer it.
TEST_F(AudioClipContent, ClipsReadAheadAreTheClipsReadOnDemand) {
    AudioModule& audio = rt->Module<AudioModule>();
    for (const char* name : {"beep", "wide", "broken", "nothing", ""}) audio.PrefetchClip(name);
    audio.PrefetchClip("beep");  // asking twice reads once
    auto wide = audio.LoadClip("wide");
    ASSERT_NE(wide, nullptr);
    EXPECT_EQ(wide->channels(), 2);
    EXPECT_EQ(audio.LoadClip("wide"), wide);
    EXPECT_EQ(audio.LoadClip("nothing"), nullptr);
    EXPECT_TRUE(errors.empty());
    EXPECT_EQ(audio.LoadClip("broken"), nullptr);
    ASSERT_EQ(errors.size(), 1u);
    EXPECT_NE(errors[0].find("Resources/Audios/broken.ogg"), std::string::npos);

    auto ahead = audio.LoadClip("beep");
    ASSERT_NE(ahead, nullptr);
    RuntimeSettings s;
    s.contentDir = content.path.string();
    Runtime plain(s);
    auto read = plain.Module<AudioModule>().LoadClip("beep");
    ASSERT_NE(read, nullptr);
    EXPECT_EQ(ahead->data(), read->data());
    EXPECT_EQ(ahead->frequency(), read->frequency());

    audio.ForgetClip("beep");
    audio.PrefetchClip("beep");
    audio.ForgetClip("beep");  // waits for the worker, keeps nothing
    EXPECT_FALSE(audio.HasCachedClip("beep"));
    EXPECT_EQ(audio.LoadClip("beep")->data(), read->data());
}

TEST_F(AudioClipContent, ClipsNothingHoldsAreLetGoAndReadAgainWhenAsked) {
    AudioModule& audio = rt->Module<AudioModule>();
    auto held = audio.LoadClip("wide");
    ASSERT_NE(audio.LoadClip("beep"), nullptr);
    auto bytes = ToneOgg(0.1);
    ASSERT_NE(audio.LoadClipFromBytes("fromArchive", bytes.data(), bytes.size()), nullptr);
    audio.AddClip(AudioClip::FromFloat("made", std::vector<float>(100, 0.1f), 1, 8000));
    audio.ForgetUnusedClips();
    EXPECT_FALSE(audio.HasCachedClip("beep"));
    EXPECT_TRUE(audio.HasCachedClip("wide"));
    // Those the folder does not have stay: nothing could read them again.
    EXPECT_TRUE(audio.HasCachedClip("fromArchive"));
    EXPECT_TRUE(audio.HasCachedClip("made"));
    auto again = audio.LoadClip("beep");
    ASSERT_NE(again, nullptr);
    EXPECT_EQ(again->samples(), 12000u);
    EXPECT_EQ(audio.LoadClip("wide"), held);
    EXPECT_TRUE(errors.empty());
}

TEST_F(AudioClipContent, BytesFromAnArchiveBecomeACachedClip) {
    AudioModule& audio = rt->Module<AudioModule>();
    auto bytes = ToneOgg(0.1);
    auto clip = audio.LoadClipFromBytes("fromArchive", bytes.data(), bytes.size());
    ASSERT_NE(clip, nullptr);
    EXPECT_EQ(clip->samples(), 4800u);
    EXPECT_EQ(audio.LoadClip("fromArchive"), clip);
    audio.ForgetClip("fromArchive");
    EXPECT_EQ(audio.LoadClip("fromArchive"), nullptr);

    uint8_t junk[] = {1, 2, 3, 4};
    EXPECT_EQ(audio.LoadClipFromBytes("junk", junk, sizeof junk), nullptr);
    EXPECT_EQ(errors.size(), 1u);
}

TEST_F(AudioClipContent, SceneSourceNamesItsClipAndPlaysOnAwake) {
    ASSERT_TRUE(rt->loader().LoadSceneText(R"({"objects": [
        {"name": "Music", "components": [{"type": "AudioSource", "clip": "beep", "loop": true, "volume": 0.5}]},
        {"name": "Quiet", "components": [{"type": "AudioSource", "clip": "beep", "playOnAwake": false}]}
    ]})", "test.json", "test"));
    auto* music = rt->world().Find("Music")->GetComponent<AudioSource>();
    auto* quiet = rt->world().Find("Quiet")->GetComponent<AudioSource>();
    EXPECT_TRUE(music->isPlaying());
    EXPECT_FLOAT_EQ(music->volume, 0.5f);
    EXPECT_FALSE(quiet->isPlaying());
    rt->Advance(1.0);
    EXPECT_TRUE(music->isPlaying());
    // Operations are callable by name, as scene events do.
    EXPECT_TRUE(quiet->CallOperation("Play"));
    EXPECT_TRUE(quiet->isPlaying());
}

// A scene's clips are read ahead at the end of the frame that built it and handed to the
// mixer: its sources play them as a clip read when first asked. Nothing else is kept ahead: a
// clip no active object names, a long bed (read when it plays), a broken file (reported when
// asked).
TEST_F(AudioClipContent, SceneClipsAreReadAheadAndPlayAsReadOnDemand) {
    const auto wideOgg = ToneOgg(0.5, 2);
    WriteFile(content.path / "Resources/Audios/bed.ogg", ToneOgg(6));
    WriteFile(content.path / "Resources/Audios/chirp.ogg", ToneOgg(0.1));
    ASSERT_TRUE(rt->loader().LoadSceneText(R"({"objects": [
        {"name": "Wide", "components": [{"type": "AudioSource", "clip": "wide", "playOnAwake": false}]},
        {"name": "Bed", "components": [{"type": "AudioSource", "clip": "bed", "playOnAwake": false}]},
        {"name": "Broken", "components": [{"type": "AudioSource", "clip": "broken", "playOnAwake": false}]}
    ]})", "test.json", "test"));
    AudioModule& audio = rt->Module<AudioModule>();
    rt->Frame(1.0 / 60);
    audio.FinishReadingAhead();
    EXPECT_TRUE(audio.HasCachedClip("wide"));
    EXPECT_FALSE(audio.LoadClip("wide")->holdsSamples());  // the mixer has them already
    EXPECT_FALSE(audio.HasCachedClip("beep"));
    EXPECT_FALSE(audio.HasCachedClip("bed"));
    EXPECT_FALSE(audio.HasCachedClip("broken"));
    EXPECT_TRUE(errors.empty());

    std::vector<float> heard;
    audio.AddMixTap([&](const float* s, size_t n) { heard.insert(heard.end(), s, s + n * AudioModule::kChannels); });
    rt->world().Find("Wide")->GetComponent<AudioSource>()->Play();
    for (int i = 0; i < 20; ++i) rt->Frame(1.0 / 60);
    EXPECT_EQ(heard, Heard(AudioClip::FromOgg("wide", wideOgg.data(), wideOgg.size()), 0));

    EXPECT_EQ(audio.LoadClip("broken"), nullptr);
    ASSERT_EQ(errors.size(), 1u);
    EXPECT_NE(errors[0].find("Resources/Audios/broken.ogg"), std::string::npos);

    // The next scene's clips too, but not those of objects switched off (read when they play).
    ASSERT_TRUE(rt->loader().LoadSceneText(R"({"objects": [
        {"name": "Beep", "components": [{"type": "AudioSource", "clip": "beep", "playOnAwake": false}]},
        {"name": "Off", "active": false, "components": [{"type": "AudioSource", "clip": "chirp", "playOnAwake": false}]}
    ]})", "next.json", "next"));
    rt->Frame(1.0 / 60);
    audio.FinishReadingAhead();
    EXPECT_TRUE(audio.HasCachedClip("beep"));
    EXPECT_FALSE(audio.HasCachedClip("chirp"));
}

// A clip read from OGG lets go of its samples once a mixer holds them: it sounds the same as
// a clip that keeps them, another mixer decodes it again, and so does anyone who asks.
TEST(AudioClipSamples, LetGoOfOnceTheMixerHoldsThem) {
    auto bytes = ToneOgg(0.25, 2);
    auto clip = AudioClip::FromOgg("beep", bytes.data(), bytes.size());
    ASSERT_NE(clip, nullptr);
    ASSERT_TRUE(clip->holdsSamples());
    const std::vector<int16_t> decoded = clip->data();
    auto kept = AudioClip::FromPcm16("beep", decoded, 2, 48000);

    auto first = Heard(clip, 0);
    EXPECT_FALSE(clip->holdsSamples());
    EXPECT_EQ(clip->Decode(), decoded);
    EXPECT_GT(*std::max_element(first.begin(), first.end()), 0.4f);
    EXPECT_EQ(first, Heard(kept, 0));
    EXPECT_EQ(first, Heard(clip, 0));  // a second mixer, from the clip let go of
    // Part-way in, on a loud sample: the start ramps in alike.
    EXPECT_GT(clip->PeakAt(4813), 0.1f);
    EXPECT_EQ(clip->PeakAt(4813), kept->PeakAt(4813));
    EXPECT_EQ(Heard(clip, 4813 / 48000.f), Heard(kept, 4813 / 48000.f));

    kept->LetGoOfSamples();  // made from PCM: nothing to decode again from
    EXPECT_TRUE(kept->holdsSamples());
    EXPECT_EQ(kept->Decode(), decoded);
}

TEST(AudioClipPcm, RejectsWhatIsNotSound) {
    EXPECT_EQ(AudioClip::FromPcm16("x", {1, 2, 3}, 2, 48000), nullptr);  // half a frame
    EXPECT_EQ(AudioClip::FromPcm16("x", {1, 2}, 3, 48000), nullptr);
    EXPECT_EQ(AudioClip::FromPcm16("x", {1, 2}, 1, 0), nullptr);
    auto c = AudioClip::FromFloat("x", {2.f, -2.f, 0.5f, 0.f}, 2, 22050);
    ASSERT_NE(c, nullptr);
    EXPECT_EQ(c->samples(), 2u);
    EXPECT_EQ(c->data()[0], 32767);  // clamped
    EXPECT_EQ(c->data()[1], -32767);
    EXPECT_FLOAT_EQ(c->length(), 2.f / 22050);
}

TEST(AudioWav, HeadlessRunWritesTheMixAtItsLength) {
    TempFolder out{"audio-wav"};
    std::string path = (out.path / "mix.wav").string();
    {
        Runtime rt;
        AudioModule& audio = rt.Module<AudioModule>();
        ASSERT_TRUE(audio.StartRecording(path));
        rt.Advance(0.5);  // silence first
        auto* s = rt.world().CreateObject("Sound")->AddComponent<AudioSource>();
        s->SetClip(ToneClip("tone", 0.25));
        s->Play();
        rt.Advance(0.5, 122);  // frames that are no whole number of samples
        EXPECT_TRUE(audio.StopRecording());
    }
    std::ifstream in(path, std::ios::binary);
    std::string wav((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    ASSERT_EQ(wav.size(), 44u + 48000u * 2 * 2);
    EXPECT_EQ(wav.substr(0, 4), "RIFF");
    EXPECT_EQ(wav.substr(8, 8), "WAVEfmt ");
    EXPECT_EQ(Le32(wav, 24), 48000u);
    EXPECT_EQ(Le32(wav, 40), 48000u * 4);
    EXPECT_EQ(Le32(wav, 4), 36u + 48000u * 4);
    auto sampleAt = [&](size_t frame, int ch) {
        size_t at = 44 + frame * 4 + static_cast<size_t>(ch) * 2;
        return static_cast<int16_t>(static_cast<uint8_t>(wav[at]) | (static_cast<uint8_t>(wav[at + 1]) << 8));
    };
    auto peakOf = [&](size_t from, size_t to) {
        int p = 0;
        for (size_t f = from; f < to; ++f) p = std::max({p, std::abs(sampleAt(f, 0)), std::abs(sampleAt(f, 1))});
        return p;
    };
    EXPECT_EQ(peakOf(0, 24000), 0);              // before the sound
    EXPECT_GT(peakOf(24000, 36000), 5000);       // the tone
    EXPECT_EQ(peakOf(36000 + 64, 48000), 0);     // after it ended
}
