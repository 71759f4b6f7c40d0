/*
 * Looks its sprite up by name in SpriteFrames whenever it needs the frame, so a changed name takes
 * effect at the next build without further calls. Build then emits either one stretched quad or up
 * to nine quads for a sliced sprite; an unknown name draws nothing.
 */
#include "platform/ui/UISprite.h"

#include "platform/Runtime.h"
#include "platform/render/SpriteStore.h"
#include "platform/ui/SpriteFrames.h"

TOYCLAW_REGISTER(UISprite);

void UISprite::MakePixelPerfect() {
    SpriteFrame f;
    if (runtime().Module<SpriteFrames>().Find(sprite, f)) SetSize(f.interfaceSize());
}

std::string UISprite::atlasName() const {
    SpriteFrame f;
    return runtime().Module<SpriteFrames>().Find(sprite, f) ? f.atlas : std::string();
}

void UISprite::ReadArtAhead(const Bounds2D*) {
    SpriteStore& store = runtime().Module<SpriteStore>();
    // Art is read ahead only for a sprite that is named, not fully faded and known to the store.
    if (!sprite.empty() && finalAlpha() > 0 && store.TryFind(sprite)) store.ReadAhead(sprite);
}

void UISprite::Build(WidgetMesh& mesh) {
    SpriteFrame f;
    if (!runtime().Module<SpriteFrames>().Find(sprite, f)) return;
    mesh.texture = f.texture;
    Vec2 mn = localMin(), mx = localMax();
    bool sliced = type == UISpriteType::Sliced && f.pixelSize.x > 0 && f.pixelSize.y > 0 &&
                  (sliceLeft > 0 || sliceRight > 0 || sliceBottom > 0 || sliceTop > 0);
    if (!sliced) {
        mesh.AddQuad(mn, mx, f.uvMin, f.uvMax);
        return;
    }
    float density = f.density > 0 ? f.density : 1;
    // Drawn border sizes, shrunk together when the widget is smaller than its corners.
    float l = sliceLeft / density, r = sliceRight / density, b = sliceBottom / density, t = sliceTop / density;
    float w = mx.x - mn.x, h = mx.y - mn.y;
    // With w = 30 and borders of 20 each, k is 0.75 and both become 15, so the middle column has
    // no width and is skipped below.
    if (l + r > w && l + r > 0) { float k = w / (l + r); l *= k; r *= k; }
    if (b + t > h && b + t > 0) { float k = h / (b + t); b *= k; t *= k; }
    float xs[4] = {mn.x, mn.x + l, mx.x - r, mx.x};
    float ys[4] = {mn.y, mn.y + b, mx.y - t, mx.y};
    Vec2 du = f.uvMax - f.uvMin;
    // Texture cuts use the unshrunk slices, so a shrunken corner still shows its whole art, only
    // smaller.
    float us[4] = {f.uvMin.x, f.uvMin.x + du.x * sliceLeft / f.pixelSize.x, f.uvMax.x - du.x * sliceRight / f.pixelSize.x,
                   f.uvMax.x};
    // uv y runs down the image: the bottom edge of the quad is at uvMax.y.
    float vs[4] = {f.uvMax.y, f.uvMax.y - du.y * sliceBottom / f.pixelSize.y, f.uvMin.y + du.y * sliceTop / f.pixelSize.y,
                   f.uvMin.y};
    for (int j = 0; j < 3; ++j)
        for (int i = 0; i < 3; ++i) {
            if (i == 1 && j == 1 && !fillCenter) continue;
            // Columns or rows without extent, such as an edge whose slice is 0, add no quad.
            if (xs[i + 1] <= xs[i] || ys[j + 1] <= ys[j]) continue;
            mesh.AddQuad({xs[i], ys[j]}, {xs[i + 1], ys[j + 1]}, {us[i], vs[j + 1]}, {us[i + 1], vs[j]});
        }
}
