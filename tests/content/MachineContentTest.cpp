// Checks the baked content of the first machine ("e_01"): the clips, sprites and the pliers
// skeleton its scene and behaviours ask for by name, their loop flags, sizes and poses.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <map>
#include <nlohmann/json.hpp>
#include <set>
#include <string>
#include <vector>

#include "platform/audio/AudioClip.h"
#include "platform/skeletal/AnimationState.h"
#include "platform/skeletal/Skeleton.h"
#include "platform/skeletal/SkeletonData.h"
#include "tests/content/BakedContent.h"

namespace {

using nlohmann::json;
using namespace BakedContent;

const json& MachineAtlas() {
    static const json a = json::parse(ReadText(ContentDir() + "Atlases/machine.json"), nullptr, false);
    return a;
}

std::shared_ptr<SkeletonData> Pliers() { return LoadSkeleton("Resources/Animations/pliers.json"); }

// The pose of `animation` at `time` (the animation not looping).
struct Pose {
    float armL = 0, armR = 0;
    std::map<std::string, std::string> shown;  // slot -> attachment
};

Pose PoseAt(const std::shared_ptr<SkeletonData>& data, const std::string& animation, float time) {
    Skeleton skeleton(data);
    PlayTo(skeleton, data, animation, time);
    Pose p;
    p.armL = skeleton.FindBone("arm_l")->rotation;
    p.armR = skeleton.FindBone("arm_r")->rotation;
    for (const Slot& s : skeleton.slots()) p.shown[s.data->name] = s.attachmentName;
    return p;
}

TEST(MachineContent, ClipsTheMachineNamesAreBakedWithTheirLoopFlags) {
    ASSERT_FALSE(Manifest().is_discarded());
    const json& clips = Manifest()["clips"];
    // Loops: the claw's motor sounds while held, the ambience beds and the music.
    const std::set<std::string> loops = {"catcher_down", "catcher_trans", "abm_vacuum", "amb_evening",
                                         "amb_clock", "amb_universe", "bgm_1", "bgm_2"};
    const char* oneShots[] = {"catcher_up1", "catcher_up2", "catcher_up3", "bar", "reverse_bar",
                              "redbutton_click", "item_crash01", "item_crash02", "item_crash03",
                              "item_crash04", "item_crash_water01", "item_crash_water02",
                              "item_crash_water03", "item_crash_water04", "pu", "catch_alphabet",
                              "clap_alphabet", "wawa_tired1", "wawa_tired2", "wawa_tired3",
                              "wawa_laugh1", "wawa_laugh2", "wawa_laugh3", "coin"};
    for (const std::string& name : loops) {
        ASSERT_TRUE(clips.contains(name)) << name;
        EXPECT_TRUE(clips[name]["loop"].get<bool>()) << name;
        EXPECT_GT(clips[name]["seconds"].get<double>(), 0.5) << name;
    }
    for (const char* name : oneShots) {
        ASSERT_TRUE(clips.contains(name)) << name;
        EXPECT_FALSE(clips[name]["loop"].get<bool>()) << name;
        // A knock or click still needs a body to sound round; nothing here is a long drone.
        double s = clips[name]["seconds"].get<double>();
        EXPECT_GE(s, 0.05) << name;
        EXPECT_LE(s, 3.0) << name;
    }
    // The claw's rise takes 2 to 3 s; its sound is stopped at the top, so it must last the short rise.
    for (const char* name : {"catcher_up1", "catcher_up2", "catcher_up3"})
        EXPECT_GE(clips[name]["seconds"].get<double>(), 1.8) << name;
}

TEST(MachineContent, LoopsWrapWithoutAClick) {
    // Played end to start, the step across the seam must look like any step inside the clip.
    for (const char* name : {"catcher_down", "catcher_trans", "abm_vacuum", "amb_evening", "amb_clock",
                             "amb_universe", "bgm_1", "bgm_2"}) {
        std::string bytes = ReadText(ContentDir() + "Resources/Audios/" + name + ".ogg");
        auto clip = AudioClip::FromOgg(name, reinterpret_cast<const uint8_t*>(bytes.data()), bytes.size(), false);
        ASSERT_TRUE(clip) << name;
        const auto& d = clip->data();
        size_t ch = static_cast<size_t>(clip->channels()), frames = clip->samples();
        ASSERT_GT(frames, 1000u) << name;
        for (size_t c = 0; c < ch; ++c) {
            std::vector<int> steps;
            for (size_t i = 1; i < frames; ++i) steps.push_back(std::abs(d[i * ch + c] - d[(i - 1) * ch + c]));
            std::nth_element(steps.begin(), steps.begin() + static_cast<long>(steps.size() * 999 / 1000), steps.end());
            int typical = steps[steps.size() * 999 / 1000];
            int seam = std::abs(d[c] - d[(frames - 1) * ch + c]);
            EXPECT_LE(seam, std::max(typical, 64)) << name << " channel " << c;
        }
    }
}

TEST(MachineContent, SpritesHaveTheirWorldSizes) {
    ASSERT_FALSE(MachineAtlas().is_discarded());
    const json& sprites = MachineAtlas()["sprites"];
    double density = MachineAtlas()["density"].get<double>();
    struct Size { const char* name; double w, h; };
    // Sizes in world units, from the machine's layout (a ball is 1 unit, the camera 15.36 tall).
    const Size sizes[] = {
        {"machine_ball-cherry", 1, 1}, {"machine_ball-pink", 1, 1}, {"machine_ball-sky", 1, 1},
        {"machine_ball-sunny", 1, 1}, {"machine_ball-mint", 1, 1}, {"machine_ball_coin", 1, 1},
        {"machine_ball_pay", 1, 1}, {"machine_ball_prop", 1, 1}, {"machine_coin", 0.64, 0.64},
        {"machine_background", 27.43, 15.43}, {"machine_back", 10, 8}, {"machine_glass", 10, 8},
        {"machine_wall_l", 1.28, 11.2}, {"machine_wall_r", 1.28, 11.2}, {"machine_floor", 12.4, 1.6},
        {"machine_chute", 2.4, 2.6}, {"machine_sign", 8.4, 2.6}, {"machine_rail", 12.4, 0.64},
        {"machine_joystick_base", 2, 1.2}, {"machine_joystick_stick", 0.3, 1.4},
        {"machine_joystick_knob", 0.9, 0.9}, {"machine_button_cap", 1.6, 1.0},
        {"machine_button_spring", 1.1, 0.7}, {"machine_button_base", 1.9, 0.8},
        {"machine_coin_icon", 0.96, 0.96}, {"machine_coin_panel", 2.8, 0.96},
        {"pliers-body", 1.3, 1.2}, {"pliers-arm_l", 0.8, 1.9}, {"pliers-arm_r", 0.8, 1.9},
        {"pliers-eye_open", 0.32, 0.36}, {"pliers-eye_shut", 0.32, 0.36}, {"pliers-eye_happy", 0.32, 0.36},
        {"pliers-mouth_smile", 0.44, 0.3}, {"pliers-mouth_open", 0.44, 0.3},
        {"pliers-mouth_laugh", 0.44, 0.3}, {"pliers-cable", 0.24, 2}, {"pliers-trolley", 0.9, 0.64},
    };
    for (const Size& s : sizes) {
        ASSERT_TRUE(sprites.contains(s.name)) << s.name;
        const json& f = sprites[s.name];
        double ppu = f["ppu"].get<double>();
        EXPECT_NEAR(f["w"].get<double>() / (ppu * density), s.w, 0.02) << s.name;
        EXPECT_NEAR(f["h"].get<double>() / (ppu * density), s.h, 0.02) << s.name;
        EXPECT_EQ(Manifest()["sprites"][s.name]["atlas"], "machine") << s.name;
    }
    // The button's parts move from their feet: the spring squashes from its foot, the cap sits on it.
    EXPECT_LT(sprites["machine_button_spring"]["pivot"][1].get<double>(), 0.1);
    EXPECT_LT(sprites["machine_joystick_stick"]["pivot"][1].get<double>(), 0.1);
}

TEST(MachineContent, PliersSkeletonNamesOnlyBakedSprites) {
    auto data = Pliers();
    ASSERT_TRUE(data);
    const SkinData* skin = data->defaultSkin();
    ASSERT_TRUE(skin);
    const json& sprites = Manifest()["sprites"];
    for (const auto& [slot, attachments] : skin->attachments)
        for (const auto& [name, region] : attachments)
            EXPECT_TRUE(sprites.contains(region.sprite)) << name << " names " << region.sprite;
    // Every attachment an animation swaps in exists in that slot, so a blink never hides an eye.
    for (const AnimationData& a : data->animations)
        for (const SlotTimelines& t : a.slots)
            for (const AttachmentKey& k : t.attachment) {
                if (k.name.empty()) continue;
                EXPECT_TRUE(skin->Find(t.slot, k.name))
                    << a.name << ": slot " << data->slots[static_cast<size_t>(t.slot)].name << " has no " << k.name;
            }
}

TEST(MachineContent, PliersAnimationsPlayTheirParts) {
    auto data = Pliers();
    ASSERT_TRUE(data);
    for (const char* name : {"idle", "idle-wink", "yawn", "happy", "catch-1down", "catch-2up"})
        ASSERT_TRUE(data->FindAnimation(name)) << name;
    for (const char* name : {"catch-1down", "catch-2up"}) {
        float d = data->FindAnimation(name)->duration;
        EXPECT_GE(d, 0.4f) << name;
        EXPECT_LE(d, 0.7f) << name;
    }

    Pose rest = PoseAt(data, "idle", 0);
    Pose open = PoseAt(data, "catch-1down", data->FindAnimation("catch-1down")->duration);
    Pose shut = PoseAt(data, "catch-2up", data->FindAnimation("catch-2up")->duration);
    // Left arm opens clockwise (negative), the right one mirrors it.
    EXPECT_LT(open.armL, rest.armL - 15);
    EXPECT_GT(open.armR, rest.armR + 15);
    EXPECT_NEAR(open.armL, -open.armR, 0.01);
    // Closed on the catch: tighter than at rest, so the tips hold the ball.
    EXPECT_GT(shut.armL, rest.armL);
    EXPECT_LT(shut.armR, rest.armR);
    EXPECT_NEAR(shut.armL, -shut.armR, 0.01);
    // catch-2up starts where catch-1down ends, so the grip does not jump.
    Pose gripStart = PoseAt(data, "catch-2up", 0);
    EXPECT_NEAR(gripStart.armL, open.armL, 0.01);

    struct Look { const char* animation; float time; const char* slot; const char* shown; };
    const Look looks[] = {
        {"idle", 0.2f, "eye_l", "pliers-eye_open"},   {"idle", 1.6f, "eye_l", "pliers-eye_shut"},
        {"idle", 1.6f, "eye_r", "pliers-eye_shut"},   {"idle-wink", 0.5f, "eye_r", "pliers-eye_shut"},
        {"idle-wink", 0.5f, "eye_l", "pliers-eye_open"}, {"yawn", 1.0f, "mouth", "pliers-mouth_open"},
        {"yawn", 1.0f, "eye_l", "pliers-eye_shut"},   {"yawn", 1.9f, "mouth", "pliers-mouth_smile"},
        {"happy", 0.6f, "mouth", "pliers-mouth_laugh"}, {"happy", 0.6f, "eye_r", "pliers-eye_happy"},
        {"happy", 1.55f, "eye_r", "pliers-eye_open"},
    };
    for (const Look& l : looks)
        EXPECT_EQ(PoseAt(data, l.animation, l.time).shown[l.slot], l.shown) << l.animation << " at " << l.time;
}

TEST(MachineContent, PliersGesturesStartAndEndInTheRestPose) {
    // idle loops and the gestures hand back to it: their first and last poses are idle's first.
    auto data = Pliers();
    ASSERT_TRUE(data);
    Pose rest = PoseAt(data, "idle", 0);
    for (const char* name : {"idle", "idle-wink", "yawn", "happy"}) {
        float end = data->FindAnimation(name)->duration;
        for (float t : {0.0f, end}) {
            Pose p = PoseAt(data, name, t);
            EXPECT_NEAR(p.armL, rest.armL, 0.01) << name << " at " << t;
            EXPECT_NEAR(p.armR, rest.armR, 0.01) << name << " at " << t;
            EXPECT_EQ(p.shown, rest.shown) << name << " at " << t;
        }
    }
    // The clap sounds come 0.4 s and 0.7 s into "happy": the arms meet then.
    for (float t : {0.4f, 0.7f}) {
        Pose p = PoseAt(data, "happy", t);
        EXPECT_GT(p.armL, 5) << t;
        EXPECT_LT(p.armR, -5) << t;
    }
}

}  // namespace
