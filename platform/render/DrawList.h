#pragma once
// Everything drawn in a frame, as textured triangles: sprites, text, meshes, lines, particles,
// skeletons and widgets all become draw commands; a backend sorts and draws them.
#include <cstdint>
#include <vector>

#include "platform/core/Math.h"

using TextureId = uint32_t;  // 0 draws untextured (plain vertex colour)

struct Vertex {
    Vec2 position;  // world units (World pass) or interface units (Overlay pass)
    Vec2 uv;        // 0..1 in the texture
    Color color;    // multiplied with the texture, straight alpha
};

enum class DrawPass { World, Overlay };
enum class BlendMode { Alpha, Additive };

struct DrawCommand {
    DrawPass pass = DrawPass::World;
    int layer = 0;   // sorting layer, then order: lower draws first
    int order = 0;
    float depth = 0;  // ties: larger z (further away) draws first
    uint64_t sequence = 0;  // set by Submit: ties after that keep submission order
    TextureId texture = 0;
    BlendMode blend = BlendMode::Alpha;
    std::vector<Vertex> vertices;
    std::vector<int> indices;  // triangles; empty means vertices are already triangles
    // A blur layer: blurs what is drawn below it, inside the command's vertices' bounds.
    float blurRadius = 0;
    // Screen-space clip rectangle in pixels (x, y, w, h from the top-left); w <= 0: none.
    float clip[4] = {0, 0, 0, 0};
};

class DrawList {
public:
    void Submit(DrawCommand command) {
        command.sequence = next_++;
        commands_.push_back(std::move(command));
    }
    // A quad from four corners (bottom-left, bottom-right, top-right, top-left) and a uv rect.
    static DrawCommand Quad(const Vec2 corners[4], Vec2 uvMin, Vec2 uvMax, Color color, TextureId texture);
    const std::vector<DrawCommand>& commands() const { return commands_; }
    // Commands in draw order for one pass.
    std::vector<const DrawCommand*> Sorted(DrawPass pass) const;
    void Clear() {
        commands_.clear();
        next_ = 0;
    }

private:
    std::vector<DrawCommand> commands_;
    uint64_t next_ = 0;
};
