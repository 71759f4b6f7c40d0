/*
 * Shows one shop entry as owned or for sale and handles taps on it. Start works out the theme
 * number and ownership from the object's name, the scene flag and the save. OnEntryClick then
 * applies the theme, refuses with a wobble, or calls Purchase, which pays, saves, animates the
 * price away and applies the theme. isUnlock decides between these paths, so it has to be settled
 * before the first tap.
 */
#include "themes/MachinTheme.h"

#include <charconv>

#include "behaviours/MyTween.h"
#include "framework/App.h"
#include "framework/GameData.h"
#include "framework/MgrAudio.h"
#include "platform/Runtime.h"
#include "platform/render/SpriteRenderer.h"
#include "platform/render/TextMesh.h"
#include "platform/ui/UIEventListener.h"
#include "play/CoinRecord.h"
#include "themes/ThemeShop.h"

TOYCLAW_REGISTER(MachinTheme);

namespace {
constexpr Color kGrey{0.7f, 0.7f, 0.7f, 1};
constexpr float kSelectTime = 0.1f;
constexpr float kFlyTime = 0.5f;  // the price and the coin rise off a bought entry
// The flying coin and price are lifted this far over the drawing order of the entry they leave.
constexpr int kFlyLift = 50;

// Accepts null, so an entry without a tick or a coin icon still works.
void SetActive(GameObject* object, bool value) {
    if (object) object->SetActive(value);
}
}  // namespace

void MachinTheme::Describe(Description<MachinTheme>& d) {
    d.Field("isUnlock", &MachinTheme::isUnlock);
    d.Field("pricing", &MachinTheme::pricing);
    d.Field("_themeShop", &MachinTheme::_themeShop);
    d.Field("m_Machine", &MachinTheme::m_Machine);
    d.Field("rockerTran", &MachinTheme::rockerTran);
    d.Field("m_Coin", &MachinTheme::m_Coin);
    d.Field("pricingText", &MachinTheme::pricingText);
    d.Field("m_Right", &MachinTheme::m_Right);
    d.Field("entryNumber", &MachinTheme::entryNumber);
    d.Field("purchaseKey", &MachinTheme::purchaseKey);
    d.Field("isWobbling", &MachinTheme::isWobbling);
    d.Operation("OnEntryClick", &MachinTheme::OnEntryClick);
    d.Uses(AssetKind::Clip, "correct_button");
    d.Uses(AssetKind::Clip, "coin_in");
}

void MachinTheme::Start() {
    if (rockerTran)
        rock_ = Tween::ScaleTo(*rockerTran, Vec3{1.08f, 0.92f, 1}, 0.5f).SetEase(Ease::InOutQuad).SetLoops(-1, LoopType::Yoyo);
    const std::string& name = gameObject().name();
    // The whole name must be a number: "3" gives 3 without a warning, "3b" also gives 3 but warns,
    // and "abc" leaves the field as it was and warns.
    auto [end, ec] = std::from_chars(name.data(), name.data() + name.size(), entryNumber);
    if (ec != std::errc() || end != name.data() + name.size())
        App::LogWarning("MachinTheme: the entry " + transform().Path() + " is not named by its theme number");
    if (!isUnlock) {
        // The key is built just for entries that are not free in the scene; Purchase runs for no
        // others, so it finds the key filled in.
        purchaseKey = ThemeShop::KindWord() + "Theme" + name;
        isUnlock = GameData::GetThemeBought(purchaseKey) > 0;
    }
    SetActive(m_Right.get(), isUnlock);
    SetActive(m_Coin.get(), !isUnlock);
    if (TextMesh* price = pricingText.get()) {
        price->gameObject().SetActive(!isUnlock);
        if (!isUnlock) price->SetText(std::to_string(pricing));
    }
    Ref<MachinTheme> self(this);
    UIEventListener::Get(gameObject()).onClick = [self](GameObject&) {
        if (self) self->OnEntryClick();
    };
}

bool MachinTheme::IsOwned() const {
    // Builds the key afresh because purchaseKey is not filled in until Start has run.
    return isUnlock || GameData::GetThemeBought(ThemeShop::KindWord() + "Theme" + gameObject().name()) > 0;
}

void MachinTheme::Select() {
    MyTween::ColorTo(m_Machine.get(), kSelectTime, kGrey);
    // The joystick is tinted but not scaled here, since the endless rocking tween from Start
    // drives its scale.
    if (rockerTran) MyTween::ColorTo(&rockerTran->gameObject(), kSelectTime, kGrey);
    // Flat art: the depth scale stays 1 so the preview keeps a usable transform.
    MyTween::ScaleTo(m_Machine.get(), kSelectTime, {0.9f, 0.97f, 1}, TweenMethod::EaseInOut, TweenStyle::Once);
}

