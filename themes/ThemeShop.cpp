/*
 * Keeps one themed set active and runs the panel that changes it. Start reads the stored number,
 * switches the other sets off and calls ActivateTheme, which ApplyTheme uses again for a new
 * choice. Opening and closing are sequences: isShopOpen turns true as soon as Open is called but
 * false only after the panel has slid out, and canSlide on the list is true only between the two
 * slides. Play is disabled by Open and enabled again when the close begins.
 */
#include "themes/ThemeShop.h"

#include "behaviours/SlideToysPlane.h"
#include "framework/App.h"
#include "framework/GameData.h"
#include "framework/MgrAudio.h"
#include "framework/MgrTool.h"
#include "platform/Runtime.h"
#include "platform/render/Camera.h"
#include "platform/render/ParticleSystem.h"
#include "platform/skeletal/SkeletonAnimation.h"
#include "platform/tween/Tween.h"
#include "platform/ui/UIEventListener.h"
#include "play/AmbManager.h"
#include "play/CoinRecord.h"
#include "play/GameManage.h"
#include "play/RockingBar.h"
#include "themes/MachinTheme.h"
#include "themes/ThemeSetParts.h"

TOYCLAW_REGISTER(ThemeShop);

void ThemeShop::Describe(Description<ThemeShop>& d) {
    d.Field("_coinRecord", &ThemeShop::_coinRecord);
    d.Field("shopButton", &ThemeShop::shopButton);
    d.Field("p_fallingStar", &ThemeShop::p_fallingStar);
    d.Field("closeButton", &ThemeShop::closeButton);
    d.Field("UIROOT", &ThemeShop::UIROOT);
    d.Field("_Shadow", &ThemeShop::_Shadow);
    d.Field("m_ambManager", &ThemeShop::m_ambManager);
    d.Field("_slideToysPlane", &ThemeShop::_slideToysPlane);
    d.Field("themeNumber", &ThemeShop::themeNumber);
    d.Field("isShopOpen", &ThemeShop::isShopOpen);
    d.Field("shopPlane", &ThemeShop::shopPlane);
    d.Field("themeFrontPlane", &ThemeShop::themeFrontPlane);
    d.Field("themeBackPlane", &ThemeShop::themeBackPlane);
    d.Field("sceneThemes", &ThemeShop::sceneThemes);
    d.Field("machinThemes", &ThemeShop::machinThemes);
    d.Field("sceneThemeKey", &ThemeShop::sceneThemeKey);
    d.Field("currentSceneTheme", &ThemeShop::currentSceneTheme);
    d.Field("currentEntry", &ThemeShop::currentEntry);
    d.Event("shopClosedEvent", &ThemeShop::shopClosedEvent);
    d.Operation("UpdateShopButton", &ThemeShop::UpdateShopButton);
    d.Operation("Open", &ThemeShop::Open);
    d.Operation("Close", &ThemeShop::Close);
    d.Uses(AssetKind::Clip, "store_click");
    d.Uses(AssetKind::Animation, "idle");
    d.Uses(AssetKind::Animation, "zhengfong");
}

// Without a round controller the word is empty, and Start then builds its key from the suffix
// alone.
std::string ThemeShop::KindWord() {
    if (GameManage* round = GameManage::Instance()) return round->toyKind;
    App::LogWarning("ThemeShop: no round controller to tell the machine's kind");
    return "";
}

