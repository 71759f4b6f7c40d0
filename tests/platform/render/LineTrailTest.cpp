// Lines in world or local space, and trails that drop their old points.
#include <gtest/gtest.h>

#include "platform/Runtime.h"
#include "platform/render/Camera.h"
#include "platform/render/LineRenderer.h"
#include "platform/render/TrailRenderer.h"

namespace {

struct LineTrailTest : ::testing::Test {
    Runtime rt;
    Camera* cam = nullptr;
    void SetUp() override {
        GameObject* c = rt.world().CreateObject("Main Camera");
        c->SetTag("MainCamera");
        cam = c->AddComponent<Camera>();
    }
};

TEST_F(LineTrailTest, LineFollowsItsObjectOnlyInLocalSpace) {
    GameObject* go = rt.world().CreateObject("Line");
    go->transform().SetPosition({10, 0, 0});
    auto* line = go->AddComponent<LineRenderer>();
    line->positions = {{0, 0, 0}, {2, 0, 0}};
    line->startWidth = line->endWidth = 1;
    for (bool world : {true, false}) {
        line->useWorldSpace = world;
        Bounds2D b = line->WorldBounds();
        EXPECT_NEAR(b.min.x, world ? -0.5f : 9.5f, 1e-4) << world;
        EXPECT_NEAR(b.max.x, world ? 2.5f : 12.5f, 1e-4) << world;
        DrawList list;
        line->Submit(list, *cam);
        ASSERT_EQ(list.commands().size(), 1u);
        const auto& v = list.commands()[0].vertices;
        ASSERT_EQ(v.size(), 4u);
        // The ribbon is as wide as asked, across the line.
        EXPECT_NEAR(std::fabs(v[0].position.y - v[1].position.y), 1, 1e-4);
        EXPECT_NEAR(v[0].position.x, world ? 0 : 10, 1e-4);
    }
}

TEST_F(LineTrailTest, TrailKeepsPointsForItsTimeAndFadesToTheEnd) {
    GameObject* go = rt.world().CreateObject("Comet");
    auto* trail = go->AddComponent<TrailRenderer>();
    trail->time = 0.5f;
    trail->startColor = {1, 1, 1, 1};
    trail->endColor = {1, 1, 1, 0};
    for (int i = 0; i < 30; ++i) {
        go->transform().SetPosition({i * 0.1f, 0, 0});
        rt.Frame(1.0 / 30);
    }
    // 0.5 s at 30 frames a second: about 15 points remain, the oldest near x = 1.5.
    EXPECT_GE(trail->pointCount(), 14u);
    EXPECT_LE(trail->pointCount(), 16u);
    DrawList list;
    trail->Submit(list, *cam);
    ASSERT_EQ(list.commands().size(), 1u);
    const auto& v = list.commands()[0].vertices;
    EXPECT_LT(v.front().color.a, 0.15f);  // the tail has faded
    EXPECT_NEAR(v.back().color.a, 1, 1e-4);
    EXPECT_GT(v.front().position.x, 1.3f);
    // Standing still, the trail runs out.
    rt.Advance(1, 30);
    EXPECT_LE(trail->pointCount(), 1u);
}

}  // namespace
