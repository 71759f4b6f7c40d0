// Scene and template files: fields of every kind, references, events, errors that name
// the file, the object and the field, template instances and copies.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

#include "platform/Runtime.h"
#include "platform/reflect/TypeRegistry.h"
#include "platform/scene/SceneLoader.h"

// JSON scenes and a template file are loaded into a Runtime, and the resulting objects, field
// values and error messages are checked. Gadget describes its fields and operations by name, and
// the loader uses those names to fill it and to connect its events. One fixture collects error
// lines from the log; a second builds on it with a temporary content folder holding a template.
// Loading makes the objects, resolves references and only then runs creation moments, so
// references are ready in Awake.
enum class Mood { Calm, Happy, Sleepy };
// The names stand in the order of the enumerators. A file may give a name or a number: "Sleepy"
// and 1 are both accepted, and 1 reads as Happy.
TOYCLAW_ENUM_NAMES(Mood, "Calm", "Happy", "Sleepy")

namespace {

class Gadget : public Behaviour {
public:
    int count = 0;
    float speed = 0;
    bool on = false;
    std::string clip;
    Mood mood = Mood::Calm;
    Vec2 offset;
    Color tint;
    TemplateRef spawn;
    Ref<GameObject> target;
    Ref<Transform> pivot;
    Ref<Gadget> partner;
    std::vector<Ref<GameObject>> points;
    std::vector<int> weights;
    Event onPoke;
    // This and the next two members are left out of Describe, so files cannot set them; they
    // record what happened to the object.
    int poked = 0;
    // Starts at -1 to tell "never called" from a call with an ordinary argument.
    int lastArg = -1;
    bool awakeSawPartner = false;