void ThemeShop::Start() {
    if (shopButton) shopButtonAnim_ = shopButton->GetComponentInChildren<SkeletonAnimation>(true);
    if (transform().childCount() > 0) _Shadow = &transform().GetChild(0)->gameObject();
    if (shopPlane && shopPlane->transform().childCount() > 0) {
        Transform* first = shopPlane->transform().GetChild(0);
        if (first->childCount() > 1) first->GetChild(1)->gameObject().SetActive(false);
    }
    if (closeButton) {
        if (Camera* camera = Camera::main(runtime())) {
            float left = camera->ScreenToWorldPoint({0, 0, 0}).x;
            // Placed from the left screen edge, so it keeps its distance on wide and narrow
            // screens: with the edge at x = -5 the button lands at -4.3.
            closeButton->transform().SetPosition({left + kCloseButtonX, kCloseButtonY, 0});
        }
    }
    if (themeBackPlane) _slideToysPlane = themeBackPlane->GetComponentInChildren<SlideToysPlane>(true);
    UpdateShopButton();
    if (CoinRecord* coins = _coinRecord.get()) {
        Ref<ThemeShop> self(this);
        // The action already set is kept and called first, so whoever set it still hears of coin
        // changes.
        auto before = coins->updateCoinAction;
        coins->updateCoinAction = [self, before] {
            if (before) before();
            if (self) self->UpdateShopButton();
        };
    } else {
        App::LogWarning("ThemeShop " + transform().Path() + " has no _coinRecord");
    }

    // Each kind stores its own choice: a toyKind of "monster" gives the key "monsterSceneTheme".
    sceneThemeKey = KindWord() + "SceneTheme";
    themeNumber = GameData::GetSceneTheme(sceneThemeKey);
    if (themeNumber < 0 || themeNumber >= static_cast<int>(sceneThemes.size())) {
        if (!sceneThemes.empty())
            App::LogWarning("ThemeShop: stored theme " + std::to_string(themeNumber) + " is not in the scene; theme 0");
        // Only the number in use falls back; the stored one stays as it is until ApplyTheme saves
        // a new choice.
        themeNumber = 0;
    }
    // Exactly the current set is active, whatever the scene left on.
    for (size_t i = 0; i < sceneThemes.size(); ++i)
        if (sceneThemes[i] && static_cast<int>(i) != themeNumber) sceneThemes[i]->SetActive(false);
    ActivateTheme(themeNumber);
    if (CoinRecord* coins = _coinRecord.get()) coins->ShowCoins(themeNumber);

    Ref<ThemeShop> self(this);
    if (shopButton) UIEventListener::Get(*shopButton).onClick = [self](GameObject&) {
        if (self) self->Open();
    };
    if (closeButton) UIEventListener::Get(*closeButton).onClick = [self](GameObject&) {
        if (self) self->Close();
    };
}

// Needs n to be 0 or more, which both callers see to. Each list is checked for its own length, so
// a set without a matching entry is still shown, with currentEntry left empty.
void ThemeShop::ActivateTheme(int n) {
    currentSceneTheme = n < static_cast<int>(sceneThemes.size()) ? sceneThemes[static_cast<size_t>(n)] : Ref<GameObject>();
    currentEntry = n < static_cast<int>(machinThemes.size()) ? machinThemes[static_cast<size_t>(n)] : Ref<MachinTheme>();
    RockingBar* joystick = nullptr;
    if (GameObject* set = currentSceneTheme.get()) {
        set->SetActive(true);
        joystick = set->GetComponentInChildren<RockingBar>(true);
        // A joystick under the interface root belongs to the set through its parts.
        if (ThemeSetParts* parts = set->GetComponent<ThemeSetParts>(); parts && !joystick)
            for (auto& part : parts->parts)
                if (GameObject* o = part.get(); o && !joystick) joystick = o->GetComponentInChildren<RockingBar>(true);
    }
    if (MachinTheme* entry = currentEntry.get()) entry->Select();
    // ApplyTheme counts from 1 here, so theme 0 goes in as 1. The joystick is null if neither the
    // set nor its parts have one.
    if (AmbManager* amb = m_ambManager.get()) amb->ApplyTheme(n + 1, joystick);
}

void ThemeShop::UpdateShopButton() {
    // Strictly more than kInviteCoins: 200 coins do not invite, 201 do, and a first purchase ends
    // the invitation whatever the balance.
    bool invites = GameData::GetPlayerCoin() > kInviteCoins && !GameData::HasFirstBought();
    if (SkeletonAnimation* anim = shopButtonAnim_.get()) {
        if (invites) {
            anim->SetAnimation(0, "zhengfong", false);
            // Queued behind the single "zhengfong", so the button settles into its idle loop by
            // itself.
            anim->AddAnimation(0, "idle", true, 0);
        } else {
            anim->SetAnimation(0, "idle", true);
        }
    }
    if (ParticleSystem* stars = p_fallingStar.get()) {
        if (invites) stars->Play();
        else stars->Stop();
    }
}

void ThemeShop::Open() {
    if (isShopOpen) return;
    // Set before the slide begins, so a second tap during it is turned away by the test above.
    isShopOpen = true;
    if (GameManage* round = GameManage::Instance()) round->SetCanPlay(false);
    // The coin display sorts at 680 for as long as the shop is open; CloseSequence puts it back to
    // 180 when the panel has gone.
    SetCoinOrder(kOpenCoinOrder);
    if (MgrAudio* audio = App::Audio()) audio->PlaySound("store_click");
    StopSequence("CloseSequence");
    StartSequence("OpenSequence", OpenSequence());
}

