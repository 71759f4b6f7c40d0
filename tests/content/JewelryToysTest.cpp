// The 60 jewel toys in the baked content: each template makes a CapsuleToys toy, the jewel
// as a smiling character in its variant's skin, whose one animation loops seamlessly, blinks
// and stays in the 6.5-unit box; its voice is a baked one-shot that starts inside each loop;
// the album button's 60 pictures and the album's 20 silhouettes are all there; the album
// scene shows them.
#include <gtest/gtest.h>

#include <nlohmann/json.hpp>
#include <map>
#include <string>
#include <vector>

#include "framework/App.h"
#include "framework/GameData.h"
#include "menus/CollectionManage.h"
#include "menus/CollectionToys.h"
#include "platform/Runtime.h"
#include "platform/render/SpriteRenderer.h"
#include "platform/render/TextMesh.h"
#include "platform/skeletal/Skeleton.h"
#include "platform/skeletal/SkeletonAnimation.h"
#include "platform/skeletal/SkeletonData.h"
#include "play/CapsuleToys.h"
#include "tests/content/BakedContent.h"

namespace {

using nlohmann::json;
using namespace BakedContent;

// Checks the jewels from the single toy up to the finished album. The first test makes each
// template in a Runtime and plays it through one loop; the second poses the loaded skeleton data
// with PoseAt, without a Runtime; the third looks up the album's sprites in the manifest. The last
// stores a few catches, loads the album scene and reads its slots. Both tests that need a Runtime
// start from Settings, and the album test also turns the debug log on.
RuntimeSettings Settings() {
    RuntimeSettings s;
    s.contentDir = ContentDir();
    return s;
}

// Every bone's world transform and the eyes' attachment after `time` seconds of `animation`.
std::vector<float> PoseAt(const std::shared_ptr<const SkeletonData>& data, const std::string& animation, float time,
                          std::string& eyes) {
    // Built anew for each call, so a pose depends on the time asked for and not on the calls
    // before it.
    Skeleton skeleton(data);
    PlayTo(skeleton, data, animation, time);
    std::vector<float> pose;
    // Bone after bone, six numbers each, which lets a failing index be turned back into its bone:
    // 20 is bone 3 (20 / 6), value 2 (20 % 6), its b.c.
    for (const Bone& b : skeleton.bones()) pose.insert(pose.end(), {b.a, b.b, b.c, b.d, b.worldX, b.worldY});
    // The slot's index is used as found, so the skeleton must have a slot called "eyes".
    eyes = skeleton.slots()[static_cast<size_t>(data->FindSlot("eyes"))].attachmentName;
    return pose;
}

}  // namespace

