/*
 * Turns the component's vertex, uv, colour and triangle lists into one draw command, and measures
 * the mesh for its bounds. Submit settles the texture first, then maps the vertices to the world,
 * then copies the triangles. That order matters: a sprite or picture that cannot be found ends the
 * call before anything is added to the draw list.
 */
#include "platform/render/MeshRenderer.h"

#include "platform/Runtime.h"
#include "platform/render/LocalToWorld.h"
#include "platform/render/SpriteStore.h"
#include "platform/render/TextureStore.h"

TOYCLAW_REGISTER(MeshRenderer);

void MeshRenderer::Describe(Description<MeshRenderer>& d) {
    d.Field("vertices", &MeshRenderer::vertices);
    d.Field("uvs", &MeshRenderer::uvs);
    d.Field("colors", &MeshRenderer::colors);
    d.Field("triangles", &MeshRenderer::triangles);
    d.Field("sprite", &MeshRenderer::sprite).Names(AssetKind::Sprite);
    d.Field("texture", &MeshRenderer::texture).Names(AssetKind::Texture);
    d.Field("color", &MeshRenderer::color);
    d.Field("sortingLayer", &MeshRenderer::sortingLayer);
    d.Field("sortingOrder", &MeshRenderer::sortingOrder);
}

void MeshRenderer::Submit(DrawList& list, const Camera&) {
    if (vertices.empty() || triangles.size() < 3) return;
    Vec2 uvLo{0, 0}, uvHi{1, 1};
    TextureId tex = 0;
    // A sprite wins over a texture when both are set, and narrows the uvs to its own rectangle.
    if (!sprite.empty()) {
        const Sprite* s = runtime().Module<SpriteStore>().Find(sprite);
        if (!s) return;
        tex = s->texture;
        uvLo = s->uvMin, uvHi = s->uvMax;
    } else if (!texture.empty()) {
        tex = runtime().Module<TextureStore>().Load(texture);
        if (!tex) return;
    }
    LocalToWorld m = LocalToWorld::Of(transform());
    DrawCommand& d = list.Add();
    d.texture = tex;
    d.blend = blend;
    d.layer = sortingLayer;
    d.order = sortingOrder;
    d.depth = m.z;
    d.vertices.reserve(vertices.size());
    // For a sprite spanning v 0.25 to 0.5, a mesh v of 0 gives 0.5 and a mesh v of 1 gives 0.25.
    for (size_t i = 0; i < vertices.size(); ++i) {
        Vec2 uv = i < uvs.size() ? uvs[i] : Vec2{};
        Color c = (i < colors.size() ? colors[i] : Color::White()) * color;
        // Mesh v runs up; the picture's runs down.
        d.vertices.push_back({m(vertices[i].xy()), {uvLo.x + (uvHi.x - uvLo.x) * uv.x, uvHi.y - (uvHi.y - uvLo.y) * uv.y}, c});
    }
    int n = static_cast<int>(vertices.size());
    // One or two indices left over at the end are ignored.
    for (size_t i = 0; i + 2 < triangles.size(); i += 3) {
        int a = triangles[i], b = triangles[i + 1], c = triangles[i + 2];
        if (a < 0 || b < 0 || c < 0 || a >= n || b >= n || c >= n) continue;  // a bad index drops its triangle
        d.indices.insert(d.indices.end(), {a, b, c});
    }
    // With no triangle left, the command added above is taken back.
    if (d.indices.empty()) list.DropLast();
}

Bounds2D MeshRenderer::WorldBounds() const {
    if (vertices.empty()) return {{1, 1}, {-1, -1}, true};
    LocalToWorld m = LocalToWorld::Of(transform());
    Bounds2D b;
    // Vertices that no triangle uses still widen the box.
    for (auto& v : vertices) Encapsulate(b, m(v.xy()));
    return b;
}
