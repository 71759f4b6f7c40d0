// Damaged scene and template files: a value of the wrong type or an absurd number is a load
// error naming file, object and field; the object keeps its defaults and the rest of the
// scene loads. Nothing non-finite reaches a transform or a field.
#include <gtest/gtest.h>
#include <unistd.h>

#include <cmath>
#include <filesystem>
#include <fstream>

#include "platform/Runtime.h"
#include "platform/reflect/TypeRegistry.h"
#include "platform/scene/SceneLoader.h"

namespace {

// Loads damaged scenes and templates into a real runtime and checks both the logged errors and the
// objects left in the world. Crate offers a field of each kind the damage is aimed at: a whole
// number, a number, a vector and an event with calls. SetUp writes a sound Box template and
// collects the runtime's errors, which Logged searches by part of their text. A load with damage
// returns false yet still makes objects, so the tests look at the world after a failed load.
class Crate : public Behaviour {
public:
    int count = 0;
    float speed = 0;
    Vec2 size{1, 1};
    Event onTap;
    // Does nothing: it gives the event calls a real operation to name, so that their target or arg
    // is the sole thing wrong.
    void Tap(float) {}
    static void Describe(Description<Crate>& d) {
        d.Field("count", &Crate::count);
        d.Field("speed", &Crate::speed);
        d.Field("size", &Crate::size);
        d.Event("onTap", &Crate::onTap);
        d.Operation("Tap", &Crate::Tap);
    }
};
TOYCLAW_REGISTER(Crate);

bool Finite(Vec3 v) { return std::isfinite(v.x) && std::isfinite(v.y) && std::isfinite(v.z); }

class DamagedSceneTest : public ::testing::Test {
protected:
    std::filesystem::path dir = std::filesystem::temp_directory_path() / ("toyclaw-damaged-" + std::to_string(::getpid()));
    std::unique_ptr<Runtime> rt;
    std::vector<std::string> errors;

