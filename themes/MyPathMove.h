#pragma once
// Flies a transform (a theme event's saucer, drone, cloud, whale...) along waypoints placed
// in the scene: the whole path as one tween, or leg by leg with a pause of `delay` at the
// start of every leg. Waypoints are read by their local positions.
#include <vector>

#include "platform/objects/GameObject.h"
#include "platform/tween/Ease.h"
#include "platform/tween/Tween.h"
#include "platform/tween/TweenOptions.h"

class MyPathMove : public Behaviour {
public:
    std::vector<Ref<Transform>> paths;
    bool onFirstPoint = true;
    float duration = 1.5f;  // the whole path's tween, or each leg's
    float delay = 0;        // before the tween, or before each leg
    Ease ease = Ease::Linear;
    int loopTime = 1;
    TweenUpdate updateType = TweenUpdate::Normal;
    PathType pathType = PathType::CatmullRom;
    int pathResolution = 10;
    LoopType loopType = LoopType::Yoyo;
    PathMode pathMode = PathMode::Ignore;
    float towardsRatio = 0;  // look-ahead along the path for the orientation
    int intervalPath = 2;    // waypoints per leg
    int legStart = 0;        // first waypoint of the next leg

    // The path tween last started (inactive once it ends).
    Tween pathTween;

    static void Describe(Description<MyPathMove>& d);

    // One tween over all waypoints.
    void MoveAlongPath(Transform* target);
    // Legs of intervalPath waypoints, one after the other. A last leg with fewer waypoints
    // runs with what there is.
    void MoveBySegments(Transform* target);

private:
    bool Waypoints(int first, int last, std::vector<Vec3>& out);
    void StartPathTween(Transform& target, std::vector<Vec3> points);
    Sequence Legs(Ref<Transform> target);
};
