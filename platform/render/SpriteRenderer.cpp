/*
 * Turns a sprite name, size, draw mode and colour into one draw command of textured quads, and
 * works out the same rectangle's world bounds. Drawing, measuring and bounds go through
 * resolved(), which looks the name up in the sprite store and remembers the answer until the name
 * or the store's generation changes. Submit picks a single quad, a nine-part grid or repeated
 * tiles, and AddQuad maps each piece to the world. ReadArtAhead asks the store to prepare the
 * picture before it is drawn.
 */
#include "platform/render/SpriteRenderer.h"

#include "platform/Runtime.h"
#include "platform/render/LocalToWorld.h"
#include "platform/render/SpriteStore.h"

TOYCLAW_REGISTER(SpriteRenderer);

void SpriteRenderer::Describe(Description<SpriteRenderer>& d) {
    d.Field("sprite", &SpriteRenderer::sprite).Names(AssetKind::Sprite);
    d.Field("atlas", &SpriteRenderer::atlas);
    d.Field("color", &SpriteRenderer::color);
    d.Field("sortingLayer", &SpriteRenderer::sortingLayer);
    d.Field("sortingOrder", &SpriteRenderer::sortingOrder);
    d.Field("flipX", &SpriteRenderer::flipX);
    d.Field("flipY", &SpriteRenderer::flipY);
    d.Field("drawMode", &SpriteRenderer::drawMode);
    d.Field("size", &SpriteRenderer::size);
    d.Field("border", &SpriteRenderer::border);
    d.Operation("SetSprite", &SpriteRenderer::SetSprite);
}

const Sprite* SpriteRenderer::resolved() {
    SpriteStore& store = runtime().Module<SpriteStore>();
    // A found sprite's own name is the name it was found by, so only a name that finds
    // nothing is copied: a renderer made in play copies no sprite name.
    bool fresh = cachedGeneration_ == store.generation();  // else the sprite may be gone
    // The generation is tested first, so a remembered pointer from an older one is replaced
    // without being read. A miss is remembered by name, which spares a missing or empty name a new
    // search on each call.
    if (!fresh || !(cached_ ? cached_->name == sprite : missedName_ == sprite)) {
        cachedGeneration_ = store.generation();
        cached_ = sprite.empty() ? nullptr : store.Find(sprite);
        if (cached_) missedName_.clear();
        else missedName_ = sprite;
    }
    return cached_;
}

Vec2 SpriteRenderer::drawSize() {
    const Sprite* s = resolved();
    // Only Simple mode takes its size from the sprite; the others use the size field even when no
    // sprite is found.
    if (drawMode != SpriteDrawMode::Simple) return size;
    return s ? s->size : Vec2{};
}

std::string SpriteRenderer::atlasName() const {
    if (!atlas.empty()) return atlas;
    // The cast is needed because resolved() updates the cache.
    auto* self = const_cast<SpriteRenderer*>(this);
    const Sprite* s = self->resolved();
    return s ? s->atlas : "";
}

void SpriteRenderer::MakePixelPerfect() {
    // This changes what is drawn only outside Simple mode, and without a sprite the old size
    // stays.
    if (const Sprite* s = resolved()) size = s->size;
}

namespace {

// Appends one quad (local corners lo..hi, uv rect) to a command, mapped to the world.
void AddQuad(DrawCommand& d, const LocalToWorld& m, Vec2 lo, Vec2 hi, Vec2 uvLo, Vec2 uvHi, Color c) {
    // Taken before the pushes, so the indices point at this quad's corners when the command
    // already holds others: the second quad starts at 4.
    int base = static_cast<int>(d.vertices.size());
    // uv y runs down the picture while local y runs up.
    d.vertices.push_back({m({lo.x, lo.y}), {uvLo.x, uvHi.y}, c});
    d.vertices.push_back({m({hi.x, lo.y}), {uvHi.x, uvHi.y}, c});
    d.vertices.push_back({m({hi.x, hi.y}), {uvHi.x, uvLo.y}, c});
    d.vertices.push_back({m({lo.x, hi.y}), {uvLo.x, uvLo.y}, c});
    for (int i : {0, 1, 2, 0, 2, 3}) d.indices.push_back(base + i);
}

}  // namespace

