// The rasteriser decodes only the tiles of atlas pages that each shape's pixels read. With room
// for almost no tiles (each read lets go of all the others), a played machine draws the very
// frames it draws with room for all: no shape reads a texel it did not ask for.
#include <gtest/gtest.h>

#include "app/Autoplay.h"
#include "platform/Runtime.h"
#include "platform/render/RenderModule.h"
#include "platform/render/TextureStore.h"
#include "tests/content/BakedContent.h"

TEST(AtlasTiles, AMachineDrawsTheSameWithRoomForAlmostNoTiles) {
    std::vector<std::vector<uint8_t>> frames[2];
    for (int tight = 0; tight < 2; ++tight) {
        RuntimeSettings s;
        s.contentDir = BakedContent::ContentDir();
        s.headless = true;
        s.screenWidth = 640;
        s.screenHeight = 360;
        Runtime rt(s);
        TextureStore& textures = rt.Module<TextureStore>();
        if (tight) textures.SetTileBudget(1);
        rt.Module<RenderModule>().SetDrawEveryFrame(true);
        ASSERT_TRUE(rt.LoadScene("e_01"));
        Autoplay player;
        // The first frame, drawn whole, then frames drawn in part as the claw moves.
        for (int i = 1; i <= 67; ++i) {
            player.BeforeFrame(rt);
            rt.Frame(1.0 / 60);
            if (i % 33 != 1) continue;
            std::vector<uint8_t> px;
            int w = 0, h = 0;
            ASSERT_TRUE(rt.Module<RenderModule>().RenderToPixels(px, w, h));
            frames[tight].push_back(std::move(px));
        }
        EXPECT_GT(textures.tileBytes(), 0u) << "drawn from tiles";
    }
    ASSERT_EQ(frames[0].size(), frames[1].size());
    EXPECT_FALSE(frames[0].front() == frames[0].back()) << "the frames show play";
    for (size_t i = 0; i < frames[0].size(); ++i) EXPECT_TRUE(frames[0][i] == frames[1][i]) << "frame " << i;
}
