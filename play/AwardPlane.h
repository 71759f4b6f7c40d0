#pragma once
// The panel that rewards each catch: a toy award picks a toy of the machine's kind, records it
// and shows it performing with its stars until the player touches the screen, then lets it fly
// to the album button; a coin award shows the bag, flies the coins to the counter and adds
// them. Closing hands the toy to the round controller, which gives play back or opens the
// finish panel at the visit's catch limit. While a toy shows, the scene's sounds are turned
// down and afterwards turned up again: only those the panel itself turned down.
#include <string>
#include <vector>

#include "platform/objects/Behaviour.h"
#include "platform/reflect/TypeRegistry.h"

class AudioSource;
class CapsuleToys;
class ClawHook;
class CoinRecord;
class ParticleSystem;
class TextMesh;

class AwardPlane : public Behaviour {
public:
    Ref<GameObject> backShadow;  // full-screen dim with a touch area that blocks touches
    Ref<GameObject> gaussianBlur;
    Ref<ParticleSystem> starParticle;
    Ref<GameObject> m_Plane;
    Ref<GameObject> closeBtn;
    Ref<GameObject> icons;  // decoration of toy awards
    std::vector<Ref<Transform>> stars;
    Ref<Transform> collectionBtn;  // the album button: where a won toy flies
    bool canAddToList = false;
    Ref<ClawHook> m_clawHook;
    bool isPlaneShow = false;
    Ref<CoinRecord> _coinRecord;
    Ref<CapsuleToys> currentToy;
    bool isAwardShow = false;  // a toy award is fully shown: the next touch closes it
    std::string toyKind;
    std::string currentToyName;
    Ref<GameObject> coinBag;
    Ref<TextMesh> coinBagText;
    std::vector<Ref<GameObject>> coinObjects;  // at least as many as the largest coin award
    std::vector<std::string> shownToyNames;    // this visit's toys, in order

    static constexpr int kToyNumbers = 20, kToyVariants = 3;
    static constexpr float kShowSeconds = 1.5f;  // touches are ignored this long
    static constexpr float kToyVolume = 0.3f;  // the scene's sounds while a toy shows

    static void Describe(Description<AwardPlane>& d);

    void Start() override;
    void Update() override;

    // 0 = coin award, 1 = toy award (started by the round controller).
    void ShowAwardSequence(int awardType);
    // "" once every toy of the kind has been awarded in this visit.
    std::string PickToyName();
    void MakeToyNames();
    void ShowStars(int count);
    int CoinAmount();
    void ShowCoinBag(int amount);
    void HideCoinBag();
    Sequence CoinsFly(int amount);
    Sequence CoinHop(Ref<GameObject> coin);
    void ShowPanel(bool withIcons);
    void HidePanel();
    void CloseAward();

private:
    Sequence AwardSequence(int awardType);
    void ShowToy();
    void SetShadowAlpha(float alpha, float duration, bool disableTouchWhenDone);
    void LowerSounds();
    void RestoreSounds();

    struct LoweredSound {
        Ref<AudioSource> source;
        float volume;  // before the panel turned it down
    };
    std::vector<LoweredSound> lowered_;
    static constexpr size_t kSoundsRoom = 32;
    std::vector<AudioSource*> sounds_;  // kept for LowerSounds
    std::string toyNamesKind_;
    std::vector<std::string> toyNames_;             // of toyNamesKind_
    std::vector<const std::string*> unownedToys_;  // kept for PickToyName
};
