/*
 * Runs the built program through the shell and judges its audio-out option by exit code and WAV
 * size.
 */
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <string>
#include <sys/wait.h>

#include "tests/platform/audio/AudioFixture.h"

namespace {
int RunToyclaw(const std::string& args) {
    std::string cmd = "SDL_AUDIODRIVER=dummy SDL_VIDEODRIVER=dummy " + std::string(TOYCLAW_BUILD_DIR) +
                      "/toyclaw --headless " + args + " >/dev/null 2>&1";
    int status = std::system(cmd.c_str());
    // std::system returns a wait status, not the exit code; a run killed by a signal gives -1,
    // which matches no expected code.
    return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
}
}  // namespace

TEST(AudioOutCommand, WritesOneWavSampleFrameForEveryFrameSecond) {
    TempFolder out{"audio-out"};
    auto wav = out.path / "run.wav";
    ASSERT_EQ(RunToyclaw("--seconds 1.5 --fps 30 --audio-out " + wav.string()), 0);
    ASSERT_TRUE(std::filesystem::exists(wav));
    // A 44-byte header, then 1.5 s * 48000 = 72000 sample frames of two 16-bit channels.
    EXPECT_EQ(std::filesystem::file_size(wav), 44u + 72000u * 4);
}

TEST(AudioOutCommand, UnwritableFileIsABadOption) {
    TempFolder out{"audio-out-bad"};
    // TempFolder makes only out.path, so the file's parent folder doesn't exist.
    EXPECT_EQ(RunToyclaw("--seconds 0.1 --audio-out " + (out.path / "no/such/folder.wav").string()), 2);
    EXPECT_EQ(RunToyclaw("--audio-out"), 2);
}
