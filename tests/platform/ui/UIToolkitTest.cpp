// The widget toolkit as the game's panels and controls use it: what a touch hits, how alpha
// flows down a panel, where anchored controls land on different screens, and how fingers turn
// into press, click and drag events.
#include <gtest/gtest.h>

#include "platform/Runtime.h"
#include "platform/render/Camera.h"
#include "platform/scene/SceneLoader.h"
#include "platform/ui/SpriteFrames.h"
#include "platform/ui/UIAnchor.h"
#include "platform/ui/UIBoxCollider.h"
#include "platform/ui/UIButton.h"
#include "platform/ui/UIEventListener.h"
#include "platform/ui/UILabel.h"
#include "platform/ui/UIModule.h"
#include "platform/ui/UIPanel.h"
#include "platform/ui/UIRoot.h"
#include "platform/ui/UISprite.h"
#include "platform/ui/UITexture.h"

namespace {

constexpr double kFrame = 1.0 / 60;

class UIToolkitTest : public ::testing::Test {
protected:
    Runtime rt;
    GameObject* root = nullptr;

    void SetUp() override {
        root = rt.world().CreateObject("UI Root");
        root->AddComponent<UIRoot>();
    }
    UIModule& ui() { return rt.Module<UIModule>(); }

    // A touchable square of `size` units at `pos` (units from the screen centre).
    GameObject* Square(const std::string& name, Vec2 pos, float size, int depth, GameObject* parent = nullptr) {
        GameObject* g = rt.world().CreateObject(name, &(parent ? parent : root)->transform());
        g->SetTag("UI");
        g->transform().SetLocalPosition({pos.x, pos.y, 0});
        auto* w = g->AddComponent<Widget>();
        w->width = w->height = size;
        w->depth = depth;
        g->AddComponent<UIBoxCollider>();
        return g;
    }
    // Screen pixels of a point in units, for the default 1280 x 720 screen.
    static Vec2 Px(Vec2 units) { return {640 + units.x, 360 + units.y}; }
};

TEST_F(UIToolkitTest, HitTestPicksTheTopMostAndSkipsWhatCannotBeTouched) {
    GameObject* back = Square("Back", {0, 0}, 400, 0);
    GameObject* front = Square("Front", {50, 0}, 100, 5);
    GameObject* later = Square("Later", {-150, 0}, 100, 0);  // same depth as Back: later in the hierarchy wins

    EXPECT_EQ(ui().HitTest(Px({50, 0})), front);
    EXPECT_EQ(ui().HitTest(Px({-150, 0})), later);
    EXPECT_EQ(ui().HitTest(Px({0, 150})), back);
    EXPECT_EQ(ui().HitTest(Px({300, 0})), nullptr);
    auto all = ui().HitTestAll(Px({50, 0}));
    ASSERT_EQ(all.size(), 2u);
    EXPECT_EQ(all[0], front);
    EXPECT_EQ(all[1], back);

    front->SetActive(false);
    EXPECT_EQ(ui().HitTest(Px({50, 0})), back);
    front->SetActive(true);
    front->GetComponent<UIBoxCollider>()->SetEnabled(false);
    EXPECT_EQ(ui().HitTest(Px({50, 0})), back);

    // A deactivated parent hides its whole subtree from touches.
    GameObject* group = rt.world().CreateObject("Group", &root->transform());
    GameObject* inGroup = Square("InGroup", {0, 0}, 50, 9, group);
    EXPECT_EQ(ui().HitTest(Px({0, 0})), inGroup);
    group->SetActive(false);
    EXPECT_EQ(ui().HitTest(Px({0, 0})), back);
    EXPECT_TRUE(ui().IsOverInterface(Px({0, 0})));
}

TEST_F(UIToolkitTest, PanelDepthOrdersGroupsAndClippingLimitsTouches) {
    GameObject* high = rt.world().CreateObject("High", &root->transform());
    high->AddComponent<UIPanel>()->depth = 2;
    GameObject* low = rt.world().CreateObject("Low", &root->transform());
    low->AddComponent<UIPanel>()->depth = 1;
    GameObject* a = Square("A", {0, 0}, 100, 0, high);
    GameObject* b = Square("B", {0, 0}, 100, 50, low);  // deep widget, but in the lower panel
    EXPECT_EQ(ui().HitTest(Px({0, 0})), a);
    EXPECT_GT(a->GetComponent<Widget>()->drawRank(), b->GetComponent<Widget>()->drawRank());

    auto* clip = high->GetComponent<UIPanel>();
    clip->clipping = true;
    clip->clipSize = {40, 40};
    EXPECT_EQ(ui().HitTest(Px({0, 0})), a);
    EXPECT_EQ(ui().HitTest(Px({30, 0})), b);  // A is clipped away there
}

TEST_F(UIToolkitTest, RotatedAndScaledWidgetsAreHitWhereTheyAppear) {
    GameObject* bar = Square("Bar", {100, 0}, 10, 0);
    bar->GetComponent<Widget>()->width = 200;  // 200 x 10, lying along x
    bar->transform().SetLocalEulerAngles({0, 0, 90});  // now standing up
    EXPECT_EQ(ui().HitTest(Px({100, 90})), bar);
    EXPECT_EQ(ui().HitTest(Px({190, 0})), nullptr);
    bar->transform().SetLocalScale({0.5f, 1, 1});  // half as long
    EXPECT_EQ(ui().HitTest(Px({100, 90})), nullptr);
    EXPECT_EQ(ui().HitTest(Px({100, 45})), bar);
}

TEST_F(UIToolkitTest, ChildAlphaFollowsItsParents) {
    GameObject* panel = rt.world().CreateObject("Panel", &root->transform());
    auto* p = panel->AddComponent<UIPanel>();
    GameObject* back = Square("Back", {0, 0}, 100, 0, panel);
    GameObject* icon = Square("Icon", {0, 0}, 10, 1, back);
    auto* iconWidget = icon->GetComponent<Widget>();
    iconWidget->SetAlpha(0.5f);
    EXPECT_FLOAT_EQ(iconWidget->finalAlpha(), 0.5f);

    back->GetComponent<Widget>()->SetAlpha(0.8f);
    EXPECT_FLOAT_EQ(iconWidget->finalAlpha(), 0.4f);
    p->alpha = 0.5f;
    EXPECT_FLOAT_EQ(iconWidget->finalAlpha(), 0.2f);
    EXPECT_FLOAT_EQ(back->GetComponent<Widget>()->finalAlpha(), 0.4f);
    p->alpha = 0;
    EXPECT_FLOAT_EQ(iconWidget->finalAlpha(), 0);
    // Own alpha is untouched: fading the panel back in restores the child.
    p->alpha = 1;
    EXPECT_FLOAT_EQ(iconWidget->finalAlpha(), 0.4f);
}

TEST_F(UIToolkitTest, AnchorsFollowTheScreenEdgesAtEveryAspect) {
    GameObject* button = Square("Drop", {0, 0}, 100, 0);
    auto* corner = button->AddComponent<UIAnchor>();
    corner->side = UIAnchorSide::BottomRight;
    corner->offset = {-120, 100};
    corner->Apply();
    GameObject* bar = Square("TopBar", {0, 0}, 50, 0);
    auto* stretch = bar->AddComponent<UIAnchor>();
    stretch->side = UIAnchorSide::Top;
    stretch->offset = {0, -40};
    stretch->stretch = UIStretch::Horizontal;
    stretch->insetLeft = 20;
    stretch->insetRight = 60;
    stretch->Apply();

    struct Case {
        int w, h;
        Vec2 buttonPx;   // the drop button's centre on screen
        float barUnits;  // the top bar's width in units
        float barLeftPx;
    };
    // 720 units tall: a 16:9 screen is 1280 units wide, a 4:3 one 960; a 1080-pixel-tall
    // phone has 1.5 pixels per unit.
    const Case cases[] = {
        {1280, 720, {1280 - 120, 100}, 1280 - 80, 20},
        {960, 720, {960 - 120, 100}, 960 - 80, 20},
        {2400, 1080, {2400 - 180, 150}, 1600 - 80, 30},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::to_string(c.w) + "x" + std::to_string(c.h));
        rt.system().SetScreenSize(c.w, c.h);
        rt.Frame(kFrame);  // the new size is noticed and the layout re-applied
        Vec2 pos = button->transform().position().xy();
        EXPECT_NEAR(pos.x, c.buttonPx.x, 1e-3);
        EXPECT_NEAR(pos.y, c.buttonPx.y, 1e-3);
        auto* w = bar->GetComponent<Widget>();
        EXPECT_NEAR(w->width, c.barUnits, 1e-3);
        Vec2 corners[4];
        w->ScreenCorners(corners);
        EXPECT_NEAR(corners[0].x, c.barLeftPx, 1e-3);
        EXPECT_NEAR(corners[2].y, c.h - 40 * (c.h / 720.0f) + 25 * (c.h / 720.0f), 1e-2);
        EXPECT_EQ(ui().HitTest(c.buttonPx), button);
    }
}

