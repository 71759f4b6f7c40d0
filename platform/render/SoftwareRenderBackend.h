#pragma once
// The headless backend: our own triangle rasteriser on an RGBA picture in memory. SDL's
// software renderer fills each blended triangle through a temporary surface (about 50 ns a
// pixel here), too slow for --draw; this one is exact (sub-pixel fixed point, one owner per
// shared edge), deterministic, and samples textures nearest, in straight alpha.
#include <memory>
#include <vector>

#include "platform/render/RenderBackend.h"

class TextureStore;

class SoftwareRenderBackend : public RenderBackend {
public:
    SoftwareRenderBackend(TextureStore& textures, int width, int height);

    int width() const override { return w_; }
    int height() const override { return h_; }
    void Begin(Color clear) override;
    void Draw(const std::vector<const DrawCommand*>& commands, const RenderView& view) override;
    void End() override {}
    bool ReadPixels(std::vector<uint8_t>& rgba) override;
    const std::vector<uint8_t>& pixels() const { return px_; }

private:
    struct Corner {
        Vec2 p, uv;
        Color c;
    };
    struct Clip {
        int x0, y0, x1, y1;
    };
    void Triangle(const Corner& a, const Corner& b, const Corner& c, const uint8_t* tex, int tw, int th, int pitch,
                  bool additive, const Clip& clip);
    void Blur(const DrawCommand& c, const RenderView& view);
    TextureStore& textures_;
    int w_, h_;
    std::vector<uint8_t> px_;
    std::vector<uint8_t> small_, tmp_;
};
