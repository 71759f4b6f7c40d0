// The 60 toys of the first machine and of the sea machine (both on the same rig) in the baked
// content: each template makes a CapsuleToys toy whose skeleton plays a looping animation of
// 1.5 to 3 s (its voice period) that starts where it ends, blinks, and stays in the 6.5-unit
// box; its voices are baked clips; the album's 60 small pictures are about 0.9 units wide,
// and the sea machine's 20 silhouettes are there.
#include <gtest/gtest.h>

#include <cmath>
#include <nlohmann/json.hpp>
#include <set>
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

// A family of toys on the first machine's rig: its kind word and whether its album has its
// own silhouettes.
struct ToyFamily {
    const char* kind;
    bool ownSilhouettes;
};

// Every bone's world transform after `time` seconds of `animation`, played once.
std::vector<float> PoseAt(const std::shared_ptr<const SkeletonData>& data, const std::string& animation, float time,
                          std::string* eyes) {
    Skeleton skeleton(data);
    PlayTo(skeleton, data, animation, time);
    std::vector<float> pose;
    for (const Bone& b : skeleton.bones()) pose.insert(pose.end(), {b.a, b.b, b.c, b.d, b.worldX, b.worldY});
    if (eyes) *eyes = skeleton.slots()[static_cast<size_t>(data->FindSlot("eyes"))].attachmentName;
    return pose;
}

class MachineToys : public ::testing::TestWithParam<ToyFamily> {
protected:
    std::string Kind() const { return GetParam().kind; }
    std::string ToyName(int n, int variant) const {
        return Kind() + "-" + std::to_string(n) + "-" + std::to_string(variant);
    }
    static RuntimeSettings Settings() {
        RuntimeSettings s;
        s.contentDir = ContentDir();
        return s;
    }
    Runtime rt{Settings()};

    // A voice is "" (only where the game has a fallback) or a short baked one-shot.
    void ExpectVoice(const std::string& toy, const std::string& clip, float delay, float period) {
        if (clip.empty()) return;
        ASSERT_TRUE(Manifest()["clips"].contains(clip)) << toy << " speaks " << clip;
        const json& c = Manifest()["clips"][clip];
        EXPECT_FALSE(c["loop"].get<bool>()) << clip;
        EXPECT_GE(c["seconds"].get<double>(), 0.4) << clip;
        EXPECT_LE(c["seconds"].get<double>(), 1.2) << clip;
        EXPECT_GE(delay, 0.0f) << toy;
        EXPECT_LT(delay, period) << toy << ": the voice must start inside each loop";
    }
};

TEST_P(MachineToys, EveryTemplateMakesAToyWithAVoiceAndALoopingAnimationInsideItsBox) {
    ASSERT_FALSE(Manifest().is_discarded());
    ASSERT_TRUE(Manifest()["clips"].contains(CapsuleToys::kDefaultVoice));
    const char* skins[] = {"", "default", "shine", "gold"};
    for (int n = 1; n <= 20; ++n) {
        for (int v = 1; v <= 3; ++v) {
            std::string name = ToyName(n, v);
            SCOPED_TRACE(name);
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
            EXPECT_EQ(skeleton->sortingOrder, 1010);
            ASSERT_TRUE(skeleton->HasAnimation(skeleton->animationName)) << skeleton->animationName;
            float period = skeleton->AnimationDuration(skeleton->animationName);
            EXPECT_GE(period, 1.5f);
            EXPECT_LE(period, 3.0f);

            ExpectVoice(name, capsule->audioName, capsule->audioDelayTime, period);
            ExpectVoice(name, capsule->anotherAudioName, capsule->anotherAudioDelayTime, period);
            EXPECT_GE(capsule->audioDelayTime, 0.1f);
            EXPECT_LE(capsule->audioDelayTime, 0.6f);
            EXPECT_LE(std::abs(capsule->offsetX), 0.2f);
            EXPECT_FLOAT_EQ(capsule->scaleRatio, 0.5f);

            // At scale 1 the whole picture, as it moves, fits 6.5 x 6.5 units round the origin,
            // and is a real toy's size, not an empty or tiny one.
            float widest = 0;
            for (float t = 0; t < period; t += 0.05f) {
                skeleton->Tick(0.05f);
                Bounds2D b = skeleton->WorldBounds();
                ASSERT_TRUE(b.valid) << "t " << t;
                EXPECT_GE(b.min.x, -3.25f) << "t " << t;
                EXPECT_GE(b.min.y, -3.25f) << "t " << t;
                EXPECT_LE(b.max.x, 3.25f) << "t " << t;
                EXPECT_LE(b.max.y, 3.25f) << "t " << t;
                widest = std::max(widest, b.max.x - b.min.x);
            }
            EXPECT_GT(widest, 3.0f);

            // The toy's own behaviour finds this skeleton and takes its length as the voice period.
            capsule->Reveal();
            EXPECT_FLOAT_EQ(capsule->loopPeriod, period);
            rt.world().DestroyImmediate(toy);
        }
    }
}