TEST_F(UIToolkitTest, WidgetsDrawInScreenPixelsWithTheirInheritedAlphaAndOrder) {
    rt.system().SetScreenSize(2560, 1440);  // 2 pixels per unit
    GameObject* panel = rt.world().CreateObject("Panel", &root->transform());
    panel->AddComponent<UIPanel>()->alpha = 0.5f;
    auto make = [&](const char* name, Vec2 pos, int depth) {
        GameObject* g = rt.world().CreateObject(name, &panel->transform());
        g->transform().SetLocalPosition({pos.x, pos.y, 0});
        auto* t = g->AddComponent<UITexture>();
        t->texture = 3;
        t->width = 100;
        t->height = 50;
        t->depth = depth;
        t->color = {1, 0, 0, 0.8f};
        return t;
    };
    UITexture* top = make("Top", {100, 0}, 2);
    UITexture* under = make("Under", {0, 0}, 1);
    rt.Frame(kFrame);  // the new screen size is applied
    auto camera = Camera::MakeStandalone(rt);
    DrawList list;
    top->Submit(list, *camera);
    under->Submit(list, *camera);
    ASSERT_EQ(list.commands().size(), 2u);
    const DrawCommand& c = list.commands()[0];
    EXPECT_EQ(c.pass, DrawPass::Overlay);
    EXPECT_EQ(c.texture, 3u);
    // Centre of the screen plus 100 units right, 100 x 50 units: pixels at twice that.
    EXPECT_FLOAT_EQ(c.vertices[0].position.x, 1280 + 2 * 50);
    EXPECT_FLOAT_EQ(c.vertices[0].position.y, 720 - 2 * 25);
    EXPECT_FLOAT_EQ(c.vertices[2].position.x, 1280 + 2 * 150);
    EXPECT_FLOAT_EQ(c.vertices[0].color.r, 1);
    EXPECT_FLOAT_EQ(c.vertices[0].color.g, 0);
    EXPECT_FLOAT_EQ(c.vertices[0].color.a, 0.4f);
    auto sorted = list.Sorted(DrawPass::Overlay);
    EXPECT_EQ(sorted.back(), &list.commands()[0]);  // the deeper widget draws last

    panel->GetComponent<UIPanel>()->alpha = 0;  // faded out: nothing to draw
    DrawList none;
    top->Submit(none, *camera);
    EXPECT_TRUE(none.commands().empty());
}

