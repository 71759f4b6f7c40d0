#pragma once
// Everything drawn in a frame, as textured triangles: sprites, text, meshes, lines, particles,
// skeletons and widgets all become draw commands; a backend sorts and draws them.
#include <cstdint>
#include <span>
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

// The commands are kept from frame to frame and refilled: a renderer that fills the one Add
// gives it draws without making new arrays once the game has settled.
class DrawList {
public:
    void Submit(DrawCommand command) {
        DrawCommand& d = Slot();
        d = std::move(command);
        d.sequence = next_++;
    }
    // A new command to fill in place: every field as a fresh one's, its arrays empty (with the
    // room they had). Valid until the next Add or Submit. A command that says how much it will
    // hold takes the arrays of a slot not yet used this frame that have that room (a small one
    // leaves big arrays to the commands further on), so big arrays stay in the list wherever
    // the big commands land from frame to frame; one that says nothing keeps its slot's.
    DrawCommand& Add(size_t vertices = 0, size_t indices = 0);
    // Add, filled as a quad (as Quad makes it).
    DrawCommand& AddQuad(const Vec2 corners[4], Vec2 uvMin, Vec2 uvMax, Color color, TextureId texture);
    // Takes back the command added last (one that turned out to draw nothing).
    void DropLast() {
        if (count_ > 0) --count_, --next_;
    }
    // A quad from four corners (bottom-left, bottom-right, top-right, top-left) and a uv rect.
    static DrawCommand Quad(const Vec2 corners[4], Vec2 uvMin, Vec2 uvMax, Color color, TextureId texture);
    std::span<const DrawCommand> commands() const { return {commands_.data(), count_}; }
    // Commands in draw order for one pass, into `out` (its room kept).
    void Sorted(DrawPass pass, std::vector<const DrawCommand*>& out) const;
    std::vector<const DrawCommand*> Sorted(DrawPass pass) const {
        std::vector<const DrawCommand*> out;
        Sorted(pass, out);
        return out;
    }
    void Clear() {
        count_ = 0;
        next_ = 0;
    }

private:
    static constexpr size_t kSlotVertices = 16;
    DrawCommand& Slot() {
        if (count_ == commands_.size()) NewSlot();
        return commands_[count_++];
    }
    // A new slot at the end starts with room for a few quads (a sprite is one, a skeleton's
    // run of parts that share a picture a few), rather than growing a vertex at a time.
    DrawCommand& NewSlot() {
        DrawCommand& d = commands_.emplace_back();
        d.vertices.reserve(kSlotVertices);
        d.indices.reserve(kSlotVertices / 4 * 6);
        return d;
    }
    std::vector<DrawCommand> commands_;  // the first count_ are this frame's
    mutable std::vector<const DrawCommand*> scratch_;  // for sorting
    size_t count_ = 0;
    uint64_t next_ = 0;
};
