#pragma once
// Where a frame's draw commands turn into pixels. A pass maps its units to screen pixels with
// a View; the backend draws sorted commands in order and can read back what it drew.
#include <cstdint>
#include <vector>

#include "platform/render/DrawList.h"

struct RenderView {
    Vec2 center;             // units at the middle of the screen
    float pixelsPerUnit = 1;
    Vec2 screen{1280, 720};  // pixels
    // Pixels from the top-left (SDL's way) of a point in the pass's units.
    Vec2 ToPixels(Vec2 p) const {
        return {(p.x - center.x) * pixelsPerUnit + screen.x / 2, screen.y / 2 - (p.y - center.y) * pixelsPerUnit};
    }
};

class RenderBackend {
public:
    virtual ~RenderBackend() = default;
    virtual int width() const = 0;
    virtual int height() const = 0;
    virtual void Begin(Color clear) = 0;
    virtual void Draw(const std::vector<const DrawCommand*>& commands, const RenderView& view) = 0;
    virtual void End() = 0;
    // What was drawn, as RGBA rows from the top.
    virtual bool ReadPixels(std::vector<uint8_t>& rgba) = 0;
    // Draw calls made in the last frame (for benchmarks and tests).
    int drawCalls = 0;
};
