// The album panel of the first machine as a child meets it: a tap on the album button opens
// a clean album (play stopped, the joystick and the button gone, the shop button asleep, the
// machine's sounds turned down but a voice that had faded out left silent), a toy just won is
// in it, and a tap on its back button gives everything back as it was.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "framework/App.h"
#include "menus/CollectionManage.h"
#include "menus/CollectionOpenBtn.h"
#include "menus/CollectionToys.h"
#include "platform/Runtime.h"
#include "platform/audio/AudioSource.h"
#include "platform/render/Camera.h"
#include "platform/render/SpriteRenderer.h"
#include "platform/render/TextMesh.h"
#include "platform/scene/SceneLoader.h"
#include "platform/ui/UIBoxCollider.h"
#include "play/AwardPlane.h"
#include "play/ClawHook.h"
#include "play/CoinRecord.h"
#include "play/GameManage.h"
#include "themes/ThemeShop.h"

namespace {

// Every wait and tap in the fixture advances the runtime by this one step, so the times in the
// test are game time and do not depend on how fast the host runs.
constexpr double kFrame = 1.0 / 60;

class MachineAlbumTest : public ::testing::Test {
protected:
    // Static because it supplies the initialiser of rt, which runs while the fixture is still
    // being constructed.
    static RuntimeSettings Settings() {
        RuntimeSettings s;
        s.contentDir = std::string(TOYCLAW_BUILD_DIR) + "/content";
        s.forceDebugLog = true;
        s.seed = 5;
        return s;
    }
    Runtime rt{Settings()};
    std::vector<std::string> problems;

