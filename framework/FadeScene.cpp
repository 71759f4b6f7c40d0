/*
 * Keeps one fade renderer per runtime and turns the static calls into a starting alpha and a
 * direction. LateUpdate then moves the alpha over the following frames, and Submit draws it as a
 * single white quad, or nothing once it is clear.
 */
#include "framework/FadeScene.h"

#include <algorithm>

#include "platform/Runtime.h"
#include "platform/render/Camera.h"
#include "platform/render/RenderModule.h"

TOYCLAW_REGISTER(FadeScene);

namespace {
struct FadeStatics {
    Ref<FadeScene> fade;
};
}  // namespace

FadeScene* FadeScene::Find() { return Runtime::Current().Statics<FadeStatics>().fade.get(); }

FadeScene& FadeScene::Instance() {
    auto& s = Runtime::Current().Statics<FadeStatics>();
    // The Ref reads empty once its object is destroyed, so a lost fade is made again here.
    if (!s.fade) {
        World& world = Runtime::Current().world();
        GameObject* go = world.CreateObject("Fade Scene");
        world.DontDestroyOnLoad(go);
        s.fade = go->AddComponent<FadeScene>();
        s.fade->sortingLayer = kLayer;
    }
    return *s.fade;
}

void FadeScene::FadeOut() {
    FadeScene& f = Instance();
    f.alpha_ = 0;
    f.direction_ = 1;
}

void FadeScene::FadeIn() {
    FadeScene& f = Instance();
    f.alpha_ = 1;
    f.direction_ = -1;
}

// Once a frame, as the drawing pass runs, so headless runs fade exactly as windowed ones.
void FadeScene::LateUpdate() {
    // The clamp lets the direction stay set after a fade ends: with frames of 0.1 s, FadeOut gives
    // 0.3, 0.6, 0.9, then 1, and holds there.
    alpha_ = std::clamp(alpha_ + static_cast<float>(direction_) * kSpeed * runtime().clock().deltaTime(), 0.f, 1.f);
}

void FadeScene::Submit(DrawList& list, const Camera&) {
    if (alpha_ <= 0) return;
    Bounds2D view = runtime().Module<RenderModule>().overlayCamera().ViewBounds();
    // A little beyond the edges, so rounding never leaves a line uncovered.
    Vec2 mn = view.min - Vec2{1, 1}, mx = view.max + Vec2{1, 1};
    Vec2 corners[4] = {{mn.x, mn.y}, {mx.x, mn.y}, {mx.x, mx.y}, {mn.x, mx.y}};
    DrawCommand& cmd = list.AddQuad(corners, {0, 0}, {1, 1}, Color{1, 1, 1, alpha_}, 0);
    cmd.pass = DrawPass::Overlay;
    cmd.layer = kLayer;
    cmd.order = 0;
}
