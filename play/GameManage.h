#pragma once
// The round controller of a machine scene: the play-enabled flag that panels clear, the
// count of the visit's catches with its milestone events, the award panel for each catch and
// the finish panel at the visit's catch limit. Found through GameManage::Instance().
//
// The award and finish panels, and the first-visit tutorial guide, are reached through the
// fields and operations their types describe (the panel objects are scene references), so a
// scene plays, logging what it skips, while one of them is missing.
#include <string>
#include <vector>

#include "platform/objects/Behaviour.h"
#include "platform/reflect/TypeRegistry.h"

class GameManage : public Behaviour {
public:
    std::string toyKind;
    bool canPlay = true;
    bool gameEnd = false;
    // The object of the award panel: a behaviour with a bool "isPlaneShow" and the operation
    // "ShowAwardSequence"(int awardType).
    Ref<GameObject> _awardPlane;
    // The object of the finish panel: a behaviour with the array "capsuleToys" and "Show".
    Ref<GameObject> _finishPlane;
    int catchBallCount = 0;
    std::vector<Ref<GameObject>> capsuleToyList;  // the toys won in this visit, in order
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
