// The game's own proof content bakes, and its clips and sprites come out as authored.
#include "tests/tools/BakeFixture.h"

#include <cmath>
#include <cstdlib>
#include <nlohmann/json.hpp>

#define STB_VORBIS_HEADER_ONLY
#include <stb/stb_vorbis.h>

#ifdef TOYCLAW_SOURCE_DIR
class BakeProof : public BakeFixture {};

TEST_F(BakeProof, ProofContentBakesWithEveryClipAtItsLevel) {
    // The options are filled in by hand because the source is the repository's own content folder,
    // not the fixture's temp one; only the output stays temporary.
    BakeOptions o;
    o.source = std::filesystem::path(TOYCLAW_SOURCE_DIR) / "content";
    o.out = out;
    BakeResult r = Baker::Bake(o);
    ASSERT_TRUE(r.ok) << Joined(r.errors);
    auto manifest = nlohmann::json::parse(Read(out / "content.json"));

    for (const char* clip : {"button", "coin", "ball_drop", "bgm_proof"}) {
        SCOPED_TRACE(clip);
        ASSERT_TRUE(manifest["clips"].contains(clip));
        std::string ogg = Read(out / manifest["clips"][clip]["file"].get<std::string>());
        int channels = 0, rate = 0;
        short* data = nullptr;
        int frames = stb_vorbis_decode_memory(reinterpret_cast<const unsigned char*>(ogg.data()),
                                              static_cast<int>(ogg.size()), &channels, &rate, &data);
        // The decoder returns samples per channel, or a negative number on failure. Stopping here
        // keeps the loop below off a null buffer.
        ASSERT_GT(frames, 0);
        int peak = 0;
        // Samples are interleaved, hence frames * channels. Widening to int first lets -32768 be
        // negated without overflow.
        for (int i = 0; i < frames * channels; ++i) peak = std::max(peak, std::abs(static_cast<int>(data[i])));
        std::free(data);
        // -3 dB is a peak of about 0.708 of full scale, near 23200 of 32768.
        EXPECT_NEAR(20 * std::log10(peak / 32768.0), -3.0, 0.2);
        EXPECT_EQ(frames, manifest["clips"][clip]["frames"].get<int>());
    }
    // The music bed: 16 beats at 100 a minute.
    EXPECT_EQ(manifest["clips"]["bgm_proof"]["frames"], 9.6 * 48000);
    EXPECT_EQ(manifest["clips"]["bgm_proof"]["loop"], true);

    for (const char* sprite : {"proof_ball", "proof_coin", "proof_button", "proof_background", "proof_star-1",
                               "proof_star-2", "proof_star-3"})
        EXPECT_EQ(manifest["sprites"][sprite]["atlas"], "proof") << sprite;
    EXPECT_EQ(manifest["families"]["proof_toys"]["members"].size(), 12u);
}
#endif
