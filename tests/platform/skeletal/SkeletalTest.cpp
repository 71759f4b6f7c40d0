// The skeletal runtime as the claw characters use it: queued gestures behind "idle", loop
// ends and timed events reaching the code in order, skins, bone placement, and a broken
// skeleton file that says where it is broken.
#include <gtest/gtest.h>

#include <unistd.h>

#include <algorithm>
#include <filesystem>
#include <fstream>

#include "platform/Runtime.h"
#include "platform/render/Camera.h"
#include "platform/scene/SceneLoader.h"
#include "platform/skeletal/SkeletonAnimation.h"
#include "platform/skeletal/SkeletonCache.h"
#include "platform/ui/SpriteFrames.h"

namespace {

// A claw: a root, an arm 2 units up turned by the animations, a hand at the arm's end.
// "idle" lasts 1 s (loops), "yawn" 0.5 s with events "tired" at 0.1 and "clap" twice at 0.4,
// "happy" 2 s.
const char* kClaw = R"({
  "bones": [
    {"name": "root"},
    {"name": "arm", "parent": "root", "y": 2, "rotation": 90, "length": 1},
    {"name": "hand", "parent": "arm", "x": 1, "scaleX": 2}
  ],
  "slots": [
    {"name": "body", "bone": "root", "attachment": "body"},
    {"name": "eyes", "bone": "hand", "attachment": "open", "color": "#ff000080"}
  ],
  "skins": {
    "default": {"body": {"body": {"sprite": "claw_body", "width": 2, "height": 1}},
                "eyes": {"open": {"sprite": "eyes_open", "width": 1, "height": 1},
                         "shut": {"sprite": "eyes_shut", "width": 1, "height": 1}}},
    "ice": {"body": {"body": {"sprite": "ice_body", "width": 2, "height": 1, "x": 0.5}}}
  },
  "events": {"tired": {}, "clap": {"int": 1, "string": "hands"}},
  "animations": {
    "idle": {"bones": {"arm": {"rotate": [{"time": 0, "angle": 0}, {"time": 1, "angle": 90}]}}},
    "yawn": {"slots": {"eyes": {"attachment": [{"time": 0, "name": "shut"}, {"time": 0.25, "name": null}]}},
             "events": [{"time": 0.1, "name": "tired", "float": 0.5}, {"time": 0.4, "name": "clap"},
                        {"time": 0.4, "name": "clap", "int": 2}],
             "duration": 0.5},
    "happy": {"bones": {"arm": {"translate": [{"time": 0, "x": 0, "y": 0, "curve": "stepped"},
                                              {"time": 2, "x": 4, "y": 0}]}}}
  }
})";

class SkeletalTest : public ::testing::Test {
protected:
    Runtime rt;
    std::vector<std::string> heard;

    void SetUp() override {
        ASSERT_TRUE(rt.Module<SkeletonCache>().AddFromText("claw", kClaw));
        rt.Module<SpriteFrames>().SetResolver([](const std::string& name, SpriteFrame& f) {
            f.texture = name == "ice_body" ? 9 : name == "claw_body" ? 1 : 2;
            return true;
        });
    }
    SkeletonAnimation* Claw(const std::string& animation = "idle", bool loop = true) {
        GameObject* g = rt.world().CreateObject("Claw");
        auto* s = g->AddComponent<SkeletonAnimation>();
        s->skeletonName = "claw";
        s->animationName = animation;
        s->loop = loop;
        EXPECT_TRUE(s->Initialize(true));
        s->state()->onStart = [this](TrackEntry& e) { heard.push_back("start " + e.name()); };
        s->state()->onComplete = [this](TrackEntry& e) { heard.push_back("complete " + e.name()); };
        s->state()->onEnd = [this](TrackEntry& e) { heard.push_back("end " + e.name()); };
        s->state()->onEvent = [this](TrackEntry& e, const SkeletonEvent& ev) {
            heard.push_back(ev.name + " " + std::to_string(ev.intValue));
        };
        return s;
    }
    std::string Current(SkeletonAnimation* s, int track = 0) {
        auto e = s->state()->GetCurrent(track);
        return e ? e->name() : "";
    }
};

