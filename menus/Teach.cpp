/*
 * Leads a first visit through two steps, moving the claw and then dropping it. Start holds the
 * drop button and shows the left hint; a move, or the wait running out, ends in SlideDone, which
 * releases the button. OnDropPressed then finishes the lesson and stores that. isFirstPlay gates
 * every step, and isSlide tells whether the first one is done.
 */
#include "menus/Teach.h"

#include "framework/App.h"
#include "framework/GameData.h"
#include "menus/FingerGuideClick.h"
#include "menus/FingerGuideSlide.h"
#include "platform/Runtime.h"
#include "play/CrawButton.h"

TOYCLAW_REGISTER(Teach);

namespace {
struct TeachStatics {
    Ref<Teach> instance;
};
constexpr const char* kDropHint = "DropHintLater";

// Clearing the reference also marks the hint as used up: OnMovedLeft reads an empty left hint as a
// step already done.
template <class T>
void HideAndClear(Ref<T>& hint) {
    if (T* h = hint.get()) h->Hide();
    hint = Ref<T>();
}
}  // namespace

void Teach::Describe(Description<Teach>& d) {
    d.Field("sceneIndex", &Teach::sceneIndex);
    d.Field("isFirstPlay", &Teach::isFirstPlay);
    d.Field("isSlide", &Teach::isSlide);
    d.Field("_leftFingerGuideSlide", &Teach::_leftFingerGuideSlide);
    d.Field("_rightFingerGuideSlide", &Teach::_rightFingerGuideSlide);
    d.Field("_fingerGuideClick", &Teach::_fingerGuideClick);
    d.Field("_crawButton", &Teach::_crawButton);
    d.Field("_guideButton", &Teach::_guideButton);
    d.Operation("OnMovedLeft", &Teach::OnMovedLeft);
    d.Operation("OnMovedRight", &Teach::OnMovedRight);
    d.Operation("OnDropPressed", &Teach::OnDropPressed);
    d.Operation("ShowDropHint", &Teach::ShowDropHint);
}

// The reference is kept per runtime and looked up again once it is empty. Null without a runtime
// or when the world has no Teach.
Teach* Teach::Instance() {
    Runtime* rt = Runtime::CurrentOrNull();
    if (!rt) return nullptr;
    auto& s = rt->Statics<TeachStatics>();
    if (!s.instance) s.instance = rt->world().FindObjectOfType<Teach>();
    return s.instance.get();
}

void Teach::Start() {
    if (sceneIndex.empty()) App::LogWarning("Teach " + transform().Path() + " has no sceneIndex: its flag is shared");
    isFirstPlay = GameData::IsFirstPlay(sceneIndex);
    if (!isFirstPlay) {
        // A later visit: no hint at all, and the hints' objects go.
        for (auto* hint : {static_cast<Behaviour*>(_leftFingerGuideSlide.get()),
                           static_cast<Behaviour*>(_rightFingerGuideSlide.get()),
                           static_cast<Behaviour*>(_fingerGuideClick.get())})
            if (hint) hint->gameObject().SetActive(false);
        if (_guideButton) _guideButton->SetActive(false);
        return;
    }
    if (_crawButton) _crawButton->HoldPresses();
    if (_leftFingerGuideSlide) _leftFingerGuideSlide->Show();
    StartSequence(kDropHint, DropHintLater(kDropHintDelay));
}

// The wait is on from the start of a first visit until the joystick step is done.
void Teach::OnDisable() {
    // Keeps the rest of the wait, not the whole: due at 15 and switched off at 6 leaves 9, so
    // switching on at 40 shows the hint at 49.
    if (waiting_ && isFirstPlay && !isSlide) dropHintLeft_ = static_cast<float>(dropHintAt_ - runtime().clock().time());
}

void Teach::OnEnable() {
    // Before Start has begun the wait, waiting_ is false and nothing is resumed.
    if (!waiting_ || !isFirstPlay || isSlide || IsSequenceRunning(kDropHint)) return;
    StartSequence(kDropHint, DropHintLater(dropHintLeft_ > 0 ? dropHintLeft_ : 0));
}

Sequence Teach::DropHintLater(float seconds) {
    waiting_ = true;
    dropHintAt_ = runtime().clock().time() + seconds;
    co_await Seconds(seconds);
    ShowDropHint();
}

void Teach::ShowDropHint() {
    if (!isFirstPlay) return;
    StopSequence(kDropHint);
    if (_fingerGuideClick) _fingerGuideClick->Show();
    SlideDone();
}

// Runs again on each further move of a first visit, so ReleasePresses is called repeatedly.
void Teach::SlideDone() {
    isSlide = true;
    if (_crawButton) _crawButton->ReleasePresses();
}

void Teach::OnMovedLeft() {
    if (!isFirstPlay) return;
    StopSequence(kDropHint);
    // Read before the hint is cleared, since afterwards the answer would be false each time.
    bool wasLeftStep = static_cast<bool>(_leftFingerGuideSlide);
    HideAndClear(_leftFingerGuideSlide);
    // The other way next, once: a later left move after the right hint was cleared shows nothing.
    if (wasLeftStep && _rightFingerGuideSlide) _rightFingerGuideSlide->Show();
    SlideDone();
}

void Teach::OnMovedRight() {
    if (!isFirstPlay) return;
    // Cancelled here too: the tap hint is shown now, and must not restart 15 s in.
    StopSequence(kDropHint);
    HideSlideHints();
    if (_fingerGuideClick) _fingerGuideClick->Show();
    SlideDone();
}

void Teach::HideSlideHints() {
    HideAndClear(_leftFingerGuideSlide);
    HideAndClear(_rightFingerGuideSlide);
}

void Teach::OnDropPressed() {
    // A press before the first step is done does not count. Until one does, the stored flag stays,
    // and the next visit teaches again.
    if (!isFirstPlay || !isSlide) return;
    StopSequence(kDropHint);
    HideSlideHints();
    HideAndClear(_fingerGuideClick);
    isFirstPlay = false;
    GameData::SetFirstPlay(sceneIndex, false);
}
