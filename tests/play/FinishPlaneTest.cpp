// The finish panel: the round controller hands it the visit's toys, they pop into their slots
// one every 0.2 s, the scene falls silent as the reveal begins (persistent sounds play on),
// the mascot jumps in and yells, and only once the panel lets go does a key or touch go back
// to the title scene, once.
#include <algorithm>
#include <string>
#include <vector>

#include "framework/MgrAudio.h"
#include "framework/MgrLevel.h"
#include "platform/render/Camera.h"
#include "platform/scene/AsyncSceneLoader.h"
#include "platform/ui/UIRoot.h"
#include "platform/ui/UISprite.h"
#include "play/AmbManager.h"
#include "play/FinishPlane.h"
#include "play/GameManage.h"
#include "tests/framework/FrameworkFixture.h"

namespace {

// Three bare animations of the mascot's lengths (1 s, a 1 s loop, a 2 s loop).
const char* kZub = R"({"bones": [{"name": "root"}], "slots": [], "skins": {"default": {}},
  "animations": {
    "1-appear": {"duration": 1, "bones": {"root": {"translate": [{"time": 0, "x": 0, "y": 0}, {"time": 1, "x": 0, "y": 5.5}]}}},
    "2-happy2": {"duration": 1, "bones": {"root": {"translate": [{"time": 0, "x": 0, "y": 5.5}, {"time": 1, "x": 0, "y": 5.5}]}}},
    "3-standby": {"duration": 2, "bones": {"root": {"translate": [{"time": 0, "x": 0, "y": 5.5}, {"time": 2, "x": 0, "y": 5.5}]}}}}})";

// Fixture that builds the finish panel by hand: a shadow, a closed plane with four slots, an
// inactive mascot, and a round controller whose toy list the tests fill. A test calls AddToys
// first if it wants toys, then ShowNow, then steps the clock with RunUntil and looks at the state
// on both sides of a moment. The times add up from the opening: 0.3 s, then 0.2 s for each toy,
// then the mascot, and 1.5 s after it the panel lets go.
class FinishPlaneTest : public fwtest::FrameworkTest {
protected:
    FinishPlane* panel = nullptr;
    GameManage* round = nullptr;
    AmbManager* amb = nullptr;
    GameObject* icons = nullptr;
    // Same order as round->capsuleToyList, so toys[i] is the toy expected in slot i.
    std::vector<GameObject*> toys;
    std::vector<std::string> loaded;  // scenes, as they finish loading

    // One more than the largest number of toys a test adds, which leaves a slot to prove that
    // unused ones stay closed.
    static constexpr int kSlots = 4;

    void SetUp() override {
        FrameworkTest::SetUp();
        Write("Resources/Animations/zub.json", kZub);
        WriteScene("title", fwtest::SceneText("InTitle"));
        Start();
        for (auto clip : {"anm_appear_displaybar", "appear_toy01", "appear_toy02", "jump_zub", "anm_zub_yell",
                          "abm_vacuum", "bgm_1", "bgm_2", "bgm_menu", "catcher_down", "coin"})
            AddClip(clip, 5);
        // Short on purpose: started one frame before the panel opens, it would run out about 0.5 s
        // later, so the silence at 0.3 s cuts it off and its own end falls due afterwards.
        AddClip("pu", 0.5f);
        rt->Module<AsyncSceneLoader>().AddSceneLoadedListener([this](const std::string& s) { loaded.push_back(s); });

        GameObject* camera = rt->world().CreateObject("Main Camera");
        camera->transform().SetPosition({0, 0, -10});
        camera->AddComponent<Camera>()->orthographicSize = 7.2f;
        round = rt->world().CreateObject("GameManage")->AddComponent<GameManage>();
        round->toyKind = "machine";
        amb = rt->world().CreateObject("AmbManager")->AddComponent<AmbManager>();
        icons = rt->world().CreateObject("Icons");

        GameObject* root = rt->world().CreateObject("FinishPlane");
        GameObject* shadow = rt->world().CreateObject("Shadow", &root->transform());
        auto* shade = shadow->AddComponent<SpriteRenderer>();
        shade->color = Color{0, 0, 0, 0};
        GameObject* plane = rt->world().CreateObject("Plane", &root->transform());
        plane->SetActive(false);
        GameObject* zub = rt->world().CreateObject("Zub", &root->transform());
        auto* mascot = zub->AddComponent<SkeletonAnimation>();
        mascot->skeletonName = "zub";
        zub->SetActive(false);
        // The component is added before its fields are set, so whatever it does with them has to
        // wait for the frame at the end of SetUp.
        panel = root->AddComponent<FinishPlane>();
        panel->m_Plane = plane;
        panel->backShadow = shade;
        panel->grolloAnim = mascot;
        panel->icons = icons;
        for (int i = 0; i < kSlots; ++i) {
            GameObject* slot = rt->world().CreateObject("Slot" + std::to_string(i), &plane->transform());
            slot->transform().SetLocalPosition({-3.0f + 2.0f * static_cast<float>(i), 1, 0});
            // Slots start at scale zero and the panel opens them to 1; a slot still at zero
            // therefore never received a toy.
            slot->transform().SetLocalScale({0, 0, 0});
            panel->toysPosition.emplace_back(&slot->transform());
        }
        round->_finishPlane = panel;
        // During this frame the panel moves the mascot to its waiting place, which the first test
        // reads without running another.
        Frames(1);
    }