TEST_F(UIToolkitTest, LabelTakesTheSizeOfItsText) {
    GameObject* g = rt.world().CreateObject("Amount", &root->transform());
    auto* label = g->AddComponent<UILabel>();
    label->fontSize = 40;
    label->SetText("x19");
    label->Refresh();
    float oneLine = label->height, shortWidth = label->width;
    EXPECT_GT(shortWidth, 20);
    EXPECT_NEAR(oneLine, 40, 15);
    label->SetText("x1999");
    label->Refresh();
    EXPECT_GT(label->width, shortWidth);
    label->SetText("x19\nx19");
    label->Refresh();
    EXPECT_NEAR(label->width, shortWidth, 1e-3);
    EXPECT_NEAR(label->height, 2 * oneLine, 1e-3);
    // Twice the pixels per unit: the same size in units (drawn sharper).
    rt.system().SetScreenSize(2560, 1440);
    rt.Frame(kFrame);
    label->Refresh();
    EXPECT_NEAR(label->width, shortWidth, 2);
}

// Counts what a button and a listener hear.
struct Heard {
    int press = 0, release = 0, click = 0, drag = 0;
    Vec2 dragged;
};

class UITouchTest : public UIToolkitTest {
protected:
    UIButton* Button(GameObject* g, Heard& h) {
        auto* b = g->AddComponent<UIButton>();
        b->onPress.AddListener([&h] { ++h.press; });
        b->onRelease.AddListener([&h] { ++h.release; });
        b->onClick.AddListener([&h] { ++h.click; });
        b->onDrag.AddListener([&h, b] { ++h.drag; h.dragged += b->lastDragDelta(); });
        return b;
    }
};

