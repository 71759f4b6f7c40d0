// The machine's mix: steady loops sit under the foreground effects, and the opening rain of
// balls leaves the mix headroom.
#include <gtest/gtest.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cmath>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <string>
#include <vector>

#include "platform/audio/AudioClip.h"
#include "tests/content/BakedContent.h"

namespace {

double Db(double x) { return 20 * std::log10(std::max(x, 1e-9)); }

struct Level {
    double peakDb, rmsDb;
};

Level Measure(const int16_t* s, size_t n) {
    double peak = 0, sum = 0;
    for (size_t i = 0; i < n; ++i) {
        double v = s[i] / 32768.0;
        peak = std::max(peak, std::fabs(v));
        sum += v * v;
    }
    return {Db(peak), Db(std::sqrt(sum / std::max<size_t>(n, 1)))};
}

Level BakedClip(const std::string& name) {
    std::string bytes = BakedContent::ReadText(BakedContent::ContentDir() + "Resources/Audios/" + name + ".ogg");
    auto clip = AudioClip::FromOgg(name, reinterpret_cast<const uint8_t*>(bytes.data()), bytes.size());
    EXPECT_TRUE(clip) << name;
    if (!clip) return {0, 0};
    return Measure(clip->data().data(), clip->data().size());
}

// The joystick's loops play for as long as the stick is held: none may be louder than the
// grip, a short effect of the foreground.
TEST(SoundLevelsTest, JoystickLoopsAreQuieterThanTheGrip) {
    Level grip = BakedClip("catch_alphabet");
    for (const char* loop : {"catcher_trans", "wheel_sustain"}) {
        Level l = BakedClip(loop);
        EXPECT_LE(l.rmsDb, grip.rmsDb) << loop;
        EXPECT_LE(l.peakDb, -9.9) << loop;
    }
}

// The first seconds of the first machine, when the initial fill knocks in, stay below
// -3 dBFS.
TEST(SoundLevelsTest, OpeningRainOfBallsLeavesHeadroom) {
    auto dir = std::filesystem::temp_directory_path() / ("toyclaw-mix-" + std::to_string(::getpid()));
    std::filesystem::create_directories(dir);
    auto wav = dir / "mix.wav";
    std::string cmd = "SDL_AUDIODRIVER=dummy SDL_VIDEODRIVER=dummy " + std::string(TOYCLAW_BUILD_DIR) +
                      "/toyclaw --headless --scene e_01 --seconds 4 --audio-out " + wav.string() + " --prefs " +
                      (dir / "p.db").string() + " >/dev/null 2>&1";
    int status = std::system(cmd.c_str());
    ASSERT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0);
    std::string bytes = BakedContent::ReadText(wav.string());
    std::filesystem::remove_all(dir);
    ASSERT_GT(bytes.size(), 44u + 48000u * 4 * 3);
    // 16-bit stereo after a 44-byte header.
    std::vector<int16_t> samples((bytes.size() - 44) / 2);
    std::memcpy(samples.data(), bytes.data() + 44, samples.size() * 2);
    Level mix = Measure(samples.data(), samples.size());
    EXPECT_GT(mix.rmsDb, -40);  // the fill and the music are heard at all
    EXPECT_LT(mix.peakDb, -3);
}

}  // namespace