    // Call it before ShowNow, since the list is handed over when the panel opens. Each toy gets
    // its own ratio (0.5, 0.6, 0.7), so a scale taken from the wrong toy would show.
    void AddToys(int n) {
        for (int i = 0; i < n; ++i) {
            GameObject* toy = rt->world().CreateObject("machine-" + std::to_string(i + 1) + "-1");
            auto* capsule = toy->AddComponent<CapsuleToys>();
            capsule->scaleRatio = 0.5f + 0.1f * static_cast<float>(i);
            toy->SetActive(false);  // as the award panel leaves a toy that flew away
            toys.push_back(toy);
            round->capsuleToyList.emplace_back(capsule);
        }
    }

    // Runs frames until `seconds` of game time have passed since `from`.
    void RunUntil(double from, double seconds) {
        while (rt->clock().time() < from + seconds - 1e-9) rt->Frame(1.0 / 60);
    }
    // Opens the panel and returns the clock time of the call, the zero point for the delays in the
    // tests. No frame runs in here, so the panel's first step comes with the next RunUntil.
    double ShowNow() {
        double t = rt->clock().time();
        round->ShowFinish();
        return t;
    }
    bool Playing(const std::string& clip) { return App::Audio()->IsSoundPlaying(clip); }
    // Finger down and finger up go into separate frames, so a tap costs two frames of game time;
    // allow for that when tapping close to a deadline.
    void Tap(Vec2 at) {
        rt->input().QueueFingerDown(1, at);
        Frames(1);
        rt->input().QueueFingerUp(1, at);
        Frames(1);
    }
    Vec2 ScreenMiddle() { return {rt->system().screenWidth() * 0.5f, rt->system().screenHeight() * 0.5f}; }
    // The mean of two opposite corners is the sprite's centre, in the screen coordinates that Tap
    // takes.
    Vec2 CentreOf(const std::string& path) {
        Vec2 c[4];
        rt->world().Find(path)->GetComponent<UISprite>()->ScreenCorners(c);
        return (c[0] + c[2]) * 0.5f;
    }
};

TEST_F(FinishPlaneTest, TheMascotWaitsBelowTheScreensLeftEdgeAndWithNoToysComesIn03sAfterThePanelOpens) {
    Camera* camera = Camera::main(*rt);
    float left = camera->ScreenCornerWorldPoint(ScreenCorner::BottomLeft).x;
    Vec3 at = panel->grolloAnim->transform().localPosition();
    EXPECT_NEAR(at.x, left + 1.5f, 1e-4);
    // With the camera at y 0 and an orthographicSize of 7.2 the view ends at -7.2, so the mascot
    // waits 1.95 below it, out of sight.
    EXPECT_NEAR(at.y, -9.15f, 1e-4);

    double t0 = ShowNow();
    EXPECT_TRUE(panel->m_Plane->activeSelf());
    EXPECT_FALSE(icons->activeSelf());
    EXPECT_TRUE(Playing("anm_appear_displaybar"));
    // Halfway through the 0.3 s opening: the plane is already growing and the shadow is between
    // clear and its final alpha of 0.6.
    RunUntil(t0, 0.15);
    Vec3 scale = panel->m_Plane->transform().localScale();
    EXPECT_GT(scale.x, 0.4f);
    EXPECT_LT(panel->backShadow->color.a, 0.6f);
    EXPECT_GT(panel->backShadow->color.a, 0.0f);

    // 0.28 and 0.32 lie about one frame either side of 0.3 s. With no toys there are no 0.2 s
    // waits, so the mascot comes in as soon as the plane is open.
    RunUntil(t0, 0.28);
    EXPECT_FALSE(panel->grolloAnim->gameObject().activeSelf());
    RunUntil(t0, 0.32);
    ASSERT_TRUE(panel->grolloAnim->gameObject().activeSelf());
    EXPECT_TRUE(Playing("jump_zub"));
    EXPECT_NEAR(panel->m_Plane->transform().localScale().x, 1, 1e-4);
    EXPECT_NEAR(panel->backShadow->color.a, 0.6f, 1e-4);
}

