// The 60 vehicle toys in the baked content: each template makes a CapsuleToys toy whose
// skeleton plays, in its variant's skin, a looping animation of 1.5 to 3 s that ends where it
// starts and blinks, stays in the toy's 6.5-unit box and is a real toy's size; its voice is a
// short baked one-shot that starts inside each loop; the album has its picture and silhouette.
#include <gtest/gtest.h>

#include <cmath>
#include <nlohmann/json.hpp>
#include <string>

#include "platform/Runtime.h"
#include "platform/skeletal/AnimationState.h"
#include "platform/skeletal/Skeleton.h"
#include "platform/skeletal/SkeletonAnimation.h"
#include "platform/skeletal/SkeletonData.h"
#include "play/CapsuleToys.h"
#include "tests/content/BakedContent.h"

namespace {

using nlohmann::json;
using namespace BakedContent;

// Checks the vehicle toys in two ways: as objects made by a runtime, and as skeleton data posed
// directly. The first test makes one toy at a time, steps its skeleton through a whole loop and
// destroys it before the next. The second uses PoseAt(), which builds a fresh skeleton on each
// call so that no sample depends on an earlier one. It returns six numbers per bone, in bone
// order, and writes the attachment shown in the "eyes" slot through its last parameter, which must
// not be null.
std::vector<float> PoseAt(const std::shared_ptr<const SkeletonData>& data, const std::string& animation, float time,
                          std::string* eyes) {
    Skeleton skeleton(data);
    PlayTo(skeleton, data, animation, time);
    std::vector<float> pose;
    for (const Bone& b : skeleton.bones()) pose.insert(pose.end(), {b.a, b.b, b.c, b.d, b.worldX, b.worldY});
    *eyes = skeleton.slots()[static_cast<size_t>(data->FindSlot("eyes"))].attachmentName;
    return pose;
}

RuntimeSettings Settings() {
    RuntimeSettings s;
    s.contentDir = ContentDir();
    return s;
}

TEST(VehicleToys, EveryToyIsMadeWithItsSkinVoiceAlbumPictureAndALoopingAnimationInsideItsBox) {
    // A discarded value is what the json library gives for text it could not parse, so the test
    // stops before indexing into it.
    ASSERT_FALSE(Manifest().is_discarded());
    Runtime rt{Settings()};
    // Variants count from 1, so the first place is only a filler: vehicle-7-3 must wear "gold".
    const char* skins[] = {"", "default", "shine", "gold"};
    for (int n = 1; n <= 20; ++n) {
        // One silhouette serves all three variants of a vehicle, while each variant has an icon of
        // its own.
        ASSERT_TRUE(Manifest()["sprites"].contains("vehicle_toy_silhouette-" + std::to_string(n))) << n;
        for (int v = 1; v <= 3; ++v) {
            std::string name = "vehicle-" + std::to_string(n) + "-" + std::to_string(v);
            SCOPED_TRACE(name);
            EXPECT_TRUE(Manifest()["sprites"].contains("vehicle_toy_icon-" + std::to_string(n) + "-" + std::to_string(v)));
            GameObject* toy = rt.Instantiate(name);
            ASSERT_NE(toy, nullptr);
            EXPECT_EQ(toy->name(), name);
            auto* capsule = toy->GetComponent<CapsuleToys>();
            ASSERT_NE(capsule, nullptr);
            Transform* child = toy->transform().Find("Skeleton");
            ASSERT_NE(child, nullptr);
            auto* skeleton = child->gameObject().GetComponent<SkeletonAnimation>();
            ASSERT_NE(skeleton, nullptr);
            ASSERT_TRUE(skeleton->valid());
            EXPECT_EQ(skeleton->skeleton()->skinName(), skins[v]);
            EXPECT_TRUE(skeleton->loop);
            ASSERT_TRUE(skeleton->HasAnimation(skeleton->animationName)) << skeleton->animationName;
            float period = skeleton->AnimationDuration(skeleton->animationName);
            EXPECT_GE(period, 1.5f);
            EXPECT_LE(period, 3.0f);

            ASSERT_TRUE(Manifest()["clips"].contains(capsule->audioName)) << capsule->audioName;
            const json& clip = Manifest()["clips"][capsule->audioName];
            EXPECT_FALSE(clip["loop"].get<bool>());
            EXPECT_GE(clip["seconds"].get<double>(), 0.4);
            EXPECT_LE(clip["seconds"].get<double>(), 1.2);
            EXPECT_GT(capsule->audioDelayTime, 0.0f);
            // The voice may run past the end of the loop, but by less than 0.6 s. With a period of
            // 2 s and a delay of 1.5 s, a voice of 1 s ends at 2.5 and passes; one of 1.2 s ends
            // at 2.7 and fails.
            EXPECT_LT(capsule->audioDelayTime + clip["seconds"].get<float>(), period + 0.6f);

            float widest = 0;
            // Samples the whole loop, about 30 poses for a period of 1.5 s, since a limb may leave
            // the box only in mid-movement. Tick() moves this skeleton alone, without running a
            // frame.
            for (float t = 0; t < period; t += 0.05f) {
                skeleton->Tick(0.05f);
                Bounds2D b = skeleton->WorldBounds();
                ASSERT_TRUE(b.valid) << "t " << t;
                // The box is centred on the origin, so each side lies at half of 6.5.
                EXPECT_GE(b.min.x, -3.25f) << "t " << t;
                EXPECT_GE(b.min.y, -3.25f) << "t " << t;
                EXPECT_LE(b.max.x, 3.25f) << "t " << t;
                EXPECT_LE(b.max.y, 3.25f) << "t " << t;
                widest = std::max(widest, b.max.x - b.min.x);
            }
            // A lower limit to go with the box: at least one pose must be wider than 3 units, so a
            // tiny toy fails.
            EXPECT_GT(widest, 3.0f);
            // Reveal() must leave the animation's length in loopPeriod.
            capsule->Reveal();
            EXPECT_FLOAT_EQ(capsule->loopPeriod, period);
            rt.world().DestroyImmediate(toy);
        }
    }
}

TEST(VehicleToys, SkeletonsLoopSeamlesslyAndBlink) {
    const json& family = Manifest()["families"]["vehicle_toy_skeletons"];
    ASSERT_EQ(family["members"].size(), 20u);
    for (const json& member : family["members"]) {
        std::string name = member.get<std::string>();
        SCOPED_TRACE(name);
        std::shared_ptr<const SkeletonData> data = LoadSkeleton(Manifest()["skeletons"][name]["file"].get<std::string>());
        ASSERT_TRUE(data);
        // With exactly one animation, index 0 below is the one that the toy plays.
        ASSERT_EQ(data->animations.size(), 1u);
        const AnimationData& anim = data->animations[0];
        std::string eyesFirst, eyesLast, eyes;
        std::vector<float> first = PoseAt(data, anim.name, 0, &eyesFirst);
        std::vector<float> last = PoseAt(data, anim.name, anim.duration, &eyesLast);
        ASSERT_EQ(first.size(), last.size());
        // The index leads back to the bone: value 13 belongs to bone 13 / 6 = 2 and is its number
        // 13 % 6 = 1, which is b.
        for (size_t i = 0; i < first.size(); ++i)
            EXPECT_NEAR(first[i], last[i], 1e-3) << "bone " << data->bones[i / 6].name << ", value " << i % 6;
        // The eyes are open at both ends, so the blink has to lie inside the loop and does not
        // jump at the seam.
        EXPECT_EQ(eyesFirst, "eyes");
        EXPECT_EQ(eyesLast, "eyes");
        bool blinks = false;
        // Steps of 0.02 s are sure to hit a blink that lasts longer than one step; the search ends
        // at the first one found.
        for (float t = 0; t < anim.duration && !blinks; t += 0.02f) {
            PoseAt(data, anim.name, t, &eyes);
            blinks = eyes == "blink";
        }
        EXPECT_TRUE(blinks);
    }
}

}  // namespace
