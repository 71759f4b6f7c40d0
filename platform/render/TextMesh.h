#pragma once
// Text in the world: UTF-8 lines in the game's rounded font, sized in world units, aligned
// and anchored about the object, tinted, with an optional outline. Each line is rendered
// once into a picture of its own and drawn again until the text, size or outline changes.
#include <string>
#include <vector>

#include "platform/reflect/TypeRegistry.h"
#include "platform/render/Renderer.h"
#include "platform/tween/ColorTarget.h"

class Runtime;

enum class TextAlignment { Left, Center, Right };
TOYCLAW_ENUM_NAMES(TextAlignment, "Left", "Center", "Right")
enum class TextAnchor { UpperLeft, UpperCenter, UpperRight, MiddleLeft, MiddleCenter, MiddleRight, LowerLeft, LowerCenter, LowerRight };
TOYCLAW_ENUM_NAMES(TextAnchor, "UpperLeft", "UpperCenter", "UpperRight", "MiddleLeft", "MiddleCenter", "MiddleRight",
                   "LowerLeft", "LowerCenter", "LowerRight")

class TextMesh : public Renderer, public ColorTarget {
public:
    std::string text;
    float fontSize = 0.5f;  // line height in world units
    TextAlignment alignment = TextAlignment::Left;
    TextAnchor anchor = TextAnchor::UpperLeft;
    Color color = Color::White();
    float outlineWidth = 0;  // world units; 0: none
    Color outlineColor = Color::Black();
    // Pixels of text per world unit for Measure (drawing uses the camera's).
    float pixelsPerUnit = 100;

    static void Describe(Description<TextMesh>& d);
    ~TextMesh() override;

    void SetText(const std::string& t) { text = t; }
    Color GetColor() const override { return color; }
    void SetColor(Color c) override { color = c; }

    void Submit(DrawList& list, const Camera& camera) override;
    Bounds2D WorldBounds() const override;
    // Size of the text block in world units (after the last draw or Measure).
    Vec2 blockSize() const { return block_; }
    // Renders the lines now (at `pixelsPerUnit`) so that blockSize is known.
    void Measure() { Build(pixelsPerUnit); }

private:
    struct Line {
        uint32_t fill = 0, outline = 0;
        int w = 0, h = 0, ow = 0, oh = 0;
    };
    void Build(float ppu);
    void ReleaseLines();
    Runtime* rt_ = nullptr;  // kept for releasing the pictures when destroyed
    std::vector<Line> lines_;
    std::string builtText_;
    std::string line_;           // Build's, kept
    std::vector<uint8_t> rgba_;  // Build's, kept
    int builtPx_ = -1, builtOutline_ = -1;
    int lineSkip_ = 0;
    float builtPpu_ = 1;
    Vec2 block_;
};
