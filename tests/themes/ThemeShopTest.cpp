// The theme shop on a small machine scene built in code: when the shop button invites, what a
// tap on an entry does (apply, buy, refuse), how the panel opens and closes around play, and
// the chosen theme kept in the save file.
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include <unistd.h>

#include "behaviours/SlideToysPlane.h"
#include "framework/App.h"
#include "framework/GameData.h"
#include "platform/Runtime.h"
#include "platform/prefs/SqlitePrefsStore.h"
#include "platform/render/Camera.h"
#include "platform/render/ParticleSystem.h"
#include "platform/render/SpriteRenderer.h"
#include "platform/render/TextMesh.h"
#include "platform/skeletal/SkeletonAnimation.h"
#include "platform/skeletal/SkeletonCache.h"
#include "play/AmbManager.h"
#include "play/CoinRecord.h"
#include "play/GameManage.h"
#include "themes/MachinTheme.h"
#include "themes/ThemeShop.h"

namespace {

// The invitation lasts 0.8 s here, so the 1 s wait in the invitation test is enough to see it give
// way to idle.
constexpr const char* kButtonSkeleton =
    R"({"bones": [{"name": "root"}], "animations": {"idle": {"duration": 1}, "zhengfong": {"duration": 0.8}}})";
// The panel slides for 0.2 s, which is 10 of these frames; waits of 0.22 s leave one frame to
// spare.
constexpr double kFrame = 0.02;
constexpr Color kRed{1, 0, 0, 1};

// One machine scene: round controller, coin counter, ambience, the controls, and the shop
// with three themes; theme 1 is free, 2 costs 300 and 3 costs 500.
struct ShopScene {
    // The caller owns the runtime and creates it first, which lets a test set coins, the bought
    // flag or a prefs store before the scene exists. The log listener keeps a pointer to this
    // struct, so a ShopScene must stay where it was built.
    Runtime& rt;
    std::vector<std::string> logs;
    GameManage* round = nullptr;
    CoinRecord* coins = nullptr;
    TextMesh* coinText = nullptr;
    SpriteRenderer* coinIcon = nullptr;
    GameObject* uiRoot = nullptr;
    ThemeShop* shop = nullptr;
    GameObject *shadow = nullptr, *shopButton = nullptr, *closeButton = nullptr, *plane = nullptr, *hint = nullptr;
    SkeletonAnimation* buttonAnim = nullptr;
    ParticleSystem* stars = nullptr;
    SlideToysPlane* list = nullptr;
    // Both lists count from 0 in the same order as the shop's themeNumber, so sets[2] and
    // entries[2] belong to the third theme.
    std::vector<GameObject*> sets;
    std::vector<MachinTheme*> entries;

