// Trigger and collision moments: who is told, how often, and what handlers may do.
#include "tests/platform/physics/PhysicsFixture.h"

namespace {

using PhysicsContactTest = PhysicsFixture;

TEST_F(PhysicsContactTest, BallSettlesOnFloorAndEntersTriggerOnce) {
    Machine();
    // The zone covers y from 0 to 2, so the ball comes to rest inside it; that is why there is one
    // entry and no exit.
    GameObject* zone = Box("Zone", {0, 1}, {6, 2}, true);
    auto* zoneLog = zone->AddComponent<ContactLog>();
    GameObject* ball = Ball("Ball", {0, 5});
    auto* ballLog = ball->AddComponent<ContactLog>();
    Step(150);

    EXPECT_NEAR(Pos(ball).y, 0.25f, 0.02f);
    EXPECT_LT(Body(ball).velocity().Length(), 0.05f);
    EXPECT_EQ(zoneLog->triggerEnter, 1);
    EXPECT_EQ(zoneLog->triggerExit, 0);
    EXPECT_EQ(ballLog->triggerEnter, 1);
    EXPECT_EQ(ballLog->collisionEnter, 1);
    // The order matters: the ball passes the zone's upper edge before it reaches the floor.
    EXPECT_EQ(ballLog->entered, (std::vector<std::string>{"Zone", "Floor"}));
    // It hit the floor falling at about sqrt(2 g h) = 9.4 units per second.
    EXPECT_GT(ballLog->lastEnterVelocity.y, 8.0f);
    ASSERT_FALSE(ballLog->lastContacts.empty());
    EXPECT_NEAR(ballLog->lastContacts[0].normal.y, 1.0f, 1e-3f);  // from the floor up into the ball
    EXPECT_NEAR(ballLog->lastContacts[0].point.y, 0.0f, 0.05f);
    EXPECT_TRUE(ball->GetComponent<CircleCollider2D>()->IsTouching(*rt.world().Find("Floor")->GetComponent<Collider2D>()));
}

TEST_F(PhysicsContactTest, BodyObjectHearsItsChildrensContacts) {
    Machine();
    GameObject* claw = rt.world().CreateObject("Claw");
    claw->transform().SetPosition({0, 2});
    claw->AddComponent<Rigidbody2D>()->gravityScale = 0;
    auto* clawLog = claw->AddComponent<ContactLog>();
    // The tip has no body of its own, so its collider belongs to the claw's. A contact is told
    // both to the collider's object and to the body's object, once each.
    GameObject* tip = Box("Tip", {0, 1.5f}, {1, 0.2f}, true, &claw->transform());
    auto* tipLog = tip->AddComponent<ContactLog>();
    Ball("Ball", {0, 4});
    // The falling ball reaches the tip at 1.5 well within these 40 steps.
    Step(40);
    EXPECT_EQ(tipLog->triggerEnter, 1);
    EXPECT_EQ(clawLog->triggerEnter, 1);
}

TEST_F(PhysicsContactTest, HandlerMayDestroyTheOtherBody) {
    Machine();
    GameObject* zone = Box("Zone", {0, 1}, {6, 2}, true);
    auto* zoneLog = zone->AddComponent<ContactLog>();
    // Two balls arrive in the same step: the first entry destroys at once, the second later.
    bool immediate = true;
    // Destroying from inside the handler pulls an object away while its own entry is still being
    // told. The flag flips with each entry, so one run covers both the immediate and the deferred
    // way.
    zoneLog->onTriggerEnter = [&](Collider2D& other) {
        if (immediate)
            rt.world().DestroyImmediate(&other.gameObject());
        else
            rt.world().Destroy(&other.gameObject());
        immediate = !immediate;
    };
    GameObject* a = Ball("A", {-1, 3});
    GameObject* b = Ball("B", {1, 3});
    // The balls listen too, so the destroyed object has a listener of its own that the moment
    // concerns.
    a->AddComponent<ContactLog>();
    b->AddComponent<ContactLog>();
    // The refs turn false once their objects are gone. The plain pointers a and b dangle after the
    // steps and must not be used there.
    Ref<GameObject> ra(a), rb(b);
    Step(60);
    EXPECT_FALSE(ra);
    EXPECT_FALSE(rb);
    EXPECT_EQ(zoneLog->triggerEnter, 2);
    EXPECT_EQ(zoneLog->triggerExit, 2);  // each left when it was destroyed
    EXPECT_EQ(physics.bodyCount(), 0u);
}

TEST_F(PhysicsContactTest, HandlerMayDestroyWhatItHit) {
    Machine();
    GameObject* shelf = Box("Shelf", {0, 2}, {2, 0.2f});
    GameObject* ball = Ball("Ball", {0, 4});
    auto* log = ball->AddComponent<ContactLog>();
    log->onCollisionEnter = [&](Collision2D& c) {
        // Only the shelf is destroyed, picked by name, so the later hit on the floor leaves the
        // floor in place. That makes two entries in all: the shelf, then the floor.
        if (c.gameObject().name() == "Shelf") rt.world().DestroyImmediate(&c.gameObject());
    };
    Ref<GameObject> s(shelf);
    Step(100);
    EXPECT_FALSE(s);
    EXPECT_NEAR(Pos(ball).y, 0.25f, 0.02f);  // fell on to the floor
    EXPECT_EQ(log->collisionEnter, 2);
}

TEST_F(PhysicsContactTest, TriggerSwitchedToSolidStopsBalls) {
    Machine();
    // The ice covers y from 1.75 to 2.25. The first ball falls right through it and ends below,
    // out of reach when the ice turns solid.
    GameObject* ice = Box("Ice", {0, 2}, {6, 0.5f}, true);
    auto* iceLog = ice->AddComponent<ContactLog>();
    GameObject* first = Ball("First", {0, 4});
    Step(80);
    EXPECT_NEAR(Pos(first).y, 0.25f, 0.02f);  // fell through the trigger
    EXPECT_EQ(iceLog->triggerEnter, 1);
    EXPECT_EQ(iceLog->triggerExit, 1);

    ice->GetComponent<BoxCollider2D>()->isTrigger = false;  // a plain write is noticed too
    GameObject* second = Ball("Second", {0, 4});
    Step(80);
    // The second ball lies on the ice's top at 2.25, one radius higher. The trigger count below
    // stays at 1, so this landing counts as a collision only.
    EXPECT_NEAR(Pos(second).y, 2.25f + 0.25f, 0.02f);
    EXPECT_EQ(iceLog->collisionEnter, 1);
    EXPECT_EQ(iceLog->triggerEnter, 1);
}

TEST_F(PhysicsContactTest, SwitchingKindWhileTouchingExitsOneAndEntersTheOther) {
    Machine();
    GameObject* ball = Ball("Ball", {0, 0.25f});
    // The area is centred on the resting ball, so the two overlap from the first step and nothing
    // has to move for the contact to begin.
    GameObject* area = Box("Area", {0, 0.25f}, {2, 2}, true);
    auto* log = area->AddComponent<ContactLog>();
    Step(5);
    ASSERT_EQ(log->triggerEnter, 1);
    // The pair goes on overlapping while its kind changes. Listeners must get the end of the old
    // kind and the start of the new one, or their entries and exits would no longer balance.
    area->GetComponent<Collider2D>()->SetTrigger(false);
    Step(1);
    EXPECT_EQ(log->triggerExit, 1);
    EXPECT_EQ(log->collisionEnter, 1);
    (void)ball;
}

// A way for the ball to leave the world, with the name that a failure is shown under.
struct ExitCase {
    const char* what;
    std::function<void(Runtime&, GameObject*)> act;
};

TEST_F(PhysicsContactTest, ExitWhenTheOtherLeavesTheWorld) {
    const ExitCase cases[] = {
        {"collider disabled", [](Runtime&, GameObject* g) { g->GetComponent<Collider2D>()->SetEnabled(false); }},
        {"object deactivated", [](Runtime&, GameObject* g) { g->SetActive(false); }},
        {"object destroyed", [](Runtime& rt, GameObject* g) { rt.world().Destroy(g); }},
        {"collider destroyed", [](Runtime& rt, GameObject* g) { rt.world().Destroy(g->GetComponent<Collider2D>()); }},
        {"body not simulated", [](Runtime&, GameObject* g) { g->GetComponent<Rigidbody2D>()->SetSimulated(false); }},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        // A runtime of its own for each case, so that counts and pairs left by one way of leaving
        // cannot hide a mistake in the next.
        Runtime local;
        PhysicsModule& m = local.Module<PhysicsModule>();
        GameObject* zone = local.world().CreateObject("Zone");
        auto* box = zone->AddComponent<BoxCollider2D>();
        box->size = {4, 4};
        box->isTrigger = true;
        auto* log = zone->AddComponent<ContactLog>();
        GameObject* ball = local.world().CreateObject("Ball");
        // Without gravity the ball stays at the origin inside the zone, so an exit can only come
        // from the action under test.
        ball->AddComponent<Rigidbody2D>()->gravityScale = 0;
        ball->AddComponent<CircleCollider2D>();
        for (int i = 0; i < 3; ++i) local.Frame(0.02);
        ASSERT_EQ(log->triggerEnter, 1);
        c.act(local, ball);
        // Several frames, not one: a deferred destruction gets time to happen, and a wrong second
        // entry or exit would show up in the counts.
        for (int i = 0; i < 10; ++i) local.Frame(0.02);
        EXPECT_EQ(log->triggerExit, 1);
        EXPECT_EQ(log->triggerEnter, 1);
        // The pair's record must be gone as well, not just its exit told.
        EXPECT_EQ(m.touchingPairCount(), 0u);
    }
}

TEST_F(PhysicsContactTest, OneLeavesAndAnotherEntersInTheSameStep) {
    physics.SetGravity({0, 0});
    GameObject* zone = Box("Zone", {0, 0}, {4, 4}, true);
    auto* zoneLog = zone->AddComponent<ContactLog>();
    auto* zoneBox = zone->GetComponent<Collider2D>();
    GameObject* balls[3] = {Ball("A", {-1, 0}), Ball("B", {1, 0}), Ball("C", {6, 0})};
    ContactLog* logs[3];
    for (int i = 0; i < 3; ++i) logs[i] = balls[i]->AddComponent<ContactLog>();
    Step(3);
    // Over and again: the one outside swaps places with one inside, so as many touch as before.
    int inside[2] = {0, 1}, outside = 2;
    for (int round = 0; round < 4; ++round) {
        SCOPED_TRACE(round);
        int leaving = inside[round % 2];
        // The spot is read before the leaving ball is moved, since the other one is to take
        // exactly that place. Both moves come before the one Step, so exit and entry fall into the
        // same step.
        Vec2 spot = Pos(balls[leaving]);
        balls[leaving]->transform().SetPosition({6, 0});
        balls[outside]->transform().SetPosition(spot);
        inside[round % 2] = outside;
        outside = leaving;
        Step();
        // Two entries come from the start and each round adds one entry and one exit, so round 0
        // ends with 3 and 1. The number of touching pairs stays 2 throughout, so a change cannot
        // be noticed by comparing counts.
        EXPECT_EQ(zoneLog->triggerEnter, 3 + round);
        EXPECT_EQ(zoneLog->triggerExit, 1 + round);
        for (int i = 0; i < 3; ++i)
            EXPECT_EQ(balls[i]->GetComponent<Collider2D>()->IsTouching(*zoneBox), i != outside) << i;
    }
    EXPECT_EQ(logs[0]->triggerExit + logs[1]->triggerExit + logs[2]->triggerExit, 4);
    EXPECT_EQ(physics.touchingPairCount(), 2u);
}

TEST_F(PhysicsContactTest, HandlerThatEndsOtherContactsLeavesTheRestOfItsMomentToTell) {
    Machine();
    GameObject* ball = Ball("Ball", {0, 0.25f});
    auto* ballLog = ball->AddComponent<ContactLog>();
    auto* floorLog = rt.world().Find("Floor")->AddComponent<ContactLog>();
    Step(5);
    ASSERT_EQ(ballLog->collisionEnter, 1);
    // The zone's first listener takes the floor away, which tells the ball and the floor of
    // their exit while the zone's own entry is still being told.
    GameObject* zone = Box("Zone", {10, 0}, {2, 2}, true);
    auto* first = zone->AddComponent<ContactLog>();
    auto* second = zone->AddComponent<ContactLog>();
    // Disabling the floor's collider starts a second round of telling inside the first. The second
    // listener on the zone must still get its entry afterwards.
    first->onTriggerEnter = [&](Collider2D&) { rt.world().Find("Floor")->GetComponent<Collider2D>()->SetEnabled(false); };
    GameObject* probe = Ball("Probe", {10, 5});
    Body(probe).gravityScale = 0;
    // One step with the probe outside, so that the entry happens in the step after it is moved.
    Step();
    probe->transform().SetPosition({10, 0});
    Step();
    EXPECT_EQ(first->triggerEnter, 1);
    EXPECT_EQ(second->triggerEnter, 1);
    EXPECT_EQ(ballLog->collisionExit, 1);
    EXPECT_EQ(floorLog->collisionExit, 1);
    EXPECT_EQ(ballLog->collisionEnter, 1);
    // The probe is still inside the zone, so the floor's exits must not have been told to the
    // zone's listeners.
    EXPECT_EQ(first->triggerExit + second->triggerExit, 0);
}

TEST_F(PhysicsContactTest, StayStopsWhileBothSleep) {
    Machine();
    GameObject* ball = Ball("Ball", {0, 0.3f});
    auto* log = ball->AddComponent<ContactLog>();
    Step(100);  // long enough to fall asleep
    ASSERT_TRUE(Body(ball).IsSleeping());
    // Taken once the ball sleeps. The count must then stand still, but the contact is not over: no
    // exit is told, and one step after waking the stays go on.
    int stays = log->collisionStay;
    Step(20);
    EXPECT_EQ(log->collisionStay, stays);
    EXPECT_EQ(log->collisionExit, 0);
    Body(ball).WakeUp();
    Step(1);
    EXPECT_GT(log->collisionStay, stays);
}

TEST_F(PhysicsContactTest, KinematicTriggerNoticesStaticCollider) {
    GameObject* wall = Box("Wall", {3, 0}, {1, 4});
    auto* wallLog = wall->AddComponent<ContactLog>();
    GameObject* hand = rt.world().CreateObject("Hand");
    auto* rb = hand->AddComponent<Rigidbody2D>();
    // Neither side is a dynamic body here: a kinematic trigger must still be noticed by a collider
    // without a body, and the listener sits on the wall, the side that is not a trigger.
    rb->bodyType = RigidbodyType2D::Kinematic;
    auto* box = hand->AddComponent<BoxCollider2D>();
    box->isTrigger = true;
    for (int i = 1; i <= 20; ++i) {
        // Each call names the place for the next step, 0.2 further on, so after 20 steps the hand
        // is at x = 4.
        rb->MovePosition({0.2f * static_cast<float>(i), 0});
        Step();
    }
    EXPECT_NEAR(Pos(hand).x, 4.0f, 1e-4f);
    EXPECT_EQ(wallLog->triggerEnter, 1);
    EXPECT_EQ(wallLog->triggerExit, 0);
}

TEST_F(PhysicsContactTest, TwoStaticCollidersNeverMeet) {
    GameObject* a = Box("A", {0, 0}, {2, 2}, true);
    auto* log = a->AddComponent<ContactLog>();
    // The two boxes overlap and one is a trigger, but neither has a body, so no entry may be told.
    Box("B", {0.5f, 0}, {2, 2});
    Step(5);
    EXPECT_EQ(log->triggerEnter, 0);
}

}  // namespace
