// The baked parental gate: a sum of two numbers and three answers, one of them right; only
// that one passes, a wrong one or a tap beside the card cancels, and the next opening asks
// another sum. The rating prompt asks the store only through it.
#include <algorithm>
#include <set>
#include <string>

#include "framework/MgrPrefab.h"
#include "menus/NumLockView.h"
#include "menus/RateView.h"
#include "platform/prefs/PrefsStore.h"
#include "platform/ui/UILabel.h"
#include "tests/content/LaunchFixture.h"

namespace {

using launchtest::LaunchFixture;

// Opens the parental gate through App::Template() and counts which of its two callbacks runs. A
// test needs Start(), InterfaceRoot() and a frame before OpenGate(), which itself runs one more
// frame so that the sum and the answers can be read. The counters belong to the fixture and add up
// over openings, so a test that opens several gates resets them itself. The last test reaches the
// gate through RateView instead and watches the log.
class ParentalGateTest : public LaunchFixture {
protected:
    int passed = 0, cancelled = 0;
    NumLockView* OpenGate() {
        GameObject* gate = App::Template()->ShowParentalGate([this] { ++passed; }, [this] { ++cancelled; });
        // ASSERT_NE cannot be used in a function that returns a value, so a null gate is recorded
        // here and passed on for the caller to assert.
        EXPECT_NE(gate, nullptr);
        Frames(1);
        return gate ? gate->GetComponent<NumLockView>() : nullptr;
    }
    int Gates() { return static_cast<int>(rt->world().FindObjectsOfType<NumLockView>().size()); }
};

TEST_F(ParentalGateTest, OnlyTheRightAnswerPassesAndEveryOtherWayOutCancels) {
    Start();
    InterfaceRoot();
    Frames(1);
    // Each answer button, and a tap beside the card.
    for (int choice = 0; choice <= 3; ++choice) {
        passed = cancelled = 0;
        NumLockView* gate = OpenGate();
        ASSERT_NE(gate, nullptr);
        ASSERT_EQ(gate->answers.size(), 3u);
        const auto& offered = gate->offered();
        int sum = gate->first() + gate->second();
        EXPECT_EQ(offered[static_cast<size_t>(gate->rightIndex())], sum);
        // The sum appears once and the three offers differ. For 3 + 4, offers of 6, 7 and 9 are
        // fine, while 7, 7 and 9 are not.
        EXPECT_EQ(std::count(offered.begin(), offered.end(), sum), 1);
        EXPECT_EQ(std::set<int>(offered.begin(), offered.end()).size(), offered.size());
        EXPECT_EQ(gate->question->text, std::to_string(gate->first()) + " + " + std::to_string(gate->second()) + " = ?");
        for (size_t i = 0; i < 3; ++i)
            EXPECT_EQ(gate->answers[i]->GetComponentInChildren<UILabel>()->text, std::to_string(offered[i]));
        // Worked out before the tap, because the tap closes the gate and its pointer must not be
        // used afterwards. Choice 3 is the tap beside the card and never equals an answer's index.
        bool right = choice == gate->rightIndex();
        if (choice < 3) TapWidget(gate->answers[static_cast<size_t>(choice)].get());
        else TapScreen({20, 20});  // the dimmed screen in a corner
        EXPECT_EQ(Gates(), 0) << choice;
        EXPECT_EQ(passed, right ? 1 : 0) << choice;
        EXPECT_EQ(cancelled, right ? 0 : 1) << choice;
    }
    EXPECT_TRUE(problems.empty()) << problems.front();
}

TEST_F(ParentalGateTest, ATapOnTheCardBesideTheButtonsAnswersNothing) {
    Start();
    InterfaceRoot();
    Frames(1);
    NumLockView* gate = OpenGate();
    ASSERT_NE(gate, nullptr);
    TapWidget(rt->world().Find("UI Root/NumLockView/Card/Question"));
    EXPECT_EQ(Gates(), 1);
    EXPECT_EQ(passed + cancelled, 0);
}

TEST_F(ParentalGateTest, EachOpeningAsksAnotherSum) {
    Start();
    InterfaceRoot();
    Frames(1);
    std::pair<int, int> last{0, 0};
    std::set<int> rightPlaces;
    for (int i = 0; i < 40; ++i) {
        NumLockView* gate = OpenGate();
        ASSERT_NE(gate, nullptr);
        std::pair<int, int> sum{gate->first(), gate->second()};
        // Pairs are compared in order and only with the opening just before: 2 + 5 after 5 + 2
        // counts as another sum, and an older sum may return.
        EXPECT_NE(sum, last) << "opening " << i;
        EXPECT_GE(sum.first, NumLockView::kSmallest);
        EXPECT_LE(sum.second, NumLockView::kLargest);
        rightPlaces.insert(gate->rightIndex());
        last = sum;
        gate->Cancel();
        Frames(1);
    }
    // If the place is drawn evenly, 40 openings miss one of the three with a chance of about 3 *
    // (2/3)^40, far below one in a million.
    EXPECT_EQ(rightPlaces.size(), 3u) << "the right answer is not always on the same button";
}

TEST_F(ParentalGateTest, TheRatingPromptAsksTheStoreOnlyPastTheGate) {
    for (bool right : {false, true}) {
        Start();
        // Set before the prompt is created, so a count stored in an earlier round does not carry
        // over.
        rt->prefs().SetInt(RateView::kCounterKey, 0);
        GameObject* root = InterfaceRoot();
        GameObject* prompt = nullptr;
        App::Template()->CreateFromTemplate(root, "RateView", [&](GameObject* g) { prompt = g; });
        ASSERT_NE(prompt, nullptr);
        Frames(1);
        // A Ref turns false once its object is destroyed, which the last check needs; a raw
        // pointer could not tell.
        Ref<RateView> view(prompt->GetComponent<RateView>());
        ASSERT_TRUE(view);
        view->Rate();
        Frames(1);
        ASSERT_NE(view->gate(), nullptr);
        auto* gate = view->gate()->GetComponent<NumLockView>();
        ASSERT_NE(gate, nullptr);
        // The next button, wrapping round: a right index of 2 gives 0, so this is never the right
        // one.
        int wrong = (gate->rightIndex() + 1) % 3;
        bool reviewed = false;
        // The log line is the sign that the store was asked. The |= keeps the flag set when other
        // lines follow.
        rt->log().AddSink([&](double, LogLevel, const std::string& text) { reviewed |= text == "CreatReviewView"; });
        TapWidget(gate->answers[static_cast<size_t>(right ? gate->rightIndex() : wrong)].get());
        Frames(1);
        EXPECT_EQ(reviewed, right);
        EXPECT_FALSE(view) << "the prompt closes either way";
    }
}

}  // namespace
