// Screen, viewport and world conversions of the orthographic camera.
#include <gtest/gtest.h>

#include "platform/Runtime.h"
#include "platform/render/Camera.h"

namespace {

// The default tag makes this the camera that Camera::main prefers; pass another tag to get one
// that is chosen only when no tagged camera is usable.
Camera* MakeCamera(Runtime& rt, Vec3 pos, float size, const std::string& tag = "MainCamera") {
    GameObject* go = rt.world().CreateObject("Camera");
    go->SetTag(tag);
    go->transform().SetPosition(pos);
    auto* c = go->AddComponent<Camera>();
    // This is half the height of the view: 7.68 shows 15.36 world units from bottom to top, and
    // the width follows from the screen's aspect.
    c->orthographicSize = size;
    return c;
}

TEST(CameraTest, ScreenWorldRoundTripsAtSeveralAspects) {
    struct Case {
        int w, h;
    };
    for (Case c : {Case{1280, 720}, Case{720, 1280}, Case{1024, 768}, Case{2400, 1080}, Case{500, 500}}) {
        Runtime rt;
        rt.system().SetScreenSize(c.w, c.h);
        Camera* cam = MakeCamera(rt, {1.5f, -2, -10}, 7.68f);
        EXPECT_FLOAT_EQ(cam->aspect(), float(c.w) / c.h);
        // The z of a screen point is its distance in front of the camera, so 10 from a camera at z
        // = -10 lands on the plane z = 0.
        for (Vec3 s : {Vec3{0, 0, 10}, Vec3{float(c.w), float(c.h), 10}, Vec3{123, 45, 10}}) {
            Vec3 w = cam->ScreenToWorldPoint(s);
            Vec3 back = cam->WorldToScreenPoint(w);
            EXPECT_NEAR(back.x, s.x, 1e-2) << c.w << "x" << c.h;
            EXPECT_NEAR(back.y, s.y, 1e-2) << c.w << "x" << c.h;
            EXPECT_NEAR(w.z, 0, 1e-5);  // 10 in front of a camera at z=-10
        }
        // The middle of the screen is the camera's position; the view is 15.36 units high.
        Vec3 mid = cam->ScreenToWorldPoint({c.w / 2.0f, c.h / 2.0f, 0});
        EXPECT_NEAR(mid.x, 1.5f, 1e-4);
        EXPECT_NEAR(mid.y, -2, 1e-4);
        // Viewport coordinates run from 0 to 1 with y upwards. With the camera at y = -2 the top
        // is 5.68 and the bottom -9.68, so the camera's own position drops out of the difference.
        Vec3 top = cam->ViewportToWorldPoint({0.5f, 1, 0});
        Vec3 bottom = cam->ViewportToWorldPoint({0.5f, 0, 0});
        EXPECT_NEAR(top.y - bottom.y, 15.36f, 1e-4);
    }
}

TEST(CameraTest, ScreenCornersAreTheViewCorners) {
    Runtime rt;
    rt.system().SetScreenSize(1280, 720);
    Camera* cam = MakeCamera(rt, {0, 0, -10}, 7.68f);
    // The half height times the aspect: 7.68 * 1280 / 720 is about 13.65 units from the centre to
    // either side.
    float halfW = 7.68f * 1280.0f / 720.0f;
    Vec3 tl = cam->ScreenCornerWorldPoint(ScreenCorner::TopLeft);
    Vec3 br = cam->ScreenCornerWorldPoint(ScreenCorner::BottomRight);
    EXPECT_NEAR(tl.x, -halfW, 1e-4);
    EXPECT_NEAR(tl.y, 7.68f, 1e-4);
    EXPECT_NEAR(br.x, halfW, 1e-4);
    EXPECT_NEAR(br.y, -7.68f, 1e-4);
    // Screen pixels count from the bottom-left, like input.
    Vec3 s = cam->WorldToScreenPoint({-halfW, -7.68f, 0});
    EXPECT_NEAR(s.x, 0, 1e-2);
    EXPECT_NEAR(s.y, 0, 1e-2);
}

TEST(CameraTest, MainPrefersTheTaggedEnabledCamera) {
    Runtime rt;
    EXPECT_EQ(Camera::main(rt), nullptr);
    Camera* other = MakeCamera(rt, {}, 5, "Untagged");
    EXPECT_EQ(Camera::main(rt), other);  // no tagged one: the first
    // Created second, so getting it back from main shows that the tag outweighs the order of
    // creation.
    Camera* tagged = MakeCamera(rt, {}, 5);
    EXPECT_EQ(Camera::main(rt), tagged);
    tagged->SetEnabled(false);
    EXPECT_EQ(Camera::main(rt), other);
    // Switching off the object rules a camera out just as disabling the component does. The tagged
    // one is still disabled here, so main has nothing left and returns null.
    other->gameObject().SetActive(false);
    EXPECT_EQ(Camera::main(rt), nullptr);
}

}  // namespace
