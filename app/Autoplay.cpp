#include "app/Autoplay.h"

#include <cmath>
#include <optional>

#include "app/ScreenPosition.h"
#include "framework/GameData.h"
#include "menus/CollectionManage.h"
#include "menus/CollectionOpenBtn.h"
#include "menus/CollectionToys.h"
#include "menus/ConfirmView.h"
#include "menus/Logo.h"
#include "menus/PresentBox.h"
#include "menus/SlideMachinePanel.h"
#include "menus/SplashScreen.h"
#include "menus/TitleManage.h"
#include "menus/ToyMachine.h"
#include "menus/ToyPipeline.h"
#include "platform/Runtime.h"
#include "platform/physics/Rigidbody2D.h"
#include "platform/ui/UIBoxCollider.h"
#include "play/CapsuleBall.h"
#include "play/CapsuleToys.h"
#include "play/ClawHook.h"
#include "play/CrawButton.h"
#include "play/GameManage.h"
#include "play/RockingBar.h"
#include "platform/render/Camera.h"
#include "themes/HailFreeze.h"
#include "themes/MachinTheme.h"
#include "themes/ThemeShop.h"

namespace {

// Interface objects sit in screen pixels (bottom-left origin), as the input does.
Vec2 ScreenOf(const Transform& t) { return t.position().xy(); }

// Scene objects (the theme shop's) are seen through the main camera.
Vec2 ScreenOfWorld(Runtime& rt, Vec3 world) {
    Camera* camera = Camera::main(rt);
    return camera ? camera->WorldToScreenPoint(world).xy() : Vec2{};
}

}  // namespace

void Autoplay::Tap(Runtime& rt, int finger, Vec2 at) {
    rt.input().QueueFingerDown(finger, at);
    pendingUp_ = finger;
    pendingUpAt_ = at;
}

bool Autoplay::FindTarget(Runtime& rt, float clawX, float& targetX) {
    bool found = false;
    float best = 1e9f;
    for (CapsuleBall* ball : rt.world().FindObjectsOfType<CapsuleBall>()) {
        // Only settled, unfrozen balls can be caught.
        if (!ball->gameObject().CompareTag("CapsuleBall") || ball->isFrozen) continue;
        float x = ball->transform().position().x;
        bool missedHere = false;
        for (float m : missed_) missedHere = missedHere || std::fabs(m - x) < 0.35f;
        if (missedHere) continue;
        if (std::fabs(x - clawX) < best) {
            best = std::fabs(x - clawX);
            targetX = x;
            found = true;
        }
    }
    if (!found && !missed_.empty()) {
        missed_.clear();  // everything left was missed once: try them all again
        return FindTarget(rt, clawX, targetX);
    }
    return found;
}

