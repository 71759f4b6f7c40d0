// The area effector's push, and the world's queries.
#include "tests/platform/physics/PhysicsFixture.h"

namespace {

using PhysicsEffectorTest = PhysicsFixture;
using PhysicsQueryTest = PhysicsFixture;

// The area is a 10 by 10 trigger centred on the origin, so it covers x and y from -5 to 5 and the
// tests can drop bodies at the origin and count on them being inside. Rotating the object turns
// the square too, but the origin stays covered.
GameObject* Area(PhysicsScene& f, float angle, float magnitude, float objectRotation = 0, bool global = false) {
    GameObject* g = f.Box("Area", {0, 0}, {10, 10}, true);
    g->transform().SetEulerAngles({0, 0, objectRotation});
    g->GetComponent<Collider2D>()->usedByEffector = true;
    auto* e = g->AddComponent<AreaEffector2D>();
    e->forceAngle = angle;
    e->forceMagnitude = magnitude;
    e->useGlobalAngle = global;
    return g;
}

TEST_F(PhysicsEffectorTest, PushesBodiesInsideAlongItsAngle) {
    struct Case {
        float angle, rotation;
        bool global;
        Vec2 direction;
    } cases[] = {
        {0, 0, false, {1, 0}},
        {90, 0, false, {0, 1}},
        {180, 0, false, {-1, 0}},
        {0, 90, false, {0, 1}},  // relative to the object's rotation
        {0, 90, true, {1, 0}},   // unless the angle is global
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << "angle " << c.angle << " rotation " << c.rotation);
        PhysicsScene f;  // a world of its own for each case
        // With gravity off, the area's force is the one thing that can change the velocity, so the
        // expected numbers hold on both axes.
        f.physics.SetGravity({0, 0});
        Area(f, c.angle, 6, c.rotation, c.global);
        GameObject* ball = f.Ball("Ball", {0, 0});
        f.Body(ball).mass = 2;
        // Steps are 0.02 s long: 51 steps less the first leave 50 that push, which is the t = 1 s
        // used below.
        f.Step(51);  // the first step only finds that it is inside
        Vec2 v = f.Body(ball).velocity();
        EXPECT_NEAR(v.x, c.direction.x * 3.0f, 1e-3f);  // F t / m = 6 * 1 / 2
        EXPECT_NEAR(v.y, c.direction.y * 3.0f, 1e-3f);
    }
}

TEST_F(PhysicsEffectorTest, LeavesOutsideAndStaticAndSwitchedOffAlone) {
    physics.SetGravity({0, 0});
    GameObject* area = Box("Area", {0, 0}, {2, 2}, true);
    area->GetComponent<Collider2D>()->usedByEffector = true;
    auto* e = area->AddComponent<AreaEffector2D>();
    e->forceMagnitude = 10;
    GameObject* outside = Ball("Outside", {5, 0});
    // The area spans -1 to 1 on both axes, so y = 0.5 is inside and x = 5 well outside. No angle
    // is set here, and the check on x expects the default push to point to the right.
    GameObject* inside = Ball("Inside", {0, 0.5f});
    Step(10);
    EXPECT_EQ(Body(outside).velocity(), (Vec2{0, 0}));
    EXPECT_GT(Body(inside).velocity().x, 0.5f);
    e->SetEnabled(false);
    // Taken after the effector is switched off but before any step, so an exact comparison shows
    // that not one further push arrives.
    Vec2 before = Body(inside).velocity();
    Step(3);
    EXPECT_EQ(Body(inside).velocity(), before);
}