    void SetUp() override {
        // Added before App::Instance and the scene load, so warnings raised while loading are
        // collected along with those from play.
        rt.log().AddSink([this](double, LogLevel level, const std::string& text) {
            if (level != LogLevel::Log) problems.push_back(text);
        });
        App::Instance();
        ASSERT_TRUE(rt.LoadScene("e_01"));
        for (auto& e : rt.lastLoadErrors()) ADD_FAILURE() << e.ToString();
    }
    // Rounds to whole frames: 1.7 s gives 102 frames. The added 0.5 keeps a quotient that lands
    // just under a whole number from losing a frame in the cast.
    void Seconds(double s) {
        for (int i = 0; i < static_cast<int>(s / kFrame + 0.5); ++i) rt.Frame(kFrame);
    }
    // Finger down and finger up go into separate frames, so a tap costs two frames. The checks
    // right after a tap therefore see a world that has already run the frame of the release.
    void TapWorld(Vec3 world) {
        Vec3 p = Camera::main(rt)->WorldToScreenPoint(world);
        rt.input().QueueFingerDown(0, {p.x, p.y});
        rt.Frame(kFrame);
        rt.input().QueueFingerUp(0, {p.x, p.y});
        rt.Frame(kFrame);
    }
};

TEST_F(MachineAlbumTest, TheAlbumButtonOpensACleanAlbumWithTheToyJustWonAndBackGivesEverythingBack) {
    Seconds(3);
    GameManage* round = GameManage::Instance();
    auto* button = rt.world().FindObjectOfType<CollectionOpenBtn>();
    auto* shop = rt.world().FindObjectOfType<ThemeShop>();
    auto* award = rt.world().FindObjectOfType<AwardPlane>();
    ASSERT_TRUE(round && button && shop && award && shop->UIROOT && shop->shopButton);
    ASSERT_TRUE(button->collectionPlane && button->backBtn);
    GameObject* panel = button->collectionPlane.get();
    // The true includes inactive objects, which is needed because the panel is still closed here.
    auto* album = panel->GetComponentInChildren<CollectionManage>(true);
    ASSERT_NE(album, nullptr);
    EXPECT_FALSE(panel->activeSelf()) << "closed until the button opens it";
    EXPECT_FALSE(album->isBackTitle);
    EXPECT_EQ(album->_themeShop.get(), shop);
    auto* shopTouch = shop->shopButton->GetComponent<UIBoxCollider>();
    ASSERT_NE(shopTouch, nullptr);

    // A toy won on the award panel, closed by a touch.
    round->ShowAward(1);
    // The panel needs this time before shownToyNames is read; the touch that follows closes it,
    // and CanPlay confirms that the round is free again.
    Seconds(1.7);
    ASSERT_EQ(award->shownToyNames.size(), 1u);
    const std::string won = award->shownToyNames[0];
    TapWorld({0, 0, 0});
    Seconds(2);
    ASSERT_TRUE(round->CanPlay());

    // While the shop is open, a tap on the album button opens no second panel.
    TapWorld(shop->shopButton->transform().position() + Vec3{0, 1, 0});
    // Without this check a tap that missed the shop would leave it closed, and the next tap would
    // not test the open-shop case at all.
    ASSERT_TRUE(shop->isShopOpen) << "the tap reached the shop button";
    TapWorld(button->transform().position());
    EXPECT_FALSE(panel->activeSelf());
    shop->Close();
    Seconds(0.5);
    ASSERT_FALSE(shop->isShopOpen);
    ASSERT_TRUE(round->CanPlay());

    // Three volumes cover the cases around the 0.3 limit: one above it, one silent and one already
    // below it at 0.2.
    auto* loud = rt.world().CreateObject("Loud")->AddComponent<AudioSource>();
    auto* faded = rt.world().CreateObject("FadedVoice")->AddComponent<AudioSource>();
    faded->volume = 0;  // a toy's voice at the end of its fade
    auto* quiet = rt.world().CreateObject("Quiet")->AddComponent<AudioSource>();
    quiet->volume = 0.2f;

    TapWorld(button->transform().position());
    ASSERT_TRUE(panel->activeSelf()) << "the tap reached the album button";
    EXPECT_FALSE(round->CanPlay());
    EXPECT_FALSE(shop->UIROOT->activeSelf()) << "the joystick and the drop button go";
    EXPECT_FALSE(shopTouch->enabled());
    ASSERT_TRUE(shop->_coinRecord && shop->_coinRecord->coinText);
    // Three sorting orders are compared, lowest first: coin text, backdrop, back button. The
    // counter is thus covered by the backdrop while the button stays visible on top.
    int backOrder = album->backButton->GetComponent<SpriteRenderer>()->sortingOrder;
    int backdropOrder = panel->transform().Find("Album/Backdrop")->gameObject().GetComponent<SpriteRenderer>()->sortingOrder;
    EXPECT_LT(shop->_coinRecord->coinText->sortingOrder, backdropOrder) << "the coin counter is off the back button";
    EXPECT_LT(backdropOrder, backOrder);
    // The expected rule is the smaller of the current volume and 0.3: 1 becomes 0.3, while 0 and
    // 0.2 stay as they are.
    EXPECT_FLOAT_EQ(loud->volume, 0.3f);
    EXPECT_FLOAT_EQ(faded->volume, 0) << "a faded voice is not revived";
    EXPECT_FLOAT_EQ(quiet->volume, 0.2f) << "nothing is turned up";
    // Sweeps the machine's own sources too, inactive ones included; the small slack absorbs float
    // rounding.
    for (AudioSource* s : rt.world().FindObjectsOfType<AudioSource>(true))
        EXPECT_LE(s->volume, 0.3f + 1e-6f) << s->gameObject().name();
    EXPECT_EQ(album->toysCountText->text, "1/60");
    // Keeps what follows the first dash, so "a-b" gives "b". With no dash, npos + 1 wraps to 0 and
    // the whole name is used.
    std::string slotName = won.substr(won.find('-') + 1);
    CollectionToys* slot = nullptr;
    for (auto* s : rt.world().FindObjectsOfType<CollectionToys>(true))
        if (s->gameObject().name() == slotName) slot = s;
    ASSERT_NE(slot, nullptr) << slotName;
    EXPECT_TRUE(slot->isOwned) << won;
    auto* silhouette = slot->GetComponent<SpriteRenderer>();
    ASSERT_NE(silhouette, nullptr);
    EXPECT_FLOAT_EQ(silhouette->color.a, 0) << "the toy shows instead of its silhouette";

    // Looking for a while plays nothing underneath.
    ClawHook* hook = rt.world().FindObjectOfType<ClawHook>();
    ASSERT_NE(hook, nullptr);
    // Only the height is compared two seconds later, so a claw that started to drop behind the
    // album would show up here.
    Vec3 clawAt = hook->transform().position();
    Seconds(2);
    EXPECT_FALSE(round->CanPlay());
    EXPECT_NEAR(hook->transform().position().y, clawAt.y, 1e-3);

    TapWorld(album->backButton->transform().position());
    EXPECT_FALSE(panel->activeSelf());
    EXPECT_TRUE(round->CanPlay());
    EXPECT_TRUE(shop->UIROOT->activeSelf()) << "the controls come back";
    // Each source must return to its own earlier volume, which a single common value for all three
    // could not do.
    EXPECT_FLOAT_EQ(loud->volume, 1);
    EXPECT_FLOAT_EQ(faded->volume, 0) << "and stays silent";
    EXPECT_FLOAT_EQ(quiet->volume, 0.2f);
    EXPECT_EQ(shop->_coinRecord->coinText->sortingOrder, 1152) << "and over every panel again";
    Seconds(0.3);
    // Checked after a wait, unlike the controls and volumes above, which must be back as soon as
    // the tap is over.
    EXPECT_TRUE(shopTouch->enabled()) << "the shop button wakes a moment later";

    // Opened again, it is the same clean album.
    TapWorld(button->transform().position());
    EXPECT_TRUE(panel->activeSelf());
    EXPECT_FALSE(shop->UIROOT->activeSelf());
    // The loud source went back to 1 in between, so 0.3 here shows that the second opening lowers
    // it afresh.
    EXPECT_FLOAT_EQ(loud->volume, 0.3f);
    // The streamed message is evaluated only when the expectation fails, so front() is not called
    // on an empty list.
    EXPECT_TRUE(problems.empty()) << problems.size() << " warnings, the first: " << problems.front();
}

}  // namespace