    // Builds the parts first, then the shop that refers to them, then the entries that refer to
    // the shop. The closing frame lets the shop start, so stored values that should influence it
    // have to be written before this constructor is called.
    explicit ShopScene(Runtime& r) : rt(r) {
        rt.log().AddSink([this](double, LogLevel, const std::string& text) { logs.push_back(text); });
        // Google Test's fatal ASSERT macros contain a return and cannot be used in a constructor,
        // hence EXPECT here.
        EXPECT_TRUE(rt.Module<SkeletonCache>().AddFromText("shop_button", kButtonSkeleton));
        App::Instance();
        rt.world().CreateObject("Main Camera")->AddComponent<Camera>();
        round = rt.world().CreateObject("GameManage")->AddComponent<GameManage>();
        // The save keys the tests read begin with this word: machineSceneTheme for the choice and
        // machineTheme3 for a purchase.
        round->toyKind = "machine";
        GameObject* counter = rt.world().CreateObject("CoinRecord");
        coinText = Make("Text", counter)->AddComponent<TextMesh>();
        coinIcon = Make("Icon", counter)->AddComponent<SpriteRenderer>();
        // The opening test measures the lift against this value: 1151 + 500 while the shop is
        // open, 1151 again afterwards.
        coinIcon->sortingOrder = 1151;
        coins = counter->AddComponent<CoinRecord>();
        coins->coinText = coinText;
        coins->coinUI = coinIcon;
        coins->coinSprites = {"coin_1", "coin_2", "coin_3"};
        AmbManager* amb = rt.world().CreateObject("AmbManager")->AddComponent<AmbManager>();
        uiRoot = rt.world().CreateObject("UI Root");

        GameObject* themes = rt.world().CreateObject("Themes");
        for (int i = 1; i <= 3; ++i) {
            sets.push_back(Make("Theme" + std::to_string(i), themes));
            // All sets start hidden, so the one that shows after the first frame was picked by the
            // shop.
            sets.back()->SetActive(false);
        }
        GameObject* shopObject = rt.world().CreateObject("ThemeShop");
        shadow = Make("Shadow", shopObject);
        shopButton = Make("ShopButton", shopObject);
        buttonAnim = Make("Anim", shopButton)->AddComponent<SkeletonAnimation>();
        buttonAnim->skeletonName = "shop_button";
        buttonAnim->Initialize();
        stars = Make("FallingStars", shopObject)->AddComponent<ParticleSystem>();
        stars->playOnAwake = false;
        closeButton = Make("CloseButton", shopObject);
        closeButton->SetActive(false);
        plane = Make("ShopPlane", shopObject);
        GameObject* front = Make("Front", plane);
        Make("Frame", front);
        hint = Make("Hint", front);
        GameObject* back = Make("Back", plane);
        list = back->AddComponent<SlideToysPlane>();
        // Starts locked; the list turning slidable is the sign that the panel has arrived and taps
        // count.
        list->canSlide = false;
        GameObject* listPanel = Make("List", back);
        list->targetPanel = &listPanel->transform();

        shop = shopObject->AddComponent<ThemeShop>();
        shop->_coinRecord = coins;
        shop->shopButton = shopButton;
        shop->p_fallingStar = stars;
        shop->closeButton = closeButton;
        shop->UIROOT = uiRoot;
        shop->m_ambManager = amb;
        shop->shopPlane = plane;
        shop->themeFrontPlane = &front->transform();
        shop->themeBackPlane = back;
        const int prices[] = {0, 300, 500};
        for (int i = 1; i <= 3; ++i) {
            // Object names count from 1 while indexes count from 0: buying entries[2], named 3, is
            // saved under machineTheme3, but its themeNumber is 2.
            GameObject* e = Make(std::to_string(i), listPanel);
            auto* entry = e->AddComponent<MachinTheme>();
            entry->_themeShop = shop;
            // Entries 2 and 3 always start locked in a fresh scene, so one found unlocked later
            // was bought in the test or restored from the save file.
            entry->isUnlock = i == 1;
            entry->pricing = prices[i - 1];
            entry->m_Machine = Make("Machine", e);
            entry->m_Machine->AddComponent<SpriteRenderer>();
            GameObject* rocker = Make("Rocker", e);
            rocker->AddComponent<SpriteRenderer>();
            entry->rockerTran = &rocker->transform();
            entry->m_Coin = Make("Coin", e);
            entry->m_Coin->AddComponent<SpriteRenderer>();
            entry->pricingText = Make("Price", e)->AddComponent<TextMesh>();
            entry->m_Right = Make("Right", e);
            // Price tag and tick start hidden, so their state after opening shows what the shop
            // made of each entry.
            for (GameObject* part : {entry->m_Coin.get(), &entry->pricingText->gameObject(), entry->m_Right.get()})
                part->SetActive(false);
            entries.push_back(entry);
            shop->machinThemes.emplace_back(entry);
        }
        for (GameObject* set : sets) shop->sceneThemes.emplace_back(set);
        // The panel is hidden once its contents are complete and before the first frame, so play
        // begins with the shop closed.
        plane->SetActive(false);
        Frames(1);
    }
    // The parent is dereferenced at once and must not be null; top-level objects are created
    // through the world instead.
    GameObject* Make(const std::string& name, GameObject* parent) {
        return rt.world().CreateObject(name, &parent->transform());
    }
    void Frames(int n) {
        for (int i = 0; i < n; ++i) rt.Frame(kFrame);
    }
    // Rounds to the nearest frame: 0.22 s gives 11 and 0.12 s gives 6, whatever the floating-point
    // error of the division.
    void Seconds(double s) { Frames(static_cast<int>(s / kFrame + 0.5)); }
    // Opens the shop and waits until its list takes taps.
    void OpenShop() {
        shop->Open();
        Seconds(0.22);
        // A failed ASSERT leaves only this helper, not the test that called it, and it requires
        // the helper to return void.
        ASSERT_TRUE(list->canSlide);
    }
    int Logged(const std::string& part) const {
        return static_cast<int>(std::count_if(logs.begin(), logs.end(),
                                              [&](const std::string& l) { return l.find(part) != std::string::npos; }));
    }
    // Returns an empty string when the button plays nothing, which matches neither idle nor the
    // invitation.
    std::string ButtonAnimation() const {
        auto current = buttonAnim->state() ? buttonAnim->state()->GetCurrent(0) : nullptr;
        return current ? current->name() : "";
    }
    // Gives the index of the only visible set, -1 when none shows and 99 when several do. With
    // sets 0 and 2 active, found goes from 0 to 99, so a match with a real index also proves that
    // the other sets are hidden.
    int ActiveSet() const {
        int found = -1;
        for (size_t i = 0; i < sets.size(); ++i)
            if (sets[i]->activeSelf()) found = found < 0 ? static_cast<int>(i) : 99;
        return found;
    }
};

struct InviteCase {
    int coins;
    bool bought;
    bool invites;
};

TEST(ThemeShopTest, TheButtonInvitesOnlyAbove200CoinsWhileNothingIsBought) {
    // 200 and 201 sit on either side of the limit. The 5000 case has far more than enough coins,
    // so only the earlier purchase can hold the invitation back.
    for (InviteCase c : {InviteCase{200, false, false}, InviteCase{201, false, true}, InviteCase{5000, true, false},
                         InviteCase{0, false, false}}) {
        // A new runtime for each case keeps coins, flag and animation of one case out of the next.
        // It comes before the GameData calls, which take no runtime of their own, and those come
        // before the scene, whose first frame decides on the invitation.
        Runtime rt;
        GameData::SetPlayerCoin(c.coins);
        GameData::SetFirstBought(c.bought);
        ShopScene s(rt);
        SCOPED_TRACE(std::to_string(c.coins) + (c.bought ? " bought" : " nothing bought"));
        EXPECT_EQ(s.ButtonAnimation(), c.invites ? "zhengfong" : "idle");
        EXPECT_EQ(s.stars->isEmitting(), c.invites);
        if (c.invites) {
            // 1 s outlasts the 0.8 s invitation, so its end and the return to idle both fall
            // within the wait.
            s.Seconds(1);
            EXPECT_EQ(s.ButtonAnimation(), "idle") << "the shake ends in the idle loop";
        }
    }
}

TEST(ThemeShopTest, StartShowsTheStoredThemeAndPlacesTheShop) {
    Runtime rt;
    ShopScene s(rt);
    EXPECT_EQ(s.shop->sceneThemeKey, "machineSceneTheme");
    EXPECT_EQ(s.ActiveSet(), 0);
    EXPECT_EQ(s.shop->currentEntry.get(), s.entries[0]);
    // ShopScene sets neither this field nor _slideToysPlane, so the shop must have found both
    // objects itself.
    EXPECT_EQ(s.shop->_Shadow.get(), s.shadow);
    EXPECT_EQ(s.shop->_slideToysPlane.get(), s.list);
    EXPECT_FALSE(s.hint->activeSelf());
    EXPECT_EQ(s.shop->m_ambManager->currentAmb, "abm_vacuum");
    EXPECT_EQ(s.coinIcon->sprite, "coin_1");
    Camera* camera = Camera::main(rt);
    // The left edge is taken from the camera, so the expected place of the button follows the
    // width of the view.
    float left = camera->ScreenToWorldPoint({0, 0, 0}).x;
    EXPECT_NEAR(s.closeButton->transform().position().x, left + 0.7f, 1e-4);
    EXPECT_NEAR(s.closeButton->transform().position().y, 6.85f, 1e-4);
}

TEST(ThemeShopTest, OpeningStopsPlayAndTheCurrentEntryOnlyClosesTheShop) {
    Runtime rt;
    GameData::SetPlayerCoin(1000);
    ShopScene s(rt);
    int closedEvents = 0;
    s.shop->shopClosedEvent.AddListener([&closedEvents] { ++closedEvents; });
    s.shop->Open();
    // No frame has run since Open, so play, controls and coin display must all have changed within
    // the call itself.
    EXPECT_FALSE(s.round->CanPlay());
    EXPECT_EQ(s.coinIcon->sortingOrder, 1151 + 500) << "the coin display is lifted over the panel";
    EXPECT_FALSE(s.uiRoot->activeSelf());
    EXPECT_FALSE(s.shopButton->activeSelf());
    EXPECT_FALSE(s.shadow->activeSelf());
    EXPECT_TRUE(s.closeButton->activeSelf());
    EXPECT_TRUE(s.plane->activeSelf());
    s.Frames(2);
    // The entry costs 300 and 1000 coins are there, so only the locked list can keep this tap from
    // buying.
    s.entries[1]->OnEntryClick();  // still sliding in: no taps yet
    // 2 + 10 frames carry the panel past its 0.2 s slide, and the early tap must not take effect
    // afterwards either.
    s.Seconds(0.2);
    EXPECT_FALSE(s.entries[1]->isWobbling);
    EXPECT_EQ(GameData::GetPlayerCoin(), 1000);
    ASSERT_TRUE(s.list->canSlide);

    s.entries[0]->OnEntryClick();
    EXPECT_EQ(s.Logged("audio clip : correct_button"), 1);
    // Play resumes with the tap, while the controls and the closed event wait for the panel to
    // slide out.
    EXPECT_TRUE(s.round->CanPlay());
    EXPECT_FALSE(s.list->canSlide);
    EXPECT_EQ(closedEvents, 0) << "raised once the panel has gone";
    s.Seconds(0.22);
    EXPECT_EQ(closedEvents, 1);
    EXPECT_FALSE(s.shop->isShopOpen);
    EXPECT_FALSE(s.plane->activeSelf());
    EXPECT_TRUE(s.uiRoot->activeSelf());
    EXPECT_TRUE(s.shopButton->activeSelf());
    EXPECT_TRUE(s.shadow->activeSelf());
    EXPECT_FALSE(s.closeButton->activeSelf());
    // Back at the starting value: the lift is taken off again and does not add up over several
    // visits.
    EXPECT_EQ(s.coinIcon->sortingOrder, 1151);
    EXPECT_EQ(s.shop->themeNumber, 0);
    EXPECT_EQ(s.ActiveSet(), 0);
    EXPECT_EQ(GameData::GetPlayerCoin(), 1000);
    // Confirming the theme already in use writes no choice, so the save file still looks like that
    // of a new player.
    EXPECT_FALSE(rt.prefs().HasKey("machineSceneTheme")) << "nothing was chosen";
}

TEST(ThemeShopTest, APurchasePaysThePriceAndClosesHalfASecondLaterOnTheNewTheme) {
    Runtime rt;
    GameData::SetPlayerCoin(1000);
    ShopScene s(rt);
    s.OpenShop();
    MachinTheme* third = s.entries[2];
    EXPECT_TRUE(third->m_Coin->activeSelf());
    EXPECT_EQ(third->pricingText->text, "500");
    EXPECT_FALSE(third->m_Right->activeSelf());

    third->OnEntryClick();
    // The whole price leaves the save data within the tap, 1000 - 500 = 500; the visible counter
    // catches up over the following frames.
    EXPECT_EQ(GameData::GetPlayerCoin(), 500);
    // The purchase and the choice are separate entries: this one marks the theme as owned,
    // machineSceneTheme below holds the index in use.
    EXPECT_EQ(rt.prefs().GetInt("machineTheme3"), 1);
    EXPECT_TRUE(GameData::HasFirstBought());
    EXPECT_TRUE(third->isUnlock);
    EXPECT_TRUE(third->m_Right->activeSelf());
    EXPECT_EQ(third->pricingText->text, "-500");
    EXPECT_EQ(s.shop->themeNumber, 2);
    EXPECT_EQ(rt.prefs().GetInt("machineSceneTheme"), 2);
    EXPECT_EQ(s.ActiveSet(), 2);
    EXPECT_EQ(s.shop->currentEntry.get(), third);
    EXPECT_EQ(s.Logged("audio clip : coin_in"), 1);
    EXPECT_EQ(s.shop->m_ambManager->currentAmb, "amb_clock");
    EXPECT_EQ(s.coinText->GetColor(), kRed) << "the counter runs down";

    // 0.6 s falls halfway through the slide, which runs from 0.5 to 0.7 s after the purchase; the
    // 0.12 s that follow end just beyond it.
    s.Seconds(0.6);
    EXPECT_TRUE(s.shop->isShopOpen) << "the panel leaves 0.5 s after the purchase, in 0.2 s";
    EXPECT_FALSE(third->m_Coin->activeSelf()) << "the coin flew off";
    EXPECT_FALSE(third->pricingText->gameObject().activeSelf());
    s.Seconds(0.12);
    EXPECT_FALSE(s.shop->isShopOpen);
    EXPECT_FALSE(s.plane->activeSelf());
    EXPECT_EQ(s.coinIcon->sprite, "coin_1") << "the icon stays the one chosen at start";
    // 20 steps of 25, then one coin a step: 44 physics steps in all.
    s.Seconds(0.2);
    EXPECT_EQ(s.coinText->text, "500");
    EXPECT_EQ(s.coinText->GetColor(), Color::White());
    EXPECT_EQ(s.ButtonAnimation(), "idle");
    EXPECT_FALSE(s.stars->isEmitting());

    // Still rich, but once anything is bought the button never invites again.
    s.coins->AddCoins(300);
    // At 0.02 s a frame, a coin goes in on the third frame, at 0.06 s, so 300 coins need 18 s and
    // 20 s leave a margin.
    s.Seconds(20);  // each coin waits for a frame past its 0.05 s
    EXPECT_EQ(s.coinText->text, "800");
    EXPECT_EQ(s.ButtonAnimation(), "idle");
    EXPECT_FALSE(s.stars->isEmitting());
}

TEST(ThemeShopTest, ARefusedTapDuringAWobbleStartsNoSecondWobbleButStillSoundsAndFlashes) {
    Runtime rt;
    // One coin short of the price of 300, the closest a refusal can come to a purchase.
    GameData::SetPlayerCoin(299);
    ShopScene s(rt);
    s.OpenShop();
    MachinTheme* second = s.entries[1];
    second->OnEntryClick();
    EXPECT_TRUE(second->isWobbling);
    EXPECT_EQ(s.coinText->GetColor(), kRed);
    s.Seconds(0.24);
    EXPECT_EQ(s.coinText->GetColor(), kRed) << "the second blink";
    second->OnEntryClick();  // 0.24 s into the wobble
    EXPECT_EQ(s.Logged("audio clip : correct_button"), 2);
    EXPECT_EQ(s.coinText->GetColor(), kRed) << "the flash starts over";
    // 0.24 + 0.3 = 0.54 s after the first tap lies between the two possible ends, 0.43 and 0.67 s,
    // so the flag tells one wobble from two.
    s.Seconds(0.3);
    // The first wobble ended 0.43 s after its tap; a second one would run until 0.67 s.
    EXPECT_FALSE(second->isWobbling);
    // The scale has to come back to about 1 as well, or a tap during a wobble would leave the
    // picture stretched.
    Vec3 scale = second->m_Machine->transform().localScale();
    EXPECT_NEAR(scale.x, 1, 0.02f);
    EXPECT_NEAR(scale.y, 1, 0.02f);
    // Half a second after the second tap the restarted flash is over too.
    s.Seconds(0.2);
    EXPECT_EQ(s.coinText->GetColor(), Color::White());
    EXPECT_EQ(GameData::GetPlayerCoin(), 299);
    EXPECT_FALSE(second->isUnlock);
    EXPECT_FALSE(rt.prefs().HasKey("machineTheme2"));
    EXPECT_FALSE(GameData::HasFirstBought());
    EXPECT_TRUE(s.shop->isShopOpen) << "a refusal keeps the shop open";
}

TEST(ThemeShopTest, TheChosenThemeSurvivesANewRuntimeOnTheSameSaveFile) {
    // The process id in the name keeps test runs that happen at the same time off each other's
    // file.
    std::filesystem::path file = std::filesystem::temp_directory_path() /
                                 ("toyclaw-theme-shop-" + std::to_string(::getpid()) + ".db");
    // Clears a file left under the same name, so the first scene starts from an empty store.
    std::filesystem::remove(file);
    {
        Runtime rt;
        // The store is set before the first GameData call, so the coins go into the file and not
        // into the runtime's initial store.
        rt.SetPrefs(SqlitePrefsStore::Open(file.string()));
        GameData::SetPlayerCoin(1000);
        ShopScene s(rt);
        s.OpenShop();
        s.entries[1]->OnEntryClick();
        // 1 s covers the 0.5 s pause and the 0.2 s slide, so the purchase has run its full course
        // before this runtime ends with the block.
        s.Seconds(1);
        ASSERT_EQ(s.shop->themeNumber, 1);
    }
    {
        Runtime rt;
        rt.SetPrefs(SqlitePrefsStore::Open(file.string()));
        ShopScene s(rt);
        // Nothing in this block writes a choice before the scene is built, so index 1 can only
        // come from the file.
        EXPECT_EQ(s.shop->themeNumber, 1);
        EXPECT_EQ(s.ActiveSet(), 1);
        EXPECT_EQ(s.shop->m_ambManager->currentAmb, "amb_evening");
        // 1000 - 300 = 700: the price was saved as well and is not charged again on loading.
        EXPECT_EQ(GameData::GetPlayerCoin(), 700);
        s.OpenShop();
        // The scene builds this entry locked, so its unlocked state, the tick and the missing
        // price are restored from the stored purchase.
        EXPECT_TRUE(s.entries[1]->isUnlock);
        EXPECT_TRUE(s.entries[1]->m_Right->activeSelf());
        EXPECT_FALSE(s.entries[1]->m_Coin->activeSelf());
        EXPECT_FALSE(s.entries[2]->isUnlock);
        // The old favourite is owned: a tap goes back to it for free.
        s.entries[0]->OnEntryClick();
        EXPECT_EQ(s.shop->themeNumber, 0);
        EXPECT_EQ(GameData::GetPlayerCoin(), 700);
    }
    // SQLite may keep a write-ahead log and a shared-memory file beside the database. Removing a
    // file that does not exist is no error, so all three names can be tried.
    for (const char* tail : {"", "-wal", "-shm"}) std::filesystem::remove(file.string() + tail);
}

}  // namespace