void Autoplay::BeforeFrame(Runtime& rt) {
    double now = rt.clock().time();
    if (pendingUp_ >= 0) {
        rt.input().QueueFingerUp(pendingUp_, pendingUpAt_);
        pendingUp_ = -1;
        return;
    }
    if (const std::string& scene = rt.world().activeScene(); scene != scene_) {
        scene_ = scene;
        sceneSince_ = now;
        lostLogged_ = false;
        unknownSince_ = -1;
        rt.log().Info("Autoplay: in scene " + scene);
        if (scene.rfind("collection_", 0) == 0) {
            ++albumScenes_;
            albumSceneAtVisit_ = visits_;
            toyTapped_ = false;
        }
    }
    // "Leave?" in front (a back key it did not press): the child says "no" and plays on. The
    // dialog stops the game's time, so its taps are paced by the real clock.
    if (auto* confirm = rt.world().FindObjectOfType<ConfirmView>()) {
        double real = rt.clock().realTime();
        if (confirm->closeButton && real - confirmTapAt_ > 1.5 && TapObject(rt, *confirm->closeButton))
            confirmTapAt_ = real;
        return;
    }
    GameManage* round = GameManage::Instance();
    if (!round) {
        machine_ = Ref<GameManage>();
        Road(rt, now);
        return;
    }
    if (machine_.get() != round) {
        machine_ = Ref<GameManage>(round);
        ++visits_;
        phase_ = Phase::Wait;
        phaseStart_ = now;
        blockedSince_ = -1;
        stickDown_ = false;
        missed_.clear();
        judged_ = false;
        shopVisited_ = false;
        buying_ = Ref<MachinTheme>();
        entryTapped_ = false;
        shopSince_ = -1;
        albumCatches_ = 0;
        albumSince_ = -1;
    }

    ThemeShop* shop = rt.world().FindObjectOfType<ThemeShop>();
    if (shop && shop->isShopOpen) {
        Shop(rt, *shop, now);
        return;
    }
    shopSince_ = -1;

    auto* album = rt.world().FindObjectOfType<CollectionOpenBtn>();
    if (album && album->collectionPlane && album->collectionPlane->activeSelf()) {
        Album(rt, *album, now);
        return;
    }
    albumSince_ = -1;

    // A panel holds the play (the finish panel hides the controls): wait a moment, then tap
    // the middle of the screen to close it.
    if (!round->CanPlay()) {
        if (blockedSince_ < 0) blockedSince_ = now;
        if (now - blockedSince_ > 1.6 && now - lastPanelTap_ > 1.0) {
            lastPanelTap_ = now;
            Tap(rt, kTapFinger, {rt.system().screenWidth() * 0.5f, rt.system().screenHeight() * 0.5f});
        }
        return;
    }
    blockedSince_ = -1;
    auto* hook = rt.world().FindObjectOfType<ClawHook>();
    auto* stick = rt.world().FindObjectOfType<RockingBar>();
    auto* button = rt.world().FindObjectOfType<CrawButton>();
    if (!hook || !stick || !button || !hook->catchTrigger) return;

    float clawX = hook->catchTrigger->transform().position().x;
    Vec2 stickAt = ScreenOf(stick->transform());
    switch (phase_) {
        case Phase::Wait: {
            bool resting = hook->clawHookState != ClawHookState::Clawing && hook->canMove;
            if (!resting || now - phaseStart_ < 0.5) break;
            if (shop && VisitShop(rt, *shop)) break;
            if (album && VisitAlbum(rt, *album, round->catchBallCount, now)) break;
            if (TapIce(rt, now)) break;
            if (!FindTarget(rt, clawX, targetX_)) break;
            phase_ = Phase::Steer;
            phaseStart_ = now;
            steerSign_ = 0;
            break;
        }
        case Phase::Steer: {
            float dx = targetX_ - clawX;
            float vx = hook->clawBody ? hook->clawBody->velocity().x : 0;
            // Let go early enough for the claw to coast to the ball; but while the first
            // visit's guide holds the button, the stick is tried first.
            bool arrived = std::fabs(dx) < 0.15f || (dx * vx > 0 && std::fabs(dx) < std::fabs(vx) * 0.45f);
            if (button->pressesHeld && steerSign_ == 0) arrived = false;
            if (arrived || now - phaseStart_ > 6) {
                if (stickDown_) {
                    rt.input().QueueFingerUp(kStickFinger, stickAt);
                    stickDown_ = false;
                }
                phase_ = Phase::Settle;
                phaseStart_ = now;
                break;
            }
            int sign = dx > 0 ? 1 : -1;
            if (!stickDown_) {
                rt.input().QueueFingerDown(kStickFinger, stickAt);
                stickDown_ = true;
                steerSign_ = 0;
            } else if (sign != steerSign_) {
                // Past the 5-pixel dead zone, to the side of the ball.
                rt.input().QueueFingerMove(kStickFinger, stickAt + Vec2{sign * 24.0f, 0});
                steerSign_ = sign;
            }
            break;
        }
        case Phase::Settle: {
            float vx = hook->clawBody ? hook->clawBody->velocity().x : 0;
            if ((std::fabs(vx) < 0.05f && now - phaseStart_ > 0.2) || now - phaseStart_ > 1.5) {
                Tap(rt, kButtonFinger, ScreenOf(button->transform()));
                ++drops_;
                phase_ = Phase::Drop;
                phaseStart_ = now;
            }
            break;
        }
        case Phase::Drop:
            if (hook->clawHookState == ClawHookState::Clawing) {
                phase_ = Phase::Rising;
                judged_ = false;
            } else if (now - phaseStart_ > 1.0) {
                phase_ = Phase::Wait;  // the press was not taken: look again
                phaseStart_ = now;
            }
            break;
        case Phase::Rising:
            if (!judged_ && hook->catchState != CatchState::Normal) {
                judged_ = true;
                if (hook->catchState != CatchState::CatchBall) {
                    missed_.push_back(targetX_);
                    if (missed_.size() > 4) missed_.erase(missed_.begin());
                } else {
                    missed_.clear();
                }
            }
            if (hook->clawHookState != ClawHookState::Clawing && hook->canMove) {
                phase_ = Phase::Wait;
                phaseStart_ = now;
            }
            break;
    }
}

