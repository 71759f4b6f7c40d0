// The sweets machine's 60 toys in the baked content: each template makes a CapsuleToys toy
// in its variant's skin whose skeleton plays one looping animation of 1.5 to 3 s that ends as
// it starts, blinks, and stays in the 6.5-unit box, with a baked voice that starts inside
// each loop; the album has a small picture of each toy and a silhouette of each sweet.
#include <gtest/gtest.h>

#include <cmath>
#include <nlohmann/json.hpp>
#include <string>

#include "platform/Runtime.h"
#include "platform/skeletal/Skeleton.h"
#include "platform/skeletal/SkeletonAnimation.h"
#include "platform/skeletal/SkeletonData.h"
#include "play/CapsuleToys.h"
#include "tests/content/BakedContent.h"

namespace {

using nlohmann::json;
using namespace BakedContent;

// Checks the baked sweets at three depths. The first test makes every template in a live Runtime
// and steps its skeleton through one period, looking at skin, voice and size. The second needs no
// Runtime: it loads the skeleton data itself and uses PoseAt to compare the two ends of the
// animation and to search between them for the blink. The third only looks up names in the
// manifest.
std::vector<float> PoseAt(const std::shared_ptr<const SkeletonData>& data, const std::string& animation, float time,
                          std::string* eyes) {
    // A new Skeleton for each call, so nothing of a pose asked for earlier carries over and times
    // may be asked for in any order.
    Skeleton skeleton(data);
    PlayTo(skeleton, data, animation, time);
    std::vector<float> pose;
    // Six values a bone, in bone order: value i belongs to bone i / 6, so index 13 is the second
    // value (b.b) of bone 2. The failure message of the seamless loop check counts on this layout.
    for (const Bone& b : skeleton.bones()) pose.insert(pose.end(), {b.a, b.b, b.c, b.d, b.worldX, b.worldY});
    *eyes = skeleton.slots()[static_cast<size_t>(data->FindSlot("eyes"))].attachmentName;
    return pose;
}

RuntimeSettings Settings() {
    RuntimeSettings s;
    s.contentDir = ContentDir();
    return s;
}

TEST(FoodToys, EveryToyIsMadeInItsSkinWithAVoiceAndALoopingAnimationInsideItsBox) {
    ASSERT_FALSE(Manifest().is_discarded());
    Runtime rt{Settings()};
    // Variants count from 1, so the empty entry at index 0 lets v pick its skin directly: toy
    // food-4-3 wears "gold".
    const char* skins[] = {"", "default", "shine", "gold"};
    for (int n = 1; n <= 20; ++n) {
        for (int v = 1; v <= 3; ++v) {
            std::string name = "food-" + std::to_string(n) + "-" + std::to_string(v);
            SCOPED_TRACE(name);
            GameObject* toy = rt.Instantiate(name);
            ASSERT_NE(toy, nullptr);
            auto* capsule = toy->GetComponent<CapsuleToys>();
            ASSERT_NE(capsule, nullptr);
            Transform* child = toy->transform().Find("Skeleton");
            ASSERT_NE(child, nullptr);
            auto* skeleton = child->gameObject().GetComponent<SkeletonAnimation>();
            ASSERT_TRUE(skeleton && skeleton->valid());
            EXPECT_EQ(skeleton->skeletonName, "food_toy-" + std::to_string(n));
            EXPECT_EQ(skeleton->skeleton()->skinName(), skins[v]);
            ASSERT_TRUE(skeleton->HasAnimation(skeleton->animationName)) << skeleton->animationName;
            float period = skeleton->AnimationDuration(skeleton->animationName);
            EXPECT_GE(period, 1.5f);
            EXPECT_LE(period, 3.0f);
            // The main and the second voice go through the same checks. Either may be empty here
            // and is then passed over; that the main one is present is asked after the loop.
            for (const auto& [clip, delay] : {std::pair{capsule->audioName, capsule->audioDelayTime},
                                              std::pair{capsule->anotherAudioName, capsule->anotherAudioDelayTime}}) {
                if (clip.empty()) continue;
                // The name is looked up before it is used, since json's [] does not report a
                // missing key as a test failure of its own.
                ASSERT_TRUE(Manifest()["clips"].contains(clip)) << clip;
                EXPECT_FALSE(Manifest()["clips"][clip]["loop"].get<bool>()) << clip;
                EXPECT_LE(Manifest()["clips"][clip]["seconds"].get<double>(), 1.2) << clip;
                EXPECT_LT(delay, period) << clip << " must start inside each loop";
            }
            EXPECT_FALSE(capsule->audioName.empty()) << "every sweet has a voice of its own";
            float widest = 0;
            for (float t = 0; t < period; t += 0.05f) {
                // The step comes before the reading, so the t in a message is the time before it:
                // "t 0" speaks of the pose 0.05 s further on.
                skeleton->Tick(0.05f);
                Bounds2D b = skeleton->WorldBounds();
                ASSERT_TRUE(b.valid) << "t " << t;
                // Half of 6.5 on either side: the box is centred on the toy's origin, so a small
                // picture set far off centre fails too.
                EXPECT_TRUE(b.min.x >= -3.25f && b.min.y >= -3.25f && b.max.x <= 3.25f && b.max.y <= 3.25f) << "t " << t;
                widest = std::max(widest, b.max.x - b.min.x);
            }
            // The box check alone would pass a tiny picture; this one sets the lower limit, on the
            // widest moment of the loop.
            EXPECT_GT(widest, 3.0f) << "a real toy's size";
            // Gone before the next one is made, so the toys do not pile up in the world.
            rt.world().DestroyImmediate(toy);
        }
    }
}

TEST(FoodToys, SkeletonsEndAsTheyStartAndBlink) {
    const json& family = Manifest()["families"]["food_toy_skeletons"];
    ASSERT_EQ(family["members"].size(), 20u);
    for (const json& member : family["members"]) {
        std::string name = member.get<std::string>();
        SCOPED_TRACE(name);
        std::shared_ptr<const SkeletonData> data = LoadSkeleton(Manifest()["skeletons"][name]["file"].get<std::string>());
        ASSERT_TRUE(data);
        ASSERT_EQ(data->animations.size(), 1u);
        const AnimationData& anim = data->animations[0];
        std::string eyesFirst, eyesLast, eyes;
        std::vector<float> first = PoseAt(data, anim.name, 0, &eyesFirst);
        std::vector<float> last = PoseAt(data, anim.name, anim.duration, &eyesLast);
        ASSERT_EQ(first.size(), last.size());
        for (size_t i = 0; i < first.size(); ++i)
            EXPECT_NEAR(first[i], last[i], 1e-3) << "bone " << data->bones[i / 6].name << ", value " << i % 6;
        EXPECT_EQ(eyesFirst, "eyes");
        bool blinks = false;
        // Sampled every 0.02 s up to the first hit, so a 2 s animation takes about 100 poses at
        // most. A blink has to last at least that long to be sure of being met.
        for (float t = 0; t < anim.duration && !blinks; t += 0.02f) {
            PoseAt(data, anim.name, t, &eyes);
            blinks = eyes == "blink";
        }
        EXPECT_TRUE(blinks);
        // Walks skin, slot and attachment down to the region, so a sprite used by one variant's
        // skin alone is checked as well.
        for (const SkinData& skin : data->skins)
            for (const auto& [slot, attachments] : skin.attachments)
                for (const auto& [attachment, region] : attachments)
                    EXPECT_TRUE(Manifest()["sprites"].contains(region.sprite)) << skin.name << ": " << region.sprite;
    }
}

TEST(FoodToys, TheAlbumHasAPictureOfEachToyAndASilhouetteOfEachSweet) {
    const json& sprites = Manifest()["sprites"];
    // Pictures go by sweet and variant, silhouettes by sweet only: the three variants of a sweet
    // share one outline.
    for (int n = 1; n <= 20; ++n) {
        EXPECT_TRUE(sprites.contains("food_toy_silhouette-" + std::to_string(n))) << n;
        for (int v = 1; v <= 3; ++v)
            EXPECT_TRUE(sprites.contains("food_toy_icon-" + std::to_string(n) + "-" + std::to_string(v))) << n << "-" << v;
    }
}

}  // namespace
