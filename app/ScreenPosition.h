#pragma once
// Where an object is drawn, in screen pixels from the top-left (what --dump reports).
// Interface objects (under a UIRoot, or widgets) draw on the overlay pass, whose units the
// root maps onto the screen; everything else draws through the main camera.
#include <optional>

#include "platform/core/Math.h"

class GameObject;
class Runtime;

std::optional<Vec2> ScreenPosition(Runtime& rt, const GameObject& object);
