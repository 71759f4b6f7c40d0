#pragma once
// The built-in resource folders, by category.
#include "platform/reflect/TypeRegistry.h"

enum class ResourceRoot { Root = 0, JsonRoot = 1, PrefabRoot = 2, AnimationRoot = 3, TextureRoot = 4, AudioRoot = 5 };
TOYCLAW_ENUM_NAMES(ResourceRoot, "Root", "JsonRoot", "PrefabRoot", "AnimationRoot", "TextureRoot", "AudioRoot")
