/*
 * Gives game code free functions for gravity, step length, overlap tests and raycasts, which
 * forward to the PhysicsModule of the current runtime. The module is looked up on each call and
 * nothing is cached here, so the functions follow whichever runtime is current. The queries leave
 * the choice about triggers to the module's default argument.
 */
#pragma once
// Shortcuts to the current runtime's physics, for game code.
#include "platform/physics/PhysicsModule.h"

namespace Physics {
inline PhysicsModule& Module() { return Runtime::Current().Module<PhysicsModule>(); }
inline float StepLength() { return Module().stepLength(); }
inline Vec2 Gravity() { return Module().gravity(); }
inline Collider2D* OverlapPoint(Vec2 p) { return Module().OverlapPoint(p); }
inline std::vector<Collider2D*> OverlapPointAll(Vec2 p) { return Module().OverlapPointAll(p); }
inline Collider2D* OverlapCircle(Vec2 c, float r) { return Module().OverlapCircle(c, r); }
inline std::vector<Collider2D*> OverlapCircleAll(Vec2 c, float r) { return Module().OverlapCircleAll(c, r); }
inline Collider2D* OverlapBox(Vec2 c, Vec2 size, float angle = 0) { return Module().OverlapBox(c, size, angle); }
inline std::vector<Collider2D*> OverlapBoxAll(Vec2 c, Vec2 size, float angle = 0) {
    return Module().OverlapBoxAll(c, size, angle);
}
inline std::optional<RaycastHit2D> Raycast(Vec2 origin, Vec2 direction, float distance = 1e6f) {
    return Module().Raycast(origin, direction, distance);
}
}  // namespace Physics