TEST_F(SkeletalTest, SetClearsTheQueueAndAQueuedEntryWaitsForTheEndPlusItsDelay) {
    auto* s = Claw("yawn", false);
    s->Tick(0);  // the initial start
    heard.clear();
    s->AddAnimation(0, "idle", true, 0.3f);
    s->AddAnimation(0, "happy", false, 0);
    EXPECT_EQ(s->state()->QueuedCount(0), 2u);

    // Set drops both queued entries.
    s->SetAnimation(0, "yawn", false);
    EXPECT_EQ(s->state()->QueuedCount(0), 0u);
    s->Tick(2);
    EXPECT_EQ(Current(s), "yawn");

    // Queued with a delay of 0.3 behind a 0.5 s animation: starts at 0.8 s.
    s->SetAnimation(0, "yawn", false);
    auto idle = s->AddAnimation(0, "idle", true, 0.3f);
    s->Tick(0.75f);
    EXPECT_EQ(Current(s), "yawn");
    s->Tick(0.1f);
    EXPECT_EQ(Current(s), "idle");
    EXPECT_NEAR(idle->trackTime, 0.05f, 1e-5);  // the rest of the frame counts in the new one

    // Behind a looping one with no delay: at the end of the loop under way.
    s->Tick(0.25f);  // idle at 0.3
    s->AddAnimation(0, "happy", false, -1);
    s->Tick(0.6f);  // 0.9
    EXPECT_EQ(Current(s), "idle");
    s->Tick(0.2f);  // 1.1: the loop ended at 1.0
    EXPECT_EQ(Current(s), "happy");
    EXPECT_NEAR(s->state()->GetCurrent(0)->trackTime, 0.1f, 1e-5);

    // Time scales of the state and the entry both count.
    s->SetAnimation(0, "happy", false)->timeScale = 2;
    s->timeScale = 0.5f;
    s->Tick(1);
    EXPECT_NEAR(s->state()->GetCurrent(0)->trackTime, 1, 1e-5);
}

TEST_F(SkeletalTest, CompleteFiresAtEveryLoopEndAndEventsInOrder) {
    auto* s = Claw("idle", true);
    s->Tick(0.5f);
    s->Tick(0.6f);   // 1.1: one loop end
    s->Tick(2.0f);   // 3.1: two more in one frame
    EXPECT_EQ(heard, (std::vector<std::string>{"start idle", "complete idle", "complete idle", "complete idle"}));
    EXPECT_EQ(s->state()->GetCurrent(0)->completions(), 3);

    heard.clear();
    s->SetAnimation(0, "yawn", false);
    s->AddAnimation(0, "idle", true, 0);
    s->Tick(0.05f);
    EXPECT_EQ(heard, (std::vector<std::string>{"end idle", "start yawn"}));
    heard.clear();
    // tired (0.1), both claps (0.4), complete (0.5), then idle starts: all in one frame, in order.
    s->Tick(0.5f);
    EXPECT_EQ(heard, (std::vector<std::string>{"tired 0", "clap 1", "clap 2", "complete yawn", "end yawn", "start idle"}));

    // A non-looping animation completes once, however long it is held.
    heard.clear();
    s->SetAnimation(0, "yawn", false);
    s->Tick(0.6f);
    s->Tick(5);
    EXPECT_EQ(std::count(heard.begin(), heard.end(), "complete yawn"), 1);
    EXPECT_EQ(std::count(heard.begin(), heard.end(), "clap 1"), 1);

    // A looping animation with events fires them again every loop.
    heard.clear();
    s->SetAnimation(0, "yawn", true);
    s->Tick(1.2f);  // loops at 0.5 and 1.0, tired again at 1.1
    std::vector<std::string> expected{"end yawn",      "start yawn", "tired 0", "clap 1", "clap 2", "complete yawn",
                                      "tired 0",       "clap 1",     "clap 2",  "complete yawn", "tired 0"};
    EXPECT_EQ(heard, expected);
}

