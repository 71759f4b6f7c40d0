#pragma once
// Splits an outline into convex pieces that the physics engine can take: at most maxVertices
// corners each, none degenerate. Convex outlines stay whole when small enough.
#include <vector>

#include "platform/core/Math.h"

namespace PolygonPieces {
std::vector<std::vector<Vec2>> Split(std::vector<Vec2> outline, int maxVertices);
}
