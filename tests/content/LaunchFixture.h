#pragma once
// A runtime over the baked content for the launch scenes and the dialogs: frames at 60 a
// second, taps on widgets and world points, the scenes the game changed to, and the log's
// warnings and errors.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "framework/App.h"
#include "platform/Runtime.h"
#include "platform/scene/AsyncSceneLoader.h"
#include "platform/scene/SceneLoader.h"
#include "platform/ui/UIRoot.h"
#include "platform/ui/UISprite.h"

namespace launchtest {

constexpr double kFrame = 1.0 / 60;

class LaunchFixture : public ::testing::Test {
protected:
    static RuntimeSettings Settings(const std::string& language) {
        RuntimeSettings s;
        s.contentDir = std::string(TOYCLAW_BUILD_DIR) + "/content";
        s.language = language;
        s.forceDebugLog = true;
        return s;
    }
    std::unique_ptr<Runtime> rt;
    std::vector<std::string> problems;  // warnings and errors
    std::vector<std::string> loaded;    // scenes, in the order they loaded

    void Start(const std::string& language = "en") {
        rt.reset();
        problems.clear();
        loaded.clear();
        rt = std::make_unique<Runtime>(Settings(language));
        rt->log().AddSink([this](double, LogLevel level, const std::string& text) {
            if (level != LogLevel::Log) problems.push_back(text);
        });
        rt->Module<AsyncSceneLoader>().AddSceneLoadedListener([this](const std::string& name) { loaded.push_back(name); });
        App::Instance();
    }
    void Open(const std::string& scene) {
        ASSERT_TRUE(rt->LoadScene(scene)) << scene;
        for (auto& e : rt->lastLoadErrors()) ADD_FAILURE() << e.ToString();
    }
    void Frames(int n) {
        for (int i = 0; i < n; ++i) rt->Frame(kFrame);
    }
    void Seconds(double s) { Frames(static_cast<int>(s / kFrame + 0.5)); }
    int Loads(const std::string& scene) const {
        int n = 0;
        for (auto& s : loaded) n += s == scene;
        return n;
    }
    int Problems(const std::string& containing) const {
        int n = 0;
        for (auto& p : problems) n += p.find(containing) != std::string::npos;
        return n;
    }
    // A press and release on the middle of a widget, in one frame each.
    void TapWidget(GameObject* object) {
        ASSERT_NE(object, nullptr);
        auto* sprite = object->GetComponent<Widget>();
        ASSERT_NE(sprite, nullptr) << object->name();
        Vec2 c[4];
        sprite->ScreenCorners(c);
        TapScreen((c[0] + c[2]) * 0.5f);
    }
    void TapScreen(Vec2 at) {
        rt->input().QueueFingerDown(0, at);
        Frames(1);
        rt->input().QueueFingerUp(0, at);
        Frames(1);
    }
    // An empty world with an interface root, for the dialogs.
    GameObject* InterfaceRoot() {
        GameObject* root = rt->world().CreateObject("UI Root");
        root->AddComponent<UIRoot>();
        return root;
    }
};

}  // namespace launchtest