TEST_F(UITouchTest, ClickOnlyWhenReleasedOverTheSameObject) {
    Heard ha, hb;
    GameObject* a = Square("A", {-200, 0}, 100, 0);
    GameObject* b = Square("B", {200, 0}, 100, 0);
    Button(a, ha);
    Button(b, hb);

    // Down on A, up on B: A is pressed and released, nobody is clicked.
    rt.input().QueueFingerDown(1, Px({-200, 0}));
    rt.Frame(kFrame);
    EXPECT_EQ(ha.press, 1);
    EXPECT_TRUE(a->GetComponent<UIButton>()->isPressed());
    rt.input().QueueFingerMove(1, Px({200, 0}));
    rt.Frame(kFrame);
    rt.input().QueueFingerUp(1, Px({200, 0}));
    rt.Frame(kFrame);
    EXPECT_EQ(ha.release, 1);
    EXPECT_EQ(ha.click, 0);
    EXPECT_EQ(hb.press + hb.release + hb.click, 0);

    // Down on A, wander off and come back, up on A: one click.
    rt.input().QueueFingerDown(1, Px({-200, 0}));
    rt.Frame(kFrame);
    rt.input().QueueFingerMove(1, Px({0, 0}));
    rt.Frame(kFrame);
    rt.input().QueueFingerMove(1, Px({-190, 10}));
    rt.Frame(kFrame);
    rt.input().QueueFingerUp(1, Px({-190, 10}));
    rt.Frame(kFrame);
    EXPECT_EQ(ha.click, 1);
    EXPECT_EQ(ha.press, 2);
    EXPECT_EQ(ha.release, 2);
    EXPECT_FALSE(a->GetComponent<UIButton>()->isPressed());

    // A tap that goes down and up within one frame still clicks.
    rt.input().QueueFingerDown(1, Px({200, 0}));
    rt.input().QueueFingerUp(1, Px({200, 0}));
    rt.Frame(kFrame);
    EXPECT_EQ(hb.press, 1);
    EXPECT_EQ(hb.release, 1);
    EXPECT_EQ(hb.click, 1);

    // A button covered by another object is not reached.
    GameObject* cover = Square("Shadow", {200, 0}, 300, 10);
    rt.input().QueueFingerDown(1, Px({200, 0}));
    rt.input().QueueFingerUp(1, Px({200, 0}));
    rt.Frame(kFrame);
    EXPECT_EQ(hb.click, 1);
    cover->GetComponent<UIBoxCollider>()->SetEnabled(false);  // the award panel closes
    rt.input().QueueFingerDown(1, Px({200, 0}));
    rt.input().QueueFingerUp(1, Px({200, 0}));
    rt.Frame(kFrame);
    EXPECT_EQ(hb.click, 2);
}