void SpriteRenderer::Submit(DrawList& list, const Camera&) {
    const Sprite* s = resolved();
    if (!s || color.a <= 0) return;
    LocalToWorld m = LocalToWorld::Of(transform());
    Vec2 sz = drawSize();
    Vec2 lo{-s->pivot.x * sz.x, -s->pivot.y * sz.y};
    Vec2 hi = lo + sz;
    // Flipping mirrors the picture about the pivot.
    if (flipX) std::swap(lo.x, hi.x), lo.x = -lo.x, hi.x = -hi.x;
    if (flipY) std::swap(lo.y, hi.y), lo.y = -lo.y, hi.y = -hi.y;
    // Without exactly four border values, Sliced falls through to one quad stretched over the
    // whole size.
    const bool sliced = drawMode == SpriteDrawMode::Sliced && border.size() == 4;
    const bool tiled = !sliced && drawMode == SpriteDrawMode::Tiled;
    // Nine quads need 36 vertices and 54 indices; the number of tiles depends on the size, so no
    // counts are given for them.
    DrawCommand& d = sliced ? list.Add(9 * 4, 9 * 6) : tiled ? list.Add() : list.Add(4, 6);
    d.texture = s->texture;
    d.layer = sortingLayer;
    d.order = sortingOrder;
    d.depth = m.z;
    Vec2 uvLo = s->uvMin, uvHi = s->uvMax;
    auto uvAt = [&](float fx, float fy) {  // fx, fy: 0..1 of the sprite from its bottom-left
        return Vec2{uvLo.x + (uvHi.x - uvLo.x) * fx, uvHi.y - (uvHi.y - uvLo.y) * fy};
    };
    if (sliced) {
        // Borders keep their world size; the middle stretches.
        float k = 1 / s->pixelsPerUnit;
        // Borders are in picture pixels, ordered left, bottom, right, top. At 100 pixels per unit,
        // a border of 20 is 0.2 units wide, and on a picture 80 pixels wide its cut lies at 0.25.
        float bl = border[0] * k, bb = border[1] * k, br = border[2] * k, bt = border[3] * k;
        // A negative size puts hi below lo; the sign keeps the insets pointing inwards.
        float sx = hi.x >= lo.x ? 1.f : -1.f, sy = hi.y >= lo.y ? 1.f : -1.f;
        float xs[4] = {lo.x, lo.x + sx * bl, hi.x - sx * br, hi.x};
        float ys[4] = {lo.y, lo.y + sy * bb, hi.y - sy * bt, hi.y};
        float fxs[4] = {0, border[0] / s->pixelSize.x, 1 - border[2] / s->pixelSize.x, 1};
        float fys[4] = {0, border[1] / s->pixelSize.y, 1 - border[3] / s->pixelSize.y, 1};
        for (int j = 0; j < 3; ++j)
            for (int i = 0; i < 3; ++i) {
                // a is the cell's bottom-left and so has the larger v; the y values are exchanged
                // below because AddQuad wants the smaller v first.
                Vec2 a = uvAt(fxs[i], fys[j]), b = uvAt(fxs[i + 1], fys[j + 1]);
                AddQuad(d, m, {xs[i], ys[j]}, {xs[i + 1], ys[j + 1]}, {a.x, b.y}, {b.x, a.y}, color);
            }
    } else if (drawMode == SpriteDrawMode::Tiled && s->size.x > 0 && s->size.y > 0) {
        float dx = hi.x >= lo.x ? 1.f : -1.f, dy = hi.y >= lo.y ? 1.f : -1.f;
        float w = std::fabs(hi.x - lo.x), h = std::fabs(hi.y - lo.y);
        // The sprite size was checked to be above zero, or these steps would never end. The small
        // tolerance stops rounding from adding a sliver of a tile. A width of 2.5 with a sprite 1
        // wide gives tiles at 0, 1 and 2, the last 0.5 wide and showing half the picture.
        for (float y = 0; y < h - 1e-4f; y += s->size.y)
            for (float x = 0; x < w - 1e-4f; x += s->size.x) {
                float tw = std::min(s->size.x, w - x), th = std::min(s->size.y, h - y);
                Vec2 a = uvAt(0, 0), b = uvAt(tw / s->size.x, th / s->size.y);
                AddQuad(d, m, {lo.x + dx * x, lo.y + dy * y}, {lo.x + dx * (x + tw), lo.y + dy * (y + th)}, {a.x, b.y},
                        {b.x, a.y}, color);
            }
    } else {
        AddQuad(d, m, lo, hi, uvLo, uvHi, color);
    }
}

void SpriteRenderer::ReadArtAhead(const Bounds2D* view) {
    SpriteStore& store = runtime().Module<SpriteStore>();
    // A missing sprite is left for its first frame to tell.
    if (color.a <= 0 || sprite.empty() || !store.TryFind(sprite)) return;
    // A null view skips this test; bounds that only touch the view's edge still count as inside.
    if (view) {
        Bounds2D b = WorldBounds();
        if (b.min.x > view->max.x || b.max.x < view->min.x || b.min.y > view->max.y || b.max.y < view->min.y) return;
    }
    store.ReadAhead(sprite);
}

Bounds2D SpriteRenderer::WorldBounds() const {
    auto* self = const_cast<SpriteRenderer*>(this);
    const Sprite* s = self->resolved();
    if (!s) return {{1, 1}, {-1, -1}, true};  // empty: never in view
    LocalToWorld m = LocalToWorld::Of(transform());
    Vec2 sz = self->drawSize();
    Vec2 lo{-s->pivot.x * sz.x, -s->pivot.y * sz.y};
    Vec2 hi = lo + sz;
    Bounds2D b;
    // All four corners are mapped, since under a rotation any of them may be the outermost.
    for (Vec2 p : {lo, Vec2{hi.x, lo.y}, hi, Vec2{lo.x, hi.y}}) Encapsulate(b, m(p));
    // Flips mirror about the pivot: include both sides.
    if (flipX || flipY)
        for (Vec2 p : {lo, Vec2{hi.x, lo.y}, hi, Vec2{lo.x, hi.y}}) Encapsulate(b, m({flipX ? -p.x : p.x, flipY ? -p.y : p.y}));
    return b;
}
