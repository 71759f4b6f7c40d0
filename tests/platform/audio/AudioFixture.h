#pragma once
// A headless runtime with clips made in code, and a tap that measures the rendered mix.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <filesystem>
#include <memory>
#include <string>
#include <unistd.h>
#include <vector>

#include "platform/Runtime.h"
#include "platform/audio/AudioModule.h"
#include "platform/audio/AudioSource.h"
#include "platform/objects/GameObject.h"

// A sine tone at amplitude 0.5, so no mix of a few of them reaches full scale.
inline std::shared_ptr<AudioClip> ToneClip(const std::string& name, double seconds, int rate = 48000,
                                           int channels = 1, double hz = 440) {
    size_t frames = static_cast<size_t>(std::llround(seconds * rate));
    std::vector<float> s(frames * static_cast<size_t>(channels));
    for (size_t i = 0; i < frames; ++i)
        for (int c = 0; c < channels; ++c)
            s[i * static_cast<size_t>(channels) + static_cast<size_t>(c)] =
                static_cast<float>(0.5 * std::sin(2 * M_PI * hz * static_cast<double>(i) / rate));
    return AudioClip::FromFloat(name, s, channels, rate);
}

class AudioTest : public ::testing::Test {
protected:
    Runtime rt;
    AudioModule& audio = rt.Module<AudioModule>();
    float peak = 0;  // since the last ResetPeak
    std::vector<std::string> warnings;

    void SetUp() override {
        ASSERT_TRUE(audio.mixerOpen());
        audio.AddMixTap([this](const float* s, size_t n) {
            for (size_t i = 0; i < n * AudioModule::kChannels; ++i) peak = std::max(peak, std::fabs(s[i]));
        });
        rt.log().AddSink([this](double, LogLevel level, const std::string& text) {
            if (level != LogLevel::Log) warnings.push_back(text);
        });
    }
    AudioSource& MakeSource(const std::shared_ptr<AudioClip>& clip, const std::string& name = "Sound") {
        GameObject* g = rt.world().CreateObject(name);
        auto* s = g->AddComponent<AudioSource>();
        s->playOnAwake = false;
        s->SetClip(clip);
        return *s;
    }
    void Frames(int n, double fps = 60) {
        for (int i = 0; i < n; ++i) rt.Frame(1.0 / fps);
    }
    void ResetPeak() { peak = 0; }
};

// A folder that is removed again when the test ends.
struct TempFolder {
    std::filesystem::path path;
    explicit TempFolder(const std::string& tag) {
        path = std::filesystem::temp_directory_path() / ("toyclaw-" + tag + "-" + std::to_string(getpid()));
        std::filesystem::remove_all(path);
        std::filesystem::create_directories(path);
    }
    ~TempFolder() { std::filesystem::remove_all(path); }
};