TEST_F(UITouchTest, TwoFingersOnTwoControlsWorkAtOnce) {
    Heard stick, drop;
    GameObject* joystick = Square("Joystick", {-400, -200}, 150, 0);
    GameObject* button = Square("Drop", {400, -200}, 150, 0);
    Button(joystick, stick);
    Button(button, drop);

    rt.input().QueueFingerDown(1, Px({-400, -200}));
    rt.Frame(kFrame);
    rt.input().QueueFingerMove(1, Px({-380, -200}));
    rt.input().QueueFingerDown(2, Px({400, -200}));
    rt.Frame(kFrame);
    EXPECT_EQ(stick.press, 1);
    EXPECT_EQ(stick.drag, 1);
    EXPECT_EQ(drop.press, 1);
    EXPECT_EQ(ui().PressedBy(1), joystick);
    EXPECT_EQ(ui().PressedBy(2), button);

    rt.input().QueueFingerUp(2, Px({400, -200}));
    rt.input().QueueFingerMove(1, Px({-350, -190}));
    rt.Frame(kFrame);
    EXPECT_EQ(drop.click, 1);
    EXPECT_EQ(stick.release, 0);  // the joystick is still held
    EXPECT_EQ(stick.drag, 2);
    EXPECT_FLOAT_EQ(stick.dragged.x, 50);
    EXPECT_FLOAT_EQ(stick.dragged.y, 10);

    rt.input().QueueFingerUp(1, Px({-350, -190}));
    rt.Frame(kFrame);
    EXPECT_EQ(stick.release, 1);
    EXPECT_EQ(stick.click, 1);
    EXPECT_EQ(drop.press, 1);
}

TEST_F(UITouchTest, EveryDownAndUpWithinOneFrameIsDispatchedInOrder) {
    GameObject* joystick = Square("Joystick", {-400, -200}, 150, 0);
    GameObject* button = Square("Drop", {400, -200}, 150, 0);
    std::vector<std::string> heard;
    for (GameObject* g : {joystick, button}) {
        auto& l = UIEventListener::Get(*g);
        l.onPress = [&heard](GameObject& o, bool down) { heard.push_back(o.name() + (down ? " press" : " release")); };
        l.onClick = [&heard](GameObject& o) { heard.push_back(o.name() + " click"); };
        l.onDrag = [&heard](GameObject& o, Vec2) { heard.push_back(o.name() + " drag"); };
    }

    // One finger lets go of the joystick and touches the drop button within one frame.
    rt.input().QueueFingerDown(0, Px({-400, -200}));
    rt.Frame(kFrame);
    rt.input().QueueFingerMove(0, Px({-390, -200}));
    rt.input().QueueFingerUp(0, Px({-390, -200}));
    rt.input().QueueFingerDown(0, Px({400, -200}));
    rt.Frame(kFrame);
    EXPECT_EQ(heard, (std::vector<std::string>{"Joystick press", "Joystick drag", "Joystick release", "Joystick click",
                                               "Drop press"}));
    EXPECT_EQ(ui().PressedBy(0), button);

    // At a low frame rate a whole click and the next press can share a frame too.
    heard.clear();
    rt.input().QueueFingerUp(0, Px({400, -200}));
    rt.input().QueueFingerDown(0, Px({-400, -200}));
    rt.input().QueueFingerUp(0, Px({-400, -200}));
    rt.Frame(0.25);
    EXPECT_EQ(heard, (std::vector<std::string>{"Drop release", "Drop click", "Joystick press", "Joystick release",
                                               "Joystick click"}));
    EXPECT_EQ(ui().PressedBy(0), nullptr);
}