MachinTheme* Autoplay::ThemeToBuy(const ThemeShop& shop) {
    MachinTheme* best = nullptr;
    int coins = GameData::GetPlayerCoin();
    for (const auto& ref : shop.machinThemes) {
        MachinTheme* entry = ref.get();
        if (!entry || entry->pricing > coins || entry->IsOwned()) continue;
        if (!best || entry->pricing < best->pricing) best = entry;
    }
    return best;
}

bool Autoplay::VisitShop(Runtime& rt, ThemeShop& shop) {
    if (shopVisited_ || !shop.shopButton || !shop.shopButton->activeInHierarchy()) return false;
    MachinTheme* entry = ThemeToBuy(shop);
    if (!entry) return false;
    shopVisited_ = true;
    ++shopVisits_;
    buying_ = Ref<MachinTheme>(entry);
    entryTapped_ = false;
    // The button's box sits a unit above its foot.
    Tap(rt, kTapFinger, ScreenOfWorld(rt, shop.shopButton->transform().position() + Vec3{0, 1, 0}));
    return true;
}

void Autoplay::Shop(Runtime& rt, ThemeShop& shop, double now) {
    if (shopSince_ < 0) shopSince_ = now;
    if (MachinTheme* entry = buying_.get(); entry && !entryTapped_ && shop.EntriesAcceptTaps()) {
        entryTapped_ = true;
        Tap(rt, kTapFinger, ScreenOfWorld(rt, entry->transform().position()));
        return;
    }
    // Nothing to buy after all, or the tap was not taken: leave by the close button.
    if (now - shopSince_ > 3 && now - lastPanelTap_ > 1 && shop.closeButton && shop.EntriesAcceptTaps()) {
        lastPanelTap_ = now;
        Tap(rt, kTapFinger, ScreenOfWorld(rt, shop.closeButton->transform().position()));
    }
}

bool Autoplay::TapIce(Runtime& rt, double now) {
    for (HailFreeze* hail : rt.world().FindObjectsOfType<HailFreeze>()) {
        GameObject* ice = hail->iceTrigger.get();
        if (hail->frozenBalls.empty() || !ice || !ice->activeInHierarchy()) continue;
        // Taps half a second apart until the ice cracks; no drop in between.
        if (hail->canClick && now - lastIceTap_ >= 0.5) {
            lastIceTap_ = now;
            Tap(rt, kTapFinger, ScreenOfWorld(rt, ice->transform().position()));
        }
        return true;
    }
    return false;
}

bool Autoplay::VisitAlbum(Runtime& rt, CollectionOpenBtn& button, int catches, double now) {
    if (catches < albumCatches_ + kCatchesPerAlbumLook || !button.collectionPlane || !button.gameObject().activeInHierarchy())
        return false;
    albumCatches_ = catches;
    albumSince_ = now;
    ++albumVisits_;
    Tap(rt, kTapFinger, ScreenOfWorld(rt, button.transform().position()));
    return true;
}

void Autoplay::Album(Runtime& rt, CollectionOpenBtn& button, double now) {
    if (albumSince_ < 0) albumSince_ = now;
    if (now - albumSince_ < kAlbumLook || now - lastPanelTap_ < 1 || !button.backBtn) return;
    lastPanelTap_ = now;
    Tap(rt, kTapFinger, ScreenOfWorld(rt, button.backBtn->transform().position()));
}

bool Autoplay::TapObject(Runtime& rt, const GameObject& object) {
    std::optional<Vec2> drawn = ScreenPosition(rt, object);
    if (!drawn) return false;
    // The dump's screen mapping counts from the top; fingers count from the bottom.
    float w = static_cast<float>(rt.system().screenWidth()), h = static_cast<float>(rt.system().screenHeight());
    Vec2 at{drawn->x, h - drawn->y};
    if (at.x < 0 || at.x > w || at.y < 0 || at.y > h) return false;
    Tap(rt, kTapFinger, at);
    return true;
}

