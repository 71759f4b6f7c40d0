// The path mover: whole-path flights and leg-by-leg flights with their pauses, the starting
// point, the scene-set fields, and missing pieces.
#include <gtest/gtest.h>

#include "platform/Runtime.h"
#include "platform/scene/SceneLoader.h"
#include "themes/MyPathMove.h"

namespace {

// Builds paths in code and moves a carrier in steps of 0.25 s. That step is exact in binary, which
// is why many positions can be compared for equality.
class MyPathMoveTest : public ::testing::Test {
protected:
    Runtime rt;
    MyPathMove* mover = nullptr;
    Transform* carrier = nullptr;

    // Waypoints at x = 0, 2, 4... on the line y = 1, straight segments, linear ease.
    void Build(int points) {
        // The waypoints are children of a root that is not moved, so their local positions serve
        // as world positions.
        GameObject* root = rt.world().CreateObject("Path");
        mover = root->AddComponent<MyPathMove>();
        for (int i = 0; i < points; ++i) {
            GameObject* p = rt.world().CreateObject("P" + std::to_string(i), &root->transform());
            p->transform().SetLocalPosition({2.0f * static_cast<float>(i), 1, 0});
            // The order of this list is the order of the flight; legs are counted by index in it.
            mover->paths.emplace_back(&p->transform());
        }
        // Straight segments keep the expected positions to simple fractions of the length. A test
        // that wants a curve sets the type again after Build.
        mover->pathType = PathType::Linear;
        // The carrier is a separate object outside the path, so moving it leaves the waypoints
        // where they are.
        carrier = &rt.world().CreateObject("Saucer")->transform();
    }
    void Frames(int n) {
        for (int i = 0; i < n; ++i) rt.Frame(0.25);
    }
    float X() const { return carrier->localPosition().x; }
};

}  // namespace

// The timeline is a pause until 0.5 s, points 0 to 2 until 1.5 s, a pause until 2 s, and points 2
// to 4 until 3 s.
TEST_F(MyPathMoveTest, FivePointsInLegsOfTwoTakeTwoLegsWithAPauseBeforeEach) {
    Build(5);
    mover->duration = 1;
    mover->delay = 0.5f;
    mover->loopTime = 1;
    mover->MoveBySegments(carrier);
    EXPECT_EQ(X(), 0);  // on the first waypoint
    // legStart is the index at which the next leg begins. It has already moved on to 2 while the
    // first leg is still in its pause.
    EXPECT_EQ(mover->legStart, 2);
    Frames(2);
    EXPECT_EQ(X(), 0);  // the first leg's pause
    Frames(2);
    EXPECT_FLOAT_EQ(X(), 2);
    Frames(2);
    EXPECT_EQ(X(), 4);  // end of leg 1 (points 0-2) at 1.5 s
    EXPECT_TRUE(mover->IsSequenceRunning("MoveBySegments"));
    Frames(2);
    EXPECT_EQ(X(), 4);  // pausing at the second leg's start
    EXPECT_EQ(mover->legStart, 4);
    Frames(4);
    EXPECT_EQ(X(), 8);  // end of leg 2 (points 2-4) at 3 s = 2 x (duration + delay)
    EXPECT_EQ(carrier->localPosition().y, 1);
    EXPECT_FALSE(mover->IsSequenceRunning("MoveBySegments"));
    // One more second shows that with a loopTime of 1 the flight does not begin again.
    Frames(4);
    EXPECT_EQ(X(), 8);
}

TEST_F(MyPathMoveTest, WithoutOnFirstPointTheFirstLegStartsWhereTheTargetStands) {
    Build(3);
    mover->onFirstPoint = false;
    mover->duration = 1;
    // The position has to be set before the call, because the leg takes its start from where the
    // carrier stands then. The y of 1 puts it on the waypoints' line, so the length is all in x.
    carrier->SetLocalPosition({-4, 1, 0});
    mover->MoveBySegments(carrier);
    EXPECT_EQ(X(), -4);
    Frames(1);
    // The leg runs -4 -> 0 -> 2 -> 4: 8 long, a quarter of it in 0.25 s.
    EXPECT_NEAR(X(), -2, 1e-4);
    Frames(3);
    EXPECT_EQ(X(), 4);
}