TEST_F(FinishPlaneTest, ToysPopOneEvery02sIntoTheirSlotsWithTheFirstAndTheLaterToysSounds) {
    AddToys(3);
    double t0 = ShowNow();
    ASSERT_EQ(panel->capsuleToys.size(), 3u);
    EXPECT_EQ(&panel->capsuleToys[2]->gameObject(), toys[2]);

    for (int i = 0; i < 3; ++i) {
        // Each wait ends on the first frame past it, so a toy may come up to a frame late per wait.
        double due = 0.3 + 0.2 * i;
        RunUntil(t0, due - 0.02);
        EXPECT_FALSE(toys[static_cast<size_t>(i)]->activeSelf()) << i;
        // The allowance grows by a frame per wait: toy 0 is looked for at about 0.322 s, toy 2
        // (due at 0.7 s) at about 0.755 s.
        RunUntil(t0, due + (i + 1) / 60.0 + 0.005);
        GameObject* toy = toys[static_cast<size_t>(i)];
        ASSERT_TRUE(toy->activeSelf()) << i;
        Transform& slot = *panel->toysPosition[static_cast<size_t>(i)];
        EXPECT_NEAR(toy->transform().position().x, slot.position().x, 1e-4) << i;
        EXPECT_NEAR(toy->transform().position().y, slot.position().y, 1e-4) << i;
        EXPECT_EQ(CountNamed("Audio:appear_toy01"), 1) << i;
        // The count equals i because each later toy adds a sound of its own: 0, 1, then 2. The 5 s
        // clips are still there when counted, whereas appear_toy01 stays at one, for the first
        // toy.
        EXPECT_EQ(CountNamed("Audio:appear_toy02"), i) << i;
    }
    // 1.1 s after opening, that is 0.4 s after the last toy was due, by which time the slots have
    // finished growing.
    RunUntil(t0, 0.3 + 0.2 * 2 + 0.4);
    for (int i = 0; i < 3; ++i) {
        EXPECT_NEAR(panel->toysPosition[static_cast<size_t>(i)]->localScale().x, 1, 1e-4) << i;
        float ratio = 0.5f + 0.1f * static_cast<float>(i);
        // The toy keeps its own ratio, reduced by 0.54 for the panel: 0.27, 0.324 and 0.378 for
        // the three toys.
        EXPECT_NEAR(toys[static_cast<size_t>(i)]->transform().localScale().x, ratio * 0.54f, 1e-4) << i;
    }
    EXPECT_EQ(panel->toysPosition[3]->localScale().x, 0) << "a slot without a toy stays closed";
    // The mascot follows the last toy by 0.2 s.
    EXPECT_TRUE(panel->grolloAnim->gameObject().activeSelf());
}

