// The album button of a machine scene: its place under the coin counter and its breathing,
// the picture of the toy caught last (told by the round controller's event, as the first
// machine binds it), and opening the album panel (or not, without one).
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "framework/App.h"
#include "framework/MgrAudio.h"
#include "platform/audio/AudioClip.h"
#include "platform/audio/AudioModule.h"
#include "menus/CollectionOpenBtn.h"
#include "platform/Runtime.h"
#include "platform/audio/AudioSource.h"
#include "platform/render/Camera.h"
#include "platform/scene/SceneLoader.h"
#include "platform/ui/UIBoxCollider.h"
#include "play/AwardPlane.h"
#include "play/CapsuleToys.h"
#include "play/GameManage.h"

namespace {

// Drives the album button in three settings: a bare world the fixture builds, the baked template,
// and the baked first machine. A toy name goes in by ShowLatestToy or by closing an award on the
// round controller, and comes out as the one active picture in toys and as shownToyIndex. Nothing
// moves by itself: time passes only in rt.Advance and rt.Frame, so a delay is checked just before
// and just after its moment. Where the button has no album or no toy to show, the sign of it is
// one more line in logs.
class CollectionOpenBtnTest : public ::testing::Test {
protected:
    Runtime rt;
    CollectionOpenBtn* button = nullptr;
    GameManage* round = nullptr;
    std::vector<std::string> logs;