    // The names given here are the keys used in files and repeated in error messages, so renaming
    // one breaks the texts that use it. A key that is not listed is reported as an unknown field.
    static void Describe(Description<Gadget>& d) {
        d.Field("count", &Gadget::count);
        d.Field("speed", &Gadget::speed);
        d.Field("on", &Gadget::on);
        d.Field("clip", &Gadget::clip).Names(AssetKind::Clip);
        d.Field("mood", &Gadget::mood);
        d.Field("offset", &Gadget::offset);
        d.Field("tint", &Gadget::tint);
        d.Field("spawn", &Gadget::spawn);
        d.Field("target", &Gadget::target);
        d.Field("pivot", &Gadget::pivot);
        d.Field("partner", &Gadget::partner);
        d.Field("points", &Gadget::points);
        d.Field("weights", &Gadget::weights);
        d.Event("onPoke", &Gadget::onPoke);
        d.Operation("Poke", &Gadget::Poke);
        d.Operation("PokeWith", &Gadget::PokeWith);
    }
    // Remembers whether the reference was already filled at this moment, which could not be told
    // once loading has finished.
    void Awake() override { awakeSawPartner = static_cast<bool>(partner); }
    void Poke() { ++poked; }
    void PokeWith(int n) { lastArg = n; }
};
// Makes the type known to the loader by name. A type that is not registered is reported as Gizmo
// is in the error cases.
TOYCLAW_REGISTER(Gadget);

class SceneFileTest : public ::testing::Test {
protected:
    Runtime rt;
    std::vector<std::string> errors;
    void SetUp() override {
        // Only lines of error level are kept, so other log output cannot upset the checks on the
        // list.
        rt.log().AddSink([this](double, LogLevel l, const std::string& t) {
            if (l == LogLevel::Error) errors.push_back(t);
        });
    }
    // The text comes from memory; the path given is what error messages begin with.
    bool Load(const std::string& text) { return rt.loader().LoadSceneText(text, "Scenes/test.json", "test"); }
};

TEST_F(SceneFileTest, FieldsOfEveryKindAndReferencesByPath) {
    // Claw refers to Other, which comes later in the text and is inactive, so references can be
    // resolved only once all objects exist. Paths start at the scene's root, even for a sibling
    // such as "Machine/Floor".
    ASSERT_TRUE(Load(R"({"objects": [
      {"name": "Machine", "position": [1, 2], "rotation": 90, "scale": 2, "children": [
        {"name": "Claw", "tag": "Player", "components": [
          {"type": "Gadget", "count": 3, "speed": 4.5, "on": true, "clip": "CatchBall", "mood": "Sleepy",
           "offset": [0.5, -1], "tint": "#ff000080", "spawn": "Balls/ToyBall", "target": "Machine/Floor",
           "pivot": "Machine", "partner": "Other", "points": ["Machine/Floor", "Machine/Claw"], "weights": [1, 2, 3],
           "onPoke": [{"target": "Other", "call": "Gadget.Poke"}, {"target": "Other", "call": "Gadget.PokeWith", "arg": 7},
                      {"target": "Machine/Floor", "call": "GameObject.SetActive", "arg": false}]}]},
        {"name": "Floor"}]},
      {"name": "Other", "active": false, "components": [{"type": "Gadget", "mood": 1}]}
    ]})")) << (errors.empty() ? "" : errors[0]);
    GameObject* claw = rt.world().Find("Machine/Claw");
    ASSERT_NE(claw, nullptr);
    auto* g = claw->GetComponent<Gadget>();
    ASSERT_NE(g, nullptr);
    EXPECT_EQ(claw->tag(), "Player");
    EXPECT_EQ(g->count, 3);
    EXPECT_FLOAT_EQ(g->speed, 4.5f);
    EXPECT_TRUE(g->on);
    EXPECT_EQ(g->clip, "CatchBall");
    EXPECT_EQ(g->mood, Mood::Sleepy);
    EXPECT_EQ(g->offset, (Vec2{0.5f, -1}));
    // The fourth pair of digits is the alpha: 80 in hexadecimal is 128, out of 255.
    EXPECT_NEAR(g->tint.a, 128 / 255.0f, 1e-6);
    EXPECT_EQ(g->spawn.name, "Balls/ToyBall");
    EXPECT_EQ(g->target->name(), "Floor");
    EXPECT_EQ(&g->pivot->gameObject(), rt.world().Find("Machine"));
    // The file names an object, and the field takes the component of its own type from it.
    ASSERT_TRUE(g->partner);
    EXPECT_EQ(g->partner->mood, Mood::Happy);
    EXPECT_TRUE(g->awakeSawPartner) << "creation moments run after references are resolved";
    ASSERT_EQ(g->points.size(), 2u);
    // An object may refer to itself: this path leads back to the one holding the list.
    EXPECT_EQ(g->points[1].get(), claw);
    EXPECT_EQ(g->weights, (std::vector<int>{1, 2, 3}));
    // Transform values: local position, degrees about z, a uniform scale.
    Transform& m = rt.world().Find("Machine")->transform();
    // A position of two numbers leaves z at 0.
    EXPECT_EQ(m.localPosition(), (Vec3{1, 2, 0}));
    EXPECT_NEAR(m.localEulerAngles().z, 90, 1e-3);
    EXPECT_EQ(m.localScale(), (Vec3{2, 2, 2}));

    // Runs all three calls from the file: one without an argument, one passing 7, and one on the
    // object itself rather than on a component. The first two reach Other although it is inactive.
    g->onPoke.Invoke();
    EXPECT_EQ(g->partner->poked, 1);
    EXPECT_EQ(g->partner->lastArg, 7);
    EXPECT_FALSE(g->target->activeSelf());
    EXPECT_TRUE(errors.empty());
}

