#pragma once
// Draws one atlas sprite at its object's transform: tinted, flipped, sorted, and optionally
// sliced in nine (panels keep their corners while stretching) or tiled over a size.
#include <string>
#include <vector>

#include "platform/reflect/TypeRegistry.h"
#include "platform/render/Renderer.h"
#include "platform/render/SpriteFrameTarget.h"
#include "platform/tween/ColorTarget.h"

struct Sprite;

enum class SpriteDrawMode { Simple, Sliced, Tiled };
TOYCLAW_ENUM_NAMES(SpriteDrawMode, "Simple", "Sliced", "Tiled")

class SpriteRenderer : public Renderer, public SpriteFrameTarget, public ColorTarget {
public:
    std::string sprite;
    std::string atlas;  // the atlas family for flip-books; "": the current sprite's
    Color color = Color::White();
    bool flipX = false, flipY = false;
    SpriteDrawMode drawMode = SpriteDrawMode::Simple;
    Vec2 size{1, 1};  // world size for sliced and tiled drawing
    // Sliced borders in sprite pixels: left, bottom, right, top.
    std::vector<float> border;

    static void Describe(Description<SpriteRenderer>& d);

    void SetSprite(const std::string& name) { sprite = name; }
    // ColorTarget: tweens of colour and alpha.
    Color GetColor() const override { return color; }
    void SetColor(Color c) override { color = c; }
    // The sprite found for the current name (null when missing).
    const Sprite* resolved();
    // Size in world units before scaling: the sprite's, or `size` when sliced or tiled.
    Vec2 drawSize();

    void Submit(DrawList& list, const Camera& camera) override;
    Bounds2D WorldBounds() const override;
    void ReadArtAhead(const Bounds2D* view) override;

    // SpriteFrameTarget.
    const std::string& spriteName() const override { return sprite; }
    void SetSpriteName(const std::string& name) override { sprite = name; }
    std::string atlasName() const override;
    float alpha() const override { return color.a; }
    void SetAlpha(float a) override { color.a = a; }
    void MakePixelPerfect() override;

private:
    const Sprite* cached_ = nullptr;
    std::string missedName_;  // the name last looked up in vain
    int cachedGeneration_ = -1;
};
