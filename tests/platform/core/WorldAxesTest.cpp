// A transform keeps its world axes between frames: after every kind of move of it or of
// anything above it, they must be what a fresh walk up the parents gives, to the bit.
#include <gtest/gtest.h>

#include <cstring>
#include <functional>

#include "platform/Runtime.h"

namespace {

// Compares bit for bit the vectors a Transform keeps with ones worked out anew, after each of a
// row of moves on a small tree. The comparison is by memory, so it is stricter than ==: 0.0 and
// -0.0 count as different. The length is written out because array parameters are only pointers.
bool SameBits(const Vec3 a[3], const Vec3 b[3]) { return std::memcmp(a, b, sizeof(Vec3) * 3) == 0; }

void ExpectFresh(const Transform& t, const char* after) {
    // The origin and the unit points on x and y, which TransformPoints turns in place into the
    // same three vectors that WorldAxes gives.
    Vec3 kept[3], fresh[3] = {{0, 0, 0}, {1, 0, 0}, {0, 1, 0}};
    t.WorldAxes(kept);
    t.TransformPoints(fresh, 3);
    EXPECT_TRUE(SameBits(kept, fresh)) << "after " << after;
}

TEST(WorldAxesTest, EveryMoveOnTheWayUpIsSeen) {
    RuntimeSettings s;
    s.headless = true;
    Runtime rt(s);
    World& w = rt.world();
    Transform& top = w.CreateObject("top")->transform();
    Transform& mid = w.CreateObject("mid", &top)->transform();
    Transform& leaf = w.CreateObject("leaf", &mid)->transform();
    Transform& other = w.CreateObject("other")->transform();
    other.SetLocalPosition({-4, 2, 0});
    other.SetLocalEulerAngles({0, 0, 30});
    leaf.SetLocalPosition({0.5f, 0.25f, 0});

    struct Move {
        const char* what;
        std::function<void()> apply;
    };
    // Order matters, as each move starts from where the last one left the tree. Moving other, for
    // example, reaches leaf only because mid was put under it just before.
    const Move moves[] = {
        {"nothing", [] {}},
        {"top's local position", [&] { top.SetLocalPosition({1.5f, -2, 3}); }},
        {"top's local rotation", [&] { top.SetLocalRotation(Quat::Euler({0, 0, 33})); }},
        {"mid's local euler angles", [&] { mid.SetLocalEulerAngles({0, 0, -71}); }},
        {"mid's local scale", [&] { mid.SetLocalScale({2, 0.5f, 1}); }},
        {"top's world position", [&] { top.SetPosition({7, 1, 0}); }},
        {"mid's world rotation", [&] { mid.SetRotation(Quat::Euler({0, 0, 12})); }},
        {"mid translated", [&] { mid.Translate({0.3f, 0.1f, 0}); }},
        {"top rotated", [&] { top.Rotate({0, 0, 5}); }},
        {"mid moved under other, keeping its place", [&] { mid.SetParent(&other, true); }},
        {"other's local position", [&] { other.SetLocalPosition({3, 3, 0}); }},
        {"mid moved back, keeping its local values", [&] { mid.SetParent(&top, false); }},
        {"leaf made a root", [&] { leaf.SetParent(nullptr, true); }},
        {"leaf under top again", [&] { leaf.SetParent(&top, false); }},
        {"leaf under a new object", [&] { leaf.SetParent(&w.CreateObject("new", &mid)->transform(), false); }},
    };
    for (const Move& m : moves) {
        Vec3 before[3];
        // The values are not compared; the read makes sure leaf has something kept that the move
        // must make stale.
        leaf.WorldAxes(before);  // kept before the move
        m.apply();
        ExpectFresh(leaf, m.what);
        ExpectFresh(leaf, m.what);  // and from what was kept
    }
}

}  // namespace
