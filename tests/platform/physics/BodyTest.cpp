// Bodies: forces, mass, drag, constraints, the simulated switch, and following transforms.
#include <cstring>

#include "platform/scene/SceneLoader.h"
#include "tests/platform/physics/PhysicsFixture.h"

namespace {

using PhysicsBodyTest = PhysicsFixture;

// One ball gets its mass through SetMass and the other by a plain write to the field. Both ways
// must count, and the mass set must win over anything worked out from the shape's area.
TEST_F(PhysicsBodyTest, ForceActsOverTheStepAndMassIsWhatWasAsked) {
    physics.SetGravity({0, 0});
    GameObject* a = Ball("A", {0, 0}, 0.5f);
    Body(a).SetMass(2);
    GameObject* b = Ball("B", {0, 5}, 0.1f);  // a different area, the same mass
    Body(b).mass = 2;
    for (int i = 0; i < 50; ++i) {
        // The force is added again before every step because it lasts for one step only. Each step
        // adds 4 / 2 * 0.02 = 0.04 to the speed.
        Body(a).AddForce({4, 0});
        Body(b).AddForce({4, 0});
        Step();
    }
    // v = F t / m = 4 * 1 / 2
    EXPECT_NEAR(Body(a).velocity().x, 2.0f, 1e-4f);
    EXPECT_NEAR(Body(b).velocity().x, 2.0f, 1e-4f);
    // The sum starts at k = 1 because a step moves the body with its new velocity: 0.04 * 1275 *
    // 0.02 = 1.02. Moving with the old velocity would give 0.98 and fail here.
    EXPECT_NEAR(Pos(a).x, 1.02f, 1e-3f);  // sum of 0.04 k for k = 1..50, times 0.02

    Body(a).AddForce({0, 3}, ForceMode2D::Impulse);
    EXPECT_NEAR(Body(a).velocity().y, 1.5f, 1e-5f);  // at once
    // A force that stayed on would add 0.04 in each of these five steps and bring x to 2.2.
    Step(5);  // no force left over from earlier steps
    EXPECT_NEAR(Body(a).velocity().x, 2.0f, 1e-4f);
}

TEST_F(PhysicsBodyTest, DragAndGravityScale) {
    GameObject* free = Ball("Free", {0, 0});
    GameObject* floaty = Ball("Floaty", {2, 0});
    Body(floaty).gravityScale = 0.5f;
    GameObject* braked = Ball("Braked", {4, 0});
    Body(braked).SetLinearDrag(10);
    // 25 steps of 0.02 s are half a second, which is where the factors 0.5 and 0.25 below come
    // from.
    Step(25);
    EXPECT_NEAR(Body(free).velocity().y, -9.81f * 0.5f, 1e-3f);
    EXPECT_NEAR(Body(floaty).velocity().y, -9.81f * 0.25f, 1e-3f);
    // With drag d each step v = (v + g h) / (1 + h d): it tends to g / d.
    EXPECT_NEAR(Body(braked).velocity().y, -0.981f, 0.05f);
}

TEST_F(PhysicsBodyTest, FrozenRotationStays) {
    GameObject* slope = rt.world().CreateObject("Slope");
    slope->AddComponent<EdgeCollider2D>()->points = {{-5, 2}, {5, -2}};
    // The flag also picks the side, x = -2 or x = 2, so the two boxes land on the same slope
    // without meeting each other.
    auto drop = [&](const std::string& name, bool freeze) {
        GameObject* g = rt.world().CreateObject(name);
        g->transform().SetPosition({freeze ? -2.0f : 2.0f, 3});
        auto* rb = g->AddComponent<Rigidbody2D>();
        rb->freezeRotation = freeze;
        g->AddComponent<BoxCollider2D>()->size = {0.5f, 0.5f};
        return g;
    };
    GameObject* frozen = drop("Frozen", true);
    GameObject* loose = drop("Loose", false);
    for (int i = 0; i < 60; ++i) {
        // Both boxes get the same torque on the same slope, so the frozen rotation is the one
        // thing that can explain the difference in the result.
        Body(frozen).AddTorque(5);
        Body(loose).AddTorque(5);
        Step();
    }
    // Compared exactly, not nearly: a frozen body must not pick up even a rounding error in its
    // rotation. The loose one is measured in degrees.
    EXPECT_EQ(frozen->transform().rotation(), Quat::Identity());
    EXPECT_EQ(Body(frozen).angularVelocity(), 0.0f);
    EXPECT_GT(std::fabs(Body(loose).rotation()), 10.0f);
}

TEST_F(PhysicsBodyTest, FrozenPositionHoldsAgainstGravityAndContacts) {
    Machine();
    GameObject* claw = Box("Claw", {0, 2}, {1, 0.5f});
    // The body keeps its default type and is held by constraints alone. Its top is at 2 + 0.25 =
    // 2.25, so a ball of radius 0.25 comes to rest at 2.5.
    claw->AddComponent<Rigidbody2D>()->SetConstraints(RigidbodyConstraints2D::FreezeAll);
    GameObject* ball = Ball("Ball", {0.1f, 4});
    Step(60);
    EXPECT_EQ(Pos(claw), (Vec2{0, 2}));
    EXPECT_NEAR(Pos(ball).y, 2.5f, 0.01f);  // resting on the claw as on a wall
    // Only X frozen: falls straight down.
    GameObject* bead = Ball("Bead", {2, 3});
    Body(bead).freezePositionX = true;
    // The sideways speed is there to be suppressed: without the freeze the bead would leave x = 2,
    // which is checked exactly. At x = 2 it also falls clear of the claw, which ends at x = 0.5.
    Body(bead).SetVelocity({5, 0});
    Step(60);
    EXPECT_EQ(Pos(bead).x, 2.0f);
    EXPECT_NEAR(Pos(bead).y, 0.25f, 0.02f);
}

TEST_F(PhysicsBodyTest, MovedTransformMovesItsBody) {
    GameObject* ball = Ball("Ball", {0, 0});
    Body(ball).gravityScale = 0;
    Step();
    ball->transform().SetPosition({3, 2});
    ball->transform().SetEulerAngles({0, 0, 90});
    // Asked before any Step: a query must already see the transform's new place and no longer find
    // the collider at the old one.
    EXPECT_EQ(physics.OverlapPoint({3, 2}), ball->GetComponent<Collider2D>());
    EXPECT_EQ(physics.OverlapPoint({0, 0}), nullptr);
    Step();
    EXPECT_EQ(Body(ball).position(), (Vec2{3, 2}));
    EXPECT_NEAR(Body(ball).rotation(), 90.0f, 1e-4f);
    EXPECT_EQ(Pos(ball), (Vec2{3, 2}));  // not nudged back by rounding
}

TEST_F(PhysicsBodyTest, TurningATransformTurnsItsBodyOrStaticShape) {
    // A wheel the step has been turning, then set straight by the game.
    GameObject* wheel = Ball("Wheel", {0, 0});
    Body(wheel).gravityScale = 0;
    Body(wheel).angularDrag = 0;
    Body(wheel).SetAngularVelocity(90);
    Step(10);
    // 90 degrees per second over 10 steps of 0.02 s is 18 degrees. Gravity and angular drag are
    // off so that nothing else changes the figure.
    EXPECT_NEAR(Body(wheel).rotation(), 18.0f, 1e-3f);
    // Writing the rotation resets the angle but not the spin, so the next step adds 90 * 0.02 =
    // 1.8 degrees to zero, not to 18.
    wheel->transform().SetRotation(Quat::Identity());
    Step();
    EXPECT_NEAR(Body(wheel).rotation(), 1.8f, 1e-3f);  // from straight, one step of turning
    // A bar with no body, turned upright and back without being moved.
    GameObject* bar = Box("Bar", {5, 0}, {4, 0.2f});
    Step();
    auto* c = bar->GetComponent<Collider2D>();
    // The bar goes up, flat and up again, so a shape that turned once and then stuck would be
    // caught. With a half length of 2 it covers (5, 1.5) only when upright and (6.5, 0) only when
    // flat.
    for (float degrees : {90.0f, 0.0f, 90.0f}) {
        bar->transform().SetEulerAngles({0, 0, degrees});
        Step();
        bool upright = degrees == 90;
        EXPECT_EQ(c->OverlapPoint({5, 1.5f}), upright) << degrees;
        EXPECT_EQ(c->OverlapPoint({6.5f, 0}), !upright) << degrees;
    }
}

TEST_F(PhysicsBodyTest, BodyUnderAMovingParentFollowsIt) {
    // A ball held by the claw: parented, not simulated, carried by the parent's tween.
    GameObject* claw = rt.world().CreateObject("Claw");
    GameObject* ball = Ball("Ball", {0, -0.5f}, 0.25f, &claw->transform());
    Body(ball).SetSimulated(false);
    // A trigger placed where the carried ball will end up. It must stay silent while the ball is
    // not simulated and report it once simulation is back on.
    GameObject* probe = Box("Probe", {0, 2.5f}, {0.2f, 0.2f}, true);
    auto* log = probe->AddComponent<ContactLog>();
    for (int i = 1; i <= 50; ++i) {
        // The claw ends at 0.06 * 50 = 3, and the ball hangs 0.5 below it, so at 2.5. The ball's
        // own transform is never written here; its body has to follow the parent's.
        claw->transform().SetPosition({0, 0.06f * static_cast<float>(i)});
        Step();
    }
    EXPECT_NEAR(Pos(ball).y, 2.5f, 1e-4f);
    EXPECT_NEAR(Body(ball).position().y, 2.5f, 1e-4f);
    EXPECT_EQ(log->triggerEnter, 0);  // not simulated: touches nothing
    // Let go: it falls from where it was carried to.
    ball->transform().SetParent(nullptr);
    // Unparenting comes first and keeps the ball's place in the world, so the body starts
    // simulating at 2.5, inside the probe, which now gets its one entry.
    Body(ball).SetSimulated(true);
    Step(10);
    EXPECT_LT(Pos(ball).y, 2.4f);
    EXPECT_EQ(log->triggerEnter, 1);
}

TEST_F(PhysicsBodyTest, ClawDescentMovedByItsTransformMeetsBalls) {
    Machine();
    GameObject* ball = Ball("Ball", {0, 0.25f});
    ball->SetTag("CapsuleBall");
    Step(50);
    GameObject* claw = rt.world().CreateObject("Claw");
    claw->transform().SetPosition({0, 4});
    auto* rb = claw->AddComponent<Rigidbody2D>();
    // The constraints keep gravity from pulling the claw down, yet they must not block the moves
    // written to its transform below.
    rb->SetConstraints(RigidbodyConstraints2D::FreezeAll);
    GameObject* detect = Box("Detect", {0, 3.5f}, {0.6f, 0.2f}, true, &claw->transform());
    auto* log = detect->AddComponent<ContactLog>();
    int steps = 0;
    // The limit of 200 only ends a failed run: at 0.08 per step the claw needs about 37 steps to
    // come down from 4 to 1.1.
    while (log->triggerEnter == 0 && steps < 200) {
        claw->transform().Translate({0, -4 * physics.stepLength(), 0});
        Step();
        ++steps;
    }
    ASSERT_EQ(log->triggerEnter, 1);
    // The detect box (0.5 under the claw) reached the ball's top at y = 0.5.
    EXPECT_NEAR(claw->transform().position().y, 1.1f, 0.1f);
    EXPECT_EQ(claw->transform().position().x, 0.0f);
}

TEST_F(PhysicsBodyTest, ChildCollidersJoinTheParentBody) {
    Machine();
    GameObject* parent = rt.world().CreateObject("Parent");
    parent->transform().SetPosition({0, 3});
    parent->transform().SetLocalScale({2, 2, 1});
    auto* rb = parent->AddComponent<Rigidbody2D>();
    // The position is in world space even with a parent, which puts the foot 1 below the parent at
    // y = 3. The size is local, so the parent's scale of 2 applies to it.
    GameObject* foot = Box("Foot", {1, 2}, {0.5f, 0.25f}, false, &parent->transform());
    GameObject* sensor = Box("Sensor", {-1, 3}, {0.5f, 0.5f}, true, &parent->transform());
    Step();
    auto* footBox = foot->GetComponent<BoxCollider2D>();
    EXPECT_EQ(footBox->attachedRigidbody(), rb);
    EXPECT_EQ(sensor->GetComponent<Collider2D>()->attachedRigidbody(), rb);
    EXPECT_EQ(rb->attachedColliders().size(), 2u);
    // World scale applies: the foot is 1 x 0.5.
    ColliderBounds b = footBox->bounds();
    EXPECT_NEAR(b.size().x, 1.0f, 1e-4f);
    EXPECT_NEAR(b.size().y, 0.5f, 1e-4f);
    // The centre of mass is the only solid shape's centre.
    EXPECT_NEAR(rb->worldCenterOfMass().x, 1.0f, 1e-4f);
    rb->freezeRotation = true;
    Step(150);
    // The body rests on its foot: the foot's bottom is on the floor.
    EXPECT_NEAR(footBox->bounds().min.y, 0.0f, 0.02f);
    // Parent and foot still stand exactly 1 apart after the fall, so the child moved along with
    // the body and did not drift on its own.
    EXPECT_NEAR(parent->transform().position().y - foot->transform().position().y, 1.0f, 1e-4f);
}

TEST_F(PhysicsBodyTest, ColliderMovesToAnotherBodyWhenReparented) {
    GameObject* a = rt.world().CreateObject("A");
    auto* ra = a->AddComponent<Rigidbody2D>();
    GameObject* b = rt.world().CreateObject("B");
    b->transform().SetPosition({5, 0});
    auto* rbB = b->AddComponent<Rigidbody2D>();
    physics.SetGravity({0, 0});
    GameObject* part = Box("Part", {0, 0}, {1, 1}, false, &a->transform());
    Step();
    EXPECT_EQ(part->GetComponent<Collider2D>()->attachedRigidbody(), ra);
    // Reparenting keeps the part's place in the world, so it stays at the origin although its new
    // body is at x = 5. The Step is what the test relies on to renew the attachment.
    part->transform().SetParent(&b->transform());
    Step();
    EXPECT_EQ(part->GetComponent<Collider2D>()->attachedRigidbody(), rbB);
    EXPECT_TRUE(ra->attachedColliders().empty());
    // Only the body component is destroyed; object B and its child live on, so the collider has to
    // go on without a body and still cover the origin.
    rt.world().DestroyImmediate(rbB);
    Step();
    EXPECT_EQ(part->GetComponent<Collider2D>()->attachedRigidbody(), nullptr);  // static now
    EXPECT_TRUE(part->GetComponent<Collider2D>()->OverlapPoint({0, 0}));
}

TEST_F(PhysicsBodyTest, ColliderFindsTheNearestBodyAboveItWhenBodiesComeAndGo) {
    physics.SetGravity({0, 0});
    GameObject* top = rt.world().CreateObject("Top");
    // The chain is Top, Middle, Part, with the collider at the bottom. Bodies are then added from
    // the top down and removed from the bottom up, so each Step has another right answer.
    GameObject* middle = rt.world().CreateObject("Middle", &top->transform());
    GameObject* part = Box("Part", {0, 0}, {1, 1}, false, &middle->transform());
    GameObject* other = Ball("Other", {5, 0});
    auto* c = part->GetComponent<Collider2D>();
    Step();
    EXPECT_EQ(c->attachedRigidbody(), nullptr);
    auto* onTop = top->AddComponent<Rigidbody2D>();
    Step();
    EXPECT_EQ(c->attachedRigidbody(), onTop);
    // The nearer body takes the collider over from Top, and destroying it must hand the collider
    // back, not leave it static.
    auto* onMiddle = middle->AddComponent<Rigidbody2D>();
    Step();
    EXPECT_EQ(c->attachedRigidbody(), onMiddle);
    rt.world().DestroyImmediate(onMiddle);
    Step();
    EXPECT_EQ(c->attachedRigidbody(), onTop);
    rt.world().DestroyImmediate(onTop);
    Step();
    EXPECT_EQ(c->attachedRigidbody(), nullptr);
    // The unrelated ball is a control: all the changes in the other chain must not have taken its
    // collider from its own body.
    EXPECT_EQ(other->GetComponent<Collider2D>()->attachedRigidbody(), &Body(other));
}

TEST_F(PhysicsBodyTest, PartMovedOnItsBodyKeepsOnlyItsOwnShape) {
    physics.SetGravity({0, 0});
    // Built first, in more pieces than the part has.
    GameObject* l = rt.world().CreateObject("L");
    l->transform().SetPosition({-10, 0});
    // The L has an inner corner, so it cannot be a single convex piece.
    l->AddComponent<PolygonCollider2D>()->points = {{0, 0}, {2, 0}, {2, 1}, {1, 1}, {1, 2}, {0, 2}};
    GameObject* claw = rt.world().CreateObject("Claw");
    claw->AddComponent<Rigidbody2D>()->bodyType = RigidbodyType2D::Kinematic;
    GameObject* arm = Box("Arm", {0, 0}, {1, 0.5f}, true, &claw->transform());
    auto* c = arm->GetComponent<Collider2D>();
    for (int i = 1; i <= 5; ++i) {
        SCOPED_TRACE(i);
        // The part moves relative to its body, so its shape has to be replaced, not just carried
        // along. If the old shape stayed behind, the bounds would grow: pieces at -0.5 and -1
        // together would be 1 high, not 0.5.
        arm->transform().SetLocalPosition({0, -0.5f * static_cast<float>(i), 0});
        Step();
        ColliderBounds b = c->bounds();
        EXPECT_NEAR(b.size().x, 1.0f, 1e-4f);
        EXPECT_NEAR(b.size().y, 0.5f, 1e-4f);
        EXPECT_NEAR(b.center().y, -0.5f * static_cast<float>(i), 1e-4f);
    }
    // The point lies in the upright arm of the L, at (0.5, 1.5) from its origin. It must still be
    // covered after all the replacing done for the other collider.
    EXPECT_TRUE(l->GetComponent<Collider2D>()->OverlapPoint({-9.5f, 1.5f}));
}

TEST_F(PhysicsBodyTest, ColliderLeftWithoutItsBodyStaysWhereItsTransformIs) {
    GameObject* crate = Box("Crate", {0, 0}, {1, 1});
    Step();  // static here first
    auto* rb = crate->AddComponent<Rigidbody2D>();
    rb->bodyType = RigidbodyType2D::Kinematic;
    Step();
    crate->transform().SetPosition({4, 0});
    Step();
    // The collider goes from static to attached and back to static. It must settle at the
    // transform's place of now, x = 4, and not at the one where it was first static.
    rt.world().DestroyImmediate(rb);
    Step();
    auto* c = crate->GetComponent<Collider2D>();
    EXPECT_EQ(c->attachedRigidbody(), nullptr);
    EXPECT_TRUE(c->OverlapPoint({4, 0}));
    EXPECT_FALSE(c->OverlapPoint({0, 0}));
}

TEST_F(PhysicsBodyTest, GrowingScaleGrowsTheShape) {
    GameObject* ball = Ball("Ball", {0, 0}, 0.5f);
    Body(ball).gravityScale = 0;
    ball->transform().SetLocalScale({0.5f, 0.5f, 1});
    Step();
    auto* c = ball->GetComponent<Collider2D>();
    // Radius 0.5 at scale 0.5 reaches only 0.25, so a point at 0.4 is outside; at full scale it is
    // inside.
    EXPECT_FALSE(c->OverlapPoint({0.4f, 0}));
    ball->transform().SetLocalScale({1, 1, 1});
    Step();
    EXPECT_TRUE(c->OverlapPoint({0.4f, 0}));
}

TEST_F(PhysicsBodyTest, KinematicAndStaticBodies) {
    Machine();
    GameObject* paddle = Box("Paddle", {0, 1}, {2, 0.2f});
    auto* rb = paddle->AddComponent<Rigidbody2D>();
    rb->bodyType = RigidbodyType2D::Kinematic;
    // A kinematic body moves by its velocity alone: 1 unit per second for 50 steps of 0.02 s takes
    // it from y = 1 to 2, with its top at 2.1.
    rb->SetVelocity({0, 1});
    GameObject* ball = Ball("Ball", {0, 1.5f});
    Step(50);
    EXPECT_NEAR(Pos(paddle).y, 2.0f, 1e-3f);      // gravity does not act on it
    EXPECT_NEAR(Pos(ball).y, 2.1f + 0.25f, 0.03f);  // carried up
    // As a static body it must not go on with its earlier velocity, which would lift it by another
    // 0.2 in 10 steps. Made dynamic afterwards, it has to start falling.
    rb->SetBodyType(RigidbodyType2D::Static);
    Step(10);
    EXPECT_NEAR(Pos(paddle).y, 2.0f, 1e-3f);
    rb->SetBodyType(RigidbodyType2D::Dynamic);
    Step(100);
    EXPECT_LT(Pos(paddle).y, 0.2f);
}

TEST_F(PhysicsBodyTest, SleepAndWake) {
    Machine();
    // The ball starts at its resting height, one radius above the floor, so it has nothing to
    // settle and can fall asleep within the 80 steps.
    GameObject* ball = Ball("Ball", {0, 0.25f});
    Step(80);
    EXPECT_TRUE(Body(ball).IsSleeping());
    // Adding a force wakes the body at once, without a Step in between, and Sleep below also takes
    // effect at once.
    Body(ball).AddForce({0, 50});
    EXPECT_FALSE(Body(ball).IsSleeping());
    Body(ball).Sleep();
    EXPECT_TRUE(Body(ball).IsSleeping());
}

TEST_F(PhysicsBodyTest, SceneFilesSetTheFields) {
    const char* scene = R"({"objects": [
        {"name": "Ball", "position": [1, 2], "components": [
            {"type": "Rigidbody2D", "bodyType": "Kinematic", "mass": 3, "gravityScale": 0.5,
             "linearDrag": 1.5, "freezeRotation": true},
            {"type": "CircleCollider2D", "radius": 0.3, "isTrigger": true, "offset": [0.1, 0]}]},
        {"name": "Area", "components": [
            {"type": "BoxCollider2D", "size": [4, 2], "usedByEffector": true, "isTrigger": true},
            {"type": "AreaEffector2D", "forceAngle": 45, "forceMagnitude": 7}]},
        {"name": "Shapes", "components": [
            {"type": "PolygonCollider2D", "points": [[0, 0], [1, 0], [0, 1]]},
            {"type": "EdgeCollider2D", "points": [[-1, 0], [1, 0]]}]}]})";
    // An assertion that stops the test, because the lookups below use what Find returns without a
    // check. Load errors are kept apart from the return value, so both are looked at.
    ASSERT_TRUE(rt.loader().LoadSceneText(scene, "test.json", "test"));
    EXPECT_TRUE(rt.lastLoadErrors().empty());
    auto* rb = rt.world().Find("Ball")->GetComponent<Rigidbody2D>();
    EXPECT_EQ(rb->bodyType, RigidbodyType2D::Kinematic);
    EXPECT_EQ(rb->mass, 3.0f);
    EXPECT_EQ(rb->gravityScale, 0.5f);
    EXPECT_EQ(rb->linearDrag, 1.5f);
    EXPECT_TRUE(rb->freezeRotation);
    auto* circle = rt.world().Find("Ball")->GetComponent<CircleCollider2D>();
    EXPECT_EQ(circle->radius, 0.3f);
    EXPECT_TRUE(circle->isTrigger);
    EXPECT_EQ(circle->offset, (Vec2{0.1f, 0}));
    auto* effector = rt.world().Find("Area")->GetComponent<AreaEffector2D>();
    EXPECT_EQ(effector->forceAngle, 45.0f);
    EXPECT_EQ(effector->forceMagnitude, 7.0f);
    EXPECT_TRUE(rt.world().Find("Area")->GetComponent<Collider2D>()->usedByEffector);
    EXPECT_EQ(rt.world().Find("Shapes")->GetComponent<PolygonCollider2D>()->points.size(), 3u);
    Step();
    // The circle is centred at 1 + 0.1 and reaches x = 1.4. Without the offset it would end at
    // 1.3, so the point at 1.35 shows that both offset and radius reached the shape.
    EXPECT_TRUE(circle->OverlapPoint({1.35f, 2}));
    EXPECT_EQ(rb->position(), (Vec2{1, 2}));  // kinematic: gravity does not move it
}

