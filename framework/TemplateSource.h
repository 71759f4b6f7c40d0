#pragma once
#include "platform/reflect/TypeRegistry.h"

// Where a template comes from: Auto follows the root's _AssetType.
enum class TemplateSource { Auto = 0, Resources = 1, Bundle = 2 };
TOYCLAW_ENUM_NAMES(TemplateSource, "Auto", "Resources", "Bundle")