TEST_F(SceneFileTest, ErrorsNameTheFileTheObjectAndTheField) {
    struct Case {
        const char* component;
        const char* expected;
    };
    // Each message runs from the file through the object's full path to the type and field.
    // Entries of a list are counted from 0, so 2.5 in [1, 2.5] is weights[1].
    const Case cases[] = {
        {R"({"type": "Gadget", "speeed": 1})", "Scenes/test.json: Root/Claw: Gadget.speeed: unknown field"},
        {R"({"type": "Gadget", "count": "three"})", "Scenes/test.json: Root/Claw: Gadget.count: expected a whole number"},
        {R"({"type": "Gadget", "mood": "Grumpy"})", "Scenes/test.json: Root/Claw: Gadget.mood: \"Grumpy\" is not one of Calm, Happy, Sleepy"},
        {R"({"type": "Gadget", "target": "Root/Nowhere"})", "Scenes/test.json: Root/Claw: Gadget.target: no object at \"Root/Nowhere\""},
        {R"({"type": "Gadget", "partner": "Root"})", "Scenes/test.json: Root/Claw: Gadget.partner: \"Root\" has no component of the field's type"},
        {R"({"type": "Gizmo"})", "Scenes/test.json: Root/Claw: Gizmo: unknown component type Gizmo"},
        {R"({"type": "Gadget", "onPoke": [{"target": "Root", "call": "Gadget.Tickle"}]})",
         "Scenes/test.json: Root/Claw: Gadget.onPoke[0]: Gadget has no operation Tickle"},
        {R"({"type": "Gadget", "weights": [1, 2.5]})", "Scenes/test.json: Root/Claw: Gadget.weights[1]: expected a whole number"},
    };
    for (const Case& c : cases) {
        // Without this, errors[0] would still be the message of an earlier case.
        errors.clear();
        std::string text = std::string(R"({"objects": [{"name": "Root", "children": [{"name": "Claw", "components": [)") +
                           c.component + "]}]}]}";
        // False means that something was wrong, not that nothing was loaded: the objects are still
        // made, as the lookup below shows.
        EXPECT_FALSE(Load(text)) << c.component;
        ASSERT_FALSE(errors.empty()) << c.component;
        EXPECT_EQ(errors[0], c.expected);
        // The game goes on: the rest of the scene is there.
        EXPECT_NE(rt.world().Find("Root/Claw"), nullptr);
    }
    errors.clear();
    EXPECT_FALSE(Load("{\"objects\": [ {\"name\": }"));
    ASSERT_EQ(errors.size(), 1u);
    // Only the beginning is compared, leaving the details after it free to vary.
    EXPECT_EQ(errors[0].rfind("Scenes/test.json: not valid JSON", 0), 0u) << errors[0];
}

class TemplateTest : public SceneFileTest {
protected:
    std::filesystem::path dir;
    void SetUp() override {
        // The log sink must be in place first, so that errors during the rest of the setup are
        // collected too.
        SceneFileTest::SetUp();
        // The process id keeps test processes running at the same time out of each other's
        // folders.
        dir = std::filesystem::temp_directory_path() / ("toyclaw-templates-" + std::to_string(::getpid()));
        std::filesystem::create_directories(dir / "Resources/Prefabs/Balls");
        // A template named "Balls/ToyBall" is found at this place under the content root. The
        // stream is a temporary, so the file is written out and closed before the root is set.
        std::ofstream(dir / "Resources/Prefabs/Balls/ToyBall.json") << R"({"name": "ToyBall", "components": [
            {"type": "Gadget", "count": 1, "target": "Shell", "onPoke": [{"target": "Shell", "call": "Gadget.Poke"}]}],
          "children": [{"name": "Shell", "components": [{"type": "Gadget", "count": 10}]}]})";
        rt.content().SetRoot(dir.string());
    }
    void TearDown() override { std::filesystem::remove_all(dir); }
};

