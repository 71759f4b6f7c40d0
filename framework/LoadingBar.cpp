/*
 * Eases a shown fraction towards the level manager's progress in Update and draws it in Submit as
 * a track with the fill one order above. The ball is placed from the same fraction.
 */
#include "framework/LoadingBar.h"

#include <algorithm>

#include "framework/App.h"
#include "framework/MgrLevel.h"
#include "platform/Runtime.h"

TOYCLAW_REGISTER(LoadingBar);

void LoadingBar::Update() {
    MgrLevel* level = App::Level();
    float target = level ? level->progress() : 0.f;
    float step = followSpeed * runtime().clock().deltaTime();
    // At followSpeed 4 a frame of 0.05 s allows a step of 0.2, so a jump from 0 to 1 takes five
    // frames. A lower target is ignored.
    if (target > shown_) shown_ = std::min(target, shown_ + step);
    if (Transform* ball = _ball.get()) {
        Vec3 p = ball->localPosition();
        float x = -width / 2 + shown_ * width;
        float travelled = x - p.x;
        ball->SetLocalPosition({x, p.y, p.z});
        // Rolling: turn by the distance over the radius (degrees).
        Vec3 e = ball->localEulerAngles();
        float radius = std::max(height, 0.1f);
        // With height 0.6 as the radius, 0.3 travelled is half a radian, about 28.6 degrees; the
        // minus makes a move to the right roll clockwise.
        ball->SetLocalEulerAngles({e.x, e.y, e.z - travelled / radius * 57.2958f});
    }
}

void LoadingBar::Bar(DrawList& list, float x0, float x1, float inset, Color color, int order) {
    if (x1 <= x0) return;
    const Transform& t = transform();
    float h = height / 2 - inset;
    // A bar with its ends cut at 45 degrees reads as rounded at this size and needs no texture.
    float cut = std::min(h, (x1 - x0) / 2);
    Vec2 pts[6] = {{x0, 0}, {x0 + cut, -h}, {x1 - cut, -h}, {x1, 0}, {x1 - cut, h}, {x0 + cut, h}};
    DrawCommand& cmd = list.Add();
    cmd.pass = DrawPass::World;
    cmd.layer = sortingLayer;
    cmd.order = order;
    for (auto& p : pts) cmd.vertices.push_back({t.TransformPoint({p.x, p.y, 0}).xy(), {0, 0}, color});
    // Left tip, two triangles for the middle, right tip.
    cmd.indices.assign({0, 1, 5, 1, 4, 5, 1, 2, 4, 2, 3, 4});
}

void LoadingBar::Submit(DrawList& list, const Camera&) {
    float left = -width / 2;
    Bar(list, left, left + width, 0, trackColor, sortingOrder);
    float inset = height * 0.15f;
    Bar(list, left + inset, left + inset + shown_ * (width - 2 * inset), inset, fillColor, sortingOrder + 1);
}