TEST_F(SkeletalTest, ACallbackThatSetsAnotherAnimationIsSafe) {
    auto* s = Claw("yawn", false);
    // The gesture's end brings idle back, the way the claws queue their rest pose.
    s->state()->onComplete = [&](TrackEntry& e) {
        heard.push_back("complete " + e.name());
        if (e.name() == "yawn") s->SetAnimation(0, "idle", true);
    };
    // An entry's own event handler replacing the very entry it belongs to.
    s->state()->GetCurrent(0)->onEvent = [&](TrackEntry& e, const SkeletonEvent& ev) {
        if (ev.name == "clap" && ev.intValue == 2) s->SetAnimation(0, "happy", false);
    };
    s->Tick(0.45f);
    EXPECT_EQ(Current(s), "happy");
    // The complete of yawn never comes: it was replaced before its end.
    s->Tick(0.2f);
    EXPECT_EQ(std::count(heard.begin(), heard.end(), "complete yawn"), 0);
    EXPECT_EQ(Current(s), "happy");

    s->SetAnimation(0, "yawn", false);
    s->Tick(0.6f);
    EXPECT_EQ(Current(s), "idle");
    EXPECT_EQ(heard.back(), "start idle");
}

TEST_F(SkeletalTest, BonesFollowTheirParentsAndTheAnimations) {
    auto* s = Claw("idle", true);
    Skeleton& sk = *s->skeleton();
    Bone& hand = *sk.FindBone("hand");
    // The arm points up (90 degrees) from 2 units up; the hand sits 1 unit along it.
    EXPECT_NEAR(hand.worldX, 0, 1e-5);
    EXPECT_NEAR(hand.worldY, 3, 1e-5);
    EXPECT_NEAR(hand.worldRotation(), 90, 1e-3);
    EXPECT_NEAR(hand.worldScale().x, 2, 1e-5);
    // Half way through idle the arm has turned 45 more degrees.
    s->Tick(0.5f);
    EXPECT_NEAR(sk.FindBone("arm")->rotation, 135, 1e-3);
    EXPECT_NEAR(hand.worldX, -std::sqrt(0.5f), 1e-4);
    EXPECT_NEAR(hand.worldY, 2 + std::sqrt(0.5f), 1e-4);

    // Stepped keys hold until the next one; translation adds to the setup position.
    s->SetAnimation(0, "happy", false);
    s->Tick(1.9f);
    EXPECT_NEAR(sk.FindBone("arm")->x, 0, 1e-5);
    EXPECT_NEAR(sk.FindBone("arm")->rotation, 90, 1e-5);  // back to the setup pose
    s->Tick(0.2f);
    EXPECT_NEAR(sk.FindBone("arm")->x, 4, 1e-5);

    // The drawn quads land where the bones are, placed by the object's transform.
    s->transform().SetPosition({10, 0, 0});
    auto cam = Camera::MakeStandalone(rt);
    DrawList list;
    s->Submit(list, *cam);
    ASSERT_EQ(list.commands().size(), 2u);  // body, eyes: two pictures
    const DrawCommand& eyes = list.commands()[1];
    // The eyes: 1 x 1 on the hand (scaled 2 along the arm) at (4, 3) + the object's 10.
    Vec2 mn = eyes.vertices[0].position, mx = eyes.vertices[0].position;
    for (auto& v : eyes.vertices) {
        mn = {std::min(mn.x, v.position.x), std::min(mn.y, v.position.y)};
        mx = {std::max(mx.x, v.position.x), std::max(mx.y, v.position.y)};
    }
    EXPECT_NEAR((mn.x + mx.x) / 2, 14, 1e-4);
    EXPECT_NEAR((mn.y + mx.y) / 2, 3, 1e-4);
    EXPECT_NEAR(mx.y - mn.y, 2, 1e-4);  // the hand's x scale lies along the world's y
    EXPECT_NEAR(eyes.vertices[0].color.r, 1, 1e-5);
    EXPECT_NEAR(eyes.vertices[0].color.g, 0, 1e-5);
    EXPECT_NEAR(eyes.vertices[0].color.a, 128 / 255.0f, 1e-3);
}

