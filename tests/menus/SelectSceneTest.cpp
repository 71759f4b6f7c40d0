// The baked selection scene as a child meets it: where the carousel starts, the sea machine
// it starts on opening, a machine behind its shutter (its scene missing from the content)
// that only says "not yet", the first machine that opens once for two quick taps, the welcome present that gives the
// starter toy and drops it into its showcase, and the showcases' taps.
#include <gtest/gtest.h>

#include <unistd.h>

#include <filesystem>
#include <string>
#include <vector>

#include "framework/App.h"
#include "framework/GameData.h"
#include "framework/MgrLevel.h"
#include "menus/PresentBox.h"
#include "menus/SlideMachinePanel.h"
#include "menus/ToyMachine.h"
#include "menus/ToyPipeline.h"
#include "menus/VisibleRange.h"
#include "platform/Runtime.h"
#include "platform/audio/AudioSource.h"
#include "platform/physics/AreaEffector2D.h"
#include "platform/physics/Rigidbody2D.h"
#include "platform/render/Camera.h"
#include "platform/render/SpriteRenderer.h"
#include "platform/prefs/PrefsStore.h"
#include "platform/scene/SceneLoader.h"

namespace {

// Loads the baked selection scene, plays it in fixed 1/60 s frames and taps or drags it with
// queued fingers, as world points turned into screen points by the main camera. Saved choices go
// into GameData before Load(), and two seconds are then let pass until the carousel can slide.
// Results are read from the carousel, the sounding audio sources, the level manager and the save.
// Log lines above the plain level gather in problems, which several tests expect to stay empty.
constexpr double kFrame = 1.0 / 60;

class SelectSceneTest : public ::testing::Test {
protected:
    // Static and changeable because a derived suite points it at another folder. It is read when
    // rt is constructed, so a change has to come before the test object is made.
    static inline std::string contentDir = std::string(TOYCLAW_BUILD_DIR) + "/content";
    RuntimeSettings Settings() {
        RuntimeSettings s;
        s.contentDir = contentDir;
        s.forceDebugLog = true;  // warnings are what the tests look for
        return s;
    }
    Runtime rt{Settings()};
    SlideMachinePanel* carousel = nullptr;
    std::vector<std::string> problems;

