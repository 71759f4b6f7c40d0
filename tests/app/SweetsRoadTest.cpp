// The road to the sweets machine: its carousel machine stands open and a tap on it, centred,
// loads "e_05"; the machine's home button leads back to the carousel, which still has the
// sweets machine in the middle; nothing on the way warns.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "framework/App.h"
#include "framework/GameData.h"
#include "platform/Runtime.h"
#include "platform/render/Camera.h"
#include "menus/Home.h"
#include "menus/SlideMachinePanel.h"
#include "menus/ToyMachine.h"

namespace {

// Drives the carousel with real finger input and the machine's home button by a direct call,
// stepping the runtime between actions so that moves and scene loads can finish. The fixture
// attaches its log sink before a scene is loaded, and the warnings are judged once at the end.
// Pointers into a scene are looked up again after a scene change.
constexpr double kFrame = 1.0 / 60;

class SweetsRoadTest : public ::testing::Test {
protected:
    // Static because it is called to initialize rt, while the fixture is still being constructed.
    static RuntimeSettings Settings() {
        RuntimeSettings s;
        s.contentDir = std::string(TOYCLAW_BUILD_DIR) + "/content";
        s.forceDebugLog = true;
        return s;
    }
    Runtime rt{Settings()};
    std::vector<std::string> problems;

    void SetUp() override {
        rt.log().AddSink([this](double, LogLevel level, const std::string& text) {
            if (level != LogLevel::Log) problems.push_back(text);
        });
        App::Instance();
    }
    void Seconds(double s) {
        // Adding 0.5 rounds to the nearest frame: 0.1 seconds is 6 frames, even if the division
        // lands just under 6.
        for (int i = 0; i < static_cast<int>(s / kFrame + 0.5); ++i) rt.Frame(kFrame);
    }
    // Down and up go into separate frames at the same point, so the game sees a press and then a
    // release without a drag.
    void TapScreen(Vec2 at) {
        rt.input().QueueFingerDown(0, at);
        rt.Frame(kFrame);
        rt.input().QueueFingerUp(0, at);
        rt.Frame(kFrame);
    }
    // Projects at the moment of the call, so a target that has moved needs a fresh position.
    void TapWorld(Vec3 world) {
        Vec3 p = Camera::main(rt)->WorldToScreenPoint(world);
        TapScreen({p.x, p.y});
    }
    ToyMachine* SweetsMachine() {
        for (ToyMachine* m : rt.world().FindObjectsOfType<ToyMachine>())
            if (m->toyKind == "food") return m;
        return nullptr;
    }
};

TEST_F(SweetsRoadTest, TheCarouselLeadsIntoTheSweetsMachineAndItsHomeButtonLeadsBack) {
    ASSERT_TRUE(rt.LoadScene("selectscene"));
    Seconds(0.1);
    ToyMachine* machine = SweetsMachine();
    ASSERT_NE(machine, nullptr);
    ASSERT_TRUE(machine->sceneReady) << "e_05 is in the game";
    EXPECT_FALSE(machine->shutter->activeSelf());
    // A tap beside the centre centres it; a second tap enters it.
    for (int i = 0; i < 6 && rt.world().FindObjectOfType<SlideMachinePanel>()->currentMachine.get() != &machine->transform(); ++i) {
        // Up to six tries. The position is read again each time because the carousel moves, and
        // 0.8 seconds (48 frames) lets it settle before the loop looks at the centre.
        TapWorld(machine->transform().position() + Vec3{0, 1, 0});
        Seconds(0.8);
    }
    // Stops here if the machine is not centred, since the next tap is meant to enter it.
    ASSERT_EQ(rt.world().FindObjectOfType<SlideMachinePanel>()->currentMachine.get(), &machine->transform());
    TapWorld(machine->transform().position() + Vec3{0, 1, 0});
    Seconds(4);
    ASSERT_EQ(rt.world().activeScene(), "e_05");
    Seconds(3);

    Home* home = rt.world().FindObjectOfType<Home>();
    ASSERT_NE(home, nullptr);
    EXPECT_EQ(home->_NextLevel, "selectscene");
    home->OnClick();
    Seconds(4);
    ASSERT_EQ(rt.world().activeScene(), "selectscene");
    Seconds(1);
    // The carousel has been loaded anew, so the earlier pointer must not be reused.
    machine = SweetsMachine();
    ASSERT_NE(machine, nullptr);
    EXPECT_EQ(rt.world().FindObjectOfType<SlideMachinePanel>()->currentMachine.get(), &machine->transform())
        << "back on the sweets machine";
    // The message is evaluated only on failure, when the list has at least one entry, so front()
    // is valid there.
    EXPECT_TRUE(problems.empty()) << problems.size() << " warnings, the first: " << problems.front();
}

}  // namespace
