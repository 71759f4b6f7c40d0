/*
 * Moves a target along waypoints, either as one tween over the whole path or as a chain of legs.
 * Both ways collect local positions through Waypoints and hand them to StartPathTween, which
 * applies the shared easing, loop, delay and update settings. The leg way runs in the Legs
 * sequence, with legStart marking where the next leg begins.
 */
#include "themes/MyPathMove.h"

#include <algorithm>

#include "platform/Runtime.h"

TOYCLAW_REGISTER(MyPathMove);

void MyPathMove::Describe(Description<MyPathMove>& d) {
    d.Field("paths", &MyPathMove::paths);
    d.Field("onFirstPoint", &MyPathMove::onFirstPoint);
    d.Field("duration", &MyPathMove::duration);
    d.Field("delay", &MyPathMove::delay);
    d.Field("ease", &MyPathMove::ease);
    d.Field("loopTime", &MyPathMove::loopTime);
    d.Field("updateType", &MyPathMove::updateType);
    d.Field("pathType", &MyPathMove::pathType);
    d.Field("pathResolution", &MyPathMove::pathResolution);
    d.Field("loopType", &MyPathMove::loopType);
    d.Field("pathMode", &MyPathMove::pathMode);
    d.Field("towardsRatio", &MyPathMove::towardsRatio);
    d.Field("intervalPath", &MyPathMove::intervalPath);
    d.Field("legStart", &MyPathMove::legStart);
}

// Collects first to last, both included, and stops at the end of the list. A missing waypoint is
// skipped with a warning, so the path runs straight on to the next one present; false means that
// nothing was left.
bool MyPathMove::Waypoints(int first, int last, std::vector<Vec3>& out) {
    out.clear();
    for (int i = first; i <= last && i < static_cast<int>(paths.size()); ++i) {
        if (Transform* p = paths[static_cast<size_t>(i)].get())
            out.push_back(p->localPosition());
        else
            runtime().log().Warning("MyPathMove: " + transform().Path() + " waypoint " + std::to_string(i) +
                                    " is missing; skipped");
    }
    return !out.empty();
}

void MyPathMove::StartPathTween(Transform& target, std::vector<Vec3> points) {
    pathTween = Tween::LocalPath(target, std::move(points), duration, pathType, pathMode, pathResolution);
    pathTween.SetEase(ease).SetLoops(loopTime, loopType).SetDelay(delay).SetUpdate(updateType);
    // The look-ahead serves to turn the target along the path, so it is set only when the mode
    // orients it.
    if (pathMode != PathMode::Ignore) pathTween.SetLookAhead(towardsRatio);
}

void MyPathMove::MoveAlongPath(Transform* target) {
    if (!target) {
        runtime().log().Warning("MyPathMove: " + transform().Path() + " has no target to move");
        return;
    }
    std::vector<Vec3> points;
    if (!Waypoints(0, static_cast<int>(paths.size()) - 1, points)) {
        runtime().log().Warning("MyPathMove: " + transform().Path() + " has no waypoints");
        return;
    }
    // The first point must be read before the list is moved into the tween on the next step.
    if (onFirstPoint) target->SetLocalPosition(points.front());
    StartPathTween(*target, std::move(points));
}

void MyPathMove::MoveBySegments(Transform* target) {
    if (!target) {
        runtime().log().Warning("MyPathMove: " + transform().Path() + " has no target to move");
        return;
    }
    // A step below 1 would keep legStart from advancing, and the loop in Legs would not reach its
    // end.
    if (intervalPath < 1) {
        runtime().log().Warning("MyPathMove: " + transform().Path() + " intervalPath must be at least 1");
        return;
    }
    if (paths.empty()) {
        runtime().log().Warning("MyPathMove: " + transform().Path() + " has no waypoints");
        return;
    }
    // A new flight replaces one still on its way, the leg in motion too.
    StopSequence("MoveBySegments");
    // Stopping the sequence does not stop the tween it started, so that is killed separately.
    // Otherwise two tweens would pull at the same target.
    pathTween.Kill();
    legStart = 0;
    if (onFirstPoint) {
        if (Transform* first = paths.front().get()) target->SetLocalPosition(first->localPosition());
    }
    StartSequence("MoveBySegments", Legs(Ref<Transform>(target)));
}

// Runs the legs in turn, and gives up between legs if the target has gone meanwhile.
Sequence MyPathMove::Legs(Ref<Transform> target) {
    int lastIndex = static_cast<int>(paths.size()) - 1;
    while (target) {
        std::vector<Vec3> points;
        // Neighbouring legs share a waypoint, so the flight has no gaps. With 6 waypoints and an
        // interval of 2 the legs are 0 to 2, 2 to 4 and, cut short by the last index, 4 to 5.
        if (Waypoints(legStart, std::min(legStart + intervalPath, lastIndex), points))
            StartPathTween(*target, std::move(points));
        legStart += intervalPath;
        // The tween waits out its own delay before moving, so a leg takes both times together. A
        // leg without usable waypoints still takes this long.
        double wait = static_cast<double>(duration) + static_cast<double>(delay);
        // The wait must run on the same clock as the tween, or the legs would drift apart when
        // game time is slowed or paused.
        if (updateType == TweenUpdate::Unscaled)
            co_await RealSeconds(wait);
        else
            co_await Seconds(wait);
        if (legStart >= lastIndex) co_return;
    }
}
