/*
 * Gives each test a Runtime with a world of its own, filled through short helpers and moved on
 * only when the test calls Step. Machine builds its floor and walls from Box, which adds no body,
 * while Ball adds a body along with its collider. A ContactLog put on an object counts callbacks
 * as frames run, and the test reads the counts afterwards.
 */
#pragma once
// A small machine to drop balls into: helpers that make bodies and colliders, and a
// behaviour that records the contact moments it is told about.
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "platform/Runtime.h"
#include "platform/physics/AreaEffector2D.h"
#include "platform/physics/BoxCollider2D.h"
#include "platform/physics/CircleCollider2D.h"
#include "platform/physics/Collision2D.h"
#include "platform/physics/EdgeCollider2D.h"
#include "platform/physics/PhysicsModule.h"
#include "platform/physics/PolygonCollider2D.h"
#include "platform/physics/Rigidbody2D.h"

class ContactLog : public Behaviour {
public:
    int triggerEnter = 0, triggerStay = 0, triggerExit = 0;
    int collisionEnter = 0, collisionStay = 0, collisionExit = 0;
    // Trigger and collision entries share this list, so it shows their order relative to each
    // other.
    std::vector<std::string> entered;  // names of the others, in order
    Vec2 lastEnterVelocity;
    std::vector<ContactPoint2D> lastContacts;
    std::function<void(Collider2D&)> onTriggerEnter;
    std::function<void(Collision2D&)> onCollisionEnter;

    void OnTriggerEnter2D(Collider2D& other) override {
        ++triggerEnter;
        entered.push_back(other.gameObject().name());
        if (onTriggerEnter) onTriggerEnter(other);
    }
    void OnTriggerStay2D(Collider2D&) override { ++triggerStay; }
    void OnTriggerExit2D(Collider2D&) override { ++triggerExit; }
    void OnCollisionEnter2D(Collision2D& c) override {
        ++collisionEnter;
        entered.push_back(c.gameObject().name());
        lastEnterVelocity = c.relativeVelocity();
        lastContacts = c.contacts();
        // The hook runs last, so it already sees the updated count, name, velocity and contacts.
        if (onCollisionEnter) onCollisionEnter(c);
    }
    void OnCollisionStay2D(Collision2D&) override { ++collisionStay; }
    void OnCollisionExit2D(Collision2D&) override { ++collisionExit; }
};

struct PhysicsScene {
    Runtime rt;
    // Initialised from rt, so it has to stay declared after it.
    PhysicsModule& physics = rt.Module<PhysicsModule>();

    // One frame of one physics step each.
    void Step(int n = 1) {
        for (int i = 0; i < n; ++i) rt.Frame(0.02);
    }
    GameObject* Box(const std::string& name, Vec2 at, Vec2 size, bool trigger = false, Transform* parent = nullptr) {
        GameObject* g = rt.world().CreateObject(name, parent);
        g->transform().SetPosition(at);
        auto* c = g->AddComponent<BoxCollider2D>();
        c->size = size;
        c->isTrigger = trigger;
        return g;
    }
    // Floor top at y = 0, walls at x = +-halfWidth.
    void Machine(float halfWidth = 3) {
        // For the default 3 the floor is 8 wide, reaching under both walls, whose inner faces are
        // at -3 and 3.
        Box("Floor", {0, -0.5f}, {2 * halfWidth + 2, 1});
        Box("WallL", {-halfWidth - 0.5f, 5}, {1, 12});
        Box("WallR", {halfWidth + 0.5f, 5}, {1, 12});
    }
    GameObject* Ball(const std::string& name, Vec2 at, float radius = 0.25f, Transform* parent = nullptr) {
        GameObject* g = rt.world().CreateObject(name, parent);
        g->transform().SetPosition(at);
        g->AddComponent<Rigidbody2D>();
        g->AddComponent<CircleCollider2D>()->radius = radius;
        return g;
    }
    // Dereferences without a check, so pass only objects that have a Rigidbody2D, such as those
    // from Ball.
    static Rigidbody2D& Body(GameObject* g) { return *g->GetComponent<Rigidbody2D>(); }
    static Vec2 Pos(GameObject* g) { return g->transform().position().xy(); }
};

// Tests use the scene's helpers as their own members, and can still make further PhysicsScene
// objects for separate worlds.
struct PhysicsFixture : ::testing::Test, PhysicsScene {};