void MachinTheme::Deselect() {
    MyTween::ColorTo(m_Machine.get(), kSelectTime, Color::White());
    if (rockerTran) MyTween::ColorTo(&rockerTran->gameObject(), kSelectTime, Color::White());
    MyTween::ScaleTo(m_Machine.get(), kSelectTime, {1, 1, 1});
}

void MachinTheme::OnEntryClick() {
    ThemeShop* shop = _themeShop.get();
    if (!shop || !shop->EntriesAcceptTaps()) return;
    MgrAudio* audio = App::Audio();
    if (isUnlock) {
        // Entry numbers start at 1 and the shop's index at 0, so entry "3" applies index 2.
        shop->ApplyTheme(entryNumber - 1, 0);
        if (audio) audio->PlaySound("correct_button");
        return;
    }
    CoinRecord* coins = shop->_coinRecord.get();
    // Having exactly the price is enough: 50 coins buy a theme priced 50. Without a coin counter
    // the purchase is refused whatever the balance.
    if (GameData::GetPlayerCoin() < pricing || !coins) {
        if (!coins) App::LogWarning("MachinTheme: no coin counter to pay with");
        // The flag keeps quick repeated taps from starting a second wobble over the first.
        if (!isWobbling) StartSequence("Wobble", Wobble());
        if (audio) audio->PlaySound("correct_button");
        if (coins) coins->FlashCoins();
        return;
    }
    Purchase();
}

// Relies on OnEntryClick having checked the shop, the coin counter and the balance; it
// dereferences the first two without testing them.
void MachinTheme::Purchase() {
    ThemeShop* shop = _themeShop.get();
    // Set before anything is paid, so a later tap takes the owned path and does not charge again.
    isUnlock = true;
    if (!GameData::HasFirstBought()) GameData::SetFirstBought(true);
    shop->_coinRecord->SpendCoins(pricing);
    SetActive(m_Right.get(), true);
    if (GameObject* coin = m_Coin.get()) {
        if (auto* sprite = coin->GetComponent<SpriteRenderer>()) {
            sprite->sortingOrder += kFlyLift;
            Tween::FadeTo(*sprite, 0, kFlyTime).SetEase(Ease::InCubic);
        }
        FlyOff(coin);
    }
    if (TextMesh* price = pricingText.get()) {
        price->sortingOrder += kFlyLift;
        // The label turns into the amount spent, for example "50" becomes "-50".
        price->SetText("-" + price->text);
        Tween::ColorTo(*price, Color{1, 1, 1, 0}, kFlyTime).SetEase(Ease::InCubic);
        FlyOff(&price->gameObject());
    }
    GameData::SetThemeBought(purchaseKey, 1);
    // The 0.5 passed here is as long as the fly-off; applying an already owned theme passes 0.
    shop->ApplyTheme(entryNumber - 1, 0.5f);
    if (MgrAudio* audio = App::Audio()) audio->PlaySound("coin_in");
}

// Grows and rises off the entry, then hides.
void MachinTheme::FlyOff(GameObject* object) {
    Tween::ScaleTo(object->transform(), 1.4f, kFlyTime).SetEase(Ease::OutCubic);
    // The callback keeps a Ref, so an object destroyed during the flight is not touched when the
    // tween completes.
    Ref<GameObject> ref(object);
    Tween::LocalMoveY(object->transform(), 0.6f, kFlyTime).OnComplete([ref] {
        if (ref) ref->SetActive(false);
    });
}

// Squashes the preview, stretches it, squashes it slightly and returns it to scale 1. m_Machine is
// read again after each wait and no raw pointer is kept across one.
Sequence MachinTheme::Wobble() {
    isWobbling = true;
    GameObject* machine = m_Machine.get();
    MyTween::ScaleTo(machine, 0.08f, {1.1f, 0.9f, 1}, TweenMethod::EaseOut, TweenStyle::Once);
    co_await Seconds(0.08);
    MyTween::ScaleTo(m_Machine.get(), 0.15f, {0.94f, 1.04f, 1}, TweenMethod::EaseInOut, TweenStyle::Once);
    co_await Seconds(0.15);
    MyTween::ScaleTo(m_Machine.get(), 0.1f, {1.01f, 0.99f, 1});
    co_await Seconds(0.1);
    MyTween::ScaleTo(m_Machine.get(), 0.12f, {1, 1, 1});
    co_await Seconds(0.1);
    isWobbling = false;
}
