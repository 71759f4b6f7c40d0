#pragma once
// What the back key does in a scene.
#include "platform/reflect/TypeRegistry.h"

enum class BackType { Defult = 0, Quit = 1, Title = 2, EXP = 3 };
TOYCLAW_ENUM_NAMES(BackType, "Defult", "Quit", "Title", "EXP")