TEST_F(SkeletalTest, SkinsSwitchAttachmentsAndAttachmentKeysShowAndHide) {
    auto* s = Claw("yawn", false);
    Skeleton& sk = *s->skeleton();
    s->Tick(0.1f);
    EXPECT_EQ(sk.FindSlot("eyes")->attachment->sprite, "eyes_shut");
    s->Tick(0.2f);
    EXPECT_EQ(sk.FindSlot("eyes")->attachment, nullptr);  // hidden by a null key
    EXPECT_EQ(sk.FindSlot("body")->attachment->sprite, "claw_body");

    EXPECT_TRUE(s->SetSkin("ice"));
    EXPECT_EQ(sk.FindSlot("body")->attachment->sprite, "ice_body");
    EXPECT_FALSE(s->SetSkin("lava"));  // unknown: logged, the ice skin stays
    EXPECT_EQ(sk.FindSlot("body")->attachment->sprite, "ice_body");

    // Re-initialised with another skin; slots the skin lacks fall back to the default skin.
    ASSERT_TRUE(s->Initialize(std::string("default")));
    EXPECT_EQ(s->skeleton()->FindSlot("body")->attachment->sprite, "claw_body");
    ASSERT_TRUE(s->Initialize(std::string("ice")));
    EXPECT_EQ(s->skeleton()->FindSlot("body")->attachment->sprite, "ice_body");
    EXPECT_EQ(Current(s), "yawn");  // the default animation plays again, posed at once
    EXPECT_EQ(s->skeleton()->FindSlot("eyes")->attachment->sprite, "eyes_shut");
    s->ClearTracks();
    s->Tick(0);
    EXPECT_EQ(s->skeleton()->FindSlot("eyes")->attachment->sprite, "eyes_open");

    EXPECT_TRUE(s->HasAnimation("happy"));
    EXPECT_FALSE(s->HasAnimation("lightning"));
    EXPECT_FLOAT_EQ(s->AnimationDuration("happy"), 2);
    EXPECT_FLOAT_EQ(s->AnimationDuration("yawn"), 0.5f);
    EXPECT_FLOAT_EQ(s->AnimationDuration("lightning"), 0);
    s->SetAnimation(0, "happy", false);
    EXPECT_EQ(s->SetAnimation(0, "lightning", false), nullptr);
    EXPECT_EQ(Current(s), "happy");  // an unknown name changes nothing
}

TEST_F(SkeletalTest, ACrossfadeBlendsFromTheOldPose) {
    auto* s = Claw("idle", true);
    s->defaultMix = 0.2f;
    s->Tick(0.5f);  // arm at 135
    s->SetAnimation(0, "happy", false);
    s->Tick(0.1f);  // half way from idle's 144 back to the setup 90 (happy does not turn the arm)
    EXPECT_NEAR(s->skeleton()->FindBone("arm")->rotation, 117, 1e-3);
    s->Tick(0.2f);
    EXPECT_NEAR(s->skeleton()->FindBone("arm")->rotation, 90, 1e-4);
}

TEST_F(SkeletalTest, CurvesEaseBetweenKeys) {
    Curve linear, stepped, bezier;
    stepped.kind = Curve::Stepped;
    bezier.kind = Curve::Bezier;
    bezier.cx1 = 0.42f; bezier.cy1 = 0; bezier.cx2 = 0.58f; bezier.cy2 = 1;  // ease in-out
    EXPECT_FLOAT_EQ(linear.Apply(0.25f), 0.25f);
    EXPECT_FLOAT_EQ(stepped.Apply(0.99f), 0);
    EXPECT_FLOAT_EQ(stepped.Apply(1), 1);
    EXPECT_NEAR(bezier.Apply(0.5f), 0.5f, 1e-4);
    EXPECT_LT(bezier.Apply(0.2f), 0.2f);
    EXPECT_GT(bezier.Apply(0.8f), 0.8f);
    EXPECT_NEAR(bezier.Apply(1), 1, 1e-5);
}

