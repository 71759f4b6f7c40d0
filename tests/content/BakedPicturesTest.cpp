// Every baked atlas page in the game's own picture format holds exactly the pixels of its PNG,
// and the manifest and the page name the file the game reads.
#include <gtest/gtest.h>

#include <nlohmann/json.hpp>

#include "platform/render/PictureCodec.h"
#include "platform/render/TextureStore.h"
#include "tests/content/BakedContent.h"

TEST(BakedPictures, EveryAtlasReadsAsTheSamePixelsAsItsPng) {
    const nlohmann::json& atlases = BakedContent::Manifest()["atlases"];
    ASSERT_TRUE(atlases.is_object());
    ASSERT_FALSE(atlases.empty());
    for (auto& [page, entry] : atlases.items()) {
        SCOPED_TRACE(page);
        const std::string image = entry.value("image", "");
        EXPECT_TRUE(PictureCodec::IsOurs(image)) << image;
        auto meta = nlohmann::json::parse(BakedContent::ReadText(BakedContent::ContentDir() + entry.value("json", "")), nullptr, false);
        ASSERT_TRUE(meta.is_object());
        EXPECT_EQ("Atlases/" + meta.value("pixels", ""), image);
        int pw = 0, ph = 0, ow = 0, oh = 0;
        std::vector<uint8_t> png, own;
        ASSERT_TRUE(TextureStore::LoadPng(BakedContent::ContentDir() + "Atlases/" + meta.value("image", ""), pw, ph, png));
        ASSERT_TRUE(TextureStore::LoadPicture(BakedContent::ContentDir() + image, ow, oh, own));
        EXPECT_EQ(ow, pw);
        EXPECT_EQ(oh, ph);
        EXPECT_EQ(ow, entry.value("width", 0));
        EXPECT_EQ(oh, entry.value("height", 0));
        // Not EXPECT_EQ on the vectors: a failure would print megabytes.
        EXPECT_TRUE(own == png) << "pixels differ";
    }
}
