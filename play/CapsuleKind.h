#pragma once
// What a ball gives the player when it reaches the top of the claw's rise.
// PayToyBall is a second look of the toy ball and counts as ToyBall everywhere.
#include "platform/reflect/TypeRegistry.h"

enum class CapsuleKind { ToyBall, CoinBall, Coin, PropBall, PayToyBall };
TOYCLAW_ENUM_NAMES(CapsuleKind, "ToyBall", "CoinBall", "Coin", "PropBall", "PayToyBall")
