#pragma once
// The headless backend: our own triangle rasteriser on an RGBA picture in memory. SDL's
// software renderer fills each blended triangle through a temporary surface (about 50 ns a
// pixel here), too slow for --draw; this one is exact (sub-pixel fixed point, one owner per
// shared edge), deterministic, and samples textures nearest, in straight alpha. A quad that
// is a parallelogram (every sprite, glyph and skeleton region) is filled as one shape, which
// covers exactly the pixels its two triangles would.
// A frame is drawn at End, when all its passes are known: only the pixels of commands that
// changed since the last frame (where they are and where they were) are drawn again, over
// the last frame's picture. The first commands that have not changed for a while (the
// background, the cabinet), or all those below a backdrop over the whole screen, are kept as
// a layer that the frame starts from, itself drawn again only where they change; a backdrop
// of one colour right over it is blended over it in one go. A command drawn the same a few
// frames running (the glass over the moving balls) keeps the texels its pixels read, in wide
// opaque and clear runs, and is drawn again from them. Atlas pictures are never decoded whole
// for it: each shape asks the store for the texels its drawn pixels read (TextureStore::Texels),
// and only their tiles are decoded.
#include <array>
#include <cstdint>
#include <memory>
#include <tuple>
#include <vector>

#include "platform/render/RenderBackend.h"
#include "platform/render/TextureStore.h"

class SoftwareRenderBackend : public RenderBackend {
public:
    SoftwareRenderBackend(TextureStore& textures, int width, int height);

