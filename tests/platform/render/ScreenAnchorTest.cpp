// World objects placed from the edges of the main camera's view follow the screen's size.
#include <gtest/gtest.h>

#include "platform/Runtime.h"
#include "platform/render/Camera.h"
#include "platform/render/ScreenAnchor.h"

namespace {

// Places objects with a ScreenAnchor, runs frames and checks where they end up as the screen size
// changes. The expected place is the camera's position, plus half the view towards the chosen
// side, plus the offset. SetScreenSize shows its effect in the next Frame, so each check follows
// one.
constexpr double kFrame = 1.0 / 60;

class ScreenAnchorTest : public ::testing::Test {
protected:
    Runtime rt;

    // orthographicSize is half the view's height, so the top and bottom edges are 5 units from the
    // camera at every screen size and only the side edges move.
    GameObject* AddCamera(Vec2 at) {
        GameObject* g = rt.world().CreateObject("Main Camera");
        g->SetTag("MainCamera");
        g->transform().SetPosition({at.x, at.y, -10});
        g->AddComponent<Camera>()->orthographicSize = 5;
        return g;
    }
    // Side and offset are set before the first frame, so the first placement already uses them.
    // The depth of 3 lets a test see that placing leaves z alone.
    ScreenAnchor* Anchored(ScreenAnchorSide side, Vec2 offset) {
        GameObject* g = rt.world().CreateObject("Piece");
        g->transform().SetPosition({0, 0, 3});
        auto* a = g->AddComponent<ScreenAnchor>();
        a->side = side;
        a->offset = offset;
        return a;
    }
};

TEST_F(ScreenAnchorTest, EachSidePlacesFromThatEdgeAndFollowsEverySizeChange) {
    AddCamera({1, 2});
    struct Case {
        ScreenAnchorSide side;
        Vec2 offset;
        Vec2 at16x9, at16x10;  // 1280 x 720 (half width 80/9 units), 960 x 600 (half width 8)
    };
    const float h = 80.0f / 9;
    // For TopRight with the camera at (1, 2), x is 1 + 80/9 - 1.7, about 8.19, and y is 2 + 5 - 1
    // = 6. At 960 x 600 x becomes 1 + 8 - 1.7 = 7.3.
    const Case cases[] = {
        {ScreenAnchorSide::TopRight, {-1.7f, -1}, {1 + h - 1.7f, 6}, {1 + 8 - 1.7f, 6}},
        {ScreenAnchorSide::BottomLeft, {0.5f, 0.5f}, {1 - h + 0.5f, -2.5f}, {1 - 8 + 0.5f, -2.5f}},
        {ScreenAnchorSide::Right, {-1, 0}, {1 + h - 1, 2}, {1 + 8 - 1, 2}},
        {ScreenAnchorSide::Top, {0, -1}, {1, 6}, {1, 6}},
        {ScreenAnchorSide::Center, {0.25f, 0}, {1.25f, 2}, {1.25f, 2}},
    };
    std::vector<ScreenAnchor*> anchors;
    for (const Case& c : cases) anchors.push_back(Anchored(c.side, c.offset));
    rt.Frame(kFrame);
    for (size_t i = 0; i < anchors.size(); ++i) {
        SCOPED_TRACE(i);
        Vec3 p = anchors[i]->transform().position();
        EXPECT_NEAR(p.x, cases[i].at16x9.x, 1e-4);
        EXPECT_NEAR(p.y, cases[i].at16x9.y, 1e-4);
        EXPECT_EQ(p.z, 3) << "depth is the object's own";
    }
    // A resize, then back: the pieces move with the edges each time.
    for (int round = 0; round < 2; ++round) {
        rt.system().SetScreenSize(960, 600);
        rt.Frame(kFrame);
        for (size_t i = 0; i < anchors.size(); ++i) {
            SCOPED_TRACE(i);
            EXPECT_NEAR(anchors[i]->transform().position().x, cases[i].at16x10.x, 1e-4);
            EXPECT_NEAR(anchors[i]->transform().position().y, cases[i].at16x10.y, 1e-4);
        }
        rt.system().SetScreenSize(1280, 720);
        rt.Frame(kFrame);
        EXPECT_NEAR(anchors[0]->transform().position().x, cases[0].at16x9.x, 1e-4);
    }
}

TEST_F(ScreenAnchorTest, MovedByOthersItStaysUntilTheScreenChangesAndWaitsForACamera) {
    ScreenAnchor* a = Anchored(ScreenAnchorSide::TopLeft, {1, -1});
    rt.Frame(kFrame);
    EXPECT_EQ(a->transform().position().xy(), (Vec2{0, 0})) << "no camera yet: left where it is";
    // The screen size has not changed since the last frame, so the anchor must still be waiting
    // for its first placement: -80/9 + 1 is about -7.89.
    AddCamera({0, 0});
    rt.Frame(kFrame);
    EXPECT_NEAR(a->transform().position().x, -80.0f / 9 + 1, 1e-4);
    // A tween or a shake may move the piece; only a new screen size places it again.
    a->transform().SetPosition({0.5f, 0.5f, 3});
    rt.Frame(kFrame);
    EXPECT_EQ(a->transform().position().xy(), (Vec2{0.5f, 0.5f}));
    rt.system().SetScreenSize(1280, 720);  // the same size: not a change
    rt.Frame(kFrame);
    EXPECT_EQ(a->transform().position().xy(), (Vec2{0.5f, 0.5f}));
    // A square screen makes half the width equal to half the height, 5 units, so the piece lands
    // at (-4, 4).
    rt.system().SetScreenSize(720, 720);
    rt.Frame(kFrame);
    EXPECT_NEAR(a->transform().position().x, -5 + 1, 1e-4);
    EXPECT_NEAR(a->transform().position().y, 5 - 1, 1e-4);
}

}  // namespace