TEST_F(MyPathMoveTest, CurvedLegsSetOffTowardsTheirWaypointsAndPassThroughEachOne) {
    // A zigzag like the saucer's: legs 0-2 and 2-4 on a Catmull-Rom curve.
    const std::vector<Vec3> points{{0, 0, 0}, {2, 1, 0}, {4, 0, 0}, {6, -1, 0}, {8, 0, 0}};
    Build(static_cast<int>(points.size()));
    for (size_t i = 0; i < points.size(); ++i) mover->paths[i]->SetLocalPosition(points[i]);
    mover->pathType = PathType::CatmullRom;
    mover->duration = 1;
    mover->MoveBySegments(carrier);
    // Holds the closest approach to each waypoint over both legs, starting from a distance that
    // any sample will beat.
    std::vector<float> nearest(points.size(), 1e9f);
    for (int leg = 0; leg < 2; ++leg) {
        Vec3 from = points[static_cast<size_t>(leg * 2)];
        Vec3 toward = (points[static_cast<size_t>(leg * 2 + 1)] - from).Normalized();
        float ahead = 0;
        for (int i = 0; i < 240; ++i) {
            // Much finer than Frames, whose 0.25 s steps would jump over the waypoints. 240 of
            // these make one leg of 1 s.
            rt.Frame(1.0 / 240);
            Vec3 p = carrier->localPosition();
            for (size_t k = 0; k < points.size(); ++k) nearest[k] = std::min(nearest[k], Vec3::Distance(p, points[k]));
            // The backing-up check stops here because the curve later bends towards the second
            // waypoint, where progress in the first direction may rightly shrink. The nearest
            // distances above are still gathered for the whole leg.
            if (i >= 72) continue;  // the first 0.3 s of the leg
            // Distance travelled from the leg's start, measured along the straight direction to
            // its middle waypoint. On leg 0 that waypoint, (2, 1), lies at about 2.24.
            float along = Vec3::Dot(p - from, toward);
            EXPECT_GE(along, ahead - 1e-5f) << "leg " << leg << " frame " << i << " backs up";
            // Keeps the furthest point reached, so a slow drift backwards over many frames fails
            // as surely as one jump.
            ahead = std::max(ahead, along);
        }
        EXPECT_GT(ahead, 0.5f) << "leg " << leg;
    }
    // A leg is about 4.5 units long in 240 frames, so at an even speed samples lie under 0.02
    // apart and one of them has to fall within this limit.
    for (size_t k = 0; k < points.size(); ++k) EXPECT_LT(nearest[k], 0.02f) << "waypoint " << k;
}

TEST_F(MyPathMoveTest, WholePathAsOneTweenWithItsLoops) {
    Build(4);
    mover->duration = 1;
    mover->loopTime = 2;  // yoyo by default: there and back
    // Put far from the path, so that the next check can only pass if the call itself places the
    // carrier on the first waypoint, before any frame runs.
    carrier->SetLocalPosition({50, 50, 0});
    mover->MoveAlongPath(carrier);
    EXPECT_EQ(carrier->localPosition(), (Vec3{0, 1, 0}));
    Frames(4);
    EXPECT_EQ(X(), 6);
    // The path is 6 long and takes 1 s each way: x is 6 at 1 s, 3 on the way back at 1.5 s and 0
    // at 2 s.
    Frames(2);
    EXPECT_NEAR(X(), 3, 1e-4);
    Frames(2);
    EXPECT_EQ(X(), 0);
    EXPECT_FALSE(mover->pathTween.IsActive());
}

TEST_F(MyPathMoveTest, AnIncompleteLastLegRunsWithTheWaypointsLeft) {
    Build(4);  // legs 0-2 and 2-3
    // The duration belongs to a leg and not to a distance: the last leg covers 2 units in the same
    // 0.5 s as the first one's 4.
    mover->duration = 0.5f;
    mover->MoveBySegments(carrier);
    Frames(2);
    EXPECT_EQ(X(), 4);
    Frames(2);
    EXPECT_EQ(X(), 6);
    EXPECT_FALSE(mover->IsSequenceRunning("MoveBySegments"));
}

TEST_F(MyPathMoveTest, OrientsAlongThePathWhenAModeIsSet) {
    Build(3);
    mover->pathMode = PathMode::TopDown2D;
    mover->towardsRatio = 0.05f;
    mover->MoveAlongPath(carrier);
    Frames(2);
    // The path runs along +x and the expected turn is -90 degrees, which points the carrier's own
    // y axis along its travel. DeltaAngle makes 270 and -90 count as the same angle.
    EXPECT_NEAR(mathf::DeltaAngle(carrier->localEulerAngles().z, -90), 0, 1e-2);
}

