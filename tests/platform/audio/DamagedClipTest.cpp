// Damaged OGG clips are refused before decoding: their headers, declared channels, rate and
// length are checked first, so a damaged file never reaches the decoder with a huge size.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <cstring>
#include <functional>

#include "platform/audio/AudioClip.h"
#include "tools/baker/BakeOgg.h"

namespace {

// Half a second of stereo: 24000 frames at 48000 Hz, the same sine on both sides, so 48000
// interleaved samples.
std::vector<uint8_t> Tone() {
    BakePcm pcm;
    pcm.channels = 2;
    pcm.rate = 48000;
    for (size_t i = 0; i < 24000; ++i)
        for (int c = 0; c < 2; ++c) pcm.samples.push_back(0.4f * static_cast<float>(std::sin(0.05 * static_cast<double>(i))));
    return BakeOgg::Encode(pcm, 3);
}

// Overwrites four bytes in place, lowest byte first, as Ogg and Vorbis store numbers: 0x7fffffff
// becomes ff ff ff 7f. The vector never grows, so at + 4 must lie within it.
void Put32(std::vector<uint8_t>& b, size_t at, uint32_t v) {
    for (int i = 0; i < 4; ++i) b[at + static_cast<size_t>(i)] = static_cast<uint8_t>(v >> (8 * i));
}

uint32_t Get32(const std::vector<uint8_t>& b, size_t at) {
    // The top byte is made unsigned before its shift, as a value of 0x80 or more would otherwise
    // reach the sign bit of an int.
    return b[at] | b[at + 1] << 8 | b[at + 2] << 16 | static_cast<uint32_t>(b[at + 3]) << 24;
}

// Gives the offset of the first match, or b.size() when there is none.
size_t Find(const std::vector<uint8_t>& b, const std::string& what) {
    return static_cast<size_t>(std::search(b.begin(), b.end(), what.begin(), what.end()) - b.begin());
}

// Where the last page's granule position (the stream's length in frames) is.
size_t LastGranule(const std::vector<uint8_t>& b) {
    // Searches backwards from the last place four bytes fit, so b needs at least four. The granule
    // follows the "OggS" mark, a version byte and a flags byte, hence + 6.
    for (size_t i = b.size() - 4; i > 0; --i)
        if (std::memcmp(&b[i], "OggS", 4) == 0) return i + 6;
    return 0;
}

TEST(DamagedClipTest, AnIntactClipDecodesAsTheBakerDecodesIt) {
    auto ogg = Tone();
    BakePcm baked;
    ASSERT_TRUE(BakeOgg::Decode(ogg, baked));
    auto clip = AudioClip::FromOgg("tone", ogg.data(), ogg.size());
    ASSERT_NE(clip, nullptr);
    EXPECT_EQ(clip->channels(), 2);
    EXPECT_EQ(clip->frequency(), 48000);
    // Must hold before the loop, which indexes the clip by the baked size.
    ASSERT_EQ(clip->data().size(), baked.samples.size());
    // An odd step lands on left and right samples in turn. The tolerance is two steps of 16-bit
    // sound.
    for (size_t i = 0; i < baked.samples.size(); i += 997)
        EXPECT_NEAR(clip->data()[i] / 32768.0, baked.samples[i], 1.0 / 16384) << i;
    EXPECT_EQ(AudioClip::OggProblem(ogg.data(), ogg.size()), "");
}

TEST(DamagedClipTest, DamagedHeadersAndDeclaredSizesAreRefusedBeforeDecoding) {
    auto intact = Tone();
    // A page header is 27 bytes plus a table whose length is byte 26: with one entry the packet
    // starts at 28. In that packet, channels are at 11, the rate at 12 and the block sizes at 28.
    const size_t id = 27 + intact[26];  // the identification header, in the first page
    struct Case {
        const char* what;
        std::function<void(std::vector<uint8_t>&)> damage;
        const char* problem;
    } cases[] = {
        {"a rate of two billion", [&](auto& b) { Put32(b, id + 12, 0x7fffffff); }, "a sample rate out of 4000..192000"},
        {"no rate", [&](auto& b) { Put32(b, id + 12, 0); }, "a sample rate out of 4000..192000"},
        {"six channels", [&](auto& b) { b[id + 11] = 6; }, "not mono or stereo"},
        {"a length of days", [&](auto& b) { Put32(b, LastGranule(b), 0xfffffff0); }, "a length of no sound or over 10 minutes"},
        {"block sizes out of range", [&](auto& b) { b[id + 28] = 0xff; }, "a damaged Vorbis header"},
        {"not an Ogg stream", [&](auto& b) { b[0] = 'X'; }, "not an Ogg stream"},
        {"cut in its first page", [&](auto& b) { b.resize(40); }, "the first page is cut short"},
        // The decoder trusts these lengths: one of -1 made it write before its memory.
        {"a vendor name of 0xffffffff bytes", [&](auto& b) { Put32(b, Find(b, "\x03vorbis") + 7, 0xffffffff); },
         "a damaged comment header"},
        {"two billion comments", [&](auto& b) {
             // Past the type byte and "vorbis" lies the vendor name's length, then the name, then
             // the comment count: a 20-byte name puts the count at at + 24.
             size_t at = Find(b, "\x03vorbis") + 7;
             Put32(b, at + 4 + Get32(b, at), 0x7fffffff);
         }, "a damaged comment header"},
    };
    for (auto& c : cases) {
        SCOPED_TRACE(c.what);
        // A fresh copy for each case, so damages don't add up and id stays right.
        auto b = intact;
        c.damage(b);
        EXPECT_EQ(AudioClip::FromOgg("bad", b.data(), b.size()), nullptr);
        // The exact text shows that the intended check refused the clip, not another one.
        EXPECT_EQ(AudioClip::OggProblem(b.data(), b.size()), c.problem);
    }
}

// Damaged clips the loader fuzzing found, kept as files.
TEST(DamagedClipTest, TheFuzzedFixturesAreRefused) {
    int seen = 0;
    for (auto& e : std::filesystem::directory_iterator(std::string(TOYCLAW_SOURCE_DIR) + "/tests/fixtures/damaged")) {
        if (e.path().extension() != ".ogg") continue;
        SCOPED_TRACE(e.path().filename().string());
        std::ifstream in(e.path(), std::ios::binary);
        std::vector<uint8_t> b((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
        EXPECT_EQ(AudioClip::FromOgg("fixture", b.data(), b.size()), nullptr);
        EXPECT_NE(AudioClip::OggProblem(b.data(), b.size()), "");
        ++seen;
    }
    // Without this, a folder holding no .ogg files would pass.
    EXPECT_GT(seen, 0);
}

}  // namespace
