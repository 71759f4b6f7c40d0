/*
 * Computes a moving water line and redraws it each frame. LateUpdate advances the time, ages and
 * drops ripples, then compares each tracked object's side of local y 0 with the side last recorded
 * and calls Splash on a change. Redraw samples HeightAt, the sum of swell and live ripples, into
 * the renderer that Start picked.
 */
#include "themes/WaterSurface.h"

#include <algorithm>
#include <cmath>

#include "framework/App.h"
#include "platform/Runtime.h"
#include "platform/render/LineRenderer.h"
#include "play/CapsuleBall.h"

TOYCLAW_REGISTER(WaterSurface);

namespace {
constexpr float kTwoPi = 6.2831853f;
}

void WaterSurface::Describe(Description<WaterSurface>& d) {
    d.Field("width", &WaterSurface::width);
    d.Field("segments", &WaterSurface::segments);
    d.Field("swellHeight", &WaterSurface::swellHeight);
    d.Field("swellLength", &WaterSurface::swellLength);
    d.Field("swellSpeed", &WaterSurface::swellSpeed);
    d.Field("rippleHeight", &WaterSurface::rippleHeight);
    d.Field("rippleLength", &WaterSurface::rippleLength);
    d.Field("rippleSpeed", &WaterSurface::rippleSpeed);
    d.Field("rippleLife", &WaterSurface::rippleLife);
    d.Field("crossers", &WaterSurface::crossers);
    d.Field("line", &WaterSurface::line);
}

void WaterSurface::Start() {
    drawn_ = line ? line : Ref<LineRenderer>(gameObject().GetComponent<LineRenderer>());
    if (!drawn_) App::LogWarning("WaterSurface " + transform().Path() + " has no LineRenderer: the water has no top");
    Redraw();
}

float WaterSurface::HeightAt(float x) const {
    float y = swellHeight * std::sin(kTwoPi * (x / std::max(swellLength, 0.01f) + swellSpeed * time_)) +
              0.5f * swellHeight * std::sin(kTwoPi * (x / std::max(swellLength * 0.37f, 0.01f) - 0.7f * swellSpeed * time_));
    for (const Ripple& r : ripples_) {
        float front = rippleSpeed * r.age;  // the rings reach this far
        float d = std::fabs(x - r.x);
        if (d > front) continue;
        // With the defaults at age 0.8, front is 2 and calm 0.5; at the centre (d = 0) the ripple
        // adds 0.16 * 0.5 * cos(2 pi * 2 / 0.7), about 0.05.
        float calm = 1 - r.age / rippleLife;
        float fadeOut = std::exp(-2.f * d);
        y += rippleHeight * calm * fadeOut * std::cos(kTwoPi * (d - front) / std::max(rippleLength, 0.01f));
    }
    return y;
}

void WaterSurface::Splash(float x) {
    if (static_cast<int>(ripples_.size()) >= kMaxRipples) ripples_.erase(ripples_.begin());  // the oldest calms first
    ripples_.push_back({x, 0});
}

void WaterSurface::Track(Transform& t, const std::vector<Tracked>& before, std::vector<Tracked>& next) {
    Vec3 local = transform().InverseTransformPoint(t.position());
    bool below = local.y < 0;
    // An object not in the last list is just recorded, so a ball that first appears under water
    // makes no ripple.
    for (const Tracked& old : before) {
        if (old.what.get() != &t) continue;
        if (old.below != below && std::fabs(local.x) <= width / 2) Splash(local.x);
        break;
    }
    next.push_back({Ref<Transform>(&t), below});
}

void WaterSurface::LateUpdate() {
    float dt = runtime().clock().deltaTime();
    time_ += dt;
    for (Ripple& r : ripples_) r.age += dt;
    ripples_.erase(std::remove_if(ripples_.begin(), ripples_.end(), [this](const Ripple& r) { return r.age >= rippleLife; }),
                   ripples_.end());
    // The lists of this frame and the last take turns, so the tracking makes none.
    std::vector<Tracked>& next = trackedScratch_;
    next.clear();
    for (auto& c : crossers)
        if (c && c->gameObject().activeInHierarchy()) Track(*c, crossersTracked_, next);
    std::swap(crossersTracked_, next);
    if (frame_++ % kBallScanEvery == 0) {
        // After the swap, next holds the previous crossers list, so it is cleared again.
        // ballsTracked_ dates from the last scan: a ball that goes through and back between scans
        // leaves no ripple.
        next.clear();
        runtime().world().FindObjectsOfType(balls_);
        for (CapsuleBall* ball : balls_) Track(ball->transform(), ballsTracked_, next);
        std::swap(ballsTracked_, next);
    }
    Redraw();
}

void WaterSurface::Redraw() {
    LineRenderer* out = drawn_.get();
    if (!out) return;
    // The floor of 2 keeps n from being zero in the division; n segments need n + 1 points, 65 by
    // default.
    int n = std::max(segments, 2);
    out->useWorldSpace = false;
    out->positions.resize(static_cast<size_t>(n) + 1);
    for (int i = 0; i <= n; ++i) {
        float x = -width / 2 + width * static_cast<float>(i) / static_cast<float>(n);
        out->positions[static_cast<size_t>(i)] = {x, HeightAt(x), 0};
    }
}
