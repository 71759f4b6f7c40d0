#pragma once
// The parental gate in front of what leaves the game or reaches a grown-up's account (the
// store's review, outward links): "Ask a grown-up" and a sum of two numbers with three big
// answers. Only the right answer goes on (onPass); a wrong one, or a tap beside the card,
// closes it (onCancel). Each opening asks a different sum.
#include <functional>
#include <string>
#include <vector>

#include "framework/ParentalGateView.h"
#include "platform/reflect/TypeRegistry.h"

class UILabel;

class NumLockView : public ParentalGateView {
public:
    Ref<UILabel> question;                // "4 + 7 = ?"
    std::vector<Ref<GameObject>> answers;  // the buttons, each with a label child
    Ref<GameObject> outside;              // the dimmed screen around the card
    Ref<GameObject> _English, _Chinese, _ChineseTr, _Japanese, _Korean;  // the "ask a grown-up" line

    static constexpr int kSmallest = 2, kLargest = 9;  // each number of the sum

    static void Describe(Description<NumLockView>& d);
    void SetActions(std::function<void()> onPass, std::function<void()> onCancel) override;
    void Awake() override;
    void Start() override;

    void Answer(int index);
    void Cancel();
    int first() const { return first_; }
    int second() const { return second_; }
    int rightIndex() const { return right_; }
    const std::vector<int>& offered() const { return offered_; }

private:
    void Ask();
    void Close(bool passed);
    std::function<void()> onPass_, onCancel_;
    int first_ = 0, second_ = 0, right_ = 0;
    std::vector<int> offered_;
    bool closed_ = false;
};
