/*
 * Asks a sum and runs one of two stored actions according to the answer. Awake draws the numbers,
 * builds the offered answers and writes the labels; Start then shows the line in the player's
 * language and wires the buttons. The link between the two is the index: answers[i] shows
 * offered_[i], and right_ is the index that passes. Both Answer and Cancel end in Close, which
 * runs at most one action, once.
 */
#include "menus/NumLockView.h"

#include <algorithm>

#include "framework/App.h"
#include "framework/MgrAudio.h"
#include "menus/LanguageChoice.h"
#include "platform/Runtime.h"
#include "platform/ui/UIEventListener.h"
#include "platform/ui/UILabel.h"

TOYCLAW_REGISTER(NumLockView);

namespace {
const char* const kTap = "button_press";

// The sum asked last, so the next opening asks another.
struct GateStatics {
    // Zero is below kSmallest, so the first opening never matches and takes whatever it draws.
    int first = 0, second = 0;
};
}  // namespace

void NumLockView::Describe(Description<NumLockView>& d) {
    d.Base<ParentalGateView>();
    d.Field("question", &NumLockView::question);
    d.Field("answers", &NumLockView::answers);
    d.Field("outside", &NumLockView::outside);
    d.Field("_English", &NumLockView::_English);
    d.Field("_Chinese", &NumLockView::_Chinese);
    d.Field("_ChineseTr", &NumLockView::_ChineseTr);
    d.Field("_Japanese", &NumLockView::_Japanese);
    d.Field("_Korean", &NumLockView::_Korean);
    d.Operation("Cancel", &NumLockView::Cancel);
    d.Uses(AssetKind::Clip, kTap);
}

void NumLockView::SetActions(std::function<void()> onPass, std::function<void()> onCancel) {
    // Either action may be empty; Close checks before calling.
    onPass_ = std::move(onPass);
    onCancel_ = std::move(onCancel);
}

void NumLockView::Awake() { Ask(); }

void NumLockView::Ask() {
    Runtime& rt = runtime();
    Random& random = rt.random();
    auto& last = rt.Statics<GateStatics>();
    // Draws again only for the same pair in the same order: after 4 + 7, both 7 + 4 and 5 + 6 are
    // accepted.
    do {
        // The upper end of Range is left out, hence the + 1 to make kLargest possible.
        first_ = random.Range(kSmallest, kLargest + 1);
        second_ = random.Range(kSmallest, kLargest + 1);
    } while (first_ == last.first && second_ == last.second);
    last.first = first_;
    last.second = second_;

    int sum = first_ + second_;
    // At least 1, so that count - 1 below cannot wrap round when there are no buttons.
    size_t count = std::max<size_t>(answers.size(), 1);
    // Wrong answers near the right one, so a guess is rarely right.
    std::vector<int> wrong;
    for (int delta : {-1, 1, -2, 2, -3, 3, 10, -10})
        if (sum + delta > 0) wrong.push_back(sum + delta);
    // Shuffles from the end, swapping each entry with one at or before it, so the wrong answers
    // taken next vary.
    for (size_t i = wrong.size(); i > 1; --i)
        std::swap(wrong[i - 1], wrong[static_cast<size_t>(random.Range(0, static_cast<int>(i)))]);
    offered_.assign(wrong.begin(), wrong.begin() + static_cast<long>(std::min(count - 1, wrong.size())));
    // Any place among the wrong answers or after them: with three buttons there are two wrong
    // ones, and right_ is 0, 1 or 2.
    right_ = random.Range(0, static_cast<int>(offered_.size()) + 1);
    offered_.insert(offered_.begin() + right_, sum);

    if (question) question->SetText(std::to_string(first_) + " + " + std::to_string(second_) + " = ?");
    for (size_t i = 0; i < answers.size() && i < offered_.size(); ++i) {
        if (!answers[i]) continue;
        if (auto* label = answers[i]->GetComponentInChildren<UILabel>(true)) label->SetText(std::to_string(offered_[i]));
    }
}

void NumLockView::Start() {
    Ref<GameObject> line = _English;
    switch (ChooseLanguage(runtime().system().language())) {
        case LanguageChoice::Chinese: line = _Chinese; break;
        case LanguageChoice::ChineseTraditional: line = _ChineseTr; break;
        case LanguageChoice::Japanese: line = _Japanese; break;
        case LanguageChoice::Korean: line = _Korean; break;
        case LanguageChoice::English: break;
    }
    // A language without its own line falls back to the English one. Lines are only switched on
    // here, so they need to start inactive.
    if (!line) line = _English;
    if (line) line->SetActive(true);
    Ref<NumLockView> self(this);
    for (size_t i = 0; i < answers.size(); ++i) {
        if (!answers[i]) continue;
        int index = static_cast<int>(i);
        UIEventListener::Get(*answers[i]).onClick = [self, index](GameObject&) {
            if (self) self->Answer(index);
        };
    }
    if (outside)
        UIEventListener::Get(*outside).onClick = [self](GameObject&) {
            if (self) self->Cancel();
        };
}

void NumLockView::Answer(int index) {
    // A second tap on the card after the first answer is ignored, so the actions cannot run twice.
    if (closed_) return;
    App::Audio()->PlayOneShot(kTap, 1, 1);
    // The button's index is compared, not its number, so `answers` must keep the order in which
    // Ask labelled it.
    Close(index == right_);
}

void NumLockView::Cancel() {
    if (closed_) return;
    Close(false);
}

void NumLockView::Close(bool passed) {
    closed_ = true;
    // Gone before the action runs, so whatever it opens next is not behind the gate.
    world().Destroy(&gameObject());
    // Copied to a local, so the call does not run from a member of the view being destroyed.
    auto action = passed ? onPass_ : onCancel_;
    if (action) action();
}