void Autoplay::Road(Runtime& rt, double now) {
    World& world = rt.world();
    bool known = true;
    if (world.FindObjectOfType<SplashScreen>()) {
        // The splash takes no taps: it is watched.
    } else if (auto* logo = world.FindObjectOfType<Logo>()) {
        if (logo->skipAllowed() && TapDue(now, 1.5)) {
            lastRoadTap_ = now;
            Tap(rt, kTapFinger, {rt.system().screenWidth() * 0.5f, rt.system().screenHeight() * 0.5f});
        }
    } else if (auto* title = world.FindObjectOfType<TitleManage>()) {
        if (!title->busy() && title->startButton && TapDue(now, 1.5) && TapObject(rt, *title->startButton))
            lastRoadTap_ = now;
    } else if (auto* panel = world.FindObjectOfType<SlideMachinePanel>()) {
        known = Carousel(rt, *panel, now);
    } else if (auto* album = CollectionManage::Instance(); album && album->isBackTitle) {
        AlbumScene(rt, *album, now);
    } else {
        known = false;
    }
    if (known) {
        unknownSince_ = -1;
        return;
    }
    // Nothing here it knows how to play: it says so once and waits for the scene to change.
    if (unknownSince_ < 0) unknownSince_ = now;
    if (!lostLogged_ && now - unknownSince_ > kLost) {
        lostLogged_ = true;
        rt.log().Info("Autoplay: nothing to play in scene " + (scene_.empty() ? std::string("-") : scene_) + "; waiting");
    }
}

bool Autoplay::Carousel(Runtime& rt, SlideMachinePanel& panel, double now) {
    ToyMachine* machine = nullptr;
    for (ToyMachine* m : rt.world().FindObjectsOfType<ToyMachine>())
        if (m->SceneName() == kMachineScene) machine = m;
    if (!machine) return false;
    // The panel takes taps once it has come to rest.
    if (!panel.canSlide || panel.isTween || panel.isPressing || panel._isFingerDraging || !TapDue(now, 0.8)) return true;

    // The wrapped present, once: opened after the first visit, when the child comes back.
    if (visits_ > 0 && presentTries_ < 3)
        if (auto* box = rt.world().FindObjectOfType<PresentBox>(); box && !box->isOpened) {
            ++presentTries_;
            if (TapObject(rt, box->gameObject())) lastRoadTap_ = now;
            return true;
        }

    int target = -1, current = -1;
    for (int i = 0; i < static_cast<int>(panel.m_Machines.size()); ++i) {
        Transform* slot = panel.m_Machines[static_cast<size_t>(i)].get();
        if (slot == &machine->transform()) target = i;
        if (slot && slot == panel.currentMachine.get()) current = i;
    }
    if (target < 0) return false;
    if (current != target) {
        // A tap on a machine to the side centres it: the one nearest the wanted machine that is
        // on the screen (the wanted one itself when it shows).
        int step = current < 0 ? 0 : (target > current ? -1 : 1);
        for (int i = target; i != current && i >= 0 && i < static_cast<int>(panel.m_Machines.size()); i += step) {
            Transform* slot = panel.m_Machines[static_cast<size_t>(i)].get();
            if (slot && TapObject(rt, slot->gameObject())) {
                lastRoadTap_ = now;
                break;
            }
            if (step == 0) break;
        }
        return true;
    }
    // Centred. Every second visit its album comes first, by the showcase under it.
    bool albumDue = visits_ % kVisitsPerAlbumScene == 1 && albumSceneAtVisit_ != visits_;
    Transform* showcase = panel.targetPipeline.get();
    if (albumDue && showcase && TapObject(rt, showcase->gameObject())) {
        lastRoadTap_ = now;
        return true;
    }
    if (TapObject(rt, machine->gameObject())) lastRoadTap_ = now;
    return true;
}

void Autoplay::AlbumScene(Runtime& rt, CollectionManage& album, double now) {
    double in = now - sceneSince_;
    if (in < 1 || !TapDue(now, 1)) return;
    // A look at one of its own toys...
    if (!toyTapped_) {
        toyTapped_ = true;
        for (CollectionToys* slot : rt.world().FindObjectsOfType<CollectionToys>())
            if (slot->isOwned && slot->toy && slot->toy->gameObject().activeInHierarchy() && TapObject(rt, slot->gameObject())) {
                lastRoadTap_ = now;
                return;
            }
    }
    // ...then back to the carousel (a first tap closes the toy's display if it is still up).
    if (in > kAlbumSceneLook && album.backButton && TapObject(rt, *album.backButton)) lastRoadTap_ = now;
}
