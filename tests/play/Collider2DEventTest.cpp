// The relay passes a child trigger's moments, with its own object, to every subscriber.
#include <gtest/gtest.h>

#include <vector>

#include "platform/Runtime.h"
#include "platform/physics/BoxCollider2D.h"
#include "platform/physics/CircleCollider2D.h"
#include "platform/physics/Rigidbody2D.h"
#include "play/Collider2DEvent.h"

TEST(Collider2DEventTest, RelaysTriggerEntryAndExitToEverySubscriber) {
    Runtime rt;
    GameObject* claw = rt.world().CreateObject("Claw");
    GameObject* detect = rt.world().CreateObject("DetectTrigger", &claw->transform());
    auto* box = detect->AddComponent<BoxCollider2D>();
    box->SetSize({1, 0.5f});
    box->SetTrigger(true);

    GameObject* ball = rt.world().CreateObject("Ball");
    ball->transform().SetPosition({0, 2, 0});
    ball->AddComponent<Rigidbody2D>();
    ball->AddComponent<CircleCollider2D>()->SetRadius(0.3f);

    Collider2DEvent* relay = Collider2DEvent::Get(*detect);
    EXPECT_EQ(Collider2DEvent::Get(*detect), relay) << "a second Get finds the same relay";
    std::vector<std::string> seen;
    relay->Event_TriggerEnter2D.Add([&](GameObject& source, Collider2D& other) {
        seen.push_back("a:" + source.name() + "<" + other.gameObject().name());
    });
    relay->Event_TriggerEnter2D.Add([&](GameObject&, Collider2D&) { seen.push_back("b"); });
    relay->Event_TriggerExit2D.Add([&](GameObject& source, Collider2D& other) {
        seen.push_back("exit:" + other.gameObject().name());
    });

    // The ball falls through the trigger and out below it.
    for (int i = 0; i < 150 && seen.size() < 3; ++i) rt.Frame(0.02);
    ASSERT_EQ(seen.size(), 3u);
    EXPECT_EQ(seen[0], "a:DetectTrigger<Ball");
    EXPECT_EQ(seen[1], "b");
    EXPECT_EQ(seen[2], "exit:Ball");
}

// A handler may subscribe or unsubscribe while they are called: the call goes through the
// handlers as they were when it began, the next call sees the change.
TEST(Collider2DEventTest, HandlersChangedDuringACallCountFromTheNextCall) {
    Delegate<int> d;
    std::vector<int> seen;
    int later = 0;
    int first = d.Add([&](int v) {
        seen.push_back(v);
        d.Remove(first);
        later = d.Add([&](int w) { seen.push_back(100 + w); });
    });
    d.Add([&](int v) { seen.push_back(10 + v); });
    d.Invoke(1);
    d.Invoke(2);
    EXPECT_EQ(seen, (std::vector<int>{1, 11, 12, 102}));
    d.Remove(later);
    d.Remove(later);  // twice: nothing happens
    EXPECT_FALSE(d.empty());
}