    void SetUp() override {
        // Listens before App::Instance(), so that warnings from the start of the framework are
        // caught as well.
        rt.log().AddSink([this](double, LogLevel level, const std::string& text) {
            if (level != LogLevel::Log) problems.push_back(text);
        });
        App::Instance();
    }
    // An ASSERT needs a function that returns void, so the carousel is handed over in its field.
    void Load() {
        ASSERT_TRUE(rt.LoadScene("selectscene"));
        for (auto& e : rt.lastLoadErrors()) ADD_FAILURE() << e.ToString();
        carousel = rt.world().FindObjectOfType<SlideMachinePanel>();
        ASSERT_NE(carousel, nullptr);
    }
    void Seconds(double s) {
        // Rounds to whole frames: 0.7 s is 42 frames. Without the 0.5 a quotient a hair under 42
        // would be cut to 41.
        for (int i = 0; i < static_cast<int>(s / kFrame + 0.5); ++i) rt.Frame(kFrame);
    }
    Vec2 Screen(Vec3 world) {
        Vec3 p = Camera::main(rt)->WorldToScreenPoint(world);
        return {p.x, p.y};
    }
    // A frame passes between down and up, so a tap takes two frames and two taps in a row take
    // four.
    void Tap(Vec3 world) {
        Vec2 at = Screen(world);
        rt.input().QueueFingerDown(0, at);
        rt.Frame(kFrame);
        rt.input().QueueFingerUp(0, at);
        rt.Frame(kFrame);
    }
    // Looks a machine up by its sceneSign, which is not its slot: sign 2 stands in slot 0. Gives
    // null when no active machine has the sign.
    ToyMachine* Machine(int sign) {
        for (ToyMachine* m : rt.world().FindObjectsOfType<ToyMachine>())
            if (m->sceneSign == sign) return m;
        return nullptr;
    }
    // A showcase is known by the machine it is linked to; one without a machine is passed over.
    ToyPipeline* Showcase(int sign) {
        for (ToyPipeline* s : rt.world().FindObjectsOfType<ToyPipeline>())
            if (s->_machine && s->_machine->sceneSign == sign) return s;
        return nullptr;
    }
    // Counts the sources now sounding, so a clip started twice with an overlap counts as 2, and
    // one that has ended no longer counts.
    int Playing(const std::string& clip) {
        int n = 0;
        for (AudioSource* s : rt.world().FindObjectsOfType<AudioSource>())
            if (s->clipName == clip && s->isPlaying()) ++n;
        return n;
    }
    // The centre of a machine's window, where a child taps.
    Vec3 WindowOf(int sign) { return Machine(sign)->transform().position() + Vec3{0, 1, 0}; }
    Vec3 ShowcaseCentre(int sign) { return Showcase(sign)->transform().position() + Vec3{0, 1.2f, 0}; }
};

TEST_F(SelectSceneTest, TheSixMachinesStandInSlotOrderAllOpen) {
    Load();
    // signs is indexed by slot from the left, kinds by sign. Signs start at 1, so kinds has an
    // empty entry at 0. Slot 1 holds sign 4, whose kind is "vehicle".
    const int signs[6] = {2, 4, 3, 1, 5, 6};
    const char* kinds[7] = {"", "machine", "monster", "letter", "vehicle", "food", "jewelry"};
    ASSERT_EQ(carousel->m_Machines.size(), 6u);
    ASSERT_EQ(carousel->m_Pipeline.size(), 6u);
    Seconds(0.1);
    for (int slot = 0; slot < 6; ++slot) {
        auto* m = carousel->m_Machines[static_cast<size_t>(slot)]->gameObject().GetComponent<ToyMachine>();
        ASSERT_NE(m, nullptr);
        EXPECT_EQ(m->sceneSign, signs[slot]);
        EXPECT_EQ(m->toyKind, kinds[m->sceneSign]);
        EXPECT_TRUE(m->sceneReady) << m->SceneName();
        EXPECT_FALSE(m->shutter->activeSelf()) << m->SceneName();
    }
    EXPECT_FALSE(ToyMachine::SceneIsBuilt("e_07"));
    // front() is evaluated only when the expectation fails, and then the list has at least one
    // line.
    EXPECT_TRUE(problems.empty()) << problems.front();
}

TEST_F(SelectSceneTest, TheFirstMachineIsDrawnInTheThemeBoughtForItsKind) {
    // The saved theme counts from 0 and the picture's name from 1, so 4 is drawn as "-5". The
    // second machine has no saved theme and gets "-1".
    GameData::SetSceneTheme("machineSceneTheme", 4);
    Load();
    Seconds(0.1);
    EXPECT_EQ(Machine(1)->backSprite->sprite, "select_back-machine-5");
    EXPECT_EQ(Machine(2)->backSprite->sprite, "select_back-monster-1");
}

TEST_F(SelectSceneTest, AFreshGameStartsOnTheSecondMachineAndATapOnItOpensTheSeaMachine) {
    Load();
    // Lets the opening movement finish; taps count only once canSlide is true.
    Seconds(2);
    ASSERT_TRUE(carousel->canSlide);
    ASSERT_EQ(carousel->currentMachine.get(), &Machine(2)->transform());
    EXPECT_NEAR(carousel->targetPanel->position().x, 15.6f, 1e-3);
    EXPECT_FALSE(Machine(2)->shutter->activeSelf());
    Tap(WindowOf(2));
    EXPECT_EQ(Playing(ToyMachine::kNotYet), 0);
    EXPECT_EQ(Playing("catcher_click"), 1);
    EXPECT_EQ(App::Level()->loadingSceneName(), "e_02");
    Seconds(4);
    EXPECT_EQ(rt.world().activeScene(), "e_02");
    // The save holds the sign less one: machine 2 is kept as 1. The other tests use this when they
    // save 0 to start on machine 1 or 5 to start on machine 6.
    EXPECT_EQ(GameData::GetSelectSceneSign(), 1);
    EXPECT_TRUE(problems.empty()) << problems.front();
}

// The game's content with the jewel machine's scene (and its archive) left out, as a partly
// installed game would have it: every other file is a link to the baked one.
class SelectSceneWithoutJewelsTest : public SelectSceneTest {
protected:
    static std::filesystem::path Dir() {
        return std::filesystem::temp_directory_path() / ("toyclaw-nojewels-" + std::to_string(::getpid()));
    }
    // Runs before the suite's first test object is made, so its Runtime already reads the folder
    // set here.
    static void SetUpTestSuite() {
        namespace fs = std::filesystem;
        const fs::path baked = fs::path(contentDir);
        const fs::path dir = Dir();
        fs::remove_all(dir);
        for (const auto& entry : fs::directory_iterator(baked)) {
            const std::string name = entry.path().filename().string();
            // Only these two folders are made anew and filled link by link, since a file can't be
            // left out of a folder that is itself a link. All the rest is linked whole.
            if (name != "Scenes" && name != "StreamingAssets") {
                fs::create_directories(dir);
                fs::create_symlink(entry.path(), dir / name);
                continue;
            }
            fs::create_directories(dir / name);
            for (const auto& file : fs::directory_iterator(entry.path()))
                if (file.path().stem() != "e_06") fs::create_symlink(file.path(), dir / name / file.path().filename());
        }
        contentDir = dir.string();
    }
    // contentDir is shared with the plain SelectSceneTest suite, which would look in a removed
    // folder if the baked path were not put back.
    static void TearDownTestSuite() {
        std::filesystem::remove_all(Dir());
        contentDir = std::string(TOYCLAW_BUILD_DIR) + "/content";
    }
};

TEST_F(SelectSceneWithoutJewelsTest, ATapOnAShutteredMachineOnlySaysNotYetEachTime) {
    GameData::SetSelectSceneSign(5);
    Load();
    Seconds(2);
    ASSERT_TRUE(carousel->canSlide);
    ASSERT_EQ(carousel->currentMachine.get(), &Machine(6)->transform());
    ASSERT_TRUE(Machine(6)->shutter->activeSelf());
    Tap(WindowOf(6));
    EXPECT_EQ(Playing(ToyMachine::kNotYet), 1);
    // Short enough that the first "not yet" is still sounding, so the second tap brings the count
    // to 2.
    Seconds(0.1);
    Tap(WindowOf(6));
    EXPECT_EQ(Playing(ToyMachine::kNotYet), 2);
    EXPECT_TRUE(carousel->canSlide);
    EXPECT_FALSE(App::Level()->busy());
    EXPECT_EQ(Playing("catcher_click"), 0);
    Seconds(2);
    EXPECT_EQ(rt.world().activeScene(), "selectscene");
    // A refused tap must not change the saved machine either.
    EXPECT_EQ(GameData::GetSelectSceneSign(), 5);
    EXPECT_TRUE(problems.empty()) << problems.front();
}

TEST_F(SelectSceneTest, TwoQuickTapsOnTheCentredFirstMachineEnterItOnce) {
    GameData::SetSelectSceneSign(0);
    Load();
    Seconds(2);
    ASSERT_EQ(carousel->currentMachine.get(), &Machine(1)->transform());
    Tap(WindowOf(1));
    // Comes right after the first tap, when the scene is already being left. One click sound and
    // one loading scene show that it was ignored.
    Tap(WindowOf(1));
    EXPECT_FALSE(carousel->canSlide);
    EXPECT_EQ(Playing("catcher_click"), 1);
    EXPECT_TRUE(App::Level()->busy());
    EXPECT_EQ(App::Level()->loadingSceneName(), "e_01");
    EXPECT_EQ(GameData::GetSelectSceneSign(), 0);
    // A drag now does nothing either.
    Vec3 before = carousel->targetPanel->position();
    rt.input().QueueFingerDown(0, Screen({0, 0, 0}));
    rt.Frame(kFrame);
    rt.input().QueueFingerMove(0, Screen({3, 0, 0}));
    Seconds(0.2);
    rt.input().QueueFingerUp(0, Screen({3, 0, 0}));
    rt.Frame(kFrame);
    // Compared exactly: the panel must not have moved at all.
    EXPECT_EQ(carousel->targetPanel->position().x, before.x);
    Seconds(4);
    EXPECT_EQ(rt.world().activeScene(), "e_01");
}

TEST_F(SelectSceneTest, ATapOnAMachineBesideTheCentreOnlyCentresIt) {
    Load();
    Seconds(2);
    // Slot 1 (the fourth machine) stands 6.3 to the right of the centred one.
    Tap(WindowOf(4));
    // Looked at before any more time passes: the target has already changed while the panel is
    // still on its way.
    EXPECT_TRUE(carousel->isTween);
    EXPECT_EQ(carousel->currentMachine.get(), &Machine(4)->transform());
    EXPECT_EQ(Playing(ToyMachine::kNotYet), 0);
    Seconds(0.7);
    // The panel moves left by the distance between the two machines: 15.6 - 6.3 = 9.3.
    EXPECT_NEAR(carousel->targetPanel->position().x, 9.3f, 1e-3);
    EXPECT_EQ(carousel->targetPipeline.get(), &Showcase(4)->transform());
    EXPECT_TRUE(carousel->canSlide);
}

TEST_F(SelectSceneTest, TheWelcomePresentGivesTheStarterToyIntoItsShowcaseAndNeverComesBack) {
    GameData::SetSelectSceneSign(0);
    Load();
    Seconds(2);
    auto* box = rt.world().FindObjectOfType<PresentBox>();
    ASSERT_NE(box, nullptr);
    ToyPipeline* first = Showcase(1);
    EXPECT_TRUE(first->shownToys.empty());
    EXPECT_TRUE(first->emptyLook->activeSelf());
    // One tap must do it all at once: the save, the showcase's list and its empty look are checked
    // before another frame runs.
    Tap(box->transform().position() + Vec3{0, 0.6f, 0});
    EXPECT_TRUE(GameData::IsPresentBoxOpened());
    EXPECT_EQ(GameData::GetToyGot("machine-1-1"), 1);
    EXPECT_EQ(GameData::GetToyCount("machine"), 1);
    EXPECT_EQ(GameData::GetLastToyName("machine"), "machine-1-1");
    EXPECT_EQ(first->shownToys, std::vector<std::string>{"machine-1-1"});
    EXPECT_FALSE(first->emptyLook->activeSelf());
    // The box is UI: tapping it neither dragged nor entered anything.
    EXPECT_TRUE(carousel->canSlide);
    EXPECT_FALSE(App::Level()->busy());
    Seconds(1.5);
    EXPECT_FALSE(box->gameObject().activeSelf());
    // The other kinds have no toys to give yet: their cases stay empty.
    EXPECT_TRUE(Showcase(2)->shownToys.empty());
    EXPECT_TRUE(problems.empty()) << problems.front();

    // Loaded again in the same Runtime, so the save is the one just written.
    ASSERT_TRUE(rt.LoadScene("selectscene"));
    Seconds(0.1);
    // The argument true includes inactive objects; without it the closed box would not be found
    // and the pointer would be null.
    EXPECT_FALSE(rt.world().FindObjectOfType<PresentBox>(true)->gameObject().activeSelf());
}

TEST_F(SelectSceneTest, TheShowcaseShowsTheLastToyWonFirstAndTheToysSloshWhenThePanelIsDragged) {
    // Counts the welcome present as opened, so its starter toy can't change what the showcase
    // holds.
    GameData::SetPresentBoxOpened(true);
    for (const char* toy : {"machine-1-1", "machine-2-3", "machine-7-2", "machine-9-1", "machine-12-2"})
        GameData::SetToyGot(toy, 1);
    GameData::SetLastToyName("machine", "machine-9-1");
    GameData::SetSelectSceneSign(0);
    Load();
    Seconds(2);
    ToyPipeline* first = Showcase(1);
    // The last toy won comes first and the others follow in album order, four at most: of the five
    // owned, "machine-12-2" is left out.
    EXPECT_EQ(first->shownToys, (std::vector<std::string>{"machine-9-1", "machine-1-1", "machine-2-3", "machine-7-2"}));
    std::vector<Rigidbody2D*> bodies;
    for (Rigidbody2D* b : first->gameObject().GetComponentsInChildren<Rigidbody2D>()) bodies.push_back(b);
    ASSERT_EQ(bodies.size(), 4u);
    // They settle on the cushion inside the raised case.
    float floor = first->transform().position().y + 0.82f;
    for (Rigidbody2D* b : bodies) {
        EXPECT_GT(b->position().y, floor) << b->gameObject().name();
        EXPECT_LT(b->position().y, floor + 1.5f);
    }
    // A drag to the left: the effector pushes them right, against the motion, inside the case.
    auto* wind = rt.world().FindObjectOfType<AreaEffector2D>();
    rt.input().QueueFingerDown(0, Screen({0, 2, 0}));
    rt.Frame(kFrame);
    // Taken after the finger is down but before it moves, so moved below measures the drag alone.
    float caseX = first->transform().position().x;
    for (int i = 1; i <= 20; ++i) {
        // Twenty steps of 0.15 carry the finger 3 units to the left in a third of a second.
        rt.input().QueueFingerMove(0, Screen({-0.15f * i, 2, 0}));
        rt.Frame(kFrame);
    }
    EXPECT_EQ(wind->forceMagnitude, 18);
    // Angle 0 points along +x, against the drag.
    EXPECT_EQ(wind->forceAngle, 0);
    float moved = first->transform().position().x - caseX;
    float sum = 0;
    for (Rigidbody2D* b : bodies) {
        // Measured from the case, which is moving itself. Positions in the world would mostly show
        // the panel's motion.
        sum += b->position().x - first->transform().position().x;
        EXPECT_LT(std::fabs(b->position().x - first->transform().position().x), 2.4f);
    }
    EXPECT_LT(moved, 0);
    EXPECT_GT(sum / 4, -0.5f);  // the toys lean right in the case while it goes left
    rt.input().QueueFingerUp(0, Screen({-3, 2, 0}));
    // Once the finger is up and the panel is at rest, the push must be gone.
    Seconds(1);
    EXPECT_EQ(wind->forceMagnitude, 0);
}

TEST_F(SelectSceneTest, ATapOnTheCentredShowcaseOpensItsAlbumOnlyWhenTheAlbumIsInTheGame) {
    GameData::SetSelectSceneSign(0);
    Load();
    Seconds(2);
    // A tap on a lowered showcase beside the centred one centres the machine above it.
    Tap(Showcase(5)->transform().position() + Vec3{0, 2, 0});
    EXPECT_EQ(carousel->currentMachine.get(), &Machine(5)->transform());
    Seconds(0.7);
    // The centred showcase has risen to this height by now, which is why the next tap aims 1.2
    // above its position where the lowered one was hit at 2.
    EXPECT_NEAR(Showcase(5)->transform().localPosition().y, -6.9f, 1e-3);
    Tap(ShowcaseCentre(5));
    // Which result is right depends on whether the album's scene is in the baked content, so both
    // are covered.
    if (ToyMachine::SceneIsBuilt("collection_5")) {
        // The sweets machine's album is in the game: its showcase opens it and the carousel goes.
        EXPECT_EQ(Playing(ToyMachine::kNotYet), 0);
        EXPECT_FALSE(carousel->canSlide);
        EXPECT_EQ(App::Level()->loadingSceneName(), "collection_5");
        return;
    }
    EXPECT_EQ(Playing(ToyMachine::kNotYet), 1);
    // Lets the first "not yet" end, so that the count of 1 below belongs to the second showcase's
    // tap alone.
    Seconds(1);

    Tap(WindowOf(1));
    Seconds(0.7);
    Tap(ShowcaseCentre(1));
    if (ToyMachine::SceneIsBuilt("collection_1")) {
        EXPECT_FALSE(carousel->canSlide);
        EXPECT_EQ(App::Level()->loadingSceneName(), "collection_1");
    } else {
        EXPECT_EQ(Playing(ToyMachine::kNotYet), 1);
        EXPECT_TRUE(carousel->canSlide);
        EXPECT_FALSE(App::Level()->busy());
    }
}

TEST_F(SelectSceneTest, ADragThatEndsOverTheCentredMachineDoesNotEnterIt) {
    GameData::SetSelectSceneSign(0);
    Load();
    Seconds(2);
    Vec3 at = WindowOf(1);
    rt.input().QueueFingerDown(0, Screen(at));
    rt.Frame(kFrame);
    // Ten steps of 0.08 make 0.8 units: enough to count as a drag, too little to bring the next
    // machine to the centre.
    for (int i = 1; i <= 10; ++i) {
        rt.input().QueueFingerMove(0, Screen(at + Vec3{0.08f * i, 0, 0}));
        rt.Frame(kFrame);
    }
    // Without this the expectations below could pass for a finger that never became a drag.
    ASSERT_TRUE(carousel->_isFingerDraging);
    rt.input().QueueFingerUp(0, Screen(at + Vec3{0.8f, 0, 0}));
    rt.Frame(kFrame);
    EXPECT_TRUE(carousel->canSlide);
    EXPECT_FALSE(App::Level()->busy());
    EXPECT_EQ(Playing("catcher_click"), 0);
    // It snaps back to the machine it was on.
    Seconds(0.4);
    EXPECT_EQ(carousel->currentMachine.get(), &Machine(1)->transform());
    EXPECT_NEAR(carousel->targetPanel->position().x, -3.1f, 1e-3);
}

TEST_F(SelectSceneTest, SceneryOutOfViewIsSwitchedOffAndNamedSoAndComesOnWhenTheScreenWidens) {
    Load();
    Seconds(0.2);
    // The argument true brings in the inactive ones too, as scenery out of view may be switched
    // off.
    auto ranges = rt.world().FindObjectsOfType<VisibleRange>(true);
    ASSERT_EQ(ranges.size(), 2u);
    Transform* root = VisibleRange::VisibleRoot();
    ASSERT_NE(root, nullptr);
    // Half the width of the view in world units: orthographicSize is half its height.
    float half = Camera::main(rt)->orthographicSize * Camera::main(rt)->aspect();
    for (VisibleRange* v : ranges) {
        EXPECT_EQ(v->transform().parent(), root);
        // One unit of margin: scenery whose centre lies less than 1 beyond the edge still counts
        // as in view.
        bool inView = std::fabs(v->transform().position().x) - 1 < half;
        EXPECT_EQ(v->_Target->activeSelf(), inView) << v->baseName;
        EXPECT_EQ(v->gameObject().name(), (inView ? "( 0 0 )   " : "( -  - )   ") + v->baseName);
        EXPECT_FALSE(inView) << "a 16:9 screen shows no side scenery";
    }
    // About 2.17:1 against 1.78:1 for 16:9. The height in world units stays, so the view becomes
    // some 22% wider and reaches both pieces.
    rt.system().SetScreenSize(2340, 1080);
    Seconds(0.1);
    for (VisibleRange* v : ranges) {
        EXPECT_TRUE(v->_Target->activeSelf()) << v->baseName;
        EXPECT_EQ(v->gameObject().name(), "( 0 0 )   " + v->baseName);
    }
}

}  // namespace
