#pragma once
// A machine's collection album: 60 slots on a vertical scroller, the "N/60" counter of the
// toys owned, the back button and the zoom display that shows a tapped toy large. It is a
// scene of its own ("collection_N", back goes to the selection scene) or a panel in a machine
// scene that the album button opens (back closes it and gives play back).
#include <string>
#include <vector>

#include "platform/objects/Behaviour.h"
#include "platform/reflect/TypeRegistry.h"

class AudioSource;
class SlideToysPlane;
class TextMesh;
class ThemeShop;
class UIBoxCollider;

class CollectionManage : public Behaviour {
public:
    bool canPress = true;
    bool isBackTitle = true;
    Ref<GameObject> backButton;
    std::string toysName;  // the album's kind word, the prefix of every toy key
    int unlockToysNumber = 0;
    Ref<TextMesh> toysCountText;
    Ref<SlideToysPlane> _slideToysPlane;
    Ref<GameObject> backShadow;
    Ref<GameObject> gaussianBlur;
    Ref<Transform> displayPlane;
    bool displayArmed = false;
    Ref<GameObject> displayedToy;
    int slotSortingOrder = 0;  // the slots' layer; a toy draws at it plus its row's offset
    Ref<ThemeShop> _themeShop;  // in a machine scene: its controls come back with play
    Event closedEvent;          // the panel closed (the home button on the controls is ready again)

    static constexpr const char* kBackScene = "selectscene";
    static constexpr int kAlbumSize = 60;
    static constexpr float kSceneVolume = 0.5f;  // the album scene's own sounds sit under the toys
    static constexpr float kBackButtonInset = 0.7f, kBackButtonY = 6.7f;
    static constexpr float kBackLoadDelay = 0.4f;
    static constexpr float kShopButtonDelay = 0.2f;
    static constexpr float kShadowAlpha = 0.4f;
    static constexpr float kOpenVolume = 0.3f;  // the machine's sounds under an open album
    // The coin counter draws over every panel (coins fly to it); under the open album it goes
    // this far down, behind the album and off its back button.
    static constexpr int kCoinsUnderAlbum = 1000;

    static void Describe(Description<CollectionManage>& d);

    // The album of the current scene (found once, again when the cached one is gone).
    static CollectionManage* Instance();

    void Start() override;
    void Update() override;

    void RefreshCount();
    // Bound to the album button's openedEvent: the count; the machine's controls and shop
    // button go away, and the sounds louder than kOpenVolume are turned down to it (a voice
    // that had faded out stays silent), to be given back at close.
    void OnOpened();
    void OnBackClick();
    // Shows a copy of the toy template large over the album.
    void ShowToy(const std::string& toyTemplate);
    void EnableBackButton();
    // A slot found its toy owned: counted once per slot.
    void CountOwned() { ++unlockToysNumber; }

private:
    Sequence OpenDisplay();
    Sequence CloseDisplay();
    void SetSceneVolume(float volume);
    void LowerVolumes();
    void RestoreVolumes();
    struct Lowered {
        Ref<AudioSource> source;
        float volume = 1;
    };
    std::vector<Lowered> lowered_;
    std::vector<AudioSource*> sources_;  // kept for turning the sounds down and up
    int coinOrder_ = 0;  // the coin counter's order before the album opened
    bool coinsUnder_ = false;
};
