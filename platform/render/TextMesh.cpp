/*
 * Draws text by rendering each line into a texture and adding a quad for it, with a second quad
 * behind for an outline. Submit works out how many screen pixels a unit of text covers, has Build
 * bring the pictures up to date, then places them by anchor and alignment. Build also serves
 * Measure, and leaves the block size that WorldBounds needs. The mesh owns the textures in lines_
 * and must release them itself.
 */
#include "platform/render/TextMesh.h"

#include "platform/Runtime.h"
#include "platform/render/Camera.h"
#include "platform/render/FontStore.h"
#include "platform/render/LocalToWorld.h"
#include "platform/render/TextureStore.h"

TOYCLAW_REGISTER(TextMesh);

void TextMesh::Describe(Description<TextMesh>& d) {
    d.Field("text", &TextMesh::text);
    d.Field("fontSize", &TextMesh::fontSize);
    d.Field("alignment", &TextMesh::alignment);
    d.Field("anchor", &TextMesh::anchor);
    d.Field("color", &TextMesh::color);
    d.Field("outlineWidth", &TextMesh::outlineWidth);
    d.Field("outlineColor", &TextMesh::outlineColor);
    d.Field("sortingLayer", &TextMesh::sortingLayer);
    d.Field("sortingOrder", &TextMesh::sortingOrder);
    d.Operation("SetText", &TextMesh::SetText);
}

TextMesh::~TextMesh() { ReleaseLines(); }

void TextMesh::ReleaseLines() {
    // rt_ is set by the first Build that renders, so a mesh never built has nothing to release.
    if (!rt_) return;
    if (auto* store = rt_->FindModule<TextureStore>())
        for (auto& l : lines_) {
            if (l.fill) store->Release(l.fill);
            if (l.outline) store->Release(l.outline);
        }
    lines_.clear();
}

void TextMesh::Build(float ppu) {
    // Text is rendered at the size it appears on screen, in whole pixels.
    int px = std::clamp(static_cast<int>(std::lround(fontSize * ppu)), 4, 512);
    // An outline asked for is at least one pixel, however small the text appears.
    int outline = outlineWidth > 0 ? std::max(1, static_cast<int>(std::lround(outlineWidth * ppu))) : 0;
    // Whole pixels are compared, so a slight zoom costs nothing: a font size of 0.5 at 100 or
    // 100.5 pixels per unit is 50 pixels both times. Colour, anchor and alignment are applied in
    // Submit and need no rebuild.
    if (px == builtPx_ && outline == builtOutline_ && text == builtText_) return;
    builtText_ = text;
    builtPx_ = px;
    builtOutline_ = outline;
    // Taken from the rounded size, so the quads keep the world size asked for: 0.5 at 101 pixels
    // per unit rounds to 51 pixels, which gives 102. When the clamp holds px down, the picture is
    // stretched instead.
    builtPpu_ = px / std::max(1e-6f, fontSize);
    Runtime& rt = runtime();
    rt_ = &rt;
    FontStore& fonts = rt.Module<FontStore>();
    TextureStore& store = rt.Module<TextureStore>();
    lineSkip_ = fonts.LineSkip(px);
    // The lines' pictures are drawn again in place (a new version of the same picture) and
    // the pixels go through kept buffers, so a changing text (the coin counter) makes nothing.
    auto picture = [&store](uint32_t& id, int w, int h, const uint8_t* rgba) {
        if (id) store.Update(id, w, h, rgba);
        else id = store.Create(w, h, rgba);
    };
    // The id is zeroed because 0 marks an empty slot, which `picture` fills with a new texture.
    auto release = [&store](uint32_t& id) {
        if (id) store.Release(id);
        id = 0;
    };
    std::vector<uint8_t>& rgba = rgba_;
    size_t start = 0, count = 0;
    float widest = 0;
    // With <= an empty text still makes one line, and "a\n" makes two, the last one empty.
    while (start <= text.size()) {
        size_t end = text.find('\n', start);
        if (end == std::string::npos) end = text.size();
        if (count == lines_.size()) lines_.emplace_back();
        Line& l = lines_[count++];
        line_.assign(text, start, end - start);
        int w = 0, h = 0;
        if (fonts.RenderLine(line_, px, 0, w, h, rgba)) {
            // The fill must be stored before the outline is rendered, as both use the same buffer
            // and the same w and h.
            picture(l.fill, w, h, rgba.data());
            l.w = w, l.h = h;
            if (outline > 0 && fonts.RenderLine(line_, px, outline, w, h, rgba)) {
                picture(l.outline, w, h, rgba.data());
                l.ow = w, l.oh = h;
            } else {
                release(l.outline);
                l.ow = l.oh = 0;
            }
        } else {
            release(l.fill);
            release(l.outline);
            // A line with no picture keeps its slot, so those below it stay in place; its width of
            // 0 does not widen the block.
            l = Line{};
        }
        widest = std::max(widest, static_cast<float>(l.w));
        start = end + 1;
    }
    // Lines left from a longer text. A Line does not release its textures, so this must come
    // before the resize.
    for (size_t i = count; i < lines_.size(); ++i) {
        release(lines_[i].fill);
        release(lines_[i].outline);
    }
    lines_.resize(count);
    // Pixels to units: a widest line of 200, two lines of skip 60 and 100 pixels per unit give a
    // block of 2 by 1.2.
    block_ = {widest / builtPpu_, static_cast<float>(lineSkip_ * static_cast<int>(lines_.size())) / builtPpu_};
}