TEST(JewelryToys, EveryTemplateMakesAJewelThatSpeaksAndLoopsInsideItsBox) {
    ASSERT_FALSE(Manifest().is_discarded());
    Runtime rt{Settings()};
    // Index 0 is a filler because variants run from 1 to 3: jewelry-5-2 is expected in "shine".
    const char* skins[] = {"", "default", "shine", "gold"};
    for (int n = 1; n <= 20; ++n) {
        for (int v = 1; v <= 3; ++v) {
            std::string name = "jewelry-" + std::to_string(n) + "-" + std::to_string(v);
            SCOPED_TRACE(name);
            GameObject* toy = rt.Instantiate(name);
            ASSERT_NE(toy, nullptr);
            auto* capsule = toy->GetComponent<CapsuleToys>();
            ASSERT_NE(capsule, nullptr);
            Transform* child = toy->transform().Find("Skeleton");
            ASSERT_NE(child, nullptr);
            auto* skeleton = child->gameObject().GetComponent<SkeletonAnimation>();
            ASSERT_NE(skeleton, nullptr);
            ASSERT_TRUE(skeleton->valid());
            EXPECT_EQ(skeleton->skeleton()->skinName(), skins[v]);
            EXPECT_EQ(skeleton->skeletonName, "jewelry_toy-" + std::to_string(n));
            ASSERT_TRUE(skeleton->HasAnimation(skeleton->animationName)) << skeleton->animationName;
            float period = skeleton->AnimationDuration(skeleton->animationName);
            EXPECT_GE(period, 1.5f);
            EXPECT_LE(period, 3.0f);

            // Its own voice, a short baked one-shot that starts inside each loop.
            ASSERT_TRUE(Manifest()["clips"].contains(capsule->audioName)) << capsule->audioName;
            // Reached only once the clip is known to be in the manifest, as [] is no test for a
            // missing key.
            const json& clip = Manifest()["clips"][capsule->audioName];
            EXPECT_FALSE(clip["loop"].get<bool>());
            EXPECT_GE(clip["seconds"].get<double>(), 0.4);
            EXPECT_LE(clip["seconds"].get<double>(), 1.2);
            EXPECT_GE(capsule->audioDelayTime, 0.1f);
            // Only the start has to lie inside the loop. With a period of 1.5 s a delay of 1.4 s
            // passes, though the voice then sounds on into the next round.
            EXPECT_LT(capsule->audioDelayTime, period);

            // As it moves, the whole picture fits 6.5 x 6.5 units round the origin and is a
            // real toy's size.
            float widest = 0, tallest = 0;
            // Steps of 0.05 s, so a 2 s loop is looked at about 40 times. Each reading follows its
            // tick and so belongs to the time one step after the t in the message.
            for (float t = 0; t < period; t += 0.05f) {
                skeleton->Tick(0.05f);
                Bounds2D b = skeleton->WorldBounds();
                ASSERT_TRUE(b.valid) << "t " << t;
                // The four sides are separate checks, so a failure tells which edge left the box
                // and by how much.
                EXPECT_GE(b.min.x, -3.25f) << "t " << t;
                EXPECT_GE(b.min.y, -3.25f) << "t " << t;
                EXPECT_LE(b.max.x, 3.25f) << "t " << t;
                EXPECT_LE(b.max.y, 3.25f) << "t " << t;
                // Width and height each keep their largest value over the loop, and the two may
                // come from different moments.
                widest = std::max(widest, b.max.x - b.min.x);
                tallest = std::max(tallest, b.max.y - b.min.y);
            }
            // Lower limits, since a picture far too small would also fit the box. The width's is
            // the lower one, which leaves room for slender jewels.
            EXPECT_GT(widest, 2.0f);
            EXPECT_GT(tallest, 3.0f);
            capsule->Reveal();
            // After Reveal the capsule's own period has to be that of the animation, so that what
            // it times by the loop stays in step with the movement.
            EXPECT_FLOAT_EQ(capsule->loopPeriod, period);
            // Removed at once, so the next template is made without this toy in the world.
            rt.world().DestroyImmediate(toy);
        }
    }
}

TEST(JewelryToys, EachJewelHasItsOwnAnimationThatLoopsSeamlesslyAndBlinks) {
    const json& family = Manifest()["families"]["jewelry_toy_skeletons"];
    ASSERT_EQ(family["members"].size(), 20u);
    // Gathers the animation names over all skeletons. A set drops repeats, so two jewels with the
    // same name would leave 19 at the end instead of 20.
    std::set<std::string> names;
    for (const json& member : family["members"]) {
        std::string name = member.get<std::string>();
        SCOPED_TRACE(name);
        std::shared_ptr<const SkeletonData> data = LoadSkeleton(Manifest()["skeletons"][name]["file"].get<std::string>());
        ASSERT_TRUE(data);
        // Exactly one, so taking the first below leaves no other animation unchecked.
        ASSERT_EQ(data->animations.size(), 1u);
        const AnimationData& anim = data->animations[0];
        names.insert(anim.name);
        std::string eyesFirst, eyesLast, eyes;
        std::vector<float> first = PoseAt(data, anim.name, 0, eyesFirst);
        // Posed at the full duration: where this differs from the pose at 0, the toy would jump
        // each time the loop starts over.
        std::vector<float> last = PoseAt(data, anim.name, anim.duration, eyesLast);
        ASSERT_EQ(first.size(), last.size());
        for (size_t i = 0; i < first.size(); ++i)
            EXPECT_NEAR(first[i], last[i], 1e-3) << "bone " << data->bones[i / 6].name << ", value " << i % 6;
        // Eyes open at both ends, so the blink has to begin and finish inside the loop and is not
        // cut at the seam.
        EXPECT_EQ(eyesFirst, "eyes");
        EXPECT_EQ(eyesLast, "eyes");
        bool blinks = false;
        // Stops at the first closed eye found. With 0.02 s between samples, a blink shorter than
        // that could slip through unseen.
        for (float t = 0; t < anim.duration && !blinks; t += 0.02f) {
            PoseAt(data, anim.name, t, eyes);
            blinks = eyes == "blink";
        }
        EXPECT_TRUE(blinks);
        // Goes through every skin, not just the one worn by default, since a missing sprite in
        // another would show only on that variant's toy.
        for (const SkinData& skin : data->skins)
            for (const auto& [slot, attachments] : skin.attachments)
                for (const auto& [attachment, region] : attachments)
                    EXPECT_TRUE(Manifest()["sprites"].contains(region.sprite)) << skin.name << ": " << region.sprite;
    }
    EXPECT_EQ(names.size(), 20u) << "every jewel moves its own way";
}

