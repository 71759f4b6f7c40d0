#pragma once
// Where assets come from when a caller asks for source Auto: built-in resources or archives.
#include "platform/reflect/TypeRegistry.h"

enum class AssetSource { Resource = 0, Bundle = 1 };
TOYCLAW_ENUM_NAMES(AssetSource, "Resource", "Bundle")
