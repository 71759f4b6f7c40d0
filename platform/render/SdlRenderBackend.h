#pragma once
// Both backends: SDL_Renderer with SDL_RenderGeometry, either the window's renderer or a
// software renderer drawing on a memory surface (needs no video driver: headless pictures).
#include <memory>
#include <unordered_map>

#include "platform/render/RenderBackend.h"

class TextureStore;

class SdlRenderBackend : public RenderBackend {
public:
    // A software renderer on its own surface of w x h pixels.
    static std::unique_ptr<SdlRenderBackend> MakeSoftware(TextureStore& textures, int w, int h);
    // The window's renderer (an SDL_Renderer*, not owned).
    static std::unique_ptr<SdlRenderBackend> ForRenderer(TextureStore& textures, void* sdlRenderer);
    ~SdlRenderBackend() override;

    int width() const override;
    int height() const override;
    void Begin(Color clear) override;
    void Draw(const std::vector<const DrawCommand*>& commands, const RenderView& view) override;
    void End() override;
    bool ReadPixels(std::vector<uint8_t>& rgba) override;
    bool software() const;

private:
    struct State;
    explicit SdlRenderBackend(TextureStore& textures);
    void DrawOne(const DrawCommand& c, const RenderView& view);
    void Blur(const DrawCommand& c, const RenderView& view);
    void* TextureFor(uint32_t id);
    TextureStore& textures_;
    std::unique_ptr<State> s_;
};
