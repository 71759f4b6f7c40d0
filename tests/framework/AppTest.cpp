// The application root: made by the first accessor, complete from any creation step, one per
// runtime across scene changes, the first-run flag, the scene controller and the log switch.
#include "framework/AppStatics.h"
#include "framework/MgrAudio.h"
#include "framework/MgrBundle.h"
#include "framework/MgrData.h"
#include "framework/MgrLevel.h"
#include "framework/MgrPrefab.h"
#include "framework/MgrResource.h"
#include "framework/MgrScene.h"
#include "framework/MgrTool.h"
#include "platform/prefs/SqlitePrefsStore.h"
#include "tests/framework/FrameworkFixture.h"

namespace {

// Asks for a manager from its creation step, as the first scene's objects do.
class RootProbe : public Behaviour {
public:
    // The probe is created by the scene loader, so the test has no handle on it and reads the
    // result through a static. The value outlives a runtime, hence the test sets it to false
    // before it loads the scene.
    static inline bool sawCompleteRoot = false;
    static void Describe(Description<RootProbe>& d) {}
    void Awake() override {
        // No accessor has run before this one in the test, so asking for the level manager is what
        // makes the root. The remaining accessors are then checked inside the same creation step,
        // where a half-built root would show as a null.
        MgrLevel* level = App::Level();
        sawCompleteRoot = level && App::Instance() && App::Data() && App::Tool() && App::Resource() &&
                          App::Bundle() && App::Audio() && App::Template();
    }
};
TOYCLAW_REGISTER(RootProbe);

// Adds nothing to MgrScene. It is a distinct type so that a dynamic_cast can tell a controller
// placed in a scene from the bare one the accessor makes.
class Mgr_Test : public MgrScene {
public:
    static void Describe(Description<Mgr_Test>& d) { d.Base<MgrScene>(); }
};
TOYCLAW_REGISTER(Mgr_Test);

using fwtest::FrameworkTest;
using fwtest::SceneText;

// The scene load is the first thing to touch App here. Calling an accessor before LoadScene would
// build the root early, and the probe would then no longer test creation from inside Awake.
TEST_F(FrameworkTest, FirstAccessorFromACreationStepYieldsACompleteRoot) {
    WriteScene("A", SceneText("Probe", R"({"name": "P", "components": [{"type": "RootProbe"}]})"));
    Runtime& r = Start();
    RootProbe::sawCompleteRoot = false;
    ASSERT_TRUE(r.LoadScene("A"));
    EXPECT_TRUE(RootProbe::sawCompleteRoot);
    GameObject* app = r.world().Find("App");
    ASSERT_NE(app, nullptr);
    EXPECT_TRUE(app->persistent());
    // The template's MgrData child is used; the other managers are children named after their type.
    for (auto name : {"MgrData", "MgrTool", "MgrResource", "MgrBundle", "MgrAudio", "MgrPrefab", "MgrLevel"}) {
        Transform* child = app->transform().Find(name);
        EXPECT_NE(child, nullptr) << name;
    }
    // Finding a child by name is not enough: the accessor's manager must sit on that very child,
    // which shows that the template's object was adopted and not doubled.
    EXPECT_EQ(&App::Data()->gameObject(), &app->transform().Find("MgrData")->gameObject());
    EXPECT_TRUE(Logged("RELEASE"));
}

// The pointers are taken before any load and compared by address afterwards. The name counts also
// catch a second root or tool manager that the accessors would not return.
TEST_F(FrameworkTest, OneRootAndTheSameManagersAfterThreeSceneChanges) {
    Runtime& r = Start();
    App* root = App::Instance();
    MgrTool* tool = App::Tool();
    MgrLevel* level = App::Level();
    for (auto scene : {"A", "B", "C"}) {
        ASSERT_TRUE(r.LoadScene(scene));
        EXPECT_EQ(App::Instance(), root);
        Frames(2);
    }
    EXPECT_EQ(CountNamed("App"), 1);
    EXPECT_EQ(CountNamed("MgrTool"), 1);
    EXPECT_EQ(App::Tool(), tool);
    EXPECT_EQ(App::Level(), level);
    // An object found only in the last scene proves that the scenes really changed while the root
    // stayed.
    EXPECT_NE(r.world().Find("InC"), nullptr);
}

// Each pass plays one process: a new runtime over the same database file. Pass 0 finds no key,
// reports true and leaves "false" behind; passes 1 and 2 find that string and report false.
TEST_F(FrameworkTest, FirstRunIsTrueInExactlyOneProcessAndStoresTheStringFalse) {
    std::string db = (dir / "prefs.db").string();
    std::vector<bool> firstRuns;
    for (int process = 0; process < 3; ++process) {
        Runtime& r = Start();
        // The store has to be in place before the first accessor runs, or the flag would be looked
        // up in the runtime's own default store and not in the shared file.
        r.SetPrefs(SqlitePrefsStore::Open(db));
        if (process == 0) {
            EXPECT_FALSE(r.prefs().HasKey("FirstRun"));
        }
        App::Instance();
        firstRuns.push_back(App::FirstRun());
        EXPECT_EQ(r.prefs().GetString("FirstRun"), "false");
        // The runtime owns the store, so dropping it here lets the next pass open the file afresh.
        rt.reset();
    }
    EXPECT_EQ(firstRuns, (std::vector<bool>{true, false, false}));
}

TEST_F(FrameworkTest, SceneAccessorMakesOneBareControllerAndPrefersARegisteredOne) {
    Runtime& r = Start();
    MgrScene* bare = App::Scene();
    ASSERT_NE(bare, nullptr);
    EXPECT_EQ(App::Scene(), bare);
    EXPECT_EQ(CountNamed("MgrScene"), 1);

    // The object is called Controller, not MgrScene, so the accessor can only have found it by way
    // of its component.
    WriteScene("B", SceneText("Ctl", R"({"name": "Controller", "components": [{"type": "Mgr_Test"}]})"));
    r.LoadScene("B");
    MgrScene* ctl = App::Scene();
    ASSERT_NE(ctl, nullptr);
    EXPECT_NE(dynamic_cast<Mgr_Test*>(ctl), nullptr);
    // The controller's scene goes away: the next call makes a bare one again.
    r.LoadScene("C");
    MgrScene* again = App::Scene();
    EXPECT_EQ(dynamic_cast<Mgr_Test*>(again), nullptr);
    EXPECT_EQ(again->gameObject().name(), "MgrScene");
}

TEST_F(FrameworkTest, RegisteringNoControllerLogsAndKeepsThePreviousOne) {
    Start();
    MgrScene* bare = App::Scene();
    App::RegisterScene(nullptr);
    EXPECT_TRUE(Logged("error MgrScene Error!"));
    EXPECT_EQ(App::Scene(), bare);
}

// The first half turns the log off through the template; the second keeps that template and
// overrides it from the runtime's settings.
TEST_F(FrameworkTest, DebugOffSilencesTheLogUnlessTheRuntimeForcesIt) {
    WriteApp("Resource", false);
    Runtime& r = Start();
    App::Instance();
    App::LogError("MgrScene Error!");
    // This goes straight to the runtime's log, past App, and must be silenced as well.
    r.log().Warning("anything");
    EXPECT_TRUE(logLines.empty());
    rt.reset();
    logLines.clear();

    // Built by hand because Start() leaves forceDebugLog alone. The sink here stores the bare text
    // without the level in front, which the substring search in Logged() does not mind.
    RuntimeSettings s;
    s.contentDir = dir.string();
    s.forceDebugLog = true;
    rt = std::make_unique<Runtime>(s);
    rt->log().AddSink([this](double, LogLevel, const std::string& text) { logLines.push_back(text); });
    App::Instance();
    EXPECT_TRUE(Logged("RELEASE"));
}

// The real root exists before the load, so the stray component meets it already in place. A single
// MgrTool shows that the stray did not build managers of its own.
TEST_F(FrameworkTest, AppPlacedInASceneDoesNotReplaceTheRoot) {
    WriteScene("A", SceneText("Stray", R"({"name": "App2", "components": [{"type": "App", "_Debug": true}]})"));
    Runtime& r = Start();
    App* root = App::Instance();
    r.LoadScene("A");
    EXPECT_EQ(App::Instance(), root);
    EXPECT_EQ(CountNamed("MgrTool"), 1);
}

TEST_F(FrameworkTest, MissingAppTemplateLogsAndStartsABareRoot) {
    std::filesystem::remove(dir / "Resources/App.json");
    Start();
    ASSERT_NE(App::Instance(), nullptr);
    EXPECT_TRUE(Logged("error App: the built-in template \"App\" is missing"));
    EXPECT_NE(App::Data(), nullptr);
    EXPECT_NE(App::Level(), nullptr);
    // With no template there is no "_AssetType" to read, so this is the value a bare root starts
    // with.
    EXPECT_EQ(App::AssetType(), AssetSource::Resource);
    EXPECT_EQ(CountNamed("App"), 1);
}

}  // namespace