Sequence ThemeShop::OpenSequence() {
    if (_Shadow) _Shadow->SetActive(false);
    if (closeButton) closeButton->SetActive(true);
    if (UIROOT) UIROOT->SetActive(false);
    if (shopButton) shopButton->SetActive(false);
    if (shopPlane) {
        shopPlane->SetActive(true);
        shopPlane->transform().SetLocalScale({0.8f, 0.8f, 0.9f});
        Tween::ScaleTo(shopPlane->transform(), 1.f, kSlide).SetEase(Ease::OutBack);
    }
    if (themeFrontPlane) {
        themeFrontPlane->SetLocalPosition({0, kFrontOffsetY, 0});
        Tween::LocalMoveY(*themeFrontPlane, 0, kSlide).SetEase(Ease::OutBack);
    }
    co_await Seconds(kSlide);
    // The list is released only after the slide, so a tap on a moving panel does not pick an
    // entry.
    SetCanSlide(true);
}

void ThemeShop::Close() {
    if (!isShopOpen) return;
    if (_slideToysPlane && _slideToysPlane->isDraging) return;
    // isShopOpen stays true until the slide out is over, so the first test alone would let a
    // second tap start the close again.
    if (IsSequenceRunning("CloseSequence")) return;  // already on its way out
    if (MgrTool* tool = App::Tool(); tool && closeButton) tool->ScalePulse(closeButton.get(), 0.2f, 1.2f);
    if (MgrAudio* audio = App::Audio()) audio->PlaySound("store_click");
    StartCloseSequence(0);
}

// Has none of the tests in Close. A close that is already running is dropped and begins again with
// the new delay.
void ThemeShop::StartCloseSequence(float delay) {
    StopSequence("CloseSequence");
    StartSequence("CloseSequence", CloseSequence(delay));
}

Sequence ThemeShop::CloseSequence(float delay) {
    if (GameManage* round = GameManage::Instance()) round->SetCanPlay(true);
    // Locked before the delay, so the entries take no further choice while the panel still stands
    // there. With a delay of 0.5 the slide starts at 0.5 seconds and the panel is hidden at 0.7.
    SetCanSlide(false);
    if (delay > 0) co_await Seconds(delay);
    if (themeFrontPlane) Tween::LocalMoveY(*themeFrontPlane, kFrontOffsetY, kSlide).SetEase(Ease::InBack);
    if (shopPlane) Tween::ScaleTo(shopPlane->transform(), 0.8f, kSlide).SetEase(Ease::InBack);
    co_await Seconds(kSlide);
    if (_Shadow) _Shadow->SetActive(true);
    if (shopPlane) shopPlane->SetActive(false);
    if (shopButton) shopButton->SetActive(true);
    isShopOpen = false;
    SetCoinOrder(kClosedCoinOrder);
    if (UIROOT) UIROOT->SetActive(true);
    // Raised after isShopOpen is false and UIROOT is back, so a listener finds the shop closed and
    // may open it again.
    shopClosedEvent.Invoke();  // the home button on the controls is ready again
    if (closeButton) closeButton->SetActive(false);
}

void ThemeShop::ApplyTheme(int n, float closeDelay) {
    // Tested first, so picking the current theme saves nothing and does not switch its set off and
    // on.
    if (n == themeNumber) {
        StartCloseSequence(closeDelay);
        return;
    }
    if (n < 0 || n >= static_cast<int>(sceneThemes.size())) {
        App::LogWarning("ThemeShop has no theme " + std::to_string(n));
        return;
    }
    // The old set goes off before the new one comes on. A set with ThemeSetParts hides its parts
    // when disabled, so the other order would hide a part that both sets list.
    if (currentSceneTheme) currentSceneTheme->SetActive(false);
    if (currentEntry) currentEntry->Deselect();
    themeNumber = n;
    // The key is built in Start, so Start has to run before a theme is applied.
    GameData::SetSceneTheme(sceneThemeKey, themeNumber);
    ActivateTheme(n);
    StartCloseSequence(closeDelay);
}

bool ThemeShop::EntriesAcceptTaps() const {
    if (!isShopOpen) return false;
    SlideToysPlane* list = _slideToysPlane.get();
    // Without a list, an open shop is enough. With one, canSlide also keeps taps out during both
    // slides and the delay before closing.
    return !list || (list->canSlide && !list->isDraging);
}

void ThemeShop::SetCanSlide(bool value) {
    if (_slideToysPlane) _slideToysPlane->canSlide = value;
}

void ThemeShop::SetCoinOrder(int order) {
    if (_coinRecord) _coinRecord->SetSortingGroupOrder(order);
}
