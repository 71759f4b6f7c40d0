#pragma once
// The round controller of a machine scene: the play-enabled flag that panels clear, the
// count of the visit's catches with its milestone events, the award panel for each catch and
// the finish panel at the visit's catch limit. Found through GameManage::Instance().
//
// The first-visit tutorial guide is reached through the fields and operations its type
// describes, so a scene plays while it has none.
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

    static constexpr int kCatchLimit = 30;

    static void Describe(Description<GameManage>& d);

    // The scene's round controller (found once and cached), or null when the scene has none.
    static GameManage* Instance();
    // Play is enabled when the scene's controller allows it, or when there is no controller.
    static bool PlayEnabled();

    bool CanPlay() const { return canPlay; }
    void SetCanPlay(bool value);
    void ShowAward(int awardType);
    void ShowToyAward() { ShowAward(1); }
    void ShowFinish();
    Sequence CountCatch();

    // The tutorial guide of a first visit ("Teach": bools "isFirstPlay" and "isSlide", the
    // operations "OnMovedLeft", "OnMovedRight", "OnDropPressed"). Without one in the scene
    // there is no first play and telling it does nothing.
    static bool TutorialFirstPlay();
    static bool TutorialSlideDone();
    static void TellTutorial(const std::string& operation);
};