TEST_F(UITouchTest, PressedLookIsShownWhileHeldAndListenersHearTheirObject) {
    GameObject* g = Square("Play", {0, 0}, 100, 0);
    Heard h;
    auto* b = Button(g, h);
    b->pressedScale = 0.9f;
    b->pressedColor = {0.5f, 0.5f, 0.5f, 1};
    auto* w = g->GetComponent<Widget>();
    w->color = {1, 1, 1, 0.7f};
    GameObject* clicked = nullptr;
    std::vector<bool> presses;
    auto& listener = UIEventListener::Get(*g);
    EXPECT_EQ(&UIEventListener::Get(*g), &listener);
    listener.onClick = [&](GameObject& o) { clicked = &o; };
    listener.onPress = [&](GameObject&, bool down) { presses.push_back(down); };

    rt.input().QueueFingerDown(1, Px({0, 0}));
    rt.Frame(kFrame);
    EXPECT_FLOAT_EQ(g->transform().localScale().x, 0.9f);
    EXPECT_FLOAT_EQ(w->color.r, 0.5f);
    EXPECT_FLOAT_EQ(w->color.a, 0.7f);  // fades are left alone
    rt.input().QueueFingerUp(1, Px({0, 0}));
    rt.Frame(kFrame);
    EXPECT_FLOAT_EQ(g->transform().localScale().x, 1);
    EXPECT_FLOAT_EQ(w->color.r, 1);
    EXPECT_EQ(clicked, g);
    EXPECT_EQ(presses, (std::vector<bool>{true, false}));

    // Deactivated while held: the look is restored and the later release reaches nobody.
    rt.input().QueueFingerDown(1, Px({0, 0}));
    rt.Frame(kFrame);
    g->SetActive(false);
    EXPECT_FLOAT_EQ(g->transform().localScale().x, 1);
    rt.input().QueueFingerUp(1, Px({0, 0}));
    rt.Frame(kFrame);
    EXPECT_EQ(h.release, 1);
    EXPECT_EQ(presses.size(), 3u);
}

TEST_F(UITouchTest, AClickHandlerMayReplaceItselfWhileItRuns) {
    GameObject* g = Square("Play", {0, 0}, 100, 0);
    std::vector<std::string> heard;
    auto& listener = UIEventListener::Get(*g);
    // The first handler's captures are read after it has been replaced: it must still be alive.
    std::string first = "first handler, longer than a string keeps in place";
    listener.onClick = [&heard, &listener, first](GameObject&) {
        listener.onClick = [&heard](GameObject&) { heard.push_back("second"); };
        heard.push_back(first);
    };
    auto click = [&] {
        rt.input().QueueFingerDown(1, Px({0, 0}));
        rt.Frame(kFrame);
        rt.input().QueueFingerUp(1, Px({0, 0}));
        rt.Frame(kFrame);
    };
    click();
    click();
    EXPECT_EQ(heard, (std::vector<std::string>{first, "second"}));
    listener.onClick = nullptr;
    click();
    EXPECT_EQ(heard.size(), 2u);
}

TEST_F(UITouchTest, AHandlerThatDestroysItsButtonIsSafe) {
    GameObject* g = Square("Close", {0, 0}, 100, 0);
    auto* b = g->AddComponent<UIButton>();
    b->onPress.AddListener([&] { rt.world().Destroy(g); });
    rt.input().QueueFingerDown(1, Px({0, 0}));
    rt.Frame(kFrame);
    rt.input().QueueFingerUp(1, Px({0, 0}));
    rt.Frame(kFrame);
    EXPECT_EQ(rt.world().Find("UI Root/Close"), nullptr);
    EXPECT_EQ(ui().PressedBy(1), nullptr);
}

