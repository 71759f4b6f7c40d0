// Background scene loads: read on the next frame, held at 0.9 until activation is allowed,
// then built with one "scene loaded" notice; an unknown scene fails without one.
#include "platform/scene/AsyncSceneLoader.h"
#include "tests/framework/FrameworkFixture.h"

namespace {

using fwtest::FrameworkTest;

TEST_F(FrameworkTest, HeldSceneLoadWaitsForActivation) {
    Runtime& r = Start();
    auto& loader = r.Module<AsyncSceneLoader>();
    std::vector<std::string> notices;
    loader.AddSceneLoadedListener([&](const std::string& n) { notices.push_back(n); });
    auto op = loader.LoadAsync("B");
    op->allowSceneActivation = false;
    EXPECT_EQ(op->progress, 0.f);
    Frames(1);
    EXPECT_FLOAT_EQ(op->progress, 0.9f);
    Frames(10);
    EXPECT_FALSE(op->isDone);
    EXPECT_EQ(r.world().Find("InB"), nullptr);
    op->allowSceneActivation = true;
    Frames(1);
    EXPECT_TRUE(op->isDone);
    EXPECT_EQ(op->progress, 1.f);
    EXPECT_NE(r.world().Find("InB"), nullptr);
    Frames(3);
    EXPECT_EQ(notices, (std::vector<std::string>{"B"}));

    auto missing = loader.LoadAsync("Nowhere");
    Frames(2);
    EXPECT_TRUE(missing->isDone && missing->failed);
    EXPECT_EQ(notices.size(), 1u);
    EXPECT_EQ(r.world().activeScene(), "B");
    EXPECT_TRUE(Logged("no scene named \"Nowhere\""));

    auto text = loader.LoadTextAsync(fwtest::SceneText("FromText"), "given.json", "T");
    Frames(1);
    EXPECT_TRUE(text->isDone);
    EXPECT_NE(r.world().Find("FromText"), nullptr);
    EXPECT_EQ(notices.back(), "T");
}

}  // namespace