TEST_F(TemplateTest, InstancesAreIndependentAndTakeOverrides) {
    // Overrides go by object path inside the template, then component type, then field. Gold's
    // count changes from 1 to 5, and Shell, which has no target in the template, gets one outside
    // its own instance.
    ASSERT_TRUE(Load(R"({"objects": [{"name": "Pool"},
        {"template": "Balls/ToyBall", "name": "Gold", "position": [3, 0], "overrides": {"": {"Gadget": {"count": 5}}, "Shell": {"Gadget": {"target": "Pool"}}}}]})"))
        << (errors.empty() ? "" : errors[0]);
    GameObject* gold = rt.world().Find("Gold");
    ASSERT_NE(gold, nullptr);
    EXPECT_EQ(gold->GetComponent<Gadget>()->count, 5);
    EXPECT_EQ(gold->transform().position(), (Vec3{3, 0, 0}));
    Gadget* shell = gold->transform().Find("Shell")->gameObject().GetComponent<Gadget>();
    EXPECT_EQ(shell->target.get(), rt.world().Find("Pool"));

    GameObject* a = rt.Instantiate("Balls/ToyBall");
    // Placed under the first instance, so one tree now holds two objects named Shell, and each
    // instance must still find its own.
    GameObject* b = rt.Instantiate("Balls/ToyBall", &a->transform());
    ASSERT_TRUE(a && b);
    auto* ga = a->GetComponent<Gadget>();
    auto* gb = b->GetComponent<Gadget>();
    EXPECT_EQ(ga->count, 1);
    ga->count = 99;
    EXPECT_EQ(gb->count, 1);
    // Each instance's references point inside itself.
    EXPECT_EQ(ga->target.get(), a->transform().Find("Shell") ? &a->transform().Find("Shell")->gameObject() : nullptr);
    EXPECT_EQ(gb->target.get(), &b->transform().Find("Shell")->gameObject());
    // Event targets are bound per instance like fields, so only the first instance's Shell is
    // poked.
    ga->onPoke.Invoke();
    EXPECT_EQ(ga->target->GetComponent<Gadget>()->poked, 1);
    EXPECT_EQ(gb->target->GetComponent<Gadget>()->poked, 0);

    errors.clear();
    EXPECT_FALSE(Load(R"({"objects": [{"template": "Balls/Nope"}]})"));
    ASSERT_FALSE(errors.empty());
    EXPECT_NE(errors[0].find("no template named \"Balls/Nope\""), std::string::npos) << errors[0];
}

TEST_F(TemplateTest, CopiesOfLiveObjectsKeepFieldsAndRemapInnerReferences) {
    GameObject* a = rt.Instantiate("Balls/ToyBall");
    a->GetComponent<Gadget>()->count = 42;
    a->transform().SetPosition({1, 2, 0});
    // The copy is taken from the live object, not from its template: the count is 42, where the
    // file says 1.
    GameObject* copy = rt.Clone(*a);
    auto* g = copy->GetComponent<Gadget>();
    EXPECT_EQ(g->count, 42);
    EXPECT_EQ(copy->transform().position(), (Vec3{1, 2, 0}));
    // A reference that pointed inside the original must point to the matching object inside the
    // copy.
    EXPECT_EQ(g->target.get(), &copy->transform().Find("Shell")->gameObject());
    g->onPoke.Invoke();
    EXPECT_EQ(g->target->GetComponent<Gadget>()->poked, 1);
    // The event was remapped as well; otherwise the original's Shell would have been poked.
    EXPECT_EQ(a->transform().Find("Shell")->gameObject().GetComponent<Gadget>()->poked, 0);
}

TEST(ReferenceTest, ReadsEmptyAfterTheTargetIsDestroyed) {
    Runtime rt;
    GameObject* go = rt.world().CreateObject("x");
    Ref<GameObject> r(go);
    Ref<Transform> t(&go->transform());
    // A reference can be widened to a base type and must still turn empty along with the others.
    Ref<Object> asObject(r);
    EXPECT_TRUE(r && t && asObject);
    rt.world().Destroy(go);
    EXPECT_TRUE(r) << "destruction lands at the end of the frame";
    rt.Frame(1.0 / 60);
    EXPECT_FALSE(r);
    // The transform goes with its object, though only the object was passed to Destroy.
    EXPECT_FALSE(t);
    EXPECT_FALSE(asObject);
    // The arrow operator yields null on an empty reference, so code must test the reference before
    // reaching through it.
    EXPECT_EQ(r.operator->(), nullptr);
}

}  // namespace
