// A touch area on a world object (a button drawn among the sprites, not under the interface
// root): hit where the main camera shows it, clicked through the same finger events, and
// below the interface's widgets.
#include <gtest/gtest.h>

#include "platform/Runtime.h"
#include "platform/render/Camera.h"
#include "platform/ui/UIBoxCollider.h"
#include "platform/ui/UIEventListener.h"
#include "platform/ui/UIModule.h"
#include "platform/ui/UIRoot.h"
#include "platform/ui/Widget.h"

namespace {

TEST(UIWorldColliderTest, AWorldButtonIsHitWhereTheCameraShowsItAndBelowTheInterface) {
    Runtime rt;
    auto* camera = rt.world().CreateObject("Main Camera")->AddComponent<Camera>();
    camera->orthographicSize = 7.2f;  // 1280 x 720: 0.02 world units a pixel
    camera->transform().SetPosition({1, 0, -10});
    GameObject* button = rt.world().CreateObject("AlbumButton");
    button->transform().SetPosition({11.6f, 4.7f, 0});
    button->transform().SetLocalScale({1.08f, 0.92f, 1});
    auto* touch = button->AddComponent<UIBoxCollider>();
    touch->size = {1.2f, 1.2f};
    int clicks = 0;
    UIEventListener::Get(*button).onClick = [&clicks](GameObject&) { ++clicks; };
    UIModule& ui = rt.Module<UIModule>();

    // The button's centre: (11.6 - 1) / 0.02 right of the screen's middle, 4.7 / 0.02 up.
    const Vec2 centre{640 + 530, 360 + 235};
    struct Case {
        Vec2 offsetPixels;
        bool hit;
    };
    // Half the area is 0.648 wide (32 px) and 0.552 high (27 px) at the button's scale.
    for (const Case& c : {Case{{0, 0}, true}, Case{{31, 0}, true}, Case{{34, 0}, false}, Case{{0, 26}, true},
                          Case{{0, -29}, false}, Case{{-530, -235}, false}}) {
        EXPECT_EQ(ui.HitTest(centre + c.offsetPixels) == button, c.hit)
            << c.offsetPixels.x << ", " << c.offsetPixels.y;
    }

    rt.input().QueueFingerDown(1, centre);
    rt.input().QueueFingerUp(1, centre);
    rt.Frame(1.0 / 60);
    EXPECT_EQ(clicks, 1);

    // An interface widget over the same pixels takes the touch.
    GameObject* root = rt.world().CreateObject("UI Root");
    root->AddComponent<UIRoot>();
    GameObject* cover = rt.world().CreateObject("Cover", &root->transform());
    cover->transform().SetLocalPosition({530, 235, 0});
    auto* w = cover->AddComponent<Widget>();
    w->width = w->height = 200;
    cover->AddComponent<UIBoxCollider>();
    EXPECT_EQ(ui.HitTest(centre), cover);
    ASSERT_EQ(ui.HitTestAll(centre).size(), 2u);
    EXPECT_EQ(ui.HitTestAll(centre)[1], button);

    // Without a camera a world area cannot be touched.
    rt.world().DestroyImmediate(&camera->gameObject());
    cover->SetActive(false);
    EXPECT_EQ(ui.HitTest(centre), nullptr);
}

}  // namespace