TEST_P(MachineToys, SkeletonsLoopSeamlesslyBlinkAndDrawOnlyBakedSprites) {
    const json& family = Manifest()["families"][Kind() + "_toy_skeletons"];
    ASSERT_EQ(family["members"].size(), 20u);
    for (const json& member : family["members"]) {
        std::string name = member.get<std::string>();
        SCOPED_TRACE(name);
        std::string file = Manifest()["skeletons"][name]["file"].get<std::string>();
        std::shared_ptr<const SkeletonData> data = LoadSkeleton(file);
        ASSERT_TRUE(data);
        ASSERT_EQ(data->animations.size(), 1u) << "one animation: the toy's default";
        const AnimationData& anim = data->animations[0];

        std::string eyesFirst, eyesLast, eyes;
        std::vector<float> first = PoseAt(data, anim.name, 0, &eyesFirst);
        std::vector<float> last = PoseAt(data, anim.name, anim.duration, &eyesLast);
        ASSERT_EQ(first.size(), last.size());
        for (size_t i = 0; i < first.size(); ++i)
            EXPECT_NEAR(first[i], last[i], 1e-3) << "bone " << data->bones[i / 6].name << ", value " << i % 6;
        EXPECT_EQ(eyesFirst, "eyes");
        EXPECT_EQ(eyesLast, "eyes");
        bool blinks = false;
        for (float t = 0; t < anim.duration && !blinks; t += 0.02f) {
            PoseAt(data, anim.name, t, &eyes);
            blinks = eyes == "blink";
        }
        EXPECT_TRUE(blinks);

        // A toy on show loads its variant's atlas and the shared twinkles, not every toy:
        // each variant's body lives in an atlas of its own.
        std::set<std::string> bodyAtlases;
        int body = data->FindSlot("body");
        for (const SkinData& skin : data->skins) {
            if (const RegionAttachment* a = skin.Find(body, "body"))
                bodyAtlases.insert(Manifest()["sprites"].value(a->sprite, json::object()).value("atlas", ""));
            std::set<std::string> atlases;
            for (const auto& [slot, attachments] : skin.attachments)
                for (const auto& [attachment, region] : attachments) {
                    ASSERT_TRUE(Manifest()["sprites"].contains(region.sprite))
                        << skin.name << "/" << data->slots[static_cast<size_t>(slot)].name << ": " << region.sprite;
                    atlases.insert(Manifest()["sprites"][region.sprite]["atlas"].get<std::string>());
                }
            EXPECT_LE(atlases.size(), 2u) << skin.name;
        }
        EXPECT_EQ(bodyAtlases.size(), 3u);
    }
}

TEST_P(MachineToys, TheAlbumsSixtyPicturesShareOneSmallAtlasAtAboutNineTenthsOfAUnit) {
    const json atlas = json::parse(ReadText(ContentDir() + "Atlases/" + Kind() + "_toy_icons.json"), nullptr, false);
    ASSERT_FALSE(atlas.is_discarded());
    EXPECT_LE(atlas["width"].get<int>() * atlas["height"].get<int>(), 1024 * 1024);
    for (int n = 1; n <= 20; ++n)
        for (int v = 1; v <= 3; ++v) {
            std::string icon = Kind() + "_toy_icon-" + std::to_string(n) + "-" + std::to_string(v);
            ASSERT_TRUE(atlas["sprites"].contains(icon)) << icon;
            const json& s = atlas["sprites"][icon];
            double width = s["w"].get<double>() / (s["ppu"].get<double>() * atlas["density"].get<double>());
            EXPECT_NEAR(width, 0.9, 0.05) << icon;
        }
    EXPECT_EQ(atlas["sprites"].size(), 60u);
    if (!GetParam().ownSilhouettes) return;
    for (int n = 1; n <= 20; ++n) {
        std::string silhouette = Kind() + "_toy_silhouette-" + std::to_string(n);
        EXPECT_TRUE(Manifest()["sprites"].contains(silhouette)) << silhouette;
    }
}

INSTANTIATE_TEST_SUITE_P(Families, MachineToys,
                         ::testing::Values(ToyFamily{"machine", false}, ToyFamily{"monster", true}),
                         [](const ::testing::TestParamInfo<ToyFamily>& info) { return std::string(info.param.kind); });

}  // namespace
