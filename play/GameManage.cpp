/*
 * Keeps the tally of one visit and decides when it ends. ShowAward counts a catch and opens the
 * award panel; AwardClosed collects the toy and either gives play back or, once gameEnd is set,
 * schedules ShowFinish, which hands the collected toys to the finish panel. isAwardPlaneShown is
 * raised between those two calls and keeps a further award from being counted meanwhile.
 * CountCatch runs beside this and raises the milestone events after a wait.
 */
#include "play/GameManage.h"

#include "framework/App.h"
#include "framework/MgrTool.h"
#include "framework/SessionCounters.h"
#include "platform/Runtime.h"
#include "play/AwardPlane.h"
#include "play/CapsuleToys.h"
#include "play/FinishPlane.h"

TOYCLAW_REGISTER(GameManage);

namespace {

// Kept by the Runtime and not in a global, so the cached controller belongs to one Runtime.
struct GameManageStatics {
    Ref<GameManage> instance;
};

}  // namespace

void GameManage::Describe(Description<GameManage>& d) {
    d.Field("toyKind", &GameManage::toyKind);
    d.Field("canPlay", &GameManage::canPlay);
    d.Field("gameEnd", &GameManage::gameEnd);
    d.Field("_awardPlane", &GameManage::_awardPlane);
    d.Field("_finishPlane", &GameManage::_finishPlane);
    d.Field("catchBallCount", &GameManage::catchBallCount);
    d.Field("capsuleToyList", &GameManage::capsuleToyList);
    d.Field("isAwardPlaneShown", &GameManage::isAwardPlaneShown);
    d.Field("lastAwardedToy", &GameManage::lastAwardedToy);
    d.Event("stirPoolEvent", &GameManage::stirPoolEvent);
    d.Event("suctionGoldEvent", &GameManage::suctionGoldEvent);
    d.Event("addCapsuleEvent", &GameManage::addCapsuleEvent);
    d.Event("toyAwardedEvent", &GameManage::toyAwardedEvent);
    d.Event("playStoppedEvent", &GameManage::playStoppedEvent);
    d.Event("playAllowedEvent", &GameManage::playAllowedEvent);
    d.Operation("SetCanPlay", &GameManage::SetCanPlay);
    d.Operation("ShowAward", &GameManage::ShowAward);
    d.Operation("ShowToyAward", &GameManage::ShowToyAward);
    d.Operation("ShowFinish", &GameManage::ShowFinish);
}

GameManage* GameManage::Instance() {
    Runtime* rt = Runtime::CurrentOrNull();
    if (!rt) return nullptr;
    auto& s = rt->Statics<GameManageStatics>();
    // Searches again whenever the reference is empty: on the first call, and after the cached
    // controller is gone.
    if (!s.instance) s.instance = rt->world().FindObjectOfType<GameManage>();
    return s.instance.get();
}

bool GameManage::PlayEnabled() {
    GameManage* round = Instance();
    return !round || round->CanPlay();
}

void GameManage::SetCanPlay(bool value) {
    // Play cannot be given back while the award panel is up, but it can be stopped at any time.
    if (value && _awardPlane && _awardPlane->isPlaneShow) return;
    if (value == canPlay) return;
    canPlay = value;
    (canPlay ? playAllowedEvent : playStoppedEvent).Invoke();
}

void GameManage::ShowAward(int awardType) {
    if (isAwardPlaneShown) return;
    // Counted before the panel is looked for, so a scene without one still reaches its milestones
    // and its limit.
    StartSequence(CountCatch());
    if (!_awardPlane) {
        // Nothing would ever close a panel that is not there: later catches still count.
        App::LogWarning("GameManage: no award panel in the scene, award " + std::to_string(awardType) + " not shown");
        return;
    }
    _awardPlane->ShowAwardSequence(awardType);
    isAwardPlaneShown = true;
}

void GameManage::AwardClosed(CapsuleToys* wonToy) {
    isAwardPlaneShown = false;
    if (wonToy) {
        capsuleToyList.emplace_back(wonToy);
        lastAwardedToy = wonToy->gameObject().name();
        toyAwardedEvent.Invoke();
    }
    if (!gameEnd) {
        // Works only if the award panel has already lowered isPlaneShow, because SetCanPlay
        // refuses otherwise.
        SetCanPlay(true);
        return;
    }
    Ref<GameManage> self(this);
    if (MgrTool* tool = App::Tool())
        tool->DelayCall(kFinishDelay, [self] {
            if (self) self->ShowFinish();
        });
}

void GameManage::ShowFinish() {
    if (!_finishPlane) {
        App::LogWarning("GameManage: no finish panel in the scene, " + std::to_string(capsuleToyList.size()) +
                        " toys not shown");
        return;
    }
    // ShowToys takes its list by value, so this passes a copy and capsuleToyList keeps its
    // entries.
    _finishPlane->ShowToys(capsuleToyList);
}

Sequence GameManage::CountCatch() {
    ++catchBallCount;
    ++runtime().Statics<SessionCounters>().catches;
    if (catchBallCount >= kCatchLimit) gameEnd = true;
    co_await Seconds(2.3);
    // The count at the end of the wait is the one tested, even if another catch changed it.
    switch (catchBallCount) {
        // If a seventh catch comes one second after the sixth, both waits end with the count at 7
        // and neither raises an event.
        case 6: stirPoolEvent.Invoke(); break;
        case 9: suctionGoldEvent.Invoke(); break;
        case 12:
        case 20: addCapsuleEvent.Invoke(); break;
        default: break;
    }
}
