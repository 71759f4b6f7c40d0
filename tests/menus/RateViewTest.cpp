// The rating prompt: "Later" closes it, "Rate" closes it where there is no parental gate (as on
// desktops) and otherwise asks the gate first and the store only once the gate is passed, and it
// shows on the 1st visit that reaches the end and then on every 3rd.
#include <functional>
#include <string>
#include <vector>

#include "framework/MgrPrefab.h"
#include "framework/ParentalGateView.h"
#include "menus/RateView.h"
#include "platform/prefs/PrefsStore.h"
#include "platform/ui/UIRoot.h"
#include "platform/ui/UISprite.h"
#include "tests/framework/FrameworkFixture.h"

// A parental gate that answers when the test says so.
class GateDouble : public ParentalGateView {
public:
    std::function<void()> pass, cancel;
    static void Describe(Description<GateDouble>& d) { d.Base<ParentalGateView>(); }
    void SetActions(std::function<void()> onPass, std::function<void()> onCancel) override {
        pass = std::move(onPass);
        cancel = std::move(onCancel);
    }
};
TOYCLAW_REGISTER(GateDouble);

namespace {

// The prompt's shape: a touchable card holding the two buttons bound to the view.
const char* kPrompt = R"({"name": "RateView", "components": [{"type": "RateView", "card": "Card"}],
  "children": [{"name": "Card", "components": [{"type": "UISprite", "width": 400, "height": 200, "raycastTarget": true}],
    "children": [
      {"name": "Rate", "position": [-100, -50], "components": [{"type": "UISprite", "width": 160, "height": 70},
        {"type": "UIBoxCollider"}, {"type": "UIButton", "onClick": [{"target": "", "call": "RateView.Rate"}]}]},
      {"name": "Later", "position": [100, -50], "components": [{"type": "UISprite", "width": 160, "height": 70},
        {"type": "UIBoxCollider"}, {"type": "UIButton", "onClick": [{"target": "", "call": "RateView.Later"}]}]}]}]})";

class RateViewTest : public fwtest::FrameworkTest {
protected:
    GameObject* uiRoot = nullptr;

    void SetUp() override {
        FrameworkTest::SetUp();
        Write("Resources/Prefabs/RateView.json", kPrompt);
        Begin();
    }
    void Begin() {
        rt.reset();
        logLines.clear();
        Start();
        for (auto clip : {"store_click", "button_close_click"}) AddClip(clip, 0.2f);
        uiRoot = rt->world().CreateObject("UI Root");
        uiRoot->AddComponent<UIRoot>();
        Frames(1);
    }
    void WithGate() { Write("Resources/Prefabs/Lock/NumLockView.json", R"({"name": "NumLockView", "components": [{"type": "GateDouble"}]})"); }

    // A prompt as the finish panel opens it; null when this visit is not its turn.
    RateView* Open() {
        GameObject* made = nullptr;
        App::Template()->CreateFromTemplate(uiRoot, "RateView", Vec3{0, 0, 0}, [&](GameObject* g) { made = g; });
        EXPECT_NE(made, nullptr);
        if (!made || !made->activeSelf()) return nullptr;
        Frames(1);
        return made->GetComponent<RateView>();
    }
    void TapOn(const std::string& path) {
        GameObject* button = rt->world().Find(path);
        ASSERT_NE(button, nullptr) << path;
        Vec2 c[4];
        button->GetComponent<UISprite>()->ScreenCorners(c);
        Vec2 at = (c[0] + c[2]) * 0.5f;
        rt->input().QueueFingerDown(1, at);
        Frames(1);
        rt->input().QueueFingerUp(1, at);
        Frames(2);
    }
    int Prompts() { return CountNamed("RateView"); }
};

TEST_F(RateViewTest, LaterAndRateWithoutAGateCloseIt) {
    for (const char* button : {"Later", "Rate"}) {
        Begin();
        ASSERT_NE(Open(), nullptr) << button;
        EXPECT_EQ(Prompts(), 1);
        TapOn(std::string("UI Root/RateView/Card/") + button);
        EXPECT_EQ(Prompts(), 0) << button;
        EXPECT_FALSE(Logged("CreatReviewView")) << button << ": nothing may ask the store without the gate";
    }
}

TEST_F(RateViewTest, RateAsksTheGateAndTheStoreOnlyOnceTheGateIsPassed) {
    WithGate();
    for (bool pass : {true, false}) {
        Begin();
        RateView* view = Open();
        ASSERT_NE(view, nullptr);
        TapOn("UI Root/RateView/Card/Rate");
        ASSERT_NE(view->gate(), nullptr);
        EXPECT_TRUE(view->gate()->transform().IsChildOf(&view->transform())) << "a touch on the gate is the prompt's";
        EXPECT_FALSE(view->card->activeSelf());
        view->Rate();  // a second tap while the gate asks
        EXPECT_EQ(CountNamed("NumLockView"), 1);
        EXPECT_FALSE(Logged("CreatReviewView"));

        auto* gate = view->gate()->GetComponent<GateDouble>();
        ASSERT_NE(gate, nullptr);
        (pass ? gate->pass : gate->cancel)();
        Frames(1);
        EXPECT_EQ(Logged("CreatReviewView"), pass);
        EXPECT_EQ(Prompts(), 0);
        EXPECT_EQ(CountNamed("NumLockView"), 0);
    }
}

TEST_F(RateViewTest, ItShowsOnTheFirstVisitThenEveryThird) {
    std::vector<bool> shown;
    for (int visit = 1; visit <= 7; ++visit) {
        RateView* view = Open();
        shown.push_back(view != nullptr);
        if (view) view->Later();
        Frames(1);
        EXPECT_EQ(Prompts(), 0) << visit << ": a prompt that is not due leaves nothing behind";
        int counter = rt->prefs().GetInt("RateInterval");
        EXPECT_GE(counter, 0);
        EXPECT_LT(counter, RateView::kInterval);
    }
    EXPECT_EQ(shown, (std::vector<bool>{true, false, false, true, false, false, true}));
    // A value from elsewhere starts the round again.
    rt->prefs().SetInt("RateInterval", 17);
    EXPECT_NE(Open(), nullptr);
}

}  // namespace