    void SetUp() override {
        rt.log().AddSink([this](double, LogLevel, const std::string& text) { logs.push_back(text); });
        App::EnsureRoot();
        // 800 samples at 8000 Hz make a clip of 0.1 s. The opening test later looks for a scene
        // source of this name.
        rt.Module<AudioModule>().AddClip(AudioClip::FromFloat("store_click", std::vector<float>(800, 0.2f), 1, 8000));
        rt.world().CreateObject("Main Camera")->AddComponent<Camera>()->orthographicSize = 7.2f;
        round = rt.world().CreateObject("GameManage")->AddComponent<GameManage>();
        GameObject* g = rt.world().CreateObject("CollectionOpenBtn");
        button = g->AddComponent<CollectionOpenBtn>();
        // Twenty rows of three toys. Only picture 0 starts active, so Shown() begins as {0} and a
        // change is told from no change.
        for (int i = 0; i < 60; ++i) {
            GameObject* picture = rt.world().CreateObject("machine_toy_icon" + std::to_string(i), &g->transform());
            picture->SetActive(i == 0);
            button->toys.emplace_back(&picture->transform());
        }
    }
    // Gives every active index, not just the first, so an old picture left on beside the new one
    // fails the comparison too.
    std::vector<int> Shown() const {
        std::vector<int> out;
        for (size_t i = 0; i < button->toys.size(); ++i)
            if (button->toys[i]->gameObject().activeSelf()) out.push_back(static_cast<int>(i));
        return out;
    }
};

// The index is 3 * row + column - 4, counted from zero: "machine-2-3" gives 6 + 3 - 4 = 5 and
// "machine-20-3" gives 60 + 3 - 4 = 59, the last picture. The kind before the first dash plays no
// part, and a suffix may be repeated. A missing or non-numeric part, row 0 or column 4 gives -1.
TEST_F(CollectionOpenBtnTest, ToyIndexIsThreeRowsPlusTheColumnLessFourWithoutTheCloneSuffix) {
    struct Case {
        const char* name;
        int index;
    };
    for (const Case& c : {Case{"machine-2-3", 5}, Case{"machine-1-1", 0}, Case{"machine-20-3", 59},
                          Case{"machine-2-3(Clone)", 5}, Case{"jewelry-6-3(Clone)(Clone)", 17},
                          Case{"machine-2", -1}, Case{"machine-x-1", -1}, Case{"machine-2-4", -1},
                          Case{"machine-0-2", -1}, Case{"", -1}}) {
        EXPECT_EQ(CollectionOpenBtn::ToyIndex(c.name), c.index) << c.name;
    }
}

TEST_F(CollectionOpenBtnTest, TheLatestToysPictureReplacesTheShownOneAfterTheDelay) {
    button->ShowLatestToy("machine-2-3(Clone)", 1);
    // 0.95 s and then 1.05 s lie on either side of the one-second delay: the old picture must
    // still be there at the first and be gone at the second.
    rt.Advance(0.95);
    EXPECT_EQ(Shown(), std::vector<int>{0});
    rt.Advance(0.1);
    EXPECT_EQ(Shown(), std::vector<int>{5});
    EXPECT_EQ(button->shownToyIndex, 5);

    button->ShowLatestToy("machine-20-1", 0);
    // With a delay of 0 a little time is still let pass before looking. Row 20, column 1 is 60 + 1
    // - 4 = 57.
    rt.Advance(0.05);
    EXPECT_EQ(Shown(), std::vector<int>{57});
    // A name that is no toy of the album leaves the picture as it is.
    button->ShowLatestToy("machine-21-1", 0);
    // Row 21 would come to 63 + 1 - 4 = 60, one past the last of the 60 pictures.
    rt.Advance(0.05);
    EXPECT_EQ(Shown(), std::vector<int>{57});
    EXPECT_EQ(button->shownToyIndex, 57);
}

TEST_F(CollectionOpenBtnTest, TheRoundsAwardedToyIsShownASecondAfterTheAwardCloses) {
    size_t before = logs.size();
    button->ShowAwardedToy();
    EXPECT_EQ(logs.size(), before + 1) << "nothing awarded yet: said, and nothing changes";
    // Waits past the usual one-second delay, so a change that was only put off would show here.
    rt.Advance(1.1);
    EXPECT_EQ(Shown(), std::vector<int>{0});

    // Bound only now, so the call above was a direct one and from here on the picture changes
    // through the round's event alone.
    round->toyAwardedEvent.AddListener([this] { button->ShowAwardedToy(); });
    auto* toy = rt.world().CreateObject("machine-4-1(Clone)")->AddComponent<CapsuleToys>();
    round->AwardClosed(toy);
    rt.Advance(0.95);
    EXPECT_EQ(Shown(), std::vector<int>{0});
    rt.Advance(0.1);
    // "machine-4-1" is 12 + 1 - 4 = 9.
    EXPECT_EQ(Shown(), std::vector<int>{9});
    round->AwardClosed(nullptr);  // a coin award
    rt.Advance(1.1);
    EXPECT_EQ(Shown(), std::vector<int>{9});
}

// Its place by the screen's edge is the scene's (a screen anchor).
TEST_F(CollectionOpenBtnTest, BreathesEndlessly) {
    rt.Frame(1.0 / 60);
    rt.Advance(0.5);
    // A breath lasts one second: widest and lowest at 0.5 s, back to scale 1 at 1 s. The look at
    // 1.5 s tells a loop from a single breath.
    Vec3 s = button->transform().localScale();
    EXPECT_NEAR(s.x, 1.08f, 0.01f);
    EXPECT_NEAR(s.y, 0.92f, 0.01f);
    rt.Advance(0.5);
    EXPECT_NEAR(button->transform().localScale().x, 1, 0.01f);
    rt.Advance(0.5);
    EXPECT_NEAR(button->transform().localScale().x, 1.08f, 0.01f) << "endless";
}

TEST_F(CollectionOpenBtnTest, OpeningStopsPlayAndHandsOverToTheAlbumButWithoutAnAlbumPlayGoesOn) {
    auto* music = rt.world().CreateObject("Music")->AddComponent<AudioSource>();
    rt.Frame(1.0 / 60);
    size_t before = logs.size();
    // No collectionPlane is set yet, so this click must leave the round playable and add exactly
    // one log line.
    button->OnOpenClick();
    EXPECT_TRUE(round->CanPlay());
    EXPECT_FLOAT_EQ(music->volume, 1);
    EXPECT_EQ(logs.size(), before + 1);

    GameObject* panel = rt.world().CreateObject("CollectionPlane");
    int opened = 0;
    button->openedEvent.AddListener([&] { ++opened; });  // the album's count, in a scene
    panel->SetActive(false);
    GameObject* back = rt.world().CreateObject("BackButton", &panel->transform());
    auto* backTouch = back->AddComponent<UIBoxCollider>();
    // Switched off first, so that finding it enabled after the click shows that the opening did
    // it.
    backTouch->SetEnabled(false);
    button->collectionPlane = panel;
    button->backBtn = Ref<UIBoxCollider>(backTouch);

    button->OnOpenClick();
    EXPECT_TRUE(panel->activeSelf());
    EXPECT_FALSE(round->CanPlay());
    EXPECT_TRUE(backTouch->enabled());
    EXPECT_EQ(opened, 1);
    EXPECT_FLOAT_EQ(music->volume, 1) << "the album turns the sounds down, told by openedEvent";
    EXPECT_NE(App::Audio()->SceneSource("store_click"), nullptr);

    // The panel is active now, and that alone must keep a second click from raising openedEvent
    // again.
    button->OnOpenClick();
    EXPECT_EQ(opened, 1) << "ignored while the album is open";
}

// The baked button: a picture per toy in album order, none shown before a catch, and a tap on
// the button where the camera shows it reaches its click.
TEST(CollectionOpenBtnTemplateTest, PicturesInAlbumOrderAndATapOnTheButtonOpens) {
    RuntimeSettings s;
    s.contentDir = std::string(TOYCLAW_BUILD_DIR) + "/content";
    s.forceDebugLog = true;  // the button's only word without an album is its log line
    Runtime rt(s);
    std::vector<std::string> logs;
    rt.log().AddSink([&logs](double, LogLevel, const std::string& text) { logs.push_back(text); });
    App::EnsureRoot();
    // The test later asks Camera::main where the button stands on the screen, so a camera has to
    // exist beside the template.
    rt.world().CreateObject("Main Camera")->AddComponent<Camera>()->orthographicSize = 7.2f;
    GameObject* root = rt.Instantiate("Panels/CollectionOpenBtn");
    for (auto& e : rt.lastLoadErrors()) ADD_FAILURE() << e.ToString();
    ASSERT_NE(root, nullptr);
    auto* button = root->GetComponent<CollectionOpenBtn>();
    ASSERT_NE(button, nullptr);
    ASSERT_EQ(button->toys.size(), 60u);
    // Walks the toys by row and column. 3 * (n - 1) + v - 1 is the same number ToyIndex gives, so
    // the picture's name proves that the baked order fits the index: n = 7, v = 2 is 19.
    for (int n = 1; n <= 20; ++n)
        for (int v = 1; v <= 3; ++v) {
            Transform* picture = button->toys[static_cast<size_t>(3 * (n - 1) + v - 1)].get();
            ASSERT_NE(picture, nullptr);
            EXPECT_EQ(picture->gameObject().name(), "machine_toy_icon-" + std::to_string(n) + "-" + std::to_string(v));
            EXPECT_FALSE(picture->gameObject().activeSelf()) << "no toy shown before a catch";
        }
    button->ShowLatestToy("machine-7-2(Clone)", 0);
    rt.Frame(1.0 / 60);
    rt.Frame(1.0 / 60);
    EXPECT_TRUE(button->toys[19]->gameObject().activeSelf());
    EXPECT_EQ(button->toys[19]->gameObject().name(), "machine_toy_icon-7-2");

    Vec3 at = Camera::main(rt)->WorldToScreenPoint(button->transform().position());
    size_t before = logs.size();
    // Screen y grows upwards, so this point is 20 pixels right of and below the button's own
    // position. Down and up are both queued before one frame, which must be enough for a click.
    rt.input().QueueFingerDown(1, {at.x + 20, at.y - 20});
    rt.input().QueueFingerUp(1, {at.x + 20, at.y - 20});
    rt.Frame(1.0 / 60);
    // Must stop the test when it fails, since logs.back() below would then be some other line, or
    // there would be none.
    ASSERT_EQ(logs.size(), before + 1) << "the click reached the button";
    EXPECT_NE(logs.back().find("no album panel"), std::string::npos) << logs.back();
}

// The first machine as authored: a toy won on the award panel reaches the album button
// through the scene's binding of the round controller's event.
TEST(CollectionOpenBtnSceneTest, TheFirstMachineShowsTheToyJustWon) {
    RuntimeSettings s;
    s.contentDir = std::string(TOYCLAW_BUILD_DIR) + "/content";
    Runtime rt(s);
    App::Instance();
    ASSERT_TRUE(rt.LoadScene("e_01"));
    for (auto& e : rt.lastLoadErrors()) ADD_FAILURE() << e.ToString();
    auto* button = rt.world().FindObjectOfType<CollectionOpenBtn>();
    GameManage* round = GameManage::Instance();
    ASSERT_TRUE(button && round);
    auto* award = rt.world().FindObjectOfType<AwardPlane>();
    ASSERT_NE(award, nullptr);
    EXPECT_EQ(award->collectionBtn.get(), &button->transform()) << "where won toys fly";
    rt.Frame(1.0 / 60);
    auto* toy = rt.world().CreateObject("machine-2-3(Clone)")->AddComponent<CapsuleToys>();
    // No listener is added in this test: if the scene's own binding is missing, the picture at
    // index 5 stays off.
    round->AwardClosed(toy);
    rt.Advance(1.1);
    EXPECT_TRUE(button->toys[5]->gameObject().activeSelf());
    EXPECT_EQ(button->shownToyIndex, 5);
}

}  // namespace
