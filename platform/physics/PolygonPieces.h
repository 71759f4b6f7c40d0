#pragma once
// Splits an outline into convex pieces that the physics engine can take: at most maxVertices
// corners each, none degenerate. Convex outlines stay whole when small enough.
#include <vector>

#include "platform/core/Math.h"
#include "platform/physics/ColliderShapes.h"

namespace PolygonPieces {
// Adds the pieces to out as polygons; work is room to work in, kept by the caller so that a
// split allocates nothing once both have grown.
void Split(const std::vector<Vec2>& outline, int maxVertices, ColliderShapes& out, std::vector<Vec2>& work);
}