TEST_F(MyPathMoveTest, FieldsComeFromTheScene) {
    // The paths name children that appear later in the same text, so the references have to hold
    // although the component is read before them.
    const char* scene = R"({"objects": [
        {"name": "UFOPath", "components": [{"type": "MyPathMove", "paths": ["UFOPath/A", "UFOPath/B", "UFOPath/C"],
          "onFirstPoint": false, "duration": 2.5, "delay": 0.4, "ease": "InOutSine", "loopTime": -1,
          "updateType": "Fixed", "pathType": "Linear", "pathResolution": 5, "loopType": "Restart",
          "pathMode": "Sidescroller2D", "towardsRatio": 0.1, "intervalPath": 1}],
         "children": [{"name": "A", "position": [1, 2]}, {"name": "B", "position": [3, 4]}, {"name": "C"}]}]})";
    ASSERT_TRUE(rt.loader().LoadSceneText(scene, "path-scene", "PathScene"));
    EXPECT_TRUE(rt.lastLoadErrors().empty());
    auto* m = rt.world().Find("UFOPath")->GetComponent<MyPathMove>();
    ASSERT_NE(m, nullptr);
    ASSERT_EQ(m->paths.size(), 3u);
    EXPECT_EQ(m->paths[1]->localPosition(), (Vec3{3, 4, 0}));
    EXPECT_FALSE(m->onFirstPoint);
    EXPECT_EQ(m->duration, 2.5f);
    // Compared with a float literal, because 0.4 has no exact binary form and a double would
    // differ from the stored float.
    EXPECT_EQ(m->delay, 0.4f);
    EXPECT_EQ(m->ease, Ease::InOutSine);
    EXPECT_EQ(m->loopTime, -1);
    EXPECT_EQ(m->updateType, TweenUpdate::Fixed);
    EXPECT_EQ(m->pathType, PathType::Linear);
    EXPECT_EQ(m->pathResolution, 5);
    EXPECT_EQ(m->loopType, LoopType::Restart);
    EXPECT_EQ(m->pathMode, PathMode::Sidescroller2D);
    EXPECT_EQ(m->towardsRatio, 0.1f);
    EXPECT_EQ(m->intervalPath, 1);
}

TEST_F(MyPathMoveTest, MissingPiecesAreLoggedAndSkipped) {
    std::vector<std::string> warnings;
    // The sink is added before the calls, so that their warnings are counted from the first.
    rt.log().AddSink([&](double, LogLevel l, const std::string& t) {
        if (l == LogLevel::Warning) warnings.push_back(t);
    });
    Build(3);
    mover->MoveAlongPath(nullptr);
    // With no waypoints to a leg the flight could never advance, so the call is refused with a
    // warning, as the null target was before it.
    mover->intervalPath = 0;
    mover->MoveBySegments(carrier);
    EXPECT_EQ(warnings.size(), 2u);
    // A destroyed waypoint is left out; the flight goes on over the others.
    mover->intervalPath = 2;
    mover->duration = 1;
    // The entry stays in the list after its object is destroyed, so the mover has to notice that
    // by itself; it logs one warning for it.
    rt.world().DestroyImmediate(&mover->paths[1]->gameObject());
    mover->MoveAlongPath(carrier);
    EXPECT_EQ(warnings.size(), 3u);
    Frames(2);
    EXPECT_NEAR(X(), 2, 1e-4);  // straight from 0 to 4
    Frames(2);
    EXPECT_EQ(X(), 4);
}

TEST_F(MyPathMoveTest, ANewFlightReplacesTheLegInMotion) {
    Build(5);
    mover->duration = 1;
    mover->delay = 0;
    mover->MoveBySegments(carrier);
    Frames(2);
    EXPECT_FLOAT_EQ(X(), 2);  // half way through the first leg
    mover->MoveBySegments(carrier);
    EXPECT_EQ(X(), 0);  // back on the first waypoint
    Frames(1);
    // The new leg covers 4 units in 1 s, so 0.25 s gives 1. Had the old leg gone on, it would have
    // pulled the carrier to 3 in this frame.
    EXPECT_FLOAT_EQ(X(), 1) << "only the new leg moves the carrier";
    Frames(3);
    EXPECT_FLOAT_EQ(X(), 4);
}
