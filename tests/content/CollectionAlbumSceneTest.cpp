// The first machine's album scene as a child meets it: the count of owned toys, silhouettes
// and toys made only for the slots in view, a tap that bounces a slot and lets its toy perform
// in the zoom display, the toy tapped before falling silent, and the back button.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "behaviours/SlideToysPlane.h"
#include "framework/App.h"
#include "framework/GameData.h"
#include "framework/MgrAudio.h"
#include "menus/CollectionManage.h"
#include "menus/CollectionToys.h"
#include "platform/Runtime.h"
#include "platform/audio/AudioSource.h"
#include "platform/render/Camera.h"
#include "platform/render/SpriteRenderer.h"
#include "platform/render/TextMesh.h"
#include "platform/scene/SceneLoader.h"
#include "platform/ui/UIBoxCollider.h"
#include "play/CapsuleToys.h"
#include "play/GameManage.h"

namespace {

// One step of game time. The tests state waits in seconds, and Seconds() turns them into whole
// frames of this length, so 0.1 s is 6 frames.
constexpr double kFrame = 1.0 / 60;

// Plays the album through a real Runtime: owned toys are stored, the scene is loaded, fingers are
// queued as input and game time is stepped frame by frame. Load() must run before a test uses
// album, Slot() or Tap(), since these need the scene's objects and its camera. Warnings and errors
// gather in problems from SetUp on, and many tests end by requiring that list to be empty.
class CollectionAlbumSceneTest : public ::testing::Test {
protected:
    RuntimeSettings Settings() {
        RuntimeSettings s;
        s.contentDir = std::string(TOYCLAW_BUILD_DIR) + "/content";
        s.forceDebugLog = true;  // every warning and error is heard
        return s;
    }
    Runtime rt{Settings()};
    // Set by Load() and owned by the scene, not by the fixture. It stays null in the panel test,
    // which loads another scene and finds its own CollectionManage.
    CollectionManage* album = nullptr;
    std::vector<std::string> problems;  // warnings and errors

