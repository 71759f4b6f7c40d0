// The baked finish panel template: it loads cleanly, waits hidden, holds a slot for every toy a
// visit can win, and 30 toys at the panel's scale fit side by side on its card, all drawn in
// the panels' sorting orders so a toy shows over the card.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <string>

#include "framework/App.h"
#include "platform/Runtime.h"
#include "platform/render/Renderer.h"
#include "platform/scene/SceneLoader.h"
#include "menus/RateView.h"
#include "platform/ui/UIRoot.h"
#include "platform/ui/UISprite.h"
#include "play/FinishPlane.h"
#include "play/GameManage.h"

namespace {

// Instantiates the finish panel template alone, with no scene around it, and reads its parts. The
// tests of this fixture run no frame, so they see the panel as the template sets it up, before any
// play has changed it. SetUp leaves panel non-null or fails fatally, in which case gtest skips the
// test body, so the tests use it unchecked.
class FinishPanelContentTest : public ::testing::Test {
protected:
    RuntimeSettings Settings() {
        RuntimeSettings s;
        s.contentDir = std::string(TOYCLAW_BUILD_DIR) + "/content";
        return s;
    }
    Runtime rt{Settings()};
    FinishPlane* panel = nullptr;

    void SetUp() override {
        App::Instance();
        GameObject* root = rt.Instantiate("Panels/FinishPlane");
        for (auto& e : rt.lastLoadErrors()) ADD_FAILURE() << e.ToString();
        ASSERT_NE(root, nullptr);
        panel = root->GetComponent<FinishPlane>();
        ASSERT_NE(panel, nullptr);
    }
};

TEST_F(FinishPanelContentTest, ItWaitsHiddenWithItsPartsInPlace) {
    ASSERT_TRUE(panel->m_Plane);
    EXPECT_FALSE(panel->m_Plane->activeSelf());
    ASSERT_TRUE(panel->backShadow);
    EXPECT_EQ(panel->backShadow->color.a, 0);
    ASSERT_TRUE(panel->starParticle);
    EXPECT_FALSE(panel->starParticle->playOnAwake);
    ASSERT_TRUE(panel->gaussianBlur);
    EXPECT_FALSE(panel->gaussianBlur->enabled());
    ASSERT_TRUE(panel->grolloAnim);
    EXPECT_EQ(panel->grolloAnim->skeletonName, "zub");
    EXPECT_FALSE(panel->grolloAnim->gameObject().activeSelf());
    EXPECT_FALSE(panel->icons) << "the scene points it at its own corner buttons";
    EXPECT_FALSE(panel->canLeave);
}

TEST_F(FinishPanelContentTest, ThirtyToysFitSideBySideOnTheCard) {
    ASSERT_GE(panel->toysPosition.size(), static_cast<size_t>(GameManage::kCatchLimit));
    Transform* card = panel->m_Plane->transform().Find("Card");
    ASSERT_NE(card, nullptr);
    auto* cardArt = card->gameObject().GetComponent<SpriteRenderer>();
    ASSERT_NE(cardArt, nullptr);
    // Half the drawn size, so the card covers c - half to c + half on both axes.
    Vec2 half = cardArt->drawSize() * 0.5f;
    Vec3 c = card->position();
    // A toy is 6.5 units at scale 1 and shows at its scale ratio x 0.54: the largest of the
    // machine's toys sets the room a slot needs.
    float ratio = 0;
    // The 60 toys are needed only for their scale ratios. Under an inactive parent they are not
    // active in the world.
    GameObject* holder = rt.world().CreateObject("Toys");
    holder->SetActive(false);
    for (int n = 1; n <= 20; ++n)
        for (int v = 1; v <= 3; ++v) {
            std::string name = "machine-" + std::to_string(n) + "-" + std::to_string(v);
            GameObject* t = rt.Instantiate(name, &holder->transform());
            ASSERT_NE(t, nullptr) << name;
            ASSERT_NE(t->GetComponent<CapsuleToys>(), nullptr) << name;
            ratio = std::max(ratio, t->GetComponent<CapsuleToys>()->scaleRatio);
        }
    // The side of the square that one toy needs. With a largest ratio of 0.5 it would be 6.5 x 0.5
    // x 0.54 = 1.755 units.
    const float toy = 6.5f * ratio * 0.54f;
    // Keeps the checks below from passing emptily: with ratios of 0 the side would be 0, and no
    // two slots could ever overlap.
    EXPECT_GT(toy, 1.0f);
    for (size_t i = 0; i < panel->toysPosition.size(); ++i) {
        Transform* slot = panel->toysPosition[i].get();
        ASSERT_NE(slot, nullptr) << i;
        EXPECT_EQ(slot->localScale().x, 0) << "slot " << i << " opens with its toy";
        Vec3 p = slot->position();
        EXPECT_LE(p.x + toy / 2, c.x + half.x) << i;
        EXPECT_GE(p.x - toy / 2, c.x - half.x) << i;
        EXPECT_LE(p.y + toy / 2, c.y + half.y) << i;
        EXPECT_GE(p.y - toy / 2, c.y - half.y) << i;
        // Comparing with earlier slots only takes each pair once: 30 slots make 435 pairs.
        for (size_t j = 0; j < i; ++j) {
            Vec3 q = panel->toysPosition[j]->position();
            // Two equal squares are clear of each other when their centres are at least one side
            // apart on either axis. With a side of 1.755, centres 1.8 apart in x may share the
            // same y, but 1 apart on both axes overlap.
            bool apart = std::abs(p.x - q.x) >= toy || std::abs(p.y - q.y) >= toy;
            EXPECT_TRUE(apart) << "slots " << j << " and " << i << " overlap";
        }
    }
}

TEST_F(FinishPanelContentTest, EverythingDrawsInThePanelsSortingOrders) {
    int renderers = 0;
    // Inactive children are included, since the panel's plane is switched off here and its
    // renderers would otherwise be missed.
    for (Renderer* r : panel->gameObject().GetComponentsInChildren<Renderer>(true)) {
        ++renderers;
        EXPECT_GE(r->sortingOrder, 1000) << r->gameObject().name();
        EXPECT_LE(r->sortingOrder, 1100) << r->gameObject().name();
        // Toys are drawn at 1010: the card and its slots go below them, the mascot above.
        if (&r->gameObject() != &panel->grolloAnim->gameObject() && r != panel->starParticle.get()) {
            // The mascot and the star particles are exempt from this limit. The mascot has its own
            // check after the loop; the particles need only stay within 1000 to 1100.
            EXPECT_LT(r->sortingOrder, 1010) << r->gameObject().name();
        }
    }
    // The loop proves nothing if it finds no renderers, so a minimum number is required.
    EXPECT_GT(renderers, 30);
    EXPECT_GT(panel->grolloAnim->sortingOrder, 1010);
}

// Presses each button in a Runtime of its own, because a press may remove the prompt that the
// other button needs.
TEST(RatePromptContent, ItsButtonsAnswerIt) {
    for (const char* button : {"Rate", "Later"}) {
        RuntimeSettings settings;
        settings.contentDir = std::string(TOYCLAW_BUILD_DIR) + "/content";
        Runtime rt(settings);
        App::Instance();
        GameObject* ui = rt.world().CreateObject("UI Root");
        ui->AddComponent<UIRoot>();
        GameObject* prompt = rt.Instantiate("RateView", &ui->transform());
        for (auto& e : rt.lastLoadErrors()) ADD_FAILURE() << e.ToString();
        ASSERT_NE(prompt, nullptr);
        ASSERT_NE(prompt->GetComponent<RateView>(), nullptr);
        // The prompt gets one frame to settle before its button's corners are read.
        rt.Frame(1.0 / 60);
        GameObject* target = rt.world().Find(std::string("UI Root/RateView/Card/") + button);
        ASSERT_NE(target, nullptr) << button;
        Vec2 c[4];
        // Corners 0 and 2 lie opposite each other, so their mean is the centre: (100, 40) and
        // (300, 120) give (200, 80).
        target->GetComponent<UISprite>()->ScreenCorners(c);
        Vec2 at = (c[0] + c[2]) * 0.5f;
        EXPECT_GE(at.x, 0);
        EXPECT_LE(at.x, static_cast<float>(rt.system().screenWidth()));
        EXPECT_GE(at.y, 0);
        // The press may destroy the view. Unlike a raw pointer, the Ref can be tested for that
        // afterwards, as the condition below does before it calls gate().
        Ref<RateView> view(prompt->GetComponent<RateView>());
        rt.input().QueueFingerDown(1, at);
        rt.Frame(1.0 / 60);
        rt.input().QueueFingerUp(1, at);
        // The first of these frames handles the release, and the others give the prompt time to
        // go.
        for (int i = 0; i < 3; ++i) rt.Frame(1.0 / 60);
        // "Rate" closes it too where the content has no parental gate; with one, the gate asks.
        bool asking = std::string(button) == "Rate" && view && view->gate();
        // "Later" always has to close the prompt. "Rate" is excused only while the view still
        // exists and has a gate.
        if (!asking) {
            EXPECT_EQ(rt.world().Find("UI Root/RateView"), nullptr) << button;
        }
    }
}

}  // namespace
