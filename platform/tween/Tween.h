#pragma once
// Value tweens: shortcuts that start a tween of one property, and the handle they return.
//
//   Tween::LocalRotateTo(claw, {0, 0, -8}, 1).SetEase(Ease::InOutQuad).SetLoops(-1, LoopType::Yoyo);
//
// The handle is weak: once the tween has finished or was killed, every call on it does
// nothing and IsActive() is false. A tween whose object is destroyed ends silently. Tweens
// start moving in the frame (or physics step) after the one they were made in, read their
// start values when their delay has passed, and use the ease OutQuad unless told otherwise
// (shakes: Linear, their own turns give the rhythm).
#include <cstdint>
#include <functional>
#include <memory>
#include <vector>

#include "platform/core/Math.h"
#include "platform/tween/Ease.h"
#include "platform/tween/TweenOptions.h"

class ColorTarget;
class Object;
class Runtime;
class TweenCore;
class Transform;
struct TweenPool;

class Tween {
public:
    Tween() = default;

    // Positions (world or local), one axis of them.
    static Tween MoveTo(Transform& t, Vec3 position, float duration);
    static Tween LocalMoveTo(Transform& t, Vec3 position, float duration);
    static Tween MoveX(Transform& t, float x, float duration);
    static Tween MoveY(Transform& t, float y, float duration);
    static Tween LocalMoveX(Transform& t, float x, float duration);
    static Tween LocalMoveY(Transform& t, float y, float duration);
    // Rotations in Euler degrees (the Add modes add them to the current rotation).
    static Tween RotateTo(Transform& t, Vec3 euler, float duration, RotateMode mode = RotateMode::Fast);
    static Tween LocalRotateTo(Transform& t, Vec3 euler, float duration, RotateMode mode = RotateMode::Fast);
    static Tween ScaleTo(Transform& t, Vec3 scale, float duration);
    static Tween ScaleTo(Transform& t, float uniformScale, float duration);
    // The colour, or only the alpha, of a sprite, widget or label.
    static Tween ColorTo(ColorTarget& target, Color color, float duration);
    static Tween FadeTo(ColorTarget& target, float alpha, float duration);
    // Any float through a getter and a setter; with a link it ends when that object is destroyed.
    static Tween To(std::function<float()> getter, std::function<void(float)> setter, float end, float duration,
                    const Object* link = nullptr);
    // Through points from where the object stands (world or local positions), at constant speed.
    static Tween Path(Transform& t, std::vector<Vec3> points, float duration, PathType type = PathType::CatmullRom,
                      PathMode mode = PathMode::Ignore, int resolution = 10);
    static Tween LocalPath(Transform& t, std::vector<Vec3> points, float duration, PathType type = PathType::CatmullRom,
                           PathMode mode = PathMode::Ignore, int resolution = 10);
    // Shakes the local rotation about its start by up to `strength` degrees a axis, `vibrato`
    // times a second, each turn up to `randomness` degrees off the last; back at the start at
    // the end. Random from the runtime's source, so seeded runs shake the same.
    static Tween ShakeRotation(Transform& t, float duration, Vec3 strength, int vibrato = 10, float randomness = 90,
                               bool fadeOut = true);
    // A flat sprite's shake: about Z only.
    static Tween ShakeRotation(Transform& t, float duration, float strength, int vibrato = 10,
                               float randomness = 90, bool fadeOut = true);

    // Ends every tween of an object (its transform, a colour component, a linked object).
    static int KillTweensOf(const Object& target, bool complete = false);

    Tween& SetEase(Ease ease, float overshoot = kDefaultEaseOvershoot, float period = kDefaultEasePeriod);
    Tween& SetDelay(float seconds);
    // n loops (-1: endless); 1 is a single run.
    Tween& SetLoops(int loops, LoopType type = LoopType::Restart);
    // The end value is an offset from the start value.
    Tween& SetRelative(bool relative = true);
    Tween& SetUpdate(TweenUpdate update);
    // Paths: turn the object along the way ahead, looking `lookAhead` of the path ahead.
    Tween& SetLookAhead(float lookAhead);
    Tween& OnComplete(std::function<void()> onComplete);

    bool IsActive() const;
    // Ends it: at its final value (with on-complete) when `complete`, else where it stands.
    void Kill(bool complete = false);
    // Seconds into the current loop; loops done.
    float Elapsed() const;
    int CompletedLoops() const;

private:
    Tween(const std::shared_ptr<TweenPool>& pool, uint32_t slot, uint32_t generation)
        : pool_(pool), slot_(slot), generation_(generation) {}
    static Tween Start(Runtime& rt, std::unique_ptr<TweenCore> core, float duration);
    TweenCore* core() const;

    std::weak_ptr<TweenPool> pool_;
    uint32_t slot_ = 0, generation_ = 0;
};