TEST_F(FinishPlaneTest, EverySoundOfTheSceneStopsWhenTheRevealBeginsAndPersistentOnesPlayOn) {
    GameObject* claw = rt->world().CreateObject("Claw");
    amb->ApplyTheme(1, nullptr);
    RunUntil(0, 3.2);  // the music's first track has started
    ASSERT_TRUE(Playing("bgm_2"));
    MgrAudio* audio = App::Audio();
    audio->PlaySound("catcher_down", true, 1, 1);
    // Its 0.5 s have not run out at the check at 0.32 s, so finding it silent there proves it was
    // stopped and did not simply end.
    audio->PlaySound("pu", false, 1, 1);  // its release comes after the reveal
    audio->PlaySoundOn(claw, "coin", true, 1, 1);
    audio->PlayPersistent("bgm_menu", true);  // a menu's music kept across scenes
    AudioSource* persistent = audio->PersistentSource("bgm_menu");
    Frames(1);
    ASSERT_TRUE(Playing("abm_vacuum"));

    double t0 = ShowNow();
    RunUntil(t0, 0.28);
    // The scene may still be heard while the panel opens; the silence belongs to the start of the
    // reveal at 0.3 s, not to ShowFinish.
    EXPECT_TRUE(Playing("catcher_down"));
    RunUntil(t0, 0.32);
    for (auto clip : {"abm_vacuum", "bgm_2", "catcher_down", "pu", "coin", "anm_appear_displaybar"})
        EXPECT_FALSE(Playing(clip)) << clip;
    EXPECT_EQ(CountNamed("Audio:abm_vacuum"), 0);
    EXPECT_EQ(CountNamed("Audio:catcher_down"), 0);
    EXPECT_EQ(CountNamed("Claw"), 1) << "a scene object that played a sound stays";
    // For a sound played on a scene object just the source component goes. The manager's own
    // "Audio:" objects, counted above, are removed whole.
    EXPECT_EQ(claw->GetComponent<AudioSource>(), nullptr);
    EXPECT_FALSE(amb->bgmRunning);
    // The same source as before, not one started again under the same name.
    ASSERT_EQ(audio->PersistentSource("bgm_menu"), persistent);
    EXPECT_TRUE(persistent->isPlaying());

    // The music does not come back, the late release does no harm, and the manager plays the
    // scene's names afresh.
    RunUntil(t0, 15);
    EXPECT_EQ(audio->SceneSource("bgm_1"), nullptr);
    EXPECT_FALSE(Playing("bgm_2"));
    EXPECT_TRUE(persistent->isPlaying());
    // A stopped name must not leave a stale entry behind: the manager has to return a new, playing
    // source and list it as the scene's source for that name.
    AudioSource* again = audio->PlaySound("catcher_down", true, 1, 1);
    ASSERT_NE(again, nullptr);
    EXPECT_TRUE(again->isPlaying());
    EXPECT_EQ(audio->SceneSource("catcher_down"), again);
}

TEST_F(FinishPlaneTest, TheMascotAppearsThenCheersThenStandsBy) {
    double t0 = ShowNow();
    RunUntil(t0, 0.32);  // no toys: the mascot is in
    // The mascot's own zero point, with no toys to wait for. The real entry can be a frame later,
    // which the 0.05 s margins below absorb.
    double m = t0 + 0.3;
    AnimationState* state = panel->grolloAnim->state();
    ASSERT_NE(state, nullptr);
    ASSERT_TRUE(state->GetCurrent(0));
    EXPECT_EQ(state->GetCurrent(0)->name(), "1-appear");
    EXPECT_FALSE(state->GetCurrent(0)->loop);
    // The cheer and the standby are both queued at the moment the mascot appears, behind the
    // animation that is playing.
    EXPECT_EQ(state->QueuedCount(0), 2u);

    RunUntil(m, 1.1);
    EXPECT_EQ(state->GetCurrent(0)->name(), "2-happy2");
    EXPECT_TRUE(state->GetCurrent(0)->loop);
    // "3-standby" waits for the end of the loop under way plus 3.2 s.
    RunUntil(m, 1 + 1 + 3.2 - 0.05);
    EXPECT_EQ(state->GetCurrent(0)->name(), "2-happy2");
    RunUntil(m, 1 + 1 + 3.2 + 0.05);
    EXPECT_EQ(state->GetCurrent(0)->name(), "3-standby");
    EXPECT_TRUE(state->GetCurrent(0)->loop);
}

TEST_F(FinishPlaneTest, TheYellLoopsFrom15sAfterTheMascotUntil4s) {
    double t0 = ShowNow();
    double m = t0 + 0.3;
    RunUntil(m, 1.45);
    EXPECT_FALSE(Playing("anm_zub_yell"));
    RunUntil(m, 1.55);
    ASSERT_TRUE(Playing("anm_zub_yell"));
    EXPECT_TRUE(App::Audio()->SceneSource("anm_zub_yell")->loop);
    RunUntil(m, 3.95);
    EXPECT_TRUE(Playing("anm_zub_yell"));
    RunUntil(m, 4.05);
    EXPECT_FALSE(Playing("anm_zub_yell"));
}

