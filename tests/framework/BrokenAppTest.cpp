// A missing or broken "App" template never leaves a caller of the managers' accessors calling
// through null: each accessor gives a usable manager, and the fault is logged once.
#include <map>

#include "framework/MgrAudio.h"
#include "framework/MgrBundle.h"
#include "framework/MgrData.h"
#include "framework/MgrLevel.h"
#include "framework/MgrPrefab.h"
#include "framework/MgrResource.h"
#include "framework/MgrTool.h"
#include "tests/framework/FrameworkFixture.h"

namespace {

using fwtest::FrameworkTest;

TEST_F(FrameworkTest, EveryAccessorServesABrokenAppTemplate) {
    struct Case {
        const char* what;
        const char* text;  // "" removes the file
    } cases[] = {
        {"missing", ""},
        {"not JSON", R"({"name": "App", "components": [)"},
        {"a list", R"([{"name": "App"}])"},
        {"no App behaviour", R"({"name": "App", "children": [{"name": "MgrData", "components": [{"type": "MgrData"}]}]})"},
        {"no MgrData child", R"({"name": "App", "components": [{"type": "App"}]})"},
        {"inactive", R"({"name": "App", "active": false, "components": [{"type": "App"}]})"},
        {"a number for a name and a list for a flag", R"({"name": 5, "components": [{"type": "App", "_Debug": [1]}]})"},
        {"components that are not a list", R"({"name": "App", "components": "App"})"},
        {"an App of a missing template", R"({"template": "Gone"})"},
    };
    for (auto& c : cases) {
        SCOPED_TRACE(c.what);
        logLines.clear();
        if (*c.text) Write("Resources/App.json", c.text);
        else std::filesystem::remove(dir / "Resources/App.json");
        Runtime& r = Start();
        ASSERT_NE(App::Instance(), nullptr);
        r.log().SetEnabled(true);  // a template with _Debug off silences it
        ASSERT_NE(App::Data(), nullptr);
        ASSERT_NE(App::Resource(), nullptr);
        ASSERT_NE(App::Bundle(), nullptr);
        ASSERT_NE(App::Template(), nullptr);
        // The managers work: a delayed call fires, a missing clip is reported, a scene loads.
        bool fired = false;
        App::Tool()->DelayCall(0.05f, [&fired] { fired = true; });
        App::Audio()->PlaySound("nope");
        Frames(10);
        EXPECT_TRUE(fired);
        EXPECT_TRUE(Logged("There is no this audio clip : nope"));
        EXPECT_TRUE(App::Level()->LoadScene("B", 0, LoadMode::Default));
        Frames(10);
        EXPECT_NE(r.world().Find("InB"), nullptr);
        EXPECT_EQ(App::Tool(), App::Tool());
        EXPECT_EQ(CountNamed("MgrTool"), 1);
        // Each fault is logged once however often the accessors are called.
        std::map<std::string, int> faults;
        for (auto& l : logLines)
            if (l.rfind("error App:", 0) == 0) ++faults[l];
        for (auto& [line, n] : faults) EXPECT_EQ(n, 1) << line;
        EXPECT_TRUE(std::any_of(logLines.begin(), logLines.end(), [](auto& l) { return l.rfind("error ", 0) == 0; }));
        if (std::string(c.what) == "not JSON") {
            EXPECT_TRUE(Logged("error App: the built-in template \"App\" is broken"));
        }
        rt.reset();
    }
}

TEST_F(FrameworkTest, ADamagedClipIsMissingWithItsWarningWhenPlayed) {
    auto ogg = fwtest::Bytes(std::string("OggS") + std::string(200, '\x7f'));
    Write("Resources/Audios/broken.ogg", std::string(ogg.begin(), ogg.end()));
    Start();
    App::Audio()->PlaySound("broken");
    EXPECT_TRUE(Logged("error Audio: Resources/Audios/broken.ogg is not a readable OGG Vorbis file"));
    EXPECT_TRUE(Logged("warning There is no this audio clip : broken"));
}

}  // namespace
