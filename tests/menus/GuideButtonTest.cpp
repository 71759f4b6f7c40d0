// The guide button: its place by the bottom-right corner (and on an extreme screen), its fade
// in, and its fade out for good when the object tagged "Player" enters its zone, and only then.
#include <gtest/gtest.h>

#include "framework/App.h"
#include "menus/GuideButton.h"
#include "platform/Runtime.h"
#include "platform/physics/BoxCollider2D.h"
#include "platform/physics/CircleCollider2D.h"
#include "platform/render/Camera.h"
#include "platform/render/SpriteRenderer.h"
#include "play/Collider2DEvent.h"

namespace {

// Builds a guide button by hand and checks where it stands, how it fades in and what makes it
// leave. Make() gives it a clear badge, a disabled touch collider and a child zone, then activates
// it; Enter() raises the zone's trigger event for an object with a given tag. The tests read the
// badge's alpha and the active flags between stretches of rt.Advance, so the screen size has to be
// set before Make().
class GuideButtonTest : public ::testing::Test {
protected:
    Runtime rt;
    GameObject* zone = nullptr;
    SpriteRenderer* badge = nullptr;
    CircleCollider2D* touch = nullptr;

    void SetUp() override {
        App::EnsureRoot();
        GameObject* cam = rt.world().CreateObject("Main Camera");
        cam->transform().SetPosition({0, 0, -10});
        cam->AddComponent<Camera>()->orthographicSize = 7.68f;
    }
    GuideButton* Make() {
        GameObject* g = rt.world().CreateObject("GuideButton");
        g->SetActive(false);  // made whole before its creation moments, as a template is
        badge = g->AddComponent<SpriteRenderer>();
        // Alpha 0 and a disabled touch are the state before the fade, so the test can see both
        // change.
        badge->color = Color{1, 1, 1, 0};
        touch = g->AddComponent<CircleCollider2D>();
        touch->SetEnabled(false);
        zone = rt.world().CreateObject("Zone", &g->transform());
        zone->AddComponent<BoxCollider2D>()->isTrigger = true;
        auto* button = g->AddComponent<GuideButton>();
        button->disappearTrigger = zone;
        g->SetActive(true);
        return button;
    }
    void Enter(const char* tag) {
        GameObject* other = rt.world().CreateObject(tag);
        other->SetTag(tag);
        auto* collider = other->AddComponent<BoxCollider2D>();
        // Invokes the zone's event directly, so no body has to move and no physics step decides
        // whether the entry is noticed.
        Collider2DEvent::Get(*zone)->Event_TriggerEnter2D.Invoke(*zone, *collider);
    }
};

TEST_F(GuideButtonTest, SitsByTheBottomRightCornerAndFadesIn) {
    GuideButton* button = Make();
    // The pixel at the right end of the bottom row. Depth 10 from a camera at z = -10 lands on the
    // plane z = 0.
    Vec3 corner = Camera::main(rt)->ScreenToWorldPoint({1280, 0, 10});
    EXPECT_NEAR(button->transform().position().x, corner.x - 2.2f, 1e-4);
    EXPECT_NEAR(button->transform().position().y, corner.y + 2, 1e-4);
    rt.Advance(0.55);
    EXPECT_NEAR(badge->color.a, 1, 1e-3);
    EXPECT_TRUE(touch->enabled());
}

TEST_F(GuideButtonTest, OnAnExtremeScreenItMovesToItsOwnPlace) {
    // 2600 / 1200 is about 2.17.
    rt.system().SetScreenSize(2600, 1200);  // wider than 2:1
    GuideButton* button = Make();
    EXPECT_EQ(button->transform().localPosition(), Vec3(13.5f, -5.1f, 10));
}

TEST_F(GuideButtonTest, OnlyThePlayerEnteringItsZoneFadesItOutForGood) {
    GuideButton* button = Make();
    rt.Advance(0.6);
    Enter("Ball");
    rt.Advance(0.6);
    EXPECT_TRUE(zone->activeSelf());
    EXPECT_TRUE(button->gameObject().activeSelf());
    EXPECT_NEAR(badge->color.a, 1, 1e-3);

    Enter("Player");
    EXPECT_FALSE(zone->activeSelf());
    // Partway through the fade the badge must be neither full nor gone. After 0.55 s in all the
    // whole object is off.
    rt.Advance(0.3);
    EXPECT_GT(badge->color.a, 0.05f);
    EXPECT_LT(badge->color.a, 0.95f);
    EXPECT_TRUE(button->gameObject().activeSelf());
    rt.Advance(0.25);
    EXPECT_FALSE(button->gameObject().activeSelf());
}

}  // namespace