TEST(JewelryToys, TheAlbumHasAPictureForEveryToyAndASilhouetteForEveryJewel) {
    for (int n = 1; n <= 20; ++n) {
        std::string silhouette = "jewelry_toy_silhouette-" + std::to_string(n);
        EXPECT_TRUE(Manifest()["sprites"].contains(silhouette)) << silhouette;
        for (int v = 1; v <= 3; ++v) {
            std::string icon = "jewelry_toy_icon-" + std::to_string(n) + "-" + std::to_string(v);
            // Stops here if the picture is missing, because the next line reads the atlas out of
            // its entry.
            ASSERT_TRUE(Manifest()["sprites"].contains(icon)) << icon;
            EXPECT_EQ(Manifest()["sprites"][icon]["atlas"], "jewelry_toy_icons");
        }
    }
}

// The album scene collection_6 as a child opens it: the jewels caught shown in full and counted
// out of sixty, the others as their jewel's silhouette, and nothing warned.
TEST(JewelryToys, TheAlbumSceneShowsTheJewelsCaughtAndSilhouettesOfTheOthers) {
    RuntimeSettings s = Settings();
    s.forceDebugLog = true;
    Runtime rt{s};
    std::vector<std::string> problems;
    // In place before the scene loads, so warnings and errors from the loading itself are kept
    // too; plain log lines are let through.
    rt.log().AddSink([&problems](double, LogLevel level, const std::string& text) {
        if (level != LogLevel::Log) problems.push_back(text);
    });
    App::Instance();
    // Two jewels of different variants, and a letter that belongs to another machine and must not
    // turn up in this album's count.
    for (const char* toy : {"jewelry-1-1", "jewelry-2-3", "letter-1-1"}) GameData::SetToyGot(toy, 1);
    // The count is set by a call of its own, apart from the toys, and has to agree with the two
    // jewels above for the album to read "2/60".
    GameData::SetToyCount("jewelry", 2);
    ASSERT_TRUE(rt.LoadScene("collection_6"));
    // A tenth of a second of game, for the slots to settle before they are read.
    for (int i = 0; i < 6; ++i) rt.Frame(1.0 / 60);
    CollectionManage* album = CollectionManage::Instance();
    ASSERT_NE(album, nullptr);
    EXPECT_EQ(album->toysName, "jewelry");
    EXPECT_EQ(album->toysCountText->text, "2/60") << "another machine's toy does not count";
    std::map<std::string, CollectionToys*> slots;
    // Keyed by object name, so slots with the same name would fall together: a size of 60 shows
    // that there are 60 different names.
    for (auto* slot : rt.world().FindObjectsOfType<CollectionToys>(true)) slots[slot->gameObject().name()] = slot;
    ASSERT_EQ(slots.size(), 60u);
    struct Case {
        const char* slot;
        bool owned;
        const char* silhouette;
    };
    // 1-1 and 1-2 are one jewel, caught in one variant only, so they share a silhouette but differ
    // in what is shown. 2-3 shows that the silhouette follows the jewel's number and not the
    // variant, and 3-1 is a jewel not caught at all.
    for (const Case& c : {Case{"1-1", true, "jewelry_toy_silhouette-1"}, Case{"1-2", false, "jewelry_toy_silhouette-1"},
                          Case{"2-3", true, "jewelry_toy_silhouette-2"}, Case{"3-1", false, "jewelry_toy_silhouette-3"}}) {
        SCOPED_TRACE(c.slot);
        // at() throws for a name that is not there, where [] would quietly add an empty slot.
        CollectionToys* slot = slots.at(c.slot);
        EXPECT_EQ(slot->toyKey, std::string("jewelry-") + c.slot);
        EXPECT_EQ(slot->isOwned, c.owned);
        auto* picture = slot->GetComponent<SpriteRenderer>();
        EXPECT_EQ(picture->spriteName(), c.silhouette);
        // An owned slot keeps its silhouette sprite but at alpha 0, so that it does not show
        // behind the toy; the others have it fully opaque.
        EXPECT_EQ(picture->color.a, c.owned ? 0 : 1);
        EXPECT_EQ(slot->toy.get() != nullptr, c.owned) << "a toy is made for an owned slot in view only";
        if (c.owned) {
            // The toy carries the name of its template, the machine's name and the slot's put
            // together: slot 2-3 holds "jewelry-2-3".
            EXPECT_EQ(slot->toy->gameObject().name(), std::string("jewelry-") + c.slot);
        }
    }
    EXPECT_TRUE(problems.empty()) << problems.front();
}
