#pragma once
// A mesh of the game's own: local vertices with uvs, colours and triangles, textured by an
// atlas sprite (uvs run 0..1 across the sprite) or by a picture, or plain.
#include <string>
#include <vector>

#include "platform/reflect/TypeRegistry.h"
#include "platform/render/Renderer.h"
#include "platform/tween/ColorTarget.h"

class MeshRenderer : public Renderer, public ColorTarget {
public:
    std::vector<Vec3> vertices;
    std::vector<Vec2> uvs;        // 0..1, v from the bottom; missing ones read 0
    std::vector<Color> colors;    // per vertex; missing ones read white
    std::vector<int> triangles;   // three indices each
    std::string sprite;           // an atlas sprite, or
    std::string texture;          // a picture by path in the content folder
    Color color = Color::White(); // tints the whole mesh
    BlendMode blend = BlendMode::Alpha;

    static void Describe(Description<MeshRenderer>& d);
    Color GetColor() const override { return color; }
    void SetColor(Color c) override { color = c; }

    void Submit(DrawList& list, const Camera& camera) override;
    Bounds2D WorldBounds() const override;
};