TEST_F(SkeletalTest, ComponentLoadsFromTheContentFolderOnce) {
    namespace fs = std::filesystem;
    fs::path dir = fs::temp_directory_path() / ("toyclaw_skel_" + std::to_string(::getpid()));
    fs::create_directories(dir / "Resources/Animations");
    std::ofstream(dir / "Resources/Animations/claw.json") << kClaw;
    rt.content().SetRoot(dir.string());
    rt.Module<SkeletonCache>().Clear();
    std::string scene = R"({"objects": [{"name": "Claw", "components": [
        {"type": "SkeletonAnimation", "skeletonName": "claw", "skin": "ice", "animationName": "idle",
         "sortingOrder": 40}]}]})";
    ASSERT_TRUE(rt.loader().LoadSceneText(scene, "claw_scene.json", "claw"));
    auto* s = rt.world().Find("Claw")->GetComponent<SkeletonAnimation>();
    ASSERT_TRUE(s && s->valid());
    EXPECT_EQ(s->skeleton()->skinName(), "ice");
    rt.Advance(0.5, 60);
    EXPECT_NEAR(s->state()->GetCurrent(0)->trackTime, 0.5f, 1e-3);
    EXPECT_EQ(rt.Module<SkeletonCache>().Get("claw").get(), s->data());
    fs::remove_all(dir);
}

TEST_F(SkeletalTest, AMalformedFileNamesTheFileAndThePath) {
    struct Case {
        const char* text;
        const char* path;  // expected in the message
    };
    const Case cases[] = {
        {R"({"bones": [{"name": "root"}], "slots": [{"name": "s", "bone": "nope"}]})", "slots[0]/bone"},
        {R"({"bones": [{"name": "root"}, {"name": "arm", "parent": "root", "x": "far"}]})", "bones[1]/x"},
        {R"({"bones": [{"name": "root"}], "animations": {"idle": {"bones": {"root": {"rotate": [
            {"time": 0.5, "angle": 1}, {"time": 0.2, "angle": 2}]}}}}})", "animations/idle/bones/root/rotate[1]/time"},
        {R"({"bones": [{"name": "root"}], "animations": {"idle": {"events": [{"time": 0, "name": "boom"}]}}})",
         "animations/idle/events[0]/name"},
        {R"({"bones": [{"name": "root"}], "slots": [{"name": "s", "bone": "root"}],
            "skins": {"default": {"s": {"a": {"type": "mesh"}}}}})", "skins/default/s/a/type"},
        {R"({"bones": [{"name": "root"}], "animations": {"idle": {"bones": {"root": {"rotate": [
            {"time": 0, "angle": 1, "curve": [0.1, 0.2]}]}}}}})", "rotate[0]/curve"},
        {R"({"bones": [)", "not valid JSON"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.path);
        std::string error;
        EXPECT_EQ(SkeletonData::Parse(c.text, "Resources/Animations/broken.json", error), nullptr);
        EXPECT_NE(error.find("Resources/Animations/broken.json: "), std::string::npos) << error;
        EXPECT_NE(error.find(c.path), std::string::npos) << error;
    }
    // Through the cache: logged once, and a component on it draws nothing and does not crash.
    EXPECT_FALSE(rt.Module<SkeletonCache>().AddFromText("broken", cases[0].text));
    EXPECT_EQ(rt.Module<SkeletonCache>().Get("missing"), nullptr);
    EXPECT_NE(rt.Module<SkeletonCache>().ErrorOf("missing").find("Resources/Animations/missing.json"), std::string::npos);
    GameObject* g = rt.world().CreateObject("Broken");
    auto* s = g->AddComponent<SkeletonAnimation>();
    s->skeletonName = "broken";
    EXPECT_FALSE(s->Initialize(true));
    EXPECT_EQ(s->SetAnimation(0, "idle", true), nullptr);
    s->Tick(1);
    EXPECT_FLOAT_EQ(s->AnimationDuration("idle"), 0);
}

}  // namespace
