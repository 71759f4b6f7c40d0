#pragma once
// Settings shared by value tweens: how loops repeat, when a tween advances, how a rotation
// travels, and the shape and orientation of path tweens.
#include "platform/reflect/TypeRegistry.h"

// Restart: every loop from the start. Yoyo: forth, then back. Incremental: each loop goes on
// from where the last one ended, by the same change.
enum class LoopType { Restart, Yoyo, Incremental };
TOYCLAW_ENUM_NAMES(LoopType, "Restart", "Yoyo", "Incremental")

// Normal: with the frame, in scaled time. Fixed: with each physics step. Unscaled: with the
// frame, in real time (runs on while the time scale is 0).
enum class TweenUpdate { Normal, Fixed, Unscaled };
TOYCLAW_ENUM_NAMES(TweenUpdate, "Normal", "Fixed", "Unscaled")

// Fast: the short way round each axis. FastBeyond360: the Euler angles as given, so 360 turns
// once. WorldAxisAdd / LocalAxisAdd: the angles are added to the current rotation, about the
// world's or the object's own axes.
enum class RotateMode { Fast, FastBeyond360, WorldAxisAdd, LocalAxisAdd };
TOYCLAW_ENUM_NAMES(RotateMode, "Fast", "FastBeyond360", "WorldAxisAdd", "LocalAxisAdd")

// Straight segments, or a Catmull-Rom spline through the points.
enum class PathType { Linear, CatmullRom };
TOYCLAW_ENUM_NAMES(PathType, "Linear", "CatmullRom")

// How a path tween turns its object towards the way ahead. Ignore: not at all. Full3D: its
// forward (Z) axis looks ahead, Y up. TopDown2D: turns about Z so its up (Y) axis points ahead.
// Sidescroller2D: turns about Z so its right (X) axis points ahead, flipping about Y when the
// path goes left, so it stays upright.
enum class PathMode { Ignore, Full3D, TopDown2D, Sidescroller2D };
TOYCLAW_ENUM_NAMES(PathMode, "Ignore", "Full3D", "TopDown2D", "Sidescroller2D")
