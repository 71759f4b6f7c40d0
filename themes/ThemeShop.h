#pragma once
// The theme shop of a machine scene: owns the current theme (one whole themed set active at a
// time, kept in the save file by kind), the shop button that invites the player once there are
// coins to spend, and the panel of theme entries that slides in over the machine.
#include <string>
#include <vector>

#include "platform/objects/Behaviour.h"
#include "platform/reflect/TypeRegistry.h"

class AmbManager;
class CoinRecord;
class MachinTheme;
class ParticleSystem;
class SkeletonAnimation;
class SlideToysPlane;

class ThemeShop : public Behaviour {
public:
    Ref<CoinRecord> _coinRecord;
    Ref<GameObject> shopButton;  // a skeletal animation among its children
    Ref<ParticleSystem> p_fallingStar;
    Ref<GameObject> closeButton;
    Ref<GameObject> UIROOT;   // the scene's other controls, hidden while the shop is open
    Ref<GameObject> _Shadow;  // the shop object's first child
    Ref<AmbManager> m_ambManager;
    Ref<SlideToysPlane> _slideToysPlane;
    int themeNumber = 0;
    bool isShopOpen = false;
    Ref<GameObject> shopPlane;
    Ref<Transform> themeFrontPlane;
    Ref<GameObject> themeBackPlane;  // carries the scroller
    std::vector<Ref<GameObject>> sceneThemes;
    std::vector<Ref<MachinTheme>> machinThemes;  // same order as sceneThemes
    std::string sceneThemeKey;
    Ref<GameObject> currentSceneTheme;
    Ref<MachinTheme> currentEntry;
    // Raised when the panel has gone and the controls are back.
    Event shopClosedEvent;

    // More coins than this, and nothing bought yet, and the button invites.
    static constexpr int kInviteCoins = 200;
    static constexpr int kOpenCoinOrder = 680, kClosedCoinOrder = 180;
    static constexpr float kSlide = 0.2f;        // the panel's way in and out
    static constexpr float kFrontOffsetY = 1.8f;  // where the front layer slides from
    static constexpr float kCloseButtonX = 0.7f, kCloseButtonY = 6.85f;

    static void Describe(Description<ThemeShop>& d);

    void Start() override;

    // The shop button's look: a shake and falling stars while it invites, else idle.
    void UpdateShopButton();
    void Open();
    void Close();
    // Theme n (0-based) becomes current, and the shop closes after closeDelay seconds. The
    // current theme only closes the shop.
    void ApplyTheme(int n, float closeDelay);
    void StartCloseSequence(float delay);
    // The sliding list accepts taps (open, not sliding in or out, not being dragged).
    bool EntriesAcceptTaps() const;
    // The machine's kind word ("machine", ...), from the round controller.
    static std::string KindWord();

private:
    Sequence OpenSequence();
    Sequence CloseSequence(float delay);
    void ActivateTheme(int n);
    void SetCanSlide(bool value);
    void SetCoinOrder(int order);
    Ref<SkeletonAnimation> shopButtonAnim_;
};
