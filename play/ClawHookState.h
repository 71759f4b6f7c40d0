#pragma once
// The claw's movement state and the outcome of the current drop.
#include "platform/reflect/TypeRegistry.h"

enum class ClawHookState { Normal, LeftMove, RightMove, Clawing };
TOYCLAW_ENUM_NAMES(ClawHookState, "Normal", "LeftMove", "RightMove", "Clawing")

// Normal: the drop is still undecided.
enum class CatchState { Normal, CatchBall, CatchEmpty };
TOYCLAW_ENUM_NAMES(CatchState, "Normal", "CatchBall", "CatchEmpty")