void TextMesh::Submit(DrawList& list, const Camera& camera) {
    float scale = std::max(1e-6f, transform().lossyScale().y);
    // A scale of 2 at 0.01 units per pixel asks for 200 pixels per unit of text. Fully transparent
    // text is built too, which keeps its block size current.
    Build(scale / camera.unitsPerPixel());
    if (lines_.empty() || color.a <= 0) return;
    LocalToWorld m = LocalToWorld::Of(transform());
    // The anchors are listed in rows of three: MiddleRight is 5, so ax is 2 and ay is 1. A block
    // of 4 by 2 then has its top-left corner at (-4, 1).
    int ax = static_cast<int>(anchor) % 3, ay = static_cast<int>(anchor) / 3;
    // The block's top-left corner, from the anchor.
    Vec2 topLeft{-block_.x * 0.5f * ax, block_.y * 0.5f * ay};
    float k = 1 / builtPpu_;
    // x and y are the quad's top-left corner in the object's own space, with y up.
    auto quad = [&](uint32_t tex, float x, float y, float w, float h, Color c) {
        Vec2 corners[4] = {m({x, y - h}), m({x + w, y - h}), m({x + w, y}), m({x, y})};
        DrawCommand& d = list.AddQuad(corners, {0, 0}, {1, 1}, c, tex);
        d.layer = sortingLayer;
        d.order = sortingOrder;
        d.depth = m.z;
    };
    for (size_t i = 0; i < lines_.size(); ++i) {
        const Line& l = lines_[i];
        if (!l.fill) continue;
        float w = l.w * k;
        float x = topLeft.x + (alignment == TextAlignment::Left ? 0 : (block_.x - w) * (alignment == TextAlignment::Center ? 0.5f : 1.0f));
        float y = topLeft.y - static_cast<float>(i * lineSkip_) * k;
        if (l.outline) {
            float o = builtOutline_ * k;  // the outline picture is larger by the ring on each side
            Color oc = outlineColor;
            // The outline fades with the text: alphas of 0.5 and 0.5 draw it at 0.25.
            oc.a *= color.a;
            // Added before the fill, with the same layer, order and depth, so only the sequence
            // puts it behind.
            quad(l.outline, x - o, y + o, l.ow * k, l.oh * k, oc);
        }
        quad(l.fill, x, y, w, l.h * k, color);
    }
}

Bounds2D TextMesh::WorldBounds() const {
    if (lines_.empty()) return {};  // not built yet: counts as seen
    LocalToWorld m = LocalToWorld::Of(transform());
    // The same anchor arithmetic as in Submit; the two must agree or the bounds would miss the
    // drawn text.
    int ax = static_cast<int>(anchor) % 3, ay = static_cast<int>(anchor) / 3;
    Vec2 tl{-block_.x * 0.5f * ax, block_.y * 0.5f * ay};
    Bounds2D b;
    // All four corners are taken, since under rotation any of them may be the outermost.
    for (Vec2 p : {tl, tl + Vec2{block_.x, 0}, tl + Vec2{0, -block_.y}, tl + Vec2{block_.x, -block_.y}}) Encapsulate(b, m(p));
    return b;
}
