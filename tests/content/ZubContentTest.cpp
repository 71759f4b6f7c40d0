// The finish panel's mascot "zub" as baked: its three animations with their lengths, the jump
// that lifts it from its place below the screen into view, and the two loops that must keep it
// up there and join up without a jump.
#include <gtest/gtest.h>

#include <cmath>
#include <string>

#include "platform/skeletal/AnimationState.h"
#include "platform/skeletal/Skeleton.h"
#include "platform/skeletal/SkeletonData.h"
#include "tests/content/BakedContent.h"

namespace {

using namespace BakedContent;

std::shared_ptr<SkeletonData> Zub() { return LoadSkeleton("Resources/Animations/zub.json"); }

struct Pose {
    float rootY = 0;
    float bodyScaleX = 1, bodyScaleY = 1;
    float armL = 0, armR = 0;
};

Pose PoseAt(const std::shared_ptr<SkeletonData>& data, const std::string& animation, float time) {
    Skeleton skeleton(data);
    PlayTo(skeleton, data, animation, time);
    Pose p;
    p.rootY = skeleton.FindBone("root")->y;
    p.bodyScaleX = skeleton.FindBone("body")->scaleX;
    p.bodyScaleY = skeleton.FindBone("body")->scaleY;
    p.armL = skeleton.FindBone("arm_l")->rotation;
    p.armR = skeleton.FindBone("arm_r")->rotation;
    return p;
}

TEST(ZubContent, TheThreeAnimationsHaveTheirLengths) {
    auto data = Zub();
    ASSERT_TRUE(data);
    struct Case {
        const char* name;
        float low, high;
    };
    for (const Case& c : {Case{"1-appear", 0.8f, 1.3f}, Case{"2-happy2", 0.8f, 1.3f}, Case{"3-standby", 1.6f, 2.5f}}) {
        const AnimationData* a = data->FindAnimation(c.name);
        ASSERT_NE(a, nullptr) << c.name;
        EXPECT_GE(a->duration, c.low) << c.name;
        EXPECT_LE(a->duration, c.high) << c.name;
    }
}

TEST(ZubContent, TheJumpRisesAbout55UnitsAndLandsWithASquash) {
    auto data = Zub();
    ASSERT_TRUE(data);
    float end = data->FindAnimation("1-appear")->duration;
    EXPECT_NEAR(PoseAt(data, "1-appear", 0).rootY, 0, 1e-4) << "starts where the panel put it";
    Pose landed = PoseAt(data, "1-appear", end);
    EXPECT_NEAR(landed.rootY, 5.5f, 0.3f);
    EXPECT_NEAR(landed.bodyScaleX, 1, 1e-3);
    EXPECT_NEAR(landed.bodyScaleY, 1, 1e-3);
    // Somewhere on the way down it squashes: wider than tall.
    bool squashed = false;
    for (float t = 0; t <= end; t += 0.02f) {
        Pose p = PoseAt(data, "1-appear", t);
        if (p.bodyScaleX > 1.1f && p.bodyScaleY < 0.9f) squashed = true;
    }
    EXPECT_TRUE(squashed);
}

TEST(ZubContent, TheLoopsKeepItInViewAndJoinUp) {
    auto data = Zub();
    ASSERT_TRUE(data);
    float landedY = PoseAt(data, "1-appear", data->FindAnimation("1-appear")->duration).rootY;
    for (const char* name : {"2-happy2", "3-standby"}) {
        float end = data->FindAnimation(name)->duration;
        // Never back below the place it jumped to (it would drop off the screen).
        for (float t = 0; t <= end; t += 0.02f) EXPECT_GE(PoseAt(data, name, t).rootY, landedY - 1e-3) << name << " " << t;
        Pose first = PoseAt(data, name, 0), last = PoseAt(data, name, end);
        EXPECT_NEAR(first.rootY, last.rootY, 1e-3) << name;
        EXPECT_NEAR(first.bodyScaleY, last.bodyScaleY, 1e-3) << name;
        EXPECT_NEAR(first.armL, last.armL, 1e-2) << name;
        EXPECT_NEAR(first.armR, last.armR, 1e-2) << name;
    }
    // Cheering is arms up.
    Pose happy = PoseAt(data, "2-happy2", 0.25f);
    EXPECT_LT(happy.armL, -90);
    EXPECT_GT(happy.armR, 90);
}

}  // namespace
