#pragma once
#include <string>
#include <variant>

// The one argument a scene-bound call may carry.
using Arg = std::variant<std::monostate, bool, int, float, std::string>;

enum class ArgKind { None, Bool, Int, Float, String };
