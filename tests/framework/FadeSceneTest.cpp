// The white fade: 3 alpha per second each way, one kept object, drawn over the whole screen
// above everything else.
#include "framework/FadeScene.h"
#include "platform/render/RenderModule.h"
#include "tests/framework/FrameworkFixture.h"

namespace {

using fwtest::FrameworkTest;

TEST_F(FrameworkTest, FadeOutTurnsTheWholeScreenWhiteAndFadeInClearsIt) {
    WriteScene("A", R"({"objects": [{"name": "Cam", "position": [0, 0, -10],
        "components": [{"type": "Camera", "orthographicSize": 5, "backgroundColor": "#3D8BFD"}]}]})");
    Runtime& r = Start();
    r.LoadScene("A");
    Frames(1);
    // Renders the screen anew on each call and picks one pixel. Rows are stored one after another
    // with four bytes a pixel, so at a width of 1280 pixel (640, 360) starts at byte 1845760.
    // Alpha is left out.
    auto pixel = [&](int x, int y) {
        std::vector<uint8_t> rgba;
        int w = 0, h = 0;
        EXPECT_TRUE(r.Module<RenderModule>().RenderToPixels(rgba, w, h));
        size_t i = (static_cast<size_t>(y) * static_cast<size_t>(w) + static_cast<size_t>(x)) * 4;
        return std::vector<int>{rgba[i], rgba[i + 1], rgba[i + 2]};
    };
    const std::vector<int> blue{0x3D, 0x8B, 0xFD}, white{255, 255, 255};
    EXPECT_EQ(pixel(640, 360), blue);

    FadeScene::FadeOut();
    Frames(6);  // 0.1 s: on the way
    float a = FadeScene::Find()->alpha();
    // A frame adds 3 / 60 = 0.05, so the tolerance admits five steps (0.25) as well as six (0.3).
    EXPECT_NEAR(a, 0.25f, 0.06f);
    Frames(20);
    EXPECT_EQ(FadeScene::Find()->alpha(), 1.f);
    for (auto [x, y] : {std::pair{0, 0}, {1279, 719}, {640, 360}, {0, 719}}) EXPECT_EQ(pixel(x, y), white);

    r.LoadScene("A");  // kept across loads
    EXPECT_EQ(CountNamed("Fade Scene"), 1);
    FadeScene::FadeIn();
    EXPECT_EQ(FadeScene::Find()->alpha(), 1.f);
    // The fade needs 20 steps of 0.05; the extra frame leaves room for one that does not step.
    Frames(21);
    EXPECT_EQ(FadeScene::Find()->alpha(), 0.f);
    EXPECT_EQ(pixel(640, 360), blue);
}

}  // namespace
