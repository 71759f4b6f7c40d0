#pragma once
// The end of a visit to a machine: silences the scene, shows every toy won in the visit one by
// one in its slot on the card, lets the mascot jump in and cheer, offers the rating prompt on
// some visits, then any key or touch goes back to the title scene.
#include <vector>

#include "platform/objects/Behaviour.h"
#include "platform/reflect/TypeRegistry.h"
#include "platform/render/BlurLayer.h"
#include "platform/render/ParticleSystem.h"
#include "platform/render/SpriteRenderer.h"
#include "platform/skeletal/SkeletonAnimation.h"
#include "play/CapsuleToys.h"

class FinishPlane : public Behaviour {
public:
    Ref<GameObject> m_Plane;            // the card with the slots: shown by Show
    Ref<SpriteRenderer> backShadow;     // dark backdrop, faded in
    Ref<BlurLayer> gaussianBlur;        // frosts the machine behind the card while it shows
    Ref<ParticleSystem> starParticle;
    std::vector<Ref<Transform>> toysPosition;  // one slot per toy, in order
    std::vector<Ref<CapsuleToys>> capsuleToys;  // the visit's toys, as handed to ShowToys
    Ref<SkeletonAnimation> grolloAnim;  // the mascot
    Ref<GameObject> icons;              // the scene's corner buttons, hidden while the card shows
    bool canLeave = false;

    static constexpr float kMascotLeftMargin = 1.5f;
    static constexpr float kMascotY = -9.15f;  // below the screen: "1-appear" jumps it up
    static constexpr float kOpenSeconds = 0.3f;
    static constexpr float kToyInterval = 0.2f;
    static constexpr float kShadowAlpha = 0.6f;
    static constexpr float kYellDelay = 1.5f, kYellStop = 4.0f;
    static constexpr float kStandbyDelay = 3.2f;
    static constexpr float kLeaveDelay = 1.5f;

    static void Describe(Description<FinishPlane>& d);

    void Show();
    // The round controller's hand-over at the end of a visit: these toys, then Show.
    void ShowToys(std::vector<Ref<CapsuleToys>> toys);
    // The rating prompt, while it is open (null otherwise).
    GameObject* ratePrompt() const { return ratePrompt_.get(); }

    void Start() override;
    void Update() override;

private:
    Sequence Reveal();
    void SilenceScene();
    void PopInToy(CapsuleToys& toy, Transform& slot, int shown);
    void MascotIn();
    void OpenRatePrompt();
    bool LeaveRequested();

    bool shown_ = false;
    bool left_ = false;
    Ref<GameObject> ratePrompt_;
};
