#pragma once
// Sprites by name for widgets and skeletons: which texture, which part of it, how big.
// By default the rendering module's sprite store (baked atlases) and texture store answer;
// tests and tools may give their own resolver.
#include <functional>
#include <string>

#include "platform/RuntimeModule.h"
#include "platform/render/DrawList.h"

class Runtime;

struct SpriteFrame {
    std::string atlas;  // the family it was baked in
    TextureId texture = 0;
    Vec2 uvMin{0, 0}, uvMax{1, 1};  // uv y runs down the image, as in DrawList::Quad
    Vec2 pixelSize{0, 0};           // in atlas pixels
    Vec2 pivot{0.5f, 0.5f};         // from the bottom-left, 0..1
    float ppu = 100;                // atlas pixels per world unit
    float density = 1;              // atlas pixels per design pixel
    // Size in world units, as a sprite renderer draws it.
    Vec2 worldSize() const { return pixelSize / (ppu * density); }
    // Size in interface units (one design pixel each).
    Vec2 interfaceSize() const { return pixelSize / density; }
};

class SpriteFrames : public RuntimeModule {
public:
    static constexpr FramePlace kFramePlace = FramePlace::SpriteFrames;

    using Resolver = std::function<bool(const std::string& name, SpriteFrame& out)>;
    // A picture by path: its texture and its size in pixels; 0 when it cannot be read.
    using TextureLoader = std::function<TextureId(const std::string& path, Vec2& pixelSize)>;
    explicit SpriteFrames(Runtime& rt) : rt_(rt) {}
    void SetResolver(Resolver r) { resolver_ = std::move(r); }
    void SetTextureLoader(TextureLoader l) { textureLoader_ = std::move(l); }
    // False (with one warning per name) when no sprite has that name.
    bool Find(const std::string& name, SpriteFrame& out);
    // Changes whenever an answer of Find may have changed, so a caller may keep answers
    // while it stays; -1 while a resolver answers (its answers are never kept).
    int generation();
    TextureId LoadTexture(const std::string& path, Vec2& pixelSize);

private:
    Runtime& rt_;
    Resolver resolver_;
    TextureLoader textureLoader_;
    std::vector<std::string> warned_;
};
