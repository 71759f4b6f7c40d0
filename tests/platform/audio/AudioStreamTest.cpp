// Long clips are decoded while they play. Whatever a voice does with one (play past the ring,
// loop, start at an offset, share the clip, pause, seek, change pitch, stop looping), the mix
// and the times the game reads are those of the same clip decoded whole, sample for sample.
#include <gtest/gtest.h>

#include <atomic>
#include <cmath>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <functional>
#include <iterator>

#include "platform/audio/AudioStream.h"
#include "tests/platform/audio/AudioFixture.h"
#include "tests/platform/core/ResidentBytes.h"
#include "tools/baker/BakeOgg.h"

namespace {

// 5.5 s: streamed, and several rings long. A chirp on the left, so every position sounds
// different, and a steady tone on the right.
const std::vector<uint8_t>& LongOgg() {
    static const std::vector<uint8_t> bytes = [] {
        BakePcm pcm;
        pcm.channels = 2;
        pcm.rate = 48000;
        for (size_t i = 0; i < 48000 * 11 / 2; ++i) {
            double t = static_cast<double>(i) / 48000;
            pcm.samples.push_back(static_cast<float>(0.4 * std::sin(2 * M_PI * (200 * t + 40 * t * t))));
            pcm.samples.push_back(static_cast<float>(0.3 * std::sin(2 * M_PI * 330 * t)));
        }
        return BakeOgg::Encode(pcm, 5, 0.3f);
    }();
    return bytes;
}

std::shared_ptr<AudioClip> LongClip(bool streamed) {
    const auto& b = LongOgg();
    return AudioClip::FromOgg("bed", b.data(), b.size(), streamed);
}

// What a run made of the clip: every rendered sample, and per frame each source's time and
// whether it plays.
struct Heard {
    std::vector<float> mix;
    std::vector<float> times;
    std::vector<bool> playing;
    std::vector<std::string> warnings;
};

using Script = std::function<void(int frame, AudioSource& a, AudioSource& b)>;

Heard Play(const std::shared_ptr<AudioClip>& clip, int frames, const Script& script) {
    Heard heard;
    Runtime rt;
    AudioModule& audio = rt.Module<AudioModule>();
    audio.AddMixTap([&](const float* s, size_t n) { heard.mix.insert(heard.mix.end(), s, s + n * AudioModule::kChannels); });
    rt.log().AddSink([&](double, LogLevel level, const std::string& text) {
        if (level != LogLevel::Log) heard.warnings.push_back(text);
    });
    AudioSource* sources[2];
    for (auto*& s : sources) {
        s = rt.world().CreateObject("Bed")->AddComponent<AudioSource>();
        s->playOnAwake = false;
        s->SetClip(clip);
    }
    for (int f = 0; f < frames; ++f) {
        script(f, *sources[0], *sources[1]);
        rt.Frame(1.0 / 60);
        for (auto* s : sources) {
            heard.times.push_back(s->time());
            heard.playing.push_back(s->isPlaying());
        }
    }
    return heard;
}

}  // namespace

TEST(AudioStream, PlaysWhatTheClipDecodedWholePlays) {
    auto streamed = LongClip(true), whole = LongClip(false);
    ASSERT_TRUE(streamed && whole);
    ASSERT_TRUE(streamed->streamed());
    ASSERT_FALSE(whole->streamed());
    EXPECT_TRUE(streamed->data().empty());
    EXPECT_EQ(streamed->samples(), whole->samples());
    EXPECT_GT(streamed->samples(), AudioStream::kRingFrames * 4);

    struct Case {
        const char* what;
        int frames;
        Script script;
    } cases[] = {
        {"past the ring to its end", 400, [](int f, AudioSource& a, AudioSource&) {
             if (f == 0) a.Play();
         }},
        {"looping across its end twice", 760, [](int f, AudioSource& a, AudioSource&) {
             a.loop = true;
             if (f == 0) a.Play();
         }},
        {"from an offset, resampled", 420, [](int f, AudioSource& a, AudioSource&) {
             if (f == 0) {
                 a.loop = true;
                 a.pitch = 1.25f;
                 a.SetTime(2.2f);
                 a.Play();
             }
         }},
        {"two sources of the one clip", 420, [](int f, AudioSource& a, AudioSource& b) {
             a.loop = b.loop = true;
             if (f == 0) a.Play();
             if (f == 37) {
                 b.SetTime(1.5f);
                 b.Play();
             }
             if (f == 200) a.pitch = 0.8f;
         }},
        {"paused, sought, restarted and unlooped just before its end", 460, [](int f, AudioSource& a, AudioSource&) {
             if (f == 0) {
                 a.loop = true;
                 a.Play();
             }
             if (f == 60) a.Pause();
             if (f == 90) a.UnPause();
             if (f == 100) a.SetTime(4.0f);
             if (f == 130) a.Play();  // from the start again
             if (f == 200) a.SetTime(5.4665f);
             if (f == 202) a.loop = false;  // 10 ms before the end: its start is queued after it
             if (f == 260) a.Play();
             if (f == 300) a.Stop();
         }},
    };
    for (auto& c : cases) {
        SCOPED_TRACE(c.what);
        Heard fromStream = Play(streamed, c.frames, c.script), fromWhole = Play(whole, c.frames, c.script);
        ASSERT_EQ(fromStream.mix.size(), fromWhole.mix.size());
        size_t differ = 0;
        while (differ < fromStream.mix.size() && fromStream.mix[differ] == fromWhole.mix[differ]) ++differ;
        EXPECT_EQ(differ, fromStream.mix.size()) << "first differing sample frame " << differ / 2;
        EXPECT_EQ(fromStream.times, fromWhole.times);
        EXPECT_EQ(fromStream.playing, fromWhole.playing);
        EXPECT_TRUE(fromStream.warnings.empty());
        float loudest = 0;
        for (float s : fromStream.mix) loudest = std::max(loudest, std::fabs(s));
        EXPECT_GT(loudest, 0.2f);  // it was heard at all
    }
}

