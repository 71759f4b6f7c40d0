// Order of a behaviour's moments, activation rules, destruction and weak references.
#include <gtest/gtest.h>

#include "platform/Runtime.h"
#include "platform/reflect/TypeRegistry.h"
#include "platform/scene/SceneLoader.h"

namespace {

// Behaviours that append a line of text for each moment they receive are put in a world, frames
// are run, and the collected lines are compared with the expected list. The fixture points this
// pointer at its own list before each test, so a behaviour can record without knowing the fixture.
// Tests clear the list between steps to look at one frame or one call at a time. The later tests
// check transforms, lookups and scene loads directly instead.
std::vector<std::string>* g_trace = nullptr;

// With no list set the line is dropped. TearDown clears the pointer before the fixture's Runtime
// is destroyed, so moments sent while the world goes are not recorded.
void Trace(const std::string& s) {
    if (g_trace) g_trace->push_back(s);
}

class Recorder : public Behaviour {
public:
    // The object's name: AddComponent wakes the behaviour before code could set a field.
    std::string label() const { return gameObject().name(); }
    void Awake() override { Trace(label() + ".Awake"); }
    void OnEnable() override { Trace(label() + ".OnEnable"); }
    void OnDisable() override { Trace(label() + ".OnDisable"); }
    void Start() override { Trace(label() + ".Start"); }
    void FixedUpdate() override { Trace(label() + ".FixedUpdate"); }
    // The line is written before the hook runs, so whatever the hook causes is listed after this
    // object's Update.
    void Update() override {
        Trace(label() + ".Update");
        if (onUpdate) onUpdate(*this);
    }
    void LateUpdate() override { Trace(label() + ".LateUpdate"); }
    void OnDestroy() override { Trace(label() + ".OnDestroy"); }
    // Lets a test act in the middle of a frame. A hook meant to act once clears this field itself.
    std::function<void(Recorder&)> onUpdate;
};

struct MomentsTest : ::testing::Test {
    std::vector<std::string> trace;
    Runtime rt;
    void SetUp() override { g_trace = &trace; }
    void TearDown() override { g_trace = nullptr; }
    // The new object has already been through Awake and OnEnable when this returns, so those two
    // lines are in the trace unless the test clears it. Without a parent the object is a root.
    Recorder* Make(const std::string& label, Transform* parent = nullptr) {
        GameObject* go = rt.world().CreateObject(label, parent);
        return go->AddComponent<Recorder>();
    }
    // One frame at 50 fps runs exactly one physics step of 0.02 s.
    void Frame() { rt.Frame(0.02); }
};

TEST_F(MomentsTest, FirstFrameRunsMomentsInOrder) {
    Recorder* a = Make("a");
    // AddComponent on an active object wakes and enables at once (fields set by code after it).
    EXPECT_EQ(trace, (std::vector<std::string>{"a.Awake", "a.OnEnable"}));
    trace.clear();
    Frame();
    EXPECT_EQ(trace, (std::vector<std::string>{"a.Start", "a.FixedUpdate", "a.Update", "a.LateUpdate"}));
    trace.clear();
    // Start is missing from the second frame because it runs once, ahead of the first physics
    // step.
    Frame();
    EXPECT_EQ(trace, (std::vector<std::string>{"a.FixedUpdate", "a.Update", "a.LateUpdate"}));
    (void)a;
}

TEST_F(MomentsTest, ObjectCreatedDuringUpdateStartsNextFrame) {
    Recorder* a = Make("a");
    Frame();
    a->onUpdate = [this](Recorder& self) {
        Make("b");
        self.onUpdate = nullptr;
    };
    trace.clear();
    // The new object wakes inside the other's Update but gets neither Update nor LateUpdate in
    // this frame, although LateUpdate is still to come when it is made.
    Frame();
    EXPECT_EQ(trace, (std::vector<std::string>{"a.FixedUpdate", "a.Update", "b.Awake", "b.OnEnable", "a.LateUpdate"}));
    trace.clear();
    Frame();
    // Waiting Starts run before any FixedUpdate, including that of the older object.
    EXPECT_EQ(trace, (std::vector<std::string>{"b.Start", "a.FixedUpdate", "b.FixedUpdate", "a.Update", "b.Update",
                                               "a.LateUpdate", "b.LateUpdate"}));
}

TEST_F(MomentsTest, DestroyDuringUpdateIsAppliedAtEndOfFrame) {
    Recorder* a = Make("a");
    Recorder* b = Make("b");
    Frame();
    // Taken while the object lives, so that the test can see it turn empty without touching the
    // raw pointer, which dangles after the frame.
    Ref<Recorder> bRef(b);
    a->onUpdate = [this, b](Recorder& self) {
        rt.world().Destroy(&b->gameObject());
        self.onUpdate = nullptr;
    };
    trace.clear();
    Frame();
    // b still finishes the frame it was destroyed in, then is disabled and destroyed.
    EXPECT_EQ(trace, (std::vector<std::string>{"a.FixedUpdate", "b.FixedUpdate", "a.Update", "b.Update", "a.LateUpdate",
                                               "b.LateUpdate", "b.OnDisable", "b.OnDestroy"}));
    EXPECT_FALSE(bRef);
    EXPECT_EQ(bRef.get(), nullptr);
    trace.clear();
    Frame();
    EXPECT_EQ(trace, (std::vector<std::string>{"a.FixedUpdate", "a.Update", "a.LateUpdate"}));
}

TEST_F(MomentsTest, DestroyingEveryObjectWhileIteratingIsSafe) {
    std::vector<Recorder*> all;
    for (int i = 0; i < 20; ++i) all.push_back(Make("o" + std::to_string(i)));
    Frame();
    // The first one destroys everyone, itself included, immediately: later slots are skipped.
    all[0]->onUpdate = [this, all](Recorder&) {
        // All twenty are queued for the end of the frame, then 19 down to 10 are removed on the
        // spot while the update is still under way. Those ten meet both kinds of destruction and
        // must be counted off once, or the totals would not end at zero.
        for (auto* r : all) rt.world().Destroy(&r->gameObject());
        for (int i = 19; i >= 10; --i) rt.world().DestroyImmediate(&all[static_cast<size_t>(i)]->gameObject());
    };
    Frame();
    EXPECT_EQ(rt.world().objectCount(), 0u);
    EXPECT_EQ(rt.world().behaviourCount(), 0u);
}

TEST_F(MomentsTest, DeactivatingParentDisablesEverythingBelow) {
    Recorder* parent = Make("p");
    Recorder* child = Make("c", &parent->transform());
    Recorder* grandchild = Make("g", &child->transform());
    Frame();
    trace.clear();
    parent->gameObject().SetActive(false);
    // The notice travels from the parent downwards.
    EXPECT_EQ(trace, (std::vector<std::string>{"p.OnDisable", "c.OnDisable", "g.OnDisable"}));
    EXPECT_FALSE(grandchild->gameObject().activeInHierarchy());
    // Switching off a parent leaves the child's own flag as it was; only the combined state over
    // its ancestors turns false.
    EXPECT_TRUE(grandchild->gameObject().activeSelf());
    trace.clear();
    Frame();
    EXPECT_TRUE(trace.empty());
    // A child switched off by itself stays off when the parent comes back.
    child->gameObject().SetActive(false);
    // Only the parent is enabled here: the child's own flag is off, and that also holds back the
    // grandchild below it.
    parent->gameObject().SetActive(true);
    EXPECT_EQ(trace, (std::vector<std::string>{"p.OnEnable"}));
    trace.clear();
    child->gameObject().SetActive(true);
    EXPECT_EQ(trace, (std::vector<std::string>{"c.OnEnable", "g.OnEnable"}));
}

TEST_F(MomentsTest, InactiveObjectWakesOnFirstActivationAndStartsOnce) {
    GameObject* go = rt.world().CreateObject("x");
    // Inactive before the component is added, so even Awake is held back until the first
    // activation.
    go->SetActive(false);
    go->AddComponent<Recorder>();
    Frame();
    EXPECT_TRUE(trace.empty());
    go->SetActive(true);
    EXPECT_EQ(trace, (std::vector<std::string>{"x.Awake", "x.OnEnable"}));
    Frame();
    // Start has run in the frame before, so going off and on again must not bring it back.
    go->SetActive(false);
    go->SetActive(true);
    trace.clear();
    Frame();
    EXPECT_EQ(trace, (std::vector<std::string>{"x.FixedUpdate", "x.Update", "x.LateUpdate"}));
}

TEST_F(MomentsTest, DisabledBehaviourIsAwakeButNotUpdated) {
    GameObject* go = rt.world().CreateObject("x");
    // Holds back the creation moments until EndCreation, leaving time to disable the component
    // first. Without this AddComponent would enable it at once.
    rt.world().BeginCreation();
    auto* r = go->AddComponent<Recorder>();
    r->SetEnabled(false);
    rt.world().EndCreation();
    EXPECT_EQ(trace, (std::vector<std::string>{"x.Awake"}));
    Frame();
    // Awake needs only an active object, while OnEnable and Start wait for the component to be
    // enabled too.
    EXPECT_EQ(trace.size(), 1u);
    r->SetEnabled(true);
    Frame();
    EXPECT_EQ(trace, (std::vector<std::string>{"x.Awake", "x.OnEnable", "x.Start", "x.FixedUpdate", "x.Update", "x.LateUpdate"}));
}

TEST_F(MomentsTest, DelayedDestroyWaitsScaledTime) {
    Recorder* a = Make("a");
    Ref<GameObject> ref(&a->gameObject());
    rt.world().Destroy(ref, 1.0f);
    // 49 frames of 0.02 s reach 0.98 s, just short of the delay; the fiftieth reaches it.
    for (int i = 0; i < 49; ++i) Frame();
    EXPECT_TRUE(ref);
    Frame();  // t = 1.00
    EXPECT_FALSE(ref);
}

TEST_F(MomentsTest, ReparentingKeepsWorldPlacementOrLocalValues) {
    GameObject* a = rt.world().CreateObject("a");
    GameObject* b = rt.world().CreateObject("b");
    a->transform().SetPosition({2, 3, 0});
    a->transform().SetLocalEulerAngles({0, 0, 90});
    a->transform().SetLocalScale({2, 2, 1});
    b->transform().SetPosition({5, 5, 0});
    b->transform().SetParent(&a->transform(), true);
    EXPECT_NEAR(b->transform().position().x, 5, 1e-5);
    EXPECT_NEAR(b->transform().position().y, 5, 1e-5);
    // The parent's scale is 2, so keeping a world scale of 1 means the local scale becomes 0.5.
    EXPECT_NEAR(b->transform().lossyScale().x, 1, 1e-5);
    // (5,5) seen from a: offset (3,2), unrotated by 90 degrees and halved: (1, -1.5).
    EXPECT_NEAR(b->transform().localPosition().x, 1, 1e-5);
    EXPECT_NEAR(b->transform().localPosition().y, -1.5, 1e-5);

    GameObject* c = rt.world().CreateObject("c");
    c->transform().SetLocalPosition({1, 0, 0});
    // With false the local values stay and the world placement follows: (1,0) doubled is (2,0),
    // turned by 90 degrees is (0,2), and added to (2,3) gives (2,5).
    c->transform().SetParent(&a->transform(), false);
    EXPECT_EQ(c->transform().localPosition(), (Vec3{1, 0, 0}));
    EXPECT_NEAR(c->transform().position().x, 2, 1e-5);
    EXPECT_NEAR(c->transform().position().y, 5, 1e-5);
    // A cycle is refused.
    EXPECT_FALSE(a->transform().SetParent(&c->transform()));
}

TEST_F(MomentsTest, FindByNamePathTagAndType) {
    Recorder* root = Make("Machine");
    Recorder* claw = Make("Claw", &root->transform());
    GameObject* arm = rt.world().CreateObject("Arm", &claw->transform());
    arm->SetTag("Player");
    // A bare name matches at any depth, but a path must name each step: "Machine/Arm" leaves out
    // Claw and finds nothing.
    EXPECT_EQ(rt.world().Find("Arm"), arm);
    EXPECT_EQ(rt.world().Find("Machine/Claw/Arm"), arm);
    EXPECT_EQ(rt.world().Find("Machine/Arm"), nullptr);
    EXPECT_EQ(rt.world().FindWithTag("Player"), arm);
    EXPECT_EQ(rt.world().FindObjectsOfType<Recorder>().size(), 2u);
    claw->gameObject().SetActive(false);
    // Arm's own flag is still on; it is hidden because its parent is inactive.
    EXPECT_EQ(rt.world().Find("Arm"), nullptr);
    EXPECT_EQ(rt.world().FindIncludingInactive("Machine/Claw/Arm"), arm);
    EXPECT_EQ(rt.world().FindObjectsOfType<Recorder>().size(), 1u);
    // Passing true counts inactive objects as well, and the search includes the object it starts
    // from: Machine and Claw.
    EXPECT_EQ(root->gameObject().GetComponentsInChildren<Recorder>(true).size(), 2u);
}

TEST_F(MomentsTest, PersistentObjectsSurviveSceneLoads) {
    Recorder* keep = Make("keep");
    Recorder* gone = Make("gone");
    rt.world().DontDestroyOnLoad(&keep->gameObject());
    Ref<Recorder> k(keep), g(gone);
    // No frame is run after this, so the old scene's objects must be gone by the time the load
    // returns.
    ASSERT_TRUE(rt.loader().LoadSceneText(R"({"objects": [{"name": "fresh"}]})", "fresh.json", "fresh"));
    EXPECT_TRUE(k);
    EXPECT_FALSE(g);
    EXPECT_EQ(rt.world().activeScene(), "fresh");
    EXPECT_NE(rt.world().Find("fresh"), nullptr);
}

}  // namespace