    int width() const override { return w_; }
    int height() const override { return h_; }
    void Begin(Color clear) override;
    // Passes are drawn at End (or ReadPixels), once the whole frame is known.
    void Draw(const std::vector<const DrawCommand*>& commands, const RenderView& view) override;
    void End() override;
    bool ReadPixels(std::vector<uint8_t>& rgba) override;
    // What was drawn, once End() has been called.
    const std::vector<uint8_t>& pixels() const { return px_; }
    // The pixels the last End may have changed, as rectangles {x0, y0, x1, y1} (inclusive):
    // none when the picture is the last one; false when any pixel may have changed.
    bool ChangedRects(std::vector<std::array<int, 4>>& rects) const;

private:
    struct Corner {
        Vec2 p;              // pixels from the top-left
        int64_t x = 0, y = 0;  // the same in sub-pixel fixed point
        Vec2 uv;
        Color c;
    };
    // What one command draws with, and where it may draw.
    struct Paint {
        TextureId texture = 0;
        const uint8_t* tex = nullptr;  // its first texel: tiles are decoded as shapes ask for them
        int tw = 0, th = 0, pitch = 0;
        bool additive = false;
        int x0 = 0, y0 = 0, x1 = 0, y1 = 0;  // clip, end exclusive
    };
    // Pixels [x0, x1] x [y0, y1] that a later command paints with opaque texels.
    struct Cover {
        int x0 = 0, y0 = 0, x1 = -1, y1 = -1;
    };
    // A texel rectangle of one picture, inclusive, and whether all of it is opaque.
    struct OpaqueKey {
        TextureId texture;
        uint32_t version;
        int tx0, ty0, tx1, ty1;
        bool operator<(const OpaqueKey& o) const {
            return std::tie(texture, version, tx0, ty0, tx1, ty1) < std::tie(o.texture, o.version, o.tx0, o.ty0, o.tx1, o.ty1);
        }
    };
    // Clears what Begin asked for, if nothing was drawn.
    void Clear();
    bool PaintOf(const DrawCommand& c, Paint& paint) const;
    bool CoverOf(const DrawCommand& c, const RenderView& view, Cover& cover);
    // A quad of one colour over every pixel: the source pixel and share each pixel is blended with.
    bool Backdrop(const DrawCommand& c, const RenderView& view, uint32_t& src, uint32_t& alpha) const;
    void Triangle(const Corner& a, const Corner& b, const Corner& c, const Paint& paint);
    // Two triangles (a, b, c) and (a, c, d) as one convex quad; false when they are not a
    // parallelogram with matching attributes (then they are drawn as triangles).
    bool Quad(const Corner& a, const Corner& b, const Corner& c, const Corner& d, const Paint& paint);
    // A convex polygon of 3 or 4 corners turning positively; attributes from its first three.
    void Polygon(const Corner* const* corners, int count, const Paint& paint);
    // Every triangle and quad of a command.
    void DrawShapes(const DrawCommand& c, const RenderView& view, const Paint& paint);
    void Blur(const DrawCommand& c, const RenderView& view);
    // What a command draws, kept to tell whether the next frame's is the same.
    struct Seen {
        TextureId texture = 0;
        uint32_t version = 0;
        BlendMode blend = BlendMode::Alpha;
        float blurRadius = 0;
        float clip[4] = {0, 0, 0, 0};
        std::vector<Vertex> vertices;
        std::vector<int> indices;
        int frames = 0;  // frames running it has been the same
        Cover bounds;    // the pixels it may touch
        // Its pixels' texels (tinted), row pieces in the order they were drawn, once kept: its
        // part of the backend's kept texels and segments.
        struct Segment {
            int y, x, n;
            uint32_t at;  // bytes into its texels
            bool opaque;  // all 255: copied; else blended
        };
        bool resolved = false;
        bool unkept = false;  // its shapes overlap: not kept until it changes
        size_t texelsAt = 0, texelsSize = 0, segmentsAt = 0, segmentsCount = 0;
        void Forget() { resolved = false, texelsSize = 0, segmentsCount = 0; }
        bool Same(const DrawCommand& c, uint32_t v) const;
        void Take(const DrawCommand& c, uint32_t v, const RenderView& view, int w, int h);
        size_t BoundsBytes() const { return bounds.x0 > bounds.x1 || bounds.y0 > bounds.y1 ? 0 : static_cast<size_t>(Area(bounds)) * 4; }
    };
    // Compares the frame's commands with the last frame's: which pixels changed, in the
    // picture and in the layer, and how deep a new layer goes (0: no deeper than it is).
    size_t Remember();
    static void AddDirty(std::vector<Cover>& dirty, Cover r);
    static int64_t Area(const Cover& k) { return int64_t(k.x1 - k.x0 + 1) * (k.y1 - k.y0 + 1); }
    static int64_t Area(const std::vector<Cover>& rects);
    // Pieces of row y's pixels [x0, x1) inside the changed pixels, left to right.
    int Redrawn(int y, int x0, int x1, int from[], int to[]) const;
    void Flush();
    // Before a frame drawn whole: decodes at once the tiles its sprites read.
    void ReadAhead();
    struct Ahead {
        TextureId texture;
        TextureStore::TexelRect rect;
        size_t masks;  // where its rows are in aheadMasks_; SIZE_MAX: every row
    };
    std::vector<Ahead> ahead_;
    std::vector<uint64_t> aheadMasks_;
    bool collect_ = false;  // shapes only note what they would ask for, in ahead_
    std::vector<uint64_t> rowMask_;  // the texel rows a shape reads, one bit each; zero between shapes
    std::vector<TextureStore::TexelRect> aheadRects_;
    // Commands [from, to) of the first pass drawn into the layer: only in `only`'s pixels
    // (drawn again from the clear colour), or whole over what it holds.
    void IntoLayer(size_t from, size_t to, std::vector<Cover>* only);
    void ClearRects(const std::vector<Cover>& rects);
    // What a pass is drawn over: what is there already, the kept layer or the clear colour.
    enum class Start { Nothing, Layer, Clear };
    // Commands [from, to) of one pass, with what is known of them.
    void DrawPass(const std::vector<const DrawCommand*>& commands, const RenderView& view, std::vector<Seen>& seen, size_t from, size_t to,
                  Start start);
    bool Resolvable(const DrawCommand& c, const Seen& rec) const;
    // Pieces of row y's pixels [x0, x1) that no cover of covers_ paints over.
    int Uncovered(int y, int x0, int x1, int from[8], int to[8]) const;
    // One span's texels, as a fill would read them.
    struct Texels {
        const uint8_t* tex;
        int tw, th, pitch;
        int64_t u, v, du, dv;
        int r, g, b, a;
    };
    void Capture(const Texels& sp, bool plain, int y, int x, int n);
    void Replay(const Seen& rec);
    TextureStore& textures_;
    int w_, h_;
    std::vector<uint8_t> px_;
    std::vector<uint8_t> small_, tmp_;
    std::vector<uint8_t> clearRow_;  // one row of the clear colour
    bool clearPending_ = false;
    std::vector<Corner> corners_;
    std::vector<Cover> covers_;  // for the command being drawn
    std::vector<std::pair<OpaqueKey, bool>> opaque_;  // sorted by key
    std::vector<std::pair<size_t, Cover>> later_;
    std::vector<size_t> blurAfter_;
    struct Pass {
        std::vector<const DrawCommand*> commands;
        RenderView view;
    };
    std::vector<Pass> passes_;
    size_t passCount_ = 0;
    std::vector<RenderView> seenViews_;  // the last frame's passes
    std::vector<size_t> seenCounts_;
    size_t seenPasses_ = 0;
    bool drewFrame_ = false;  // the picture holds the last frame
    bool changedWhole_ = true;  // the last frame may have changed any pixel, not only dirty_'s
    bool blurSeen_ = false;
    // Only the changed pixels are drawn this frame: these rectangles, apart from one another.
    static constexpr size_t kMaxDirty = 8;
    bool redrawOnly_ = false;
    std::vector<Cover> dirty_;
    std::vector<Cover> layerDirty_;  // the same for the layer's commands
    std::vector<Cover> veilDirty_;   // what changed below a backdrop
    size_t veilSeen_ = 0;            // where the last frame's was
    uint8_t clearBytes_[4] = {0, 0, 0, 0};
    std::vector<std::vector<Seen>> seen_;  // the last frame's commands, pass by pass
    uint8_t seenClear_[4] = {0, 0, 0, 0};
    // The kept layer: the picture after the first `layerCount_` commands of the first pass.
    std::vector<uint8_t> layer_;
    size_t layerCount_ = 0;
    bool layerToBackdrop_ = false;  // it reaches up to a backdrop, past the settled commands
    // The kept texels of every command, in one buffer that grows to what is needed and is
    // packed again when full; the texels of commands no longer kept stay until then.
    std::vector<uint8_t> kept_;
    size_t keptEnd_ = 0;
    std::vector<Seen::Segment> keptSegments_;
    std::vector<Seen*> keptOrder_;
    // Room for `bytes` more kept texels at the end, packing (or growing) the buffer first.
    void MakeRoom(size_t bytes);
    Seen* capture_ = nullptr;  // the command whose texels are being kept
    bool captureFull_ = false;  // its texels did not fit
    bool intoLayer_ = false;   // the layer is being drawn
    size_t resolvedBytes_ = 0;
};