// A file whose headers are sound but whose middle is lost keeps its declared length: what
// cannot be decoded is silence, with a warning, and the source ends on time.
TEST(AudioStream, ALostMiddleIsSilenceWithAWarning) {
    auto b = LongOgg();
    // Pages: keep the headers' two, the first of sound (about a second) and the last one.
    std::vector<size_t> pages;
    for (size_t i = 0; i + 4 <= b.size(); ++i)
        if (std::memcmp(&b[i], "OggS", 4) == 0) pages.push_back(i);
    ASSERT_GE(pages.size(), 6u);
    std::vector<uint8_t> cut(b.begin(), b.begin() + static_cast<std::ptrdiff_t>(pages[3]));
    cut.insert(cut.end(), b.begin() + static_cast<std::ptrdiff_t>(pages.back()), b.end());
    auto clip = AudioClip::FromOgg("torn", cut.data(), cut.size());
    ASSERT_NE(clip, nullptr);
    ASSERT_TRUE(clip->streamed());
    EXPECT_EQ(clip->samples(), LongClip(true)->samples());

    Heard heard = Play(clip, 360, [](int f, AudioSource& a, AudioSource&) {
        if (f == 0) a.Play();
    });
    ASSERT_FALSE(heard.warnings.empty());
    EXPECT_NE(heard.warnings[0].find("\"torn\" is damaged"), std::string::npos) << heard.warnings[0];
    // Silent from 3 s to the end, and it ends with its length (330 frames in).
    for (size_t i = 3 * 48000 * 2; i < 5 * 48000 * 2; ++i) ASSERT_EQ(heard.mix[i], 0.f) << i;
    EXPECT_TRUE(heard.playing[2 * 320]);
    EXPECT_FALSE(heard.playing[2 * 340]);
}

// Unheard, a stream is silence after the first frame of a start (what a voice's ramp-in looks
// at), laps the clip all the same, and once heard again reads the clip's own samples from where
// it is: a listener coming late hears what one there from the start hears.
TEST(AudioStream, UnheardIsSilenceOfTheSameLengthAndHeardAgainReadsOnExactly) {
    auto clip = LongClip(true);
    const std::vector<int16_t> whole = LongClip(false)->data();
    const size_t frames = clip->samples(), ch = static_cast<size_t>(clip->channels());
    ASSERT_GT(frames, 3 * AudioStream::kMaxRead);
    auto heard = std::make_shared<std::atomic<bool>>(false);
    const size_t start = 1000;
    AudioStream s(clip, start, heard);
    std::vector<int16_t> got(AudioStream::kMaxRead * ch);
    s.Read(got.data(), AudioStream::kMaxRead);
    for (size_t c = 0; c < ch; ++c) EXPECT_EQ(got[c], whole[start * ch + c]) << "the first frame is the clip's";
    bool loud = false;
    for (size_t i = 0; i < AudioStream::kMaxRead * ch; ++i) loud = loud || whole[start * ch + i] != 0;
    ASSERT_TRUE(loud) << "the fixture is not silent there";
    for (size_t i = ch; i < got.size(); ++i) ASSERT_EQ(got[i], 0) << i;
    // Around the clip's end and over its start, unheard.
    size_t at = start + AudioStream::kMaxRead;
    while (at < frames + 100) {
        size_t n = std::min(AudioStream::kMaxRead, frames + 100 - at);
        s.Read(got.data(), n);
        at += n;
    }
    EXPECT_EQ(s.position(), (start + at - start) % frames);
    heard->store(true);
    // What the worker may have left in the ring is still silence; past it, the clip itself.
    size_t pos = s.position();
    std::vector<int16_t> later(AudioStream::kMaxRead * ch);
    size_t readSoFar = 0;
    bool matched = false;
    for (int k = 0; k < 8 && !matched; ++k) {
        s.Read(later.data(), AudioStream::kMaxRead);
        size_t from = (pos + readSoFar) % frames;
        readSoFar += AudioStream::kMaxRead;
        if (from + AudioStream::kMaxRead > frames) continue;
        matched = std::equal(later.begin(), later.end(), whole.begin() + static_cast<std::ptrdiff_t>(from * ch));
    }
    EXPECT_TRUE(matched) << "heard again, the stream reads the clip's samples";
}

