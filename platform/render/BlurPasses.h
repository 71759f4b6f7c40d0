#pragma once
// The work both backends share for a blur layer: the pixels under the command, and a copy of
// them shrunk and box-blurred three times each way (close to a Gaussian, and cheap).
#include <cstdint>
#include <vector>

#include "platform/render/DrawList.h"
#include "platform/render/RenderBackend.h"

namespace BlurPasses {

constexpr int kScale = 4;  // the blurred copy is a quarter the size; its upscale smooths it further

struct PixelRect {
    int x0 = 0, y0 = 0, x1 = 0, y1 = 0;  // end exclusive
    int width() const { return x1 - x0; }
    int height() const { return y1 - y0; }
};

// The command's bounds in pixels of a width x height screen; false when nothing is inside.
bool Bounds(const DrawCommand& c, const RenderView& view, int width, int height, PixelRect& out);

// `area` of the RGBA picture `src` (rows `srcWidth` pixels) averaged in kScale blocks into a
// sw x sh picture in `small`, then blurred by the command's radius; `tmp` is scratch.
void ShrinkAndBlur(const uint8_t* src, int srcWidth, const PixelRect& area, int sw, int sh, float blurRadius,
                   float pixelsPerUnit, std::vector<uint8_t>& small, std::vector<uint8_t>& tmp);

}  // namespace BlurPasses