TEST_F(FinishPlaneTest, ATouchBeforeThePanelLetsGoDoesNothingAfterItTheTitleLoadsOnce) {
    AddToys(2);
    double t0 = ShowNow();
    // Two toys: 0.3 + 0.4 + 1.5 = 2.2 s after opening.
    double letGo = 0.3 + 0.2 * 2 + 1.5;
    // The tap and the key press below use four frames between them, so they start 0.1 s early to
    // be over before the panel lets go.
    RunUntil(t0, letGo - 0.1);
    EXPECT_FALSE(panel->canLeave);
    Tap(ScreenMiddle());
    rt->input().QueueKeyDown("Space");
    Frames(1);
    rt->input().QueueKeyUp("Space");
    Frames(1);
    EXPECT_FALSE(App::Level()->busy());

    RunUntil(t0, letGo + 0.05);
    ASSERT_TRUE(panel->canLeave);
    Tap(ScreenMiddle());
    EXPECT_TRUE(App::Level()->busy());
    EXPECT_EQ(App::Level()->loadingSceneName(), "title");
    // A second touch while the level manager is busy must not start another load; the counts of
    // one for "title" and for "Loading" check it.
    Tap(ScreenMiddle());
    RunUntil(rt->clock().time(), 5);
    EXPECT_EQ(std::count(loaded.begin(), loaded.end(), "title"), 1);
    EXPECT_EQ(std::count(loaded.begin(), loaded.end(), "Loading"), 1);
    EXPECT_NE(rt->world().Find("InTitle"), nullptr);
}

TEST_F(FinishPlaneTest, AnyKeyLeavesToo) {
    double t0 = ShowNow();
    RunUntil(t0, 0.3 + 1.5 + 0.05);
    ASSERT_TRUE(panel->canLeave);
    rt->input().QueueKeyDown("Escape");
    Frames(1);
    EXPECT_TRUE(App::Level()->busy());
    EXPECT_EQ(App::Level()->loadingSceneName(), "title");
}

TEST_F(FinishPlaneTest, WhileTheRatingPromptIsOpenATouchOnItIsNotATouchToLeave) {
    // A prompt in the lower right corner, with its card and a "Later" button.
    Write("Resources/Prefabs/RateView.json", R"({"name": "RateView", "components": [{"type": "RateView", "card": "Card"}],
      "children": [{"name": "Card", "position": [400, -200],
        "components": [{"type": "UISprite", "width": 400, "height": 200, "raycastTarget": true}],
        "children": [{"name": "Later", "position": [100, -50], "components": [{"type": "UISprite", "width": 160, "height": 70},
          {"type": "UIBoxCollider"}, {"type": "UIButton", "onClick": [{"target": "", "call": "RateView.Later"}]}]}]}]})");
    // The root has to exist before the panel opens the prompt, which is parented under it, as the
    // paths below show.
    rt->world().CreateObject("UI Root")->AddComponent<UIRoot>();
    double t0 = ShowNow();
    RunUntil(t0, 0.3 + 1.5 + 0.05);
    ASSERT_TRUE(panel->canLeave);
    ASSERT_NE(panel->ratePrompt(), nullptr);

    // The card's centre is at x 400 and the button, 160 wide around x 500, begins at 420, so this
    // touch meets the card alone.
    Tap(CentreOf("UI Root/RateView/Card"));
    EXPECT_FALSE(App::Level()->busy()) << "a touch on the card";
    // The prompt is gone once this tap is over, yet the touch still belongs to it and must not
    // count as one to leave.
    Tap(CentreOf("UI Root/RateView/Card/Later"));
    EXPECT_FALSE(App::Level()->busy()) << "the touch that closed the prompt";
    EXPECT_EQ(CountNamed("RateView"), 0);
    Tap(ScreenMiddle());
    EXPECT_TRUE(App::Level()->busy());
}

TEST_F(FinishPlaneTest, ATouchBesideTheOpenRatingPromptStillLeaves) {
    Write("Resources/Prefabs/RateView.json", R"({"name": "RateView", "components": [{"type": "RateView"}],
      "children": [{"name": "Card", "position": [400, -200],
        "components": [{"type": "UISprite", "width": 400, "height": 200, "raycastTarget": true}]}]})");
    rt->world().CreateObject("UI Root")->AddComponent<UIRoot>();
    double t0 = ShowNow();
    RunUntil(t0, 0.3 + 1.5 + 0.05);
    ASSERT_NE(panel->ratePrompt(), nullptr);
    // The card spans x 200 to 600 and y -300 to -100 from the middle of the screen, so this touch
    // misses it. An open prompt blocks touches on itself, not the way out.
    Tap(ScreenMiddle());
    EXPECT_TRUE(App::Level()->busy());
}

}  // namespace