// The game's own long clips: read in pieces, from their start and from an offset, they are the
// samples decoding them whole gives, to their declared length.
TEST(AudioStream, EveryStreamedClipOfTheGameReadsAsItDecodesWhole) {
    int streamed = 0;
    for (auto& e : std::filesystem::directory_iterator(std::string(TOYCLAW_BUILD_DIR) + "/content/Resources/Audios")) {
        std::ifstream in(e.path(), std::ios::binary);
        std::vector<uint8_t> bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
        auto clip = AudioClip::FromOgg(e.path().stem().string(), bytes.data(), bytes.size());
        ASSERT_NE(clip, nullptr) << e.path();
        if (!clip->streamed()) continue;
        SCOPED_TRACE(clip->name());
        ++streamed;
        auto whole = AudioClip::FromOgg(clip->name(), bytes.data(), bytes.size(), false);
        ASSERT_EQ(whole->samples(), clip->samples());
        const size_t channels = static_cast<size_t>(clip->channels()), offset = clip->samples() / 3;
        AudioStream fromStart(clip, 0), fromOffset(clip, offset);
        std::vector<int16_t> piece(AudioStream::kMaxRead * channels);
        for (auto [stream, at] : {std::pair{&fromStart, size_t{0}}, std::pair{&fromOffset, offset}}) {
            while (at < clip->samples()) {
                size_t n = std::min(AudioStream::kMaxRead - 5, clip->samples() - at);
                stream->Read(piece.data(), n);
                ASSERT_EQ(std::memcmp(piece.data(), whole->data().data() + at * channels, n * channels * sizeof(int16_t)), 0)
                    << "at " << at;
                at += n;
            }
            EXPECT_EQ(stream->position(), 0u);  // on at the clip's start
            EXPECT_FALSE(stream->damaged());
        }
    }
    EXPECT_GE(streamed, 2);  // the two music beds at least
}

// A clip read from its file holds the file's mapped pages and gives back those behind its
// decoder as it plays: over two laps and a seek back, the pages read again are the same bytes,
// so the samples are those of the clip decoded whole.
TEST(AudioStream, AMappedClipReadsTheSameAcrossPagesGivenBack) {
    const std::string path = std::string(TOYCLAW_BUILD_DIR) + "/content/Resources/Audios/bgm_2.ogg";
    auto clip = AudioClip::FromOgg("bgm_2", MappedFile::Open(path));
    ASSERT_NE(clip, nullptr);
    ASSERT_TRUE(clip->streamed());
#ifndef __EMSCRIPTEN__
    ASSERT_TRUE(clip->ogg()->mapped());
#endif
    const MappedFile& file = *clip->ogg();
    ASSERT_GT(file.size(), 200u << 10);  // past the pages the kernel maps at once around a read
    auto whole = AudioClip::FromOgg("bgm_2", file.data(), file.size(), false);
    ASSERT_NE(whole, nullptr);
    const size_t frames = clip->samples(), ch = static_cast<size_t>(clip->channels());

    AudioStream s(clip, 0);
    std::vector<int16_t> piece(AudioStream::kMaxRead * ch);
    size_t at = 0;
    auto readTo = [&](size_t until) {
        while (at < until) {
            size_t n = std::min(AudioStream::kMaxRead, until - at), from = at % frames;
            n = std::min(n, frames - from);
            s.Read(piece.data(), n);
            ASSERT_EQ(std::memcmp(piece.data(), whole->data().data() + from * ch, n * ch * sizeof(int16_t)), 0) << "at " << at;
            at += n;
        }
    };
    readTo(frames * 7 / 8);
#ifndef __EMSCRIPTEN__
    EXPECT_FALSE(PageIn(file.data())) << "the first page, behind the decoder, went back";
#endif
    readTo(frames + frames / 2);  // over the end and on into the second lap
    s.Seek(frames / 5);           // back, to pages given back on the first lap
    at = frames / 5;
    readTo(frames);
    EXPECT_FALSE(s.damaged());
}
