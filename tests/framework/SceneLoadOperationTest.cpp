// Background scene loads: read, parsed and their templates loaded over the next frames, held
// at 0.9 until activation is allowed, then built with one "scene loaded" notice; an unknown
// or unreadable scene fails without one.
#include "platform/scene/AsyncSceneLoader.h"
#include "platform/scene/SceneLoader.h"
#include "tests/framework/FrameworkFixture.h"

namespace {

using fwtest::FrameworkTest;

TEST_F(FrameworkTest, HeldSceneLoadWaitsForActivation) {
    Runtime& r = Start();
    auto& loader = r.Module<AsyncSceneLoader>();
    std::vector<std::string> notices;
    loader.AddSceneLoadedListener([&](const std::string& n) { notices.push_back(n); });
    // Five templates, one more nested in each: three frames of two templates each.
    Write("Resources/Prefabs/Leaf.json", R"({"name": "Leaf"})");
    for (int k = 1; k <= 5; ++k)
        Write("Resources/Prefabs/Toy" + std::to_string(k) + ".json", R"({"name": "Toy", "children": [{"template": "Leaf"}]})");
    WriteScene("B", fwtest::SceneText("InB", R"({"template": "Toy1"}, {"template": "Toy2"}, {"template": "Toy3"},
        {"template": "Toy4"}, {"template": "Toy5"})"));
    auto op = loader.LoadAsync("B");
    op->allowSceneActivation = false;
    EXPECT_EQ(op->progress, 0.f);
    std::vector<float> seen;
    for (int i = 0; i < 6; ++i) {
        Frames(1);
        seen.push_back(op->progress);
    }
    const float expected[] = {0.2f, 0.4f, 0.4f + 0.4f * 2 / 6, 0.4f + 0.4f * 4 / 6, 0.9f, 0.9f};
    for (size_t i = 0; i < seen.size(); ++i) EXPECT_NEAR(seen[i], expected[i], 1e-5f) << "frame " << i + 1;
    // The load holds its templates: the cache cleared and the files gone, it still builds.
    r.loader().ClearTemplateCache();
    std::filesystem::remove_all(dir / "Resources/Prefabs");
    Frames(10);
    EXPECT_FALSE(op->isDone);
    EXPECT_EQ(r.world().Find("InB"), nullptr);
    op->allowSceneActivation = true;
    Frames(1);
    EXPECT_TRUE(op->isDone);
    EXPECT_EQ(op->progress, 1.f);
    EXPECT_NE(r.world().Find("InB"), nullptr);
    EXPECT_NE(r.world().Find("Leaf"), nullptr);
    EXPECT_TRUE(r.lastLoadErrors().empty());
    Frames(3);
    EXPECT_EQ(notices, (std::vector<std::string>{"B"}));

    auto missing = loader.LoadAsync("Nowhere");
    Frames(2);
    EXPECT_TRUE(missing->isDone && missing->failed);
    EXPECT_EQ(notices.size(), 1u);
    EXPECT_EQ(r.world().activeScene(), "B");
    EXPECT_TRUE(Logged("no scene named \"Nowhere\""));

    auto broken = loader.LoadTextAsync("{\"objects\": [", "broken.json", "X");
    Frames(3);
    EXPECT_TRUE(broken->isDone && broken->failed);
    EXPECT_EQ(r.world().activeScene(), "B");

    auto text = loader.LoadTextAsync(fwtest::SceneText("FromText"), "given.json", "T");
    Frames(2);
    EXPECT_FALSE(text->isDone);
    Frames(1);
    EXPECT_TRUE(text->isDone);
    EXPECT_NE(r.world().Find("FromText"), nullptr);
    EXPECT_EQ(notices.back(), "T");
}

}  // namespace