// The same 30 balls stepped 1,000 times give the same positions to the bit.
std::vector<float> RunMachine() {
    // Each call builds a world of its own, so the second run can take nothing over from the first.
    Runtime rt;
    PhysicsModule& physics = rt.Module<PhysicsModule>();
    // The walls have no body and are therefore static. The floor's top is at y = 0 and the inner
    // faces of the sides are at x = -3 and x = 3.
    auto box = [&](Vec2 at, Vec2 size) {
        GameObject* g = rt.world().CreateObject("Wall");
        g->transform().SetPosition(at);
        g->AddComponent<BoxCollider2D>()->size = size;
    };
    box({0, -0.5f}, {8, 1});
    box({-3.5f, 5}, {1, 12});
    box({3.5f, 5}, {1, 12});
    std::vector<GameObject*> balls;
    GameObject* pool = rt.world().CreateObject("Pool");
    for (int i = 0; i < 30; ++i) {
        GameObject* g = rt.world().CreateObject("Ball", &pool->transform());
        // Ten balls to a row, 0.55 apart with a diameter of 0.5, so none overlap at the start.
        // Each higher row is shifted by 0.01, which keeps the balls from standing exactly on top
        // of each other.
        g->transform().SetPosition({-2.5f + 0.55f * static_cast<float>(i % 10) + 0.01f * static_cast<float>(i / 10),
                                    1 + 0.6f * static_cast<float>(i / 10)});
        g->AddComponent<Rigidbody2D>();
        g->AddComponent<CircleCollider2D>()->radius = 0.25f;
        balls.push_back(g);
    }
    for (int i = 0; i < 1000; ++i) rt.Frame(0.02);
    std::vector<float> out;
    for (GameObject* g : balls) {
        Vec3 p = g->transform().position();
        // Three floats per ball, in the order x, y, rotation; the test that reads this list steps
        // through it by three.
        out.push_back(p.x);
        out.push_back(p.y);
        out.push_back(g->GetComponent<Rigidbody2D>()->rotation());
    }
    EXPECT_EQ(physics.bodyCount(), 30u);
    return out;
}

TEST(PhysicsDeterminismTest, SameSceneSameSteps) {
    std::vector<float> a = RunMachine();
    std::vector<float> b = RunMachine();
    ASSERT_EQ(a.size(), b.size());
    // Compares the raw bytes, with no tolerance for rounding. The sizes are checked first because
    // memcmp would otherwise read past the shorter list.
    EXPECT_EQ(std::memcmp(a.data(), b.data(), a.size() * sizeof(float)), 0);
    // Settled inside the machine, not fallen through.
    for (size_t i = 0; i < a.size(); i += 3) {
        // The centre of a ball lying on the floor is at 0.25, so 0.2 leaves a little room for
        // overlap. The sideways limit of 3 is the inner face of the walls.
        EXPECT_GT(a[i + 1], 0.2f);
        EXPECT_LT(std::fabs(a[i]), 3.0f);
    }
}

}  // namespace
