#pragma once
#include "platform/reflect/TypeRegistry.h"

// How MgrLevel changes scenes: with or without fades, through the scene "Loading", streamed
// from the scene's archive, with the target held until the screen is white.
enum class LoadMode {
    Default = 0,
    FadeAsync = 1,
    StreamAsync = 2,
    StreamFadeAsync = 3,
    LoadingFadeAsync = 4,
    LoadingStreamFadeAsync = 5,
    LoadingCacheStreamFadeAsync = 6,
    LoadingCacheStreamFadeInAsync = 7,
};
TOYCLAW_ENUM_NAMES(LoadMode, "Default", "FadeAsync", "StreamAsync", "StreamFadeAsync", "LoadingFadeAsync",
                   "LoadingStreamFadeAsync", "LoadingCacheStreamFadeAsync", "LoadingCacheStreamFadeInAsync")