    void SetUp() override {
        // The sink is added before App::Instance() is called, so a warning logged from that call
        // onwards is collected too.
        rt.log().AddSink([this](double, LogLevel level, const std::string& text) {
            if (level != LogLevel::Log) problems.push_back(text);
        });
        App::Instance();
    }
    void Load(const std::vector<std::string>& owned) {
        // Toys are stored before the scene loads, so the album already finds them when it starts.
        for (const std::string& toy : owned) GameData::SetToyGot(toy, 1);
        // A fatal assertion in a helper ends the helper, not the test that called it: after a
        // failure here the test goes on with album still null.
        ASSERT_TRUE(rt.LoadScene("collection_1"));
        for (auto& e : rt.lastLoadErrors()) ADD_FAILURE() << e.ToString();
        album = CollectionManage::Instance();
        ASSERT_NE(album, nullptr);
        Seconds(0.1);
    }
    void Seconds(double s) {
        // Adding 0.5 rounds to the nearest frame. Without it a quotient such as 20.9999 for 0.35 s
        // would be cut to 20 frames instead of 21.
        for (int i = 0; i < static_cast<int>(s / kFrame + 0.5); ++i) rt.Frame(kFrame);
    }
    CollectionToys* Slot(const std::string& name) {
        // Passing true takes in inactive objects, so a slot is found even while it is switched
        // off.
        for (auto* slot : rt.world().FindObjectsOfType<CollectionToys>(true))
            if (slot->gameObject().name() == name) return slot;
        ADD_FAILURE() << "no slot " << name;
        return nullptr;
    }
    Vec2 Screen(Vec3 world) {
        Vec3 p = Camera::main(rt)->WorldToScreenPoint(world);
        return {p.x, p.y};
    }
    void Tap(Vec3 world) {
        // The point is worked out once, before any frame runs. Press and release then share one
        // pixel even if the target starts to move or bounce, and the gesture cannot turn into a
        // drag.
        Vec2 at = Screen(world);
        rt.input().QueueFingerDown(0, at);
        // A frame runs between press and release, so the two arrive as separate input states. A
        // tap therefore costs two frames of game time.
        rt.Frame(kFrame);
        rt.input().QueueFingerUp(0, at);
        rt.Frame(kFrame);
    }
    int PlayingClips(const std::string& clip) {
        int n = 0;
        for (auto* s : rt.world().FindObjectsOfType<AudioSource>())
            if (s->clipName == clip && s->isPlaying()) ++n;
        return n;
    }
    static std::vector<std::string> AllToys(const std::string& kind) {
        std::vector<std::string> out;
        // 20 numbers times 3 variants gives the 60 names from KIND-1-1 to KIND-20-3, the total
        // that the counter shows after its slash.
        for (int n = 1; n <= 20; ++n)
            for (int v = 1; v <= 3; ++v) out.push_back(kind + "-" + std::to_string(n) + "-" + std::to_string(v));
        return out;
    }
};

TEST_F(CollectionAlbumSceneTest, TheCounterShowsTheOwnedToysOfTheAlbumsKindOutOfSixty) {
    struct Case {
        const char* label;
        std::vector<std::string> owned;
        const char* text;
    };
    std::vector<std::string> everyOther = AllToys("monster");  // another machine's toys do not count
    everyOther.push_back("machine-3-2");
    // The order matters: if toys carried over between cases, the third would read 60/60 after the
    // second instead of 1/60.
    for (const Case& c : {Case{"none", {}, "0/60"}, Case{"every toy", AllToys("machine"), "60/60"},
                          Case{"one and other kinds", everyOther, "1/60"}}) {
        SCOPED_TRACE(c.label);
        // Each case has its own Runtime beside the fixture's rt. App::Instance() is called again
        // once it exists and before any toy is stored.
        Runtime fresh(Settings());
        App::Instance();
        for (const std::string& toy : c.owned) GameData::SetToyGot(toy, 1);
        // The zero is skipped when the case owns machine-9-1, because it would overwrite the 1
        // just stored and leave 59 toys.
        if (std::find(c.owned.begin(), c.owned.end(), "machine-9-1") == c.owned.end())
            GameData::SetToyGot("machine-9-1", 0);  // a key at 0 is no toy
        ASSERT_TRUE(fresh.LoadScene("collection_1"));
        fresh.Frame(kFrame);
        CollectionManage* a = CollectionManage::Instance();
        ASSERT_NE(a, nullptr);
        EXPECT_EQ(a->toysCountText->text, c.text);
    }
}

TEST_F(CollectionAlbumSceneTest, ASlotEnabledAgainIsNotCountedAgainAndOwnedSlotsHideTheirSilhouette) {
    Load({"machine-1-1", "machine-2-3"});
    EXPECT_EQ(album->unlockToysNumber, 2);
    CollectionToys* slot = Slot("2-3");
    ASSERT_NE(slot, nullptr);
    EXPECT_EQ(slot->toyKey, "machine-2-3");
    EXPECT_TRUE(slot->isOwned);
    EXPECT_EQ(slot->GetComponent<SpriteRenderer>()->color.a, 0) << "the silhouette goes";
    EXPECT_EQ(Slot("2-2")->GetComponent<SpriteRenderer>()->color.a, 1) << "a toy not caught stays a silhouette";
    // Switching the slot off and on runs its enabling again. If that added to the count, the two
    // owned toys would read as 3.
    slot->gameObject().SetActive(false);
    slot->gameObject().SetActive(true);
    album->RefreshCount();
    EXPECT_EQ(album->unlockToysNumber, 2);
    EXPECT_EQ(album->toysCountText->text, "2/60");
    // The streamed part of a gtest assertion is evaluated only when it fails, so front() is not
    // called on an empty list.
    EXPECT_TRUE(problems.empty()) << problems.front();
}

TEST_F(CollectionAlbumSceneTest, ToysAreMadeOnlyForOwnedSlotsInViewAndSwitchedOffOutOfIt) {
    Load({"machine-1-1", "machine-2-2", "machine-20-3"});
    CollectionToys* top = Slot("1-1");
    CollectionToys* bottom = Slot("20-3");
    ASSERT_TRUE(top && bottom);
    ASSERT_NE(top->toy.get(), nullptr);
    EXPECT_TRUE(top->toy->gameObject().activeInHierarchy());
    EXPECT_EQ(&top->toy->transform().parent()->gameObject(), &top->gameObject());
    EXPECT_NEAR(top->toy->transform().localScale().x, 0.32f, 1e-4) << "fitted into the slot";
    EXPECT_EQ(bottom->toy.get(), nullptr) << "the last row is out of view: no toy yet";
    EXPECT_EQ(Slot("1-2")->toy.get(), nullptr) << "no toy for a silhouette";

    // Scrolled to the end: the last row's toy is made, the first row's is switched off.
    SlideToysPlane* plane = album->_slideToysPlane.get();
    // limitY holds the two ends of the scroll: y brings the last row into view and x, used further
    // down, the first. The panel is moved directly, without a drag, and the frames that follow let
    // the slots react.
    plane->targetPanel->SetPosition({0, plane->limitY.y, 0});
    Seconds(0.1);
    ASSERT_NE(bottom->toy.get(), nullptr);
    EXPECT_TRUE(bottom->toy->gameObject().activeInHierarchy());
    EXPECT_FALSE(top->toy->gameObject().activeSelf());
    plane->targetPanel->SetPosition({0, plane->limitY.x, 0});
    Seconds(0.1);
    EXPECT_TRUE(top->toy->gameObject().activeSelf());
    EXPECT_FALSE(bottom->toy->gameObject().activeSelf());
    int made = 0;
    // The comparison adds 1 per match. Inactive toys are searched as well, so a duplicate that was
    // made and then switched off would still be counted.
    for (auto* toy : rt.world().FindObjectsOfType<CapsuleToys>(true)) made += toy->gameObject().name() == "machine-1-1";
    EXPECT_EQ(made, 1) << "one toy per slot, however often it comes into view";
    EXPECT_TRUE(problems.empty()) << problems.front();
}

TEST_F(CollectionAlbumSceneTest, ATapShowsTheToyLargeAndPerformingAndTheNextPressClosesTheDisplay) {
    Load({"machine-2-2"});
    CollectionToys* slot = Slot("2-2");
    ASSERT_TRUE(slot && slot->toy);
    Tap(slot->transform().position());
    EXPECT_TRUE(slot->isBouncing);
    EXPECT_EQ(PlayingClips("click_toy"), 1);
    EXPECT_FALSE(album->canPress);
    EXPECT_FALSE(album->_slideToysPlane->canSlide) << "the album holds still under the display";
    ASSERT_TRUE(album->displayPlane->gameObject().activeSelf());
    ASSERT_NE(album->displayedToy.get(), nullptr);
    EXPECT_EQ(album->displayedToy->name(), "machine-2-2");
    EXPECT_NEAR(album->displayedToy->transform().localScale().x, 0.75f, 1e-4) << "its own scale ratio x 1.5";
    EXPECT_FALSE(album->displayArmed);
    // The waits add up along the display's timeline: armed by 0.3 s, performing by 0.55 s (due at
    // 0.5 s), voice heard by 0.7 s (due at 0.6 s).
    Seconds(0.3);
    EXPECT_TRUE(album->displayArmed);
    EXPECT_TRUE(album->gaussianBlur->activeSelf());
    Seconds(0.25);
    EXPECT_TRUE(slot->toy->IsInvoking("PlayAudio")) << "performing half a second after the tap";
    Seconds(0.15);  // its voice comes 0.1 s into the performance
    EXPECT_TRUE(App::Audio()->IsSoundPlaying("toy_machine_zoom"));

    // The press that closes the display taps nothing below it.
    Tap(Slot("2-1")->transform().position());
    // Closing has two stages: the display is disarmed at once, while its plane, toy and blur are
    // gone only after the following wait.
    EXPECT_FALSE(album->displayArmed);
    Seconds(0.35);
    EXPECT_FALSE(album->displayPlane->gameObject().activeSelf());
    EXPECT_EQ(album->displayedToy.get(), nullptr);
    EXPECT_FALSE(album->gaussianBlur->activeSelf());
    EXPECT_TRUE(album->canPress);
    EXPECT_TRUE(album->_slideToysPlane->canSlide);
    EXPECT_FALSE(Slot("2-1")->isBouncing);
    EXPECT_TRUE(problems.empty()) << problems.front();
}

TEST_F(CollectionAlbumSceneTest, TappingToyBStopsToyAAndTheSameToyTwiceRestartsIt) {
    Load({"machine-1-1", "machine-2-2"});
    CollectionToys* a = Slot("1-1");
    CollectionToys* b = Slot("2-2");
    ASSERT_TRUE(a && a->toy && b && b->toy);
    // Waits 0.6 s, past both the arming of the display and the start of the performance at 0.5 s,
    // then closes with a key so that no slot is touched. With the 0.4 s for closing, a call takes
    // about 1 s of game time.
    auto closeDisplay = [this] {
        Seconds(0.6);
        rt.input().QueueKeyDown("Space");
        rt.Frame(kFrame);
        rt.input().QueueKeyUp("Space");
        Seconds(0.4);
        ASSERT_TRUE(album->canPress);
    };
    Tap(a->transform().position());
    closeDisplay();
    ASSERT_TRUE(a->toy->IsInvoking("PlayAudio"));
    EXPECT_EQ(album->_slideToysPlane->m_lastToy.get(), a->toy.get());

    Tap(b->transform().position());
    EXPECT_FALSE(a->toy->IsInvoking("PlayAudio")) << "A falls silent at the tap on B";
    rt.Frame(kFrame);  // the voice's 5 ms fade
    EXPECT_FALSE(App::Audio()->IsSoundPlaying("toy_machine_pop"));
    EXPECT_FALSE(b->toy->IsInvoking("PlayAudio")) << "B starts half a second later";
    closeDisplay();
    EXPECT_TRUE(b->toy->IsInvoking("PlayAudio"));
    EXPECT_EQ(album->_slideToysPlane->m_lastToy.get(), b->toy.get());

    Seconds(3);  // 4.5 s into B's performance: a tap now gives it a whole one again
    Tap(b->transform().position());
    EXPECT_FALSE(b->toy->IsInvoking("PlayAudio"));
    closeDisplay();
    // The second tap came about 4 s after the first. Here about 4.5 s have passed since the second
    // and 8.5 s since the first, so an end still timed from the first performance would already
    // have struck.
    Seconds(3.5);
    EXPECT_TRUE(b->toy->IsInvoking("PlayAudio")) << "restarted, not ended by the first performance's clock";
}

TEST_F(CollectionAlbumSceneTest, ASilhouetteOnlyBouncesAndATapDuringTheBounceMakesNoSecondClick) {
    Load({});
    CollectionToys* slot = Slot("3-1");
    ASSERT_NE(slot, nullptr);
    Tap(slot->transform().position());
    EXPECT_TRUE(slot->isBouncing);
    EXPECT_TRUE(album->canPress) << "no toy: no display";
    EXPECT_EQ(album->displayedToy.get(), nullptr);
    // Only a few frames after the first tap, so the slot is still bouncing and the first click
    // still sounds. A second click would make the count 2.
    Tap(slot->transform().position());
    EXPECT_EQ(PlayingClips("click_toy"), 1);
    Seconds(0.5);
    EXPECT_FALSE(slot->isBouncing);
    EXPECT_NEAR(slot->transform().localScale().x, 1, 1e-4);
    EXPECT_NEAR(slot->transform().localScale().y, 1, 1e-4);
    Tap(slot->transform().position());
    EXPECT_TRUE(slot->isBouncing) << "bounces again once the first is over";
}

TEST_F(CollectionAlbumSceneTest, BackIsIgnoredWhileDraggingAndOtherwiseLeavesForTheSelectionScene) {
    Load({});
    GameObject* back = album->backButton.get();
    ASSERT_NE(back, nullptr);
    // Pixel 1280 is taken as the right edge of the screen and 10 as the distance from the camera.
    // The button has to sit 0.7 units in from that edge.
    float right = Camera::main(rt)->ScreenToWorldPoint({1280, 0, 10}).x;
    EXPECT_NEAR(back->transform().position().x, right - 0.7f, 1e-3);
    EXPECT_NEAR(back->transform().position().y, 6.7f, 1e-3);

    // The flag is set by hand and the handler called directly, so this checks the handler's own
    // guard and not whether a finger can reach the button.
    album->_slideToysPlane->isDraging = true;
    album->OnBackClick();
    EXPECT_TRUE(back->GetComponent<UIBoxCollider>()->enabled());
    EXPECT_EQ(rt.world().FindObjectsOfType<AudioSource>().size(), 0u) << "no click sound";
    album->_slideToysPlane->isDraging = false;

    Tap(back->transform().position());
    EXPECT_NE(App::Audio()->SceneSource("button_close_click"), nullptr);
    EXPECT_FALSE(back->GetComponent<UIBoxCollider>()->enabled()) << "one tap, one change";
    // Leaves time for the scene change. The objects of the album scene, back and album among them,
    // should not be used after this.
    Seconds(4);
    EXPECT_EQ(rt.world().activeScene(), "selectscene");
    EXPECT_TRUE(problems.empty()) << problems.front();
}

// The album as the panel of a machine scene, opened by the album button.
class AlbumPanelSceneTest : public CollectionAlbumSceneTest {};

TEST_F(AlbumPanelSceneTest, ItStopsPlayWhileOpenAndGivesBackOnlyTheSoundItTurnedDown) {
    GameData::SetToyGot("machine-4-1", 1);
    ASSERT_TRUE(rt.LoadScene("album_fixture"));
    for (auto& e : rt.lastLoadErrors()) ADD_FAILURE() << e.ToString();
    Seconds(0.1);
    // The panel waits switched off, so the search has to include inactive objects.
    GameObject* panel = rt.world().FindIncludingInactive("CollectionPlane");
    ASSERT_NE(panel, nullptr);
    EXPECT_FALSE(panel->activeSelf());
    auto* music = rt.world().Find("Music")->GetComponent<AudioSource>();
    // Made before the album opens, so that it is among the sources the album meets. A close that
    // set all volumes to 1 would make it audible.
    auto* faded = rt.world().CreateObject("FadedVoice")->AddComponent<AudioSource>();
    faded->volume = 0;  // a toy's voice at the end of its fade
    // Stored after the scene has loaded: the 2/60 below shows that the count is taken when the
    // panel opens, not at loading.
    GameData::SetToyGot("machine-5-2", 1);  // won before the album is opened

    Tap(rt.world().Find("CollectionOpenBtn")->transform().position());
    ASSERT_TRUE(panel->activeSelf());
    CollectionManage* albumOf = panel->GetComponentInChildren<CollectionManage>();
    ASSERT_NE(albumOf, nullptr);
    // With this flag off, the back button closes the panel and returns to play instead of leaving
    // for another scene.
    EXPECT_FALSE(albumOf->isBackTitle);
    EXPECT_EQ(albumOf->toysCountText->text, "2/60");
    EXPECT_FALSE(GameManage::Instance()->CanPlay());
    EXPECT_FLOAT_EQ(music->volume, 0.3f);
    Seconds(0.5);

    Tap(albumOf->backButton->transform().position());
    EXPECT_FALSE(panel->activeSelf());
    EXPECT_TRUE(GameManage::Instance()->CanPlay());
    EXPECT_FLOAT_EQ(music->volume, 1);
    EXPECT_FLOAT_EQ(faded->volume, 0) << "a voice that had faded out stays silent";

    Seconds(0.5);
    Tap(rt.world().Find("CollectionOpenBtn")->transform().position());
    ASSERT_TRUE(panel->activeSelf()) << "opens again";
    // In the album scene the button's collider stays off after the tap. Here the same panel is
    // used again, so reopening must find it on.
    EXPECT_TRUE(albumOf->backButton->GetComponent<UIBoxCollider>()->enabled());
    // Opening a second time counts afresh; adding to the earlier count would give 4/60.
    EXPECT_EQ(albumOf->toysCountText->text, "2/60");
    EXPECT_TRUE(problems.empty()) << problems.front();
}

}  // namespace
