#pragma once
// The round controller of a machine scene: the play-enabled flag that panels clear, the
// count of the visit's catches with its milestone events, the award panel for each catch and
// the finish panel at the visit's catch limit. Found through GameManage::Instance().
//
// What the menus show follows its events (a toy won, play stopped, play allowed), bound in
// the scene, so the round knows nothing of them.
#include <string>
#include <vector>

#include "platform/objects/Behaviour.h"
#include "platform/reflect/TypeRegistry.h"

class AwardPlane;
class CapsuleToys;
class FinishPlane;

class GameManage : public Behaviour {
public:
    std::string toyKind;
    bool canPlay = true;
    bool gameEnd = false;
    Ref<AwardPlane> _awardPlane;
    Ref<FinishPlane> _finishPlane;
    int catchBallCount = 0;
    std::vector<Ref<CapsuleToys>> capsuleToyList;  // the toys won in this visit, in order
    Event stirPoolEvent, suctionGoldEvent, addCapsuleEvent;
    bool isAwardPlaneShown = false;
    std::string lastAwardedToy;  // object name of the toy last added to capsuleToyList
    Event toyAwardedEvent;       // a toy went to the album; lastAwardedToy names it
    Event playStoppedEvent, playAllowedEvent;  // canPlay changed

    static constexpr int kCatchLimit = 30;
    static constexpr float kFinishDelay = 0.4f;  // from the last award's close to the finish panel

    static void Describe(Description<GameManage>& d);

    // The scene's round controller (found once and cached), or null when the scene has none.
    static GameManage* Instance();
    // Play is enabled when the scene's controller allows it, or when there is no controller.
    static bool PlayEnabled();

    bool CanPlay() const { return canPlay; }
    void SetCanPlay(bool value);
    void ShowAward(int awardType);
    // Called by the award panel once it is hidden; wonToy (or null) goes to the visit's toys.
    // Gives play back, or opens the finish panel after the visit's last catch.
    void AwardClosed(CapsuleToys* wonToy);
    void ShowToyAward() { ShowAward(1); }
    void ShowFinish();
    Sequence CountCatch();
};
