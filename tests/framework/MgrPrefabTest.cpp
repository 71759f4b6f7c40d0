// Template objects: placement with and without a parent, built-in and archived templates,
// destruction now or later, the parental gate, the review request.
#include "framework/MgrBundle.h"
#include "framework/MgrPrefab.h"
#include "framework/ParentalGateView.h"
#include "platform/ui/UIRoot.h"
#include "tests/framework/FrameworkFixture.h"

namespace {

using fwtest::Bytes;
using fwtest::FrameworkTest;

// A gate view that keeps the two actions it is handed, so a test can fire pass and cancel itself
// without solving a real gate.
class TestGate : public ParentalGateView {
public:
    std::function<void()> pass, cancel;
    static void Describe(Description<TestGate>& d) {}
    void SetActions(std::function<void()> onPass, std::function<void()> onCancel) override {
        pass = std::move(onPass);
        cancel = std::move(onCancel);
    }
};
// Lets the component type "TestGate" in the template's JSON below resolve to this class.
TOYCLAW_REGISTER(TestGate);

TEST_F(FrameworkTest, TemplateCopiesArePlacedLocallyUnderAParentAndInTheWorldWithout) {
    Write("Resources/Prefabs/Toys/Star.json", R"({"name": "Star"})");
    Runtime& r = Start();
    GameObject* parent = r.world().CreateObject("Shelf");
    // Moved off the origin so that local and world placement differ: local x 1 under a parent at x
    // 10 gives world x 11.
    parent->transform().SetPosition({10, 0, 0});
    GameObject* under = nullptr;
    GameObject* loose = nullptr;
    App::Template()->CreateFromTemplate(parent, "Toys/Star", {1, 2, 0}, [&](GameObject* g) { under = g; });
    App::Template()->CreateFromTemplate(nullptr, "Toys/Star", {1, 2, 0}, [&](GameObject* g) { loose = g; },
                                        TemplateSource::Resources);
    ASSERT_TRUE(under && loose);
    EXPECT_EQ(under->transform().parent(), &parent->transform());
    EXPECT_EQ(under->transform().localPosition(), (Vec3{1, 2, 0}));
    EXPECT_EQ(under->transform().position(), (Vec3{11, 2, 0}));
    EXPECT_EQ(loose->transform().position(), (Vec3{1, 2, 0}));
    int calls = 0;
    // Neither an unknown source value nor a missing template calls back, so a caller learns of the
    // failure only by getting no object.
    App::Template()->CreateFromTemplate("Toys/Star", [&](GameObject*) { ++calls; }, static_cast<TemplateSource>(5));
    App::Template()->CreateFromTemplate("Toys/None", [&](GameObject*) { ++calls; });
    EXPECT_EQ(calls, 0);
}

TEST_F(FrameworkTest, BundleTemplatesComeFromTheirArchiveOnALaterFrame) {
    WriteApp("Bundle");
    // The archive's file name has the slash replaced by its hex code, so "Toys/Star" becomes
    // "Toys2FStar", while the entry inside keeps the plain path.
    auto err = BakeArchive::Write(dir / "StreamingAssets/Toys2FStar.zip",
                                  {{"Toys/Star.json", Bytes(R"({"name": "ZipStar"})")}});
    ASSERT_EQ(err, "");
    Start();
    GameObject* made = nullptr;
    App::Template()->CreateFromTemplate("Toys/Star", [&](GameObject* g) { made = g; });  // Auto follows _AssetType
    // Still null right after the call, unlike the built-in templates above, which arrive before it
    // returns. `made` is captured by reference and so must outlive the frames that follow.
    EXPECT_EQ(made, nullptr);
    Frames(2);
    ASSERT_NE(made, nullptr);
    EXPECT_EQ(made->name(), "ZipStar");
    EXPECT_FALSE(App::Bundle()->HasArchive("Toys2FStar"));  // unloaded after the template arrived
}

TEST_F(FrameworkTest, DestroyObjectNowOrAfterItsDelay) {
    Runtime& r = Start();
    Ref<GameObject> now(r.world().CreateObject("Now"));
    Ref<GameObject> later(r.world().CreateObject("Later"));
    App::Template()->DestroyObject(now.get(), 0);
    App::Template()->DestroyObject(later.get(), 1);
    Frames(1);
    EXPECT_FALSE(now);
    // 58 frames in all, about 0.97 s, so the object with the 1 s delay is still there. Four more
    // make 62, about 1.03 s, and it is gone.
    Frames(57);
    EXPECT_TRUE(later);
    Frames(4);
    EXPECT_FALSE(later);
}

// The two requirements are added one at a time: first neither exists, then only the template, then
// both. Each gap gives a null result.
TEST_F(FrameworkTest, ParentalGateOpensUnderTheInterfaceRootWhenBothExist) {
    Runtime& r = Start();
    EXPECT_EQ(App::Template()->ShowParentalGate([] {}), nullptr);  // no gate template yet

    Write("Resources/Prefabs/Lock/NumLockView.json",
          R"({"name": "NumLockView", "components": [{"type": "TestGate"}]})");
    EXPECT_EQ(App::Template()->ShowParentalGate([] {}), nullptr);  // no interface root
    // A decoy made first, with the same component, so the parent check below shows that the gate
    // goes under the object named "UI Root" and not under the first UIRoot found.
    GameObject* other = r.world().CreateObject("Other Root");
    other->AddComponent<UIRoot>();
    GameObject* ui = r.world().CreateObject("UI Root");
    ui->AddComponent<UIRoot>();
    int passed = 0, cancelled = 0;
    GameObject* gate = App::Template()->ShowParentalGate([&] { ++passed; }, [&] { ++cancelled; });
    ASSERT_NE(gate, nullptr);
    EXPECT_EQ(gate->transform().parent(), &ui->transform());
    auto* view = gate->GetComponent<TestGate>();
    // Both actions must have reached the view before they are called, since calling an empty
    // std::function throws.
    ASSERT_TRUE(view && view->pass && view->cancel);
    view->pass();
    view->cancel();
    EXPECT_EQ(passed + cancelled, 2);
}

TEST_F(FrameworkTest, ReviewRequestLogsOnDesktop) {
    Start();
    App::Template()->RequestReview();
    EXPECT_TRUE(Logged("log CreatReviewView"));
}

}  // namespace