    void SetUp() override {
        std::filesystem::create_directories(dir / "Resources/Prefabs");
        std::ofstream(dir / "Resources/Prefabs/Box.json") << R"({"name": "Box", "components": [{"type": "Crate"}]})";
        RuntimeSettings s;
        s.contentDir = dir.string();
        rt = std::make_unique<Runtime>(s);
        rt->log().AddSink([this](double, LogLevel l, const std::string& t) {
            if (l == LogLevel::Error) errors.push_back(t);
        });
    }
    void TearDown() override {
        // The runtime goes before the folder it was given as its content.
        rt.reset();
        std::filesystem::remove_all(dir);
    }
    bool Logged(const std::string& text) const {
        for (auto& e : errors)
            if (e.find(text) != std::string::npos) return true;
        return false;
    }
};

// One damaged object and the error it must give. The first text is shown when the case fails.
struct Case {
    const char* what;
    const char* object;  // the damaged object, between an intact one before and after
    const char* error;   // the load error's text
};

TEST_F(DamagedSceneTest, WrongTypesAndAbsurdNumbersAreErrorsAndTheRestLoads) {
    // The label in an error follows what is known of the object: a bad name leaves the default
    // GameObject, a template instance keeps Box, and an unknown key found beside a bad name is
    // reported under "?". 1e308 fits a double but not a float, whose largest value is about
    // 3.4e38, so converted unchecked it would become infinite. 1099511627776 is 2 to the power 40,
    // too large for a 32-bit int.
    const Case cases[] = {
        {"a name that is a number", R"({"name": 5, "components": [{"type": "Crate"}]})",
         "Scenes/d.json: GameObject: name: expected a string"},
        {"a name that is a list", R"({"name": ["a"], "tag": "x"})", "Scenes/d.json: GameObject: name: expected a string"},
        {"a numeric name with an unknown key", R"({"name": 7, "colour": 1})", "Scenes/d.json: ?: colour: unknown object key"},
        {"a template instance named by a number", R"({"template": "Box", "name": 7})", "Scenes/d.json: Box: name: expected a string"},
        {"a coordinate of 1e308", R"({"name": "Far", "position": [1e308, 0]})",
         "Scenes/d.json: Far: position: expected [x, y] or [x, y, z] of numbers within 1e6"},
        {"a scale of 1e308", R"({"name": "Huge", "scale": 1e308})", "Scenes/d.json: Huge: scale: expected a number"},
        {"a rotation of -1e308", R"({"name": "Spun", "rotation": -1e308})", "Scenes/d.json: Spun: rotation: expected degrees"},
        {"a size that is a number", R"({"name": "C", "components": [{"type": "Crate", "size": 3}]})",
         "Scenes/d.json: C: Crate.size: expected [x, y]"},
        {"a size of 1e308", R"({"name": "C", "components": [{"type": "Crate", "size": [1e308, 1]}]})",
         "Scenes/d.json: C: Crate.size: expected [x, y]"},
        {"a speed that is a list", R"({"name": "C", "components": [{"type": "Crate", "speed": [1, 2]}]})",
         "Scenes/d.json: C: Crate.speed: expected a number within 1e6"},
        {"a speed of 1e308", R"({"name": "C", "components": [{"type": "Crate", "speed": 1e308}]})",
         "Scenes/d.json: C: Crate.speed: expected a number within 1e6"},
        {"a count beyond an int", R"({"name": "C", "components": [{"type": "Crate", "count": 1099511627776}]})",
         "Scenes/d.json: C: Crate.count: expected a whole number"},
        {"a call's target that is a number",
         R"({"name": "C", "components": [{"type": "Crate", "onTap": [{"target": 5, "call": "Crate.Tap", "arg": 1}]}]})",
         "Scenes/d.json: C: Crate.onTap[0]: a call's \"target\" is an object path"},
        {"a call's arg of 1e308",
         R"({"name": "C", "components": [{"type": "Crate", "onTap": [{"target": "C", "call": "Crate.Tap", "arg": 1e308}]}]})",
         "Scenes/d.json: C: Crate.onTap[0]: a call's \"arg\" is"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // Emptied so that a match below belongs to this case and not to an earlier one.
        errors.clear();
        // The damaged object sits between two intact ones: After shows that loading went on past
        // it, and Before that what was already made is kept.
        std::string text = std::string(R"({"objects": [{"name": "Before"}, )") + c.object + R"(, {"name": "After"}]})";
        EXPECT_FALSE(rt->loader().LoadSceneText(text, "Scenes/d.json", "d"));
        EXPECT_TRUE(Logged(c.error)) << (errors.empty() ? "no error" : errors.front());
        EXPECT_NE(rt->world().Find("Before"), nullptr);
        EXPECT_NE(rt->world().Find("After"), nullptr);
        for (GameObject* go : rt->world().AllObjects()) {
            EXPECT_TRUE(Finite(go->transform().localPosition())) << go->name();
            EXPECT_TRUE(Finite(go->transform().localScale())) << go->name();
            if (auto* crate = go->GetComponent<Crate>()) {
                EXPECT_TRUE(std::isfinite(crate->speed) && std::isfinite(crate->size.x));
                for (auto& b : crate->onTap.bindings()) {
                    // A call's arg may hold other types than a number; get_if gives null for those
                    // and they are passed over.
                    if (auto* f = std::get_if<float>(&b.arg)) {
                        EXPECT_TRUE(std::isfinite(*f));
                    }
                }
            }
        }
    }
}

TEST_F(DamagedSceneTest, ADamagedTemplateIsAnErrorAndItsSoundPartsAreMade) {
    // Both the root and its first child have names of the wrong type. The template is still
    // returned, and the child Kept, which comes after the damaged one, must be made.
    auto t = rt->loader().ParseTemplate(
        R"({"name": [1], "position": [0, 1e308], "children": [{"name": {"a": 1}}, {"name": "Kept"}]})",
        "Resources/Prefabs/Bad.json", "Bad");
    ASSERT_NE(t, nullptr);
    GameObject* go = rt->Instantiate(*t);
    ASSERT_NE(go, nullptr);
    EXPECT_TRUE(Finite(go->transform().localPosition()));
    EXPECT_NE(go->transform().Find("Kept"), nullptr);
    EXPECT_TRUE(Logged("Resources/Prefabs/Bad.json: GameObject: name: expected a string"));
    EXPECT_TRUE(Logged("Resources/Prefabs/Bad.json: GameObject: position: expected"));
}

TEST_F(DamagedSceneTest, ScalesThatMultiplyPastAnyWorldAreLeftAtTheParents) {
    std::string nested = R"({"name": "n", "scale": 1e6})";
    // Nine objects deep, each value within the 1e6 allowed for one field. Multiplied, the scale is
    // 1e6, then 1e12 at the second level, already past 1e9, and 1e42 at the seventh, which a float
    // cannot hold.
    for (int i = 0; i < 8; ++i) nested = R"({"name": "n", "scale": 1e6, "position": [1e6, 0], "children": [)" + nested + "]}";
    EXPECT_FALSE(rt->loader().LoadSceneText(R"({"objects": [)" + nested + "]}", "Scenes/d.json", "d"));
    EXPECT_TRUE(Logged("the object's world place or scale goes beyond 1e9"));
    for (GameObject* go : rt->world().AllObjects()) {
        // World values, not local ones: each local scale is finite here, and it is the product
        // down the chain that could overflow.
        EXPECT_TRUE(Finite(go->transform().position())) << go->transform().Path();
        EXPECT_TRUE(Finite(go->transform().lossyScale())) << go->transform().Path();
    }
}

TEST_F(DamagedSceneTest, ChildrenNestedWithoutEndAreCutWithAnError) {
    std::string deep;
    // As many levels are opened here as are closed below, which keeps the text valid JSON;
    // otherwise the load would fail on syntax and not on depth. 5000 levels are far past the limit
    // of 200.
    for (int i = 0; i < 5000; ++i) deep += R"({"name": "n", "children": [)";
    deep += R"({"name": "leaf"})";
    for (int i = 0; i < 5000; ++i) deep += "]}";
    EXPECT_FALSE(rt->loader().LoadSceneText(R"({"objects": [)" + deep + R"(, {"name": "After"}]})", "Scenes/d.json", "d"));
    EXPECT_TRUE(Logged("objects nest more than 200 deep"));
    // After is a sibling of the outermost object, so cutting the deep chain must not end the
    // scene's list.
    EXPECT_NE(rt->world().Find("After"), nullptr);
}

}  // namespace
