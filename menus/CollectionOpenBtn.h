#pragma once
// The album button of a machine scene: sits below the coin counter, breathes, opens the
// album panel, and shows a small picture of the toy caught last. The scene binds the round
// controller's toyAwardedEvent to ShowAwardedToy, and openedEvent to the album's OnOpened,
// which hides the machine's controls and turns its sounds down while the album is open.
#include <string>
#include <vector>

#include "platform/objects/Behaviour.h"
#include "platform/reflect/TypeRegistry.h"
#include "platform/tween/Tween.h"

class UIBoxCollider;

class CollectionOpenBtn : public Behaviour {
public:
    Ref<GameObject> collectionPlane;  // the album panel
    Ref<UIBoxCollider> backBtn;       // the album back button's touch area
    std::vector<Ref<Transform>> toys;  // one small picture per toy, in album order
    int shownToyIndex = 0;
    Event openedEvent;  // the album panel was opened

    static constexpr float kLatestToyDelay = 1;  // the toy is on its way to the button meanwhile

    static void Describe(Description<CollectionOpenBtn>& d);

    void Start() override;
    void OnOpenClick();
    // After `delay` seconds, shows the picture of the toy named by its object ("machine-2-3",
    // maybe with "(Clone)").
    void ShowLatestToy(const std::string& toyName, float delay);
    // The round controller's last awarded toy, after kLatestToyDelay.
    void ShowAwardedToy();

    // The album index of a toy's object name (3 x row + column - 4), or -1 when the name is
    // not kind-row-column.
    static int ToyIndex(const std::string& toyName);

private:
    void ShowToyAt(const std::string& toyName);
    Tween breathe_;
};
