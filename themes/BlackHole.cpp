/*
 * Runs the black hole's visit as one timed sequence: place and dress the hole, open it, freeze the
 * loose coins, draw them in one after another, count them as catches and close. Each coin gets a
 * sequence of its own, so several are in flight at once while the main one keeps the pace. The
 * shop's theme number decides place and skin.
 */
#include "themes/BlackHole.h"

#include <vector>

#include "framework/App.h"
#include "framework/MgrAudio.h"
#include "platform/Runtime.h"
#include "platform/physics/Collider2D.h"
#include "platform/physics/Rigidbody2D.h"
#include "platform/render/SpriteRenderer.h"
#include "platform/skeletal/SkeletonAnimation.h"
#include "platform/tween/Tween.h"
#include "play/CapsuleBall.h"
#include "play/GameManage.h"
#include "themes/ThemeShop.h"

TOYCLAW_REGISTER(BlackHole);

namespace {
// Theme events are quieter while a panel is open.
float ThemeVolume() { return GameManage::PlayEnabled() ? 1.f : 0.3f; }
}  // namespace

void BlackHole::Describe(Description<BlackHole>& d) {
    d.Field("holeAnim", &BlackHole::holeAnim);
    d.Field("ballParent", &BlackHole::ballParent);
    d.Field("_themeShop", &BlackHole::_themeShop);
    d.Operation("StartSuctionGold", &BlackHole::StartSuctionGold);
    d.Uses(AssetKind::Clip, "appear_blackhole");
    d.Uses(AssetKind::Clip, "suck_blackhole");
    for (auto* skin : {"1", "2", "3"}) d.Uses(AssetKind::Skin, skin);
}

// Themes not named here, and 0 for a missing shop, fall through to x = 1; HoleSkin groups the
// numbers in the same way.
float BlackHole::HoleX(int themeNumber) {
    if (themeNumber == 5) return 1.7f;
    if (themeNumber == 2 || themeNumber == 4) return -1.7f;
    return 1;
}

std::string BlackHole::HoleSkin(int themeNumber) {
    if (themeNumber == 5) return "3";
    if (themeNumber == 2 || themeNumber == 4) return "2";
    return "1";
}

void BlackHole::StartSuctionGold() {
    if (!isActiveAndEnabled()) return;  // the set of another theme is shown
    // A second call restarts the visit instead of running two side by side.
    StopSequence("SuctionGold");
    StartSequence("SuctionGold", SuctionGold());
}

Sequence BlackHole::SuctionGold() {
    int theme = _themeShop ? _themeShop->themeNumber : 0;
    transform().SetPosition({HoleX(theme), kHoleY, 0});
    if (holeAnim) {
        holeAnim->skin = HoleSkin(theme);
        holeAnim->Initialize(true);
    } else {
        App::LogWarning("BlackHole " + transform().Path() + " has no holeAnim");
    }
    co_await Seconds(1);
    if (MgrAudio* audio = App::Audio()) audio->PlaySound("appear_blackhole", false, ThemeVolume(), 1);
    if (holeAnim) holeAnim->gameObject().SetActive(true);
    Tween::ScaleTo(transform(), 1.f, 0.5f).SetEase(Ease::OutQuad);
    co_await Seconds(1);

    std::vector<Ref<GameObject>> coins;
    if (ballParent) {
        for (CapsuleBall* ball : ballParent->gameObject().GetComponentsInChildren<CapsuleBall>()) {
            if (ball->capsuleKind != CapsuleKind::Coin) continue;
            // Colliders and simulation go off for all the coins before the first one moves, so
            // physics doesn't fight the tweens or let waiting coins roll away.
            for (Collider2D* c : ball->gameObject().GetComponents<Collider2D>()) c->SetEnabled(false);
            if (auto* body = ball->GetComponent<Rigidbody2D>()) body->SetSimulated(false);
            coins.emplace_back(&ball->gameObject());
        }
    } else {
        App::LogWarning("BlackHole " + transform().Path() + " has no ballParent: nothing to swallow");
    }
    // Coins leave in reverse of the order they were found, one every 0.1 s. A coin takes 1 s to
    // arrive, so the wait after the loop lets the last one in before the hole shrinks.
    for (auto it = coins.rbegin(); it != coins.rend(); ++it) {
        StartSequence(SuckCoin(*it));
        co_await Seconds(kCoinInterval);
    }
    co_await Seconds(1);
    Tween::ScaleTo(transform(), 0.f, 0.5f).SetEase(Ease::InQuad);
    if (GameManage* round = GameManage::Instance()) {
        // The whole haul is added at once. From 9 catches, 3 coins make 12, which is past 11 and
        // brings the refill; from 8 they make 11, which doesn't.
        round->catchBallCount += static_cast<int>(coins.size());
        if (round->catchBallCount > kRefillCount) round->addCapsuleEvent.Invoke();
    }
    co_await Seconds(3);
    if (holeAnim) holeAnim->gameObject().SetActive(false);
}

Sequence BlackHole::SuckCoin(Ref<GameObject> coin) {
    if (!coin) co_return;
    Transform& t = coin->transform();
    Tween::MoveTo(t, transform().position(), kSuckTime).SetEase(Ease::InQuad);
    // Shrinking and fading start at 0.9 s and last 0.1 s, so they end just as the move does and
    // the coin is destroyed.
    Tween::ScaleTo(t, 0.5f, 0.1f).SetDelay(0.9f);
    if (auto* sprite = coin->GetComponentInChildren<SpriteRenderer>()) Tween::FadeTo(*sprite, 0.3f, 0.1f).SetDelay(0.9f);
    runtime().world().Destroy(coin, kSuckTime);
    co_await Seconds(0.6);
    if (MgrAudio* audio = App::Audio()) audio->PlayOneShot("suck_blackhole", ThemeVolume(), 1);
}