TEST_F(PhysicsEffectorTest, StirsAPileThatWasAsleep) {
    Machine();
    std::vector<GameObject*> balls;
    // The centres run from x = -1.5 to 1.5 in steps of 0.6, wider than the 0.5 diameter, so the
    // balls do not touch. At y = 0.25 they start resting on the floor and can fall asleep quickly.
    for (int i = 0; i < 6; ++i) balls.push_back(Ball("Ball", {-1.5f + 0.6f * static_cast<float>(i), 0.25f}));
    Step(100);
    // The rest of the test proves nothing unless the balls really sleep first, hence an assertion
    // and not an expectation.
    ASSERT_TRUE(Body(balls[0]).IsSleeping());
    GameObject* area = Area(*this, 90, 30);
    // Switched off before any step has run with it, so the balls sleep on through the next step.
    // Switching it back on is then what has to wake them.
    area->SetActive(false);
    Step();
    area->SetActive(true);
    Step(20);
    for (GameObject* b : balls) EXPECT_GT(Pos(b).y, 1.0f);
}

TEST_F(PhysicsQueryTest, OverlapsFindCollidersWhereTheyAre) {
    GameObject* a = Box("A", {0, 0}, {2, 2});
    GameObject* t = Box("T", {1, 0}, {1, 1}, true);
    GameObject* ball = Ball("Ball", {5, 0}, 0.5f);
    auto* ca = a->GetComponent<Collider2D>();
    auto* ct = t->GetComponent<Collider2D>();
    auto* cb = ball->GetComponent<Collider2D>();

    // A covers x from -1 to 1 and T from 0.5 to 1.5, so 0.8 lies in both. Passing false leaves out
    // triggers, and with them T.
    EXPECT_EQ(physics.OverlapPointAll({0.8f, 0}), (std::vector<Collider2D*>{ca, ct}));
    EXPECT_EQ(physics.OverlapPointAll({0.8f, 0}, false), (std::vector<Collider2D*>{ca}));
    EXPECT_EQ(physics.OverlapPoint({3, 0}), nullptr);
    // The ball's left edge is at 5 - 0.5 = 4.5. The first circle reaches 4.2 + 0.35 = 4.55 and
    // touches it; the second reaches 4.45 and falls short, although it is the larger.
    EXPECT_EQ(physics.OverlapCircle({4.2f, 0}, 0.35f), cb);
    EXPECT_EQ(physics.OverlapCircle({4.0f, 0}, 0.45f), nullptr);
    // Five wide around x = 3 gives 0.5 to 5.5, which meets all three. The 3.2 wide box below would
    // span 1.4 to 4.6 and meet T and the ball if its angle were ignored.
    EXPECT_EQ(physics.OverlapBoxAll({3, 0}, {5, 0.2f}), (std::vector<Collider2D*>{ca, ct, cb}));
    // A box turned 90 degrees is tall, not wide.
    EXPECT_TRUE(physics.OverlapBoxAll({3, 0}, {3.2f, 0.2f}, 90).empty());

    auto hit = physics.Raycast({-5, 0}, {1, 0});
    ASSERT_TRUE(hit.has_value());
    EXPECT_EQ(hit->collider, ca);
    EXPECT_NEAR(hit->point.x, -1.0f, 1e-4f);
    EXPECT_NEAR(hit->distance, 4.0f, 1e-4f);
    EXPECT_EQ(hit->normal, (Vec2{-1, 0}));
    // Going left from x = 10, the ray meets the ball at 5.5 and then A at 1. T would come between
    // them at 1.5, but triggers are left out. The hits are expected nearest first.
    auto all = physics.RaycastAll({10, 0}, {-1, 0}, 20, false);
    ASSERT_EQ(all.size(), 2u);
    EXPECT_EQ(all[0].collider, cb);
    EXPECT_EQ(all[1].collider, ca);
    // A's face is 4 away, so a ray of length 3.9 ends just before it. A direction of zero length
    // finds nothing either.
    EXPECT_FALSE(physics.Raycast({-5, 0}, {1, 0}, 3.9f).has_value());
    EXPECT_FALSE(physics.Raycast({-5, 0}, {0, 0}).has_value());

    // Switched off: not found.
    ball->GetComponent<Rigidbody2D>()->SetSimulated(false);
    // No step runs between the change and the query, so queries must notice switched-off bodies
    // and colliders at once.
    EXPECT_EQ(physics.OverlapPoint({5, 0}), nullptr);
    t->GetComponent<Collider2D>()->SetEnabled(false);
    EXPECT_EQ(physics.OverlapPointAll({0.8f, 0}), (std::vector<Collider2D*>{ca}));
}