TEST_F(UITouchTest, SceneBoundButtonEventsCallTheirTargets) {
    const char* scene = R"({"objects": [
      {"name": "UI Root", "components": [{"type": "UIRoot", "manualHeight": 720}], "children": [
        {"name": "Start", "tag": "UI", "position": [0, 0],
         "components": [{"type": "UISprite", "width": 200, "height": 80, "depth": 3},
                        {"type": "UIBoxCollider"},
                        {"type": "UIButton", "pressedScale": 1.1,
                         "onClick": [{"target": "UI Root/Banner", "call": "GameObject.SetActive", "arg": false}]}]},
        {"name": "Banner", "components": [{"type": "UITexture", "width": 10, "height": 10}]}]}]})";
    ASSERT_TRUE(rt.loader().LoadSceneText(scene, "ui.json", "ui"));
    EXPECT_TRUE(rt.loader().lastErrors().empty());
    GameObject* banner = rt.world().Find("UI Root/Banner");
    ASSERT_NE(banner, nullptr);
    rt.input().QueueFingerDown(1, Px({90, 30}));
    rt.input().QueueFingerUp(1, Px({90, 30}));
    rt.Frame(kFrame);
    EXPECT_FALSE(banner->activeSelf());
}

// Exposes a sprite's geometry.
class ProbeSprite : public UISprite {
public:
    WidgetMesh Mesh() {
        WidgetMesh m;
        Build(m);
        return m;
    }
};

TEST_F(UIToolkitTest, SlicedSpriteKeepsItsCornersAtAnySize) {
    rt.Module<SpriteFrames>().SetResolver([](const std::string& name, SpriteFrame& f) {
        if (name != "panel") return false;
        f.texture = 7;
        f.uvMin = {0.5f, 0};
        f.uvMax = {1, 0.5f};
        f.pixelSize = {64, 64};
        f.density = 2;  // 64 atlas pixels are 32 design pixels
        return true;
    });
    GameObject* g = rt.world().CreateObject("Panel", &root->transform());
    auto* s = g->AddComponent<ProbeSprite>();
    s->SetSpriteName("panel");
    s->MakePixelPerfect();
    EXPECT_FLOAT_EQ(s->width, 32);
    s->SetSize({300, 100});
    s->pivot = {0, 0};
    s->type = UISpriteType::Sliced;
    s->sliceLeft = s->sliceRight = s->sliceBottom = s->sliceTop = 16;  // 8 units drawn

    WidgetMesh m = s->Mesh();
    EXPECT_EQ(m.texture, 7u);
    ASSERT_EQ(m.vertices.size(), 36u);
    // The bottom-left corner quad: 8 x 8 units showing the sprite's bottom-left quarter-slice.
    EXPECT_FLOAT_EQ(m.vertices[2].position.x, 8);
    EXPECT_FLOAT_EQ(m.vertices[2].position.y, 8);
    EXPECT_FLOAT_EQ(m.vertices[0].uv.x, 0.5f);
    EXPECT_FLOAT_EQ(m.vertices[0].uv.y, 0.5f);
    EXPECT_FLOAT_EQ(m.vertices[2].uv.x, 0.625f);
    EXPECT_FLOAT_EQ(m.vertices[2].uv.y, 0.375f);
    // The top-right corner ends at the widget's corner.
    EXPECT_FLOAT_EQ(m.vertices.back().position.x, 292);
    EXPECT_FLOAT_EQ(m.vertices[34].position.x, 300);
    EXPECT_FLOAT_EQ(m.vertices[34].position.y, 100);

    s->fillCenter = false;
    EXPECT_EQ(s->Mesh().vertices.size(), 32u);
    // Smaller than its corners: the corners shrink together and nothing overlaps.
    s->SetSize({10, 10});
    WidgetMesh small = s->Mesh();
    for (auto& v : small.vertices) {
        EXPECT_GE(v.position.x, 0);
        EXPECT_LE(v.position.x, 10);
    }
    // An unknown sprite draws nothing (and warns once).
    s->SetSpriteName("missing");
    EXPECT_TRUE(s->Mesh().vertices.empty());
}

}  // namespace
