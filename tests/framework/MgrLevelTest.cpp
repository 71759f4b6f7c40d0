// Scene changes: one at a time, every mode under both asset sources, the fade, the cleanup
// of sounds, timers and archives, the busy window, and archives that are not there.
#include "framework/FadeScene.h"
#include "framework/MgrAudio.h"
#include "framework/MgrBundle.h"
#include "framework/MgrLevel.h"
#include "framework/MgrTool.h"
#include "platform/scene/AsyncSceneLoader.h"
#include "platform/ui/UISprite.h"
#include "tests/framework/FrameworkFixture.h"

namespace {

using fwtest::FrameworkTest;
using fwtest::SceneText;

// Fixture for tests that follow a scene change from request to end. StartLevel brings up a runtime
// and hooks its loader, RunChange steps frames until the manager is idle, and the tests then
// compare `loaded`, the active scene and the fade. `loaded` lives in the fixture, not in the
// runtime, so it outlasts rt.reset() and has to be cleared before each round that checks it.
class LevelTest : public FrameworkTest {
protected:
    std::vector<std::string> loaded;  // scene-loaded notifications, in order

    // The listener hangs on this runtime's loader module, so each new runtime needs StartLevel
    // again, or `loaded` stays empty.
    Runtime& StartLevel() {
        Runtime& r = Start();
        r.Module<AsyncSceneLoader>().AddSceneLoadedListener([this](const std::string& n) { loaded.push_back(n); });
        App::Instance();
        return r;
    }
    // Frames until the change is over (its sequence ended, busy cleared) or `seconds` have passed.
    double RunChange(double seconds = 10) {
        // Time is read from the runtime's clock, so the limit counts simulated seconds. Reaching
        // it only ends the loop and reports no failure, which is why callers check busy() or the
        // active scene afterwards.
        double start = rt->clock().time();
        while ((App::Level()->busy() || App::Level()->changeRunning()) && rt->clock().time() - start < seconds)
            Frames(1);
        return rt->clock().time() - start;
    }
    // No fade object counts as fully clear, so a check for 0 holds both when no fade was made and
    // when one has finished.
    float FadeAlpha() const { return FadeScene::Find() ? FadeScene::Find()->alpha() : 0.f; }
};

// Kept by hand: a new mode is covered by the tests below only once it is added here.
const LoadMode kAllModes[] = {LoadMode::Default,
                              LoadMode::FadeAsync,
                              LoadMode::StreamAsync,
                              LoadMode::StreamFadeAsync,
                              LoadMode::LoadingFadeAsync,
                              LoadMode::LoadingStreamFadeAsync,
                              LoadMode::LoadingCacheStreamFadeAsync,
                              LoadMode::LoadingCacheStreamFadeInAsync};

// The refused request must not be queued either: after the whole change has run, only B was
// announced and nothing from C exists.
TEST_F(LevelTest, SecondLoadSceneInTheSameFrameIsRefused) {
    Runtime& r = StartLevel();
    EXPECT_TRUE(App::Level()->LoadScene("B", 0, LoadMode::Default));
    EXPECT_FALSE(App::Level()->LoadScene("C", 0, LoadMode::Default));
    RunChange();
    EXPECT_EQ(loaded, (std::vector<std::string>{"B"}));
    EXPECT_EQ(r.world().activeScene(), "B");
    EXPECT_EQ(r.world().Find("InC"), nullptr);
}

TEST_F(LevelTest, AcceptedAgainThreeTenthsOfASecondAfterTheTargetLoaded) {
    StartLevel();
    App::Level()->LoadScene("B", 0, LoadMode::Default);
    Frames(1);
    ASSERT_EQ(loaded.size(), 1u);
    Frames(15);  // 0.25 s after the load
    EXPECT_TRUE(App::Level()->busy());
    EXPECT_FALSE(App::Level()->LoadScene("C", 0, LoadMode::Default));
    // With these five, 20 frames or about 0.33 s have passed since the load, just beyond the 0.3 s
    // window. The 0.25 s check above lies just inside it.
    Frames(5);
    EXPECT_FALSE(App::Level()->busy());
    EXPECT_TRUE(App::Level()->LoadScene("C", 0, LoadMode::Default));
}

TEST_F(LevelTest, StreamModesUnderResourceBehaveAsTheirPlainCounterparts) {
    Runtime& r = StartLevel();
    // StreamAsync as Default: no fade, the scene is there once the delay has passed.
    App::Level()->LoadScene("B", 0.5f, LoadMode::StreamAsync);
    // 29 frames are about 0.483 s, short of the 0.5 s delay, and the two that follow reach about
    // 0.517 s. The active scene is still empty because no scene was loaded before this change.
    Frames(29);
    EXPECT_EQ(r.world().activeScene(), "");
    Frames(2);
    EXPECT_EQ(r.world().activeScene(), "B");
    EXPECT_EQ(FadeScene::Find(), nullptr);
    // Waits out the busy window too, or the request for C below would be refused.
    RunChange();

    // StreamFadeAsync as FadeAsync: white first, then the scene, then clear again.
    App::Level()->LoadScene("C", 0, LoadMode::StreamFadeAsync);
    Frames(17);  // about 0.28 s: white, not yet loaded
    EXPECT_EQ(r.world().activeScene(), "B");
    EXPECT_GT(FadeAlpha(), 0.8f);
    RunChange();
    EXPECT_EQ(r.world().activeScene(), "C");
    // Another half second for the white to clear, so the alpha is not read in the middle of the
    // fade.
    Frames(30);
    EXPECT_EQ(FadeAlpha(), 0.f);
    EXPECT_EQ(loaded, (std::vector<std::string>{"B", "C"}));
}

// Each source gets a runtime of its own. The second change starts from the white screen the first
// one left, so it also shows that the plain variant clears a fade it did not begin with a clear
// screen.
TEST_F(LevelTest, LoadingModesPassThroughLoadingAndTheFadeInVariantEndsWhite) {
    for (auto assetType : {"Resource", "Bundle"}) {
        WriteApp(assetType);
        WriteSceneArchive("B", SceneText("InB"));
        WriteSceneArchive("Loading", SceneText("InLoading"));
        loaded.clear();
        Runtime& r = StartLevel();
        App::Level()->LoadScene("B", 0, LoadMode::LoadingCacheStreamFadeInAsync);
        RunChange();
        // One more second lets any fade still running finish, so an alpha of 1 means the screen
        // stays white and was not merely caught on its way.
        Frames(60);
        EXPECT_EQ(loaded, (std::vector<std::string>{"Loading", "B"})) << assetType;
        EXPECT_EQ(r.world().activeScene(), "B");
        EXPECT_EQ(FadeAlpha(), 1.f) << assetType;  // the target fades itself in

        WriteSceneArchive("C", SceneText("InC"));
        App::Level()->LoadScene("C", 0, LoadMode::LoadingCacheStreamFadeAsync);
        RunChange();
        Frames(60);
        EXPECT_EQ(r.world().activeScene(), "C");
        EXPECT_EQ(FadeAlpha(), 0.f) << assetType;
        rt.reset();
    }
}

// The looping "loop" sound would not end by itself, so its absence at the end is the work of the
// change. The persistent sound goes through the same change and must still be playing.
TEST_F(LevelTest, ChangeDropsTheOldScenesSoundsTimersAndArchivesButNotPersistentSounds) {
    WriteSceneArchive("A", SceneText("Zipped"));
    Runtime& r = StartLevel();
    AddClip("loop", 1.0f);
    AddClip("music", 1.0f);
    MgrAudio* audio = App::Audio();
    audio->PlaySound("loop", true, 1, 1);
    AudioSource* music = audio->PlayPersistent("music", true);
    int delayed = 0;
    App::Tool()->DelayCall(0.6f, [&] { ++delayed; });
    App::Bundle()->LoadAssetFromArchive("A", "A", ".json", {}, false);
    Frames(2);
    // Without this the last check would also pass for an archive that had never been loaded.
    ASSERT_TRUE(App::Bundle()->HasArchive("A"));

    App::Level()->LoadScene("B", 0, LoadMode::FadeAsync);
    RunChange();
    // Together with the change this takes the clock well past the 0.6 s timer, so a count of 0
    // means the call was dropped and is not just still waiting.
    Frames(60);
    EXPECT_EQ(r.world().activeScene(), "B");
    EXPECT_EQ(delayed, 0);
    EXPECT_EQ(audio->SceneSource("loop"), nullptr);
    EXPECT_FALSE(audio->IsSoundPlaying("loop"));
    EXPECT_EQ(CountNamed("Audio:loop"), 0);
    EXPECT_TRUE(music->isPlaying());
    EXPECT_TRUE(audio->IsSoundPlaying("music"));
    EXPECT_FALSE(App::Bundle()->HasArchive("A"));
}

TEST_F(LevelTest, UnderBundleEveryModeLoadsTheSceneFromItsArchive) {
    WriteApp("Bundle");
    // "Zipped" exists only in its archive; the built-in scene of that name says otherwise.
    WriteScene("Zipped", SceneText("BuiltIn"));
    WriteSceneArchive("Zipped", SceneText("FromArchive"));
    WriteSceneArchive("Loading", SceneText("LoadingFromArchive"));
    Runtime& r = StartLevel();
    for (LoadMode mode : kAllModes) {
        // All modes share one runtime, so this direct load puts each of them back on A. The list
        // is cleared after it, so that only the change's own notifications are counted.
        r.LoadScene("A");
        loaded.clear();
        ASSERT_TRUE(App::Level()->LoadScene("Zipped", 0.1f, mode)) << EnumNames(mode)[static_cast<int>(mode)];
        RunChange();
        EXPECT_FALSE(App::Level()->busy());
        EXPECT_EQ(r.world().activeScene(), "Zipped");
        EXPECT_NE(r.world().Find("FromArchive"), nullptr) << EnumNames(mode)[static_cast<int>(mode)];
        EXPECT_EQ(r.world().Find("BuiltIn"), nullptr);
        // Relies on the enum's order: the modes that pass through "Loading" must stay together,
        // from LoadingFadeAsync to the end.
        bool throughLoading = mode >= LoadMode::LoadingFadeAsync;
        EXPECT_EQ(loaded.size(), throughLoading ? 2u : 1u);
        // A failed EXPECT does not stop the test, so the size is checked again before the first
        // entry is read.
        if (throughLoading && loaded.size() == 2) {
            EXPECT_EQ(loaded[0], "Loading");
        }
        // Counts every archive, so neither the target's nor that of "Loading" may stay cached
        // after the change.
        EXPECT_EQ(App::Bundle()->cachedCount(), 0u);
        Frames(40);
    }
}

// A change to a scene that cannot be found is refused at once: the old scene keeps its
// widgets, timers and sounds, nothing fades, the loader is free and a later change works.
TEST_F(LevelTest, ChangeToAMissingSceneIsRefusedBeforeAnythingIsTornDown) {
    // Three ways to be missing: no such scene, no such archive, and an archive that exists without
    // the scene in it. The last one shows that finding the file is not enough for a change to be
    // accepted.
    struct Case {
        const char* assetType;
        const char* target;
    } cases[] = {{"Resource", "Nowhere"}, {"Bundle", "Nowhere"}, {"Bundle", "Hollow"}};
    for (const Case& c : cases) {
        for (LoadMode mode : kAllModes) {
            std::string label = std::string(c.assetType) + " " + c.target + " " + EnumNames(mode)[static_cast<int>(mode)];
            WriteApp(c.assetType);
            WriteScene("A", SceneText("InA", R"({"name": "Button", "components": [{"type": "UISprite"}]})"));
            WriteSceneArchive("A", SceneText("InA", R"({"name": "Button", "components": [{"type": "UISprite"}]})"));
            WriteSceneArchive("B", SceneText("InB"));
            WriteSceneArchive("Loading", SceneText("InLoading"));
            // An archive that opens but holds another scene.
            ASSERT_EQ(BakeArchive::Write(dir / "StreamingAssets/Hollow.zip", {{"Other.json", fwtest::Bytes(SceneText("X"))}}), "");
            // The same error text comes back in other rounds, so old lines must go, or an earlier
            // round could satisfy the check.
            logLines.clear();
            loaded.clear();
            Runtime& r = StartLevel();
            r.LoadScene("A");
            int delayed = 0;
            App::Tool()->DelayCall(0.5f, [&] { ++delayed; });

            EXPECT_FALSE(App::Level()->LoadScene(c.target, 0, mode)) << label;
            EXPECT_TRUE(Logged(std::string("error No scene \"") + c.target + "\"")) << label;
            EXPECT_FALSE(App::Level()->busy()) << label;
            // One second is twice the timer's 0.5 s. A count of exactly 1 shows that the refusal
            // left the timer running.
            Frames(60);
            EXPECT_EQ(r.world().activeScene(), "A") << label;
            EXPECT_NE(r.world().FindObjectOfType<UISprite>(), nullptr) << label;
            EXPECT_EQ(delayed, 1) << label;
            EXPECT_EQ(FadeAlpha(), 0.f) << label;
            EXPECT_TRUE(loaded.empty()) << label;

            // Asked for with no wait for a busy window, since a refused change must not have
            // started one.
            EXPECT_TRUE(App::Level()->LoadScene("B", 0, mode)) << label;
            RunChange();
            EXPECT_EQ(r.world().activeScene(), "B") << label;
            EXPECT_FALSE(App::Level()->busy()) << label;
            rt.reset();
        }
    }
}

// A scene that is there but does not read: the change goes on, fails with an error and
// leaves the loader free for the next one.
TEST_F(LevelTest, UnreadableSceneFailsLateAndFreesTheLoader) {
    // The text breaks off inside the array, so the scene is found but cannot be parsed. That is
    // why LoadScene returns true below and the error comes only while the change runs.
    WriteScene("Broken", "{\"objects\": [");
    for (LoadMode mode : kAllModes) {
        std::string label = EnumNames(mode)[static_cast<int>(mode)];
        logLines.clear();
        Runtime& r = StartLevel();
        r.LoadScene("A");
        EXPECT_TRUE(App::Level()->LoadScene("Broken", 0, mode)) << label;
        RunChange();
        EXPECT_FALSE(App::Level()->busy()) << label;
        EXPECT_TRUE(Logged("error The scene \"Broken\" did not load")) << label;
        // Leaves open which scene remains, and asks only that the broken one never became active.
        EXPECT_NE(r.world().activeScene(), "Broken") << label;
        EXPECT_TRUE(App::Level()->LoadScene("B", 0, mode)) << label;
        RunChange();
        EXPECT_EQ(r.world().activeScene(), "B") << label;
        rt.reset();
    }
}

}  // namespace