TEST_F(PhysicsQueryTest, ShapesOfEveryKind) {
    GameObject* l = rt.world().CreateObject("L");
    // An L: concave, split into pieces; the notch is outside.
    l->AddComponent<PolygonCollider2D>()->points = {{0, 0}, {2, 0}, {2, 1}, {1, 1}, {1, 2}, {0, 2}};
    auto* poly = l->GetComponent<Collider2D>();
    EXPECT_TRUE(poly->OverlapPoint({0.5f, 1.5f}));
    EXPECT_TRUE(poly->OverlapPoint({1.5f, 0.5f}));
    EXPECT_FALSE(poly->OverlapPoint({1.5f, 1.5f}));
    ColliderBounds b = poly->bounds();
    EXPECT_NEAR(b.min.x, 0.0f, 1e-4f);
    EXPECT_NEAR(b.max.y, 2.0f, 1e-4f);

    // Twelve corners of a circle: more than one piece can take.
    GameObject* round = rt.world().CreateObject("Round");
    round->transform().SetPosition({10, 0});
    std::vector<Vec2> ring;
    // One corner every 30 degrees on a unit circle. The two probes below sit near opposite rims,
    // about 0.9 from the centre, so a shape that kept only part of the ring could miss one.
    for (int i = 0; i < 12; ++i) ring.push_back({std::cos(kPi * i / 6.0f), std::sin(kPi * i / 6.0f)});
    round->AddComponent<PolygonCollider2D>()->points = ring;
    EXPECT_TRUE(round->GetComponent<Collider2D>()->OverlapPoint({10.9f, 0}));
    EXPECT_TRUE(round->GetComponent<Collider2D>()->OverlapPoint({9.1f, 0.1f}));

    // Degenerate outlines make no shape, and no crash.
    GameObject* flat = rt.world().CreateObject("Flat");
    // Three points on one line, a box with no width and a circle with no radius: none has any
    // area. The step afterwards makes the world run with them present.
    flat->AddComponent<PolygonCollider2D>()->points = {{0, 0}, {1, 0}, {2, 0}};
    flat->AddComponent<BoxCollider2D>()->size = {0, 1};
    flat->AddComponent<CircleCollider2D>()->radius = 0;
    Step();
    EXPECT_FALSE(flat->GetComponent<PolygonCollider2D>()->bounds().valid);

    // An edge stops a ball; a box offset and scaled with its object.
    GameObject* ramp = rt.world().CreateObject("Ramp");
    ramp->transform().SetPosition({20, 0});
    ramp->AddComponent<EdgeCollider2D>()->points = {{-2, 0}, {0, -0.1f}, {2, 0}};
    GameObject* ball = Ball("Ball", {20, 1});
    GameObject* sized = rt.world().CreateObject("Sized");
    sized->transform().SetPosition({30, 0});
    sized->transform().SetLocalScale({2, 3, 1});
    auto* box = sized->AddComponent<BoxCollider2D>();
    box->offset = {1, 0};
    Step(60);
    // The ball comes to rest on the corner of the edge at y = -0.1, one radius of 0.25 above it,
    // so its centre ends near 0.15.
    EXPECT_NEAR(Pos(ball).y, 0.25f - 0.1f, 0.03f);
    ColliderBounds sb = box->bounds();
    // The scale applies to the offset as well as the size: the centre is 30 + 1 * 2 = 32 and the
    // width 1 * 2 = 2, giving 31 to 33. The height is 1 * 3 = 3.
    EXPECT_NEAR(sb.min.x, 31.0f, 1e-4f);
    EXPECT_NEAR(sb.max.x, 33.0f, 1e-4f);
    EXPECT_NEAR(sb.size().y, 3.0f, 1e-4f);
}

}  // namespace
