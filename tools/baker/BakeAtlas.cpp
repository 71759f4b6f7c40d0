/*
 * Turns SVG texts into atlas pages on disk. ApplySettings fills in pivots and scales and has to
 * run before Bake, which copies them into the page's JSON. Bake draws the sprites one by one into
 * straight-alpha pictures, spreads colour into their transparent pixels, packs the padded
 * rectangles into pages, and writes a page as PNG, as PictureCodec data and as JSON. Pictures,
 * rectangles and placements refer to one another by the sprite's index in the input vector.
 */
#include "tools/baker/BakeAtlas.h"

#include <cairo.h>
#include <librsvg/rsvg.h>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <fstream>

#include <stb/stb_image_write.h>
#include <stb/stb_rect_pack.h>

#include "platform/render/PictureCodec.h"
#include "tools/baker/BakeJson.h"

using nlohmann::json;

namespace {
struct Image {
    int w = 0, h = 0;
    std::vector<uint8_t> rgba;  // straight (not premultiplied) alpha
};

// librsvg on cairo at kDensity; cairo's pixels are premultiplied BGRA words.
Image Render(const BakeSprite& s) {
    GError* error = nullptr;
    RsvgHandle* handle = rsvg_handle_new_from_data(reinterpret_cast<const guint8*>(s.svg.data()), s.svg.size(), &error);
    if (!handle) {
        std::string msg = error ? error->message : "not an SVG";
        if (error) g_error_free(error);
        throw BakeError(s.file, "", "librsvg: " + msg);
    }
    // An SVG sized in percent, or without a size, has no pixel size of its own and falls back to
    // its viewBox, taken as one pixel per unit.
    double w = 0, h = 0;
    if (!rsvg_handle_get_intrinsic_size_in_pixels(handle, &w, &h)) {
        gboolean hasW, hasH, hasBox;
        RsvgLength lw, lh;
        RsvgRectangle box;
        rsvg_handle_get_intrinsic_dimensions(handle, &hasW, &lw, &hasH, &lh, &hasBox, &box);
        if (hasBox) { w = box.width; h = box.height; }
    }
    // Written as a negation so that NaN is refused too. The limit keeps the surface below at 8192
    // px a side or less.
    if (!(w > 0 && h > 0) || w > 4096 || h > 4096) {
        g_object_unref(handle);
        throw BakeError(s.file, "", "needs a width and height in px (or a viewBox), at most 4096");
    }
    Image img;
    // Rounded up so a fractional size keeps its last column and row: 10.3 px becomes 20.6 and then
    // 21. The viewport keeps the unrounded 20.6, so the drawing is not stretched.
    img.w = static_cast<int>(std::ceil(w * BakeAtlas::kDensity));
    img.h = static_cast<int>(std::ceil(h * BakeAtlas::kDensity));
    cairo_surface_t* surface = cairo_image_surface_create(CAIRO_FORMAT_ARGB32, img.w, img.h);
    cairo_t* cr = cairo_create(surface);
    RsvgRectangle viewport{0, 0, w * BakeAtlas::kDensity, h * BakeAtlas::kDensity};
    bool ok = rsvg_handle_render_document(handle, cr, &viewport, &error);
    cairo_destroy(cr);
    g_object_unref(handle);
    if (!ok) {
        std::string msg = error ? error->message : "cannot be drawn";
        if (error) g_error_free(error);
        cairo_surface_destroy(surface);
        throw BakeError(s.file, "", "librsvg: " + msg);
    }
    // Drawing may still be pending, so the pixels are valid to read only after the flush.
    cairo_surface_flush(surface);
    const uint8_t* data = cairo_image_surface_get_data(surface);
    int stride = cairo_image_surface_get_stride(surface);
    img.rgba.resize(static_cast<size_t>(img.w) * img.h * 4);
    for (int y = 0; y < img.h; ++y) {
        // Rows can be padded, so they are stepped by the stride and not by the width. Read as
        // whole words, alpha is the top byte whatever the machine's byte order.
        const uint32_t* row = reinterpret_cast<const uint32_t*>(data + static_cast<size_t>(y) * stride);
        for (int x = 0; x < img.w; ++x) {
            uint32_t p = row[x];
            uint32_t a = p >> 24, r = (p >> 16) & 255, g = (p >> 8) & 255, b = p & 255;
            // Alpha 128 with stored red 64 gives (64 * 255 + 64) / 128 = 128. Alpha 0 would divide
            // by zero and alpha 255 needs no change, so both skip this.
            if (a > 0 && a < 255) {  // un-premultiply, rounded
                r = std::min<uint32_t>(255, (r * 255 + a / 2) / a);
                g = std::min<uint32_t>(255, (g * 255 + a / 2) / a);
                b = std::min<uint32_t>(255, (b * 255 + a / 2) / a);
            }
            uint8_t* o = &img.rgba[(static_cast<size_t>(y) * img.w + x) * 4];
            o[0] = static_cast<uint8_t>(r); o[1] = static_cast<uint8_t>(g); o[2] = static_cast<uint8_t>(b);
            o[3] = static_cast<uint8_t>(a);
        }
    }
    cairo_surface_destroy(surface);
    return img;
}

// Fully transparent pixels take the colour of an opaque neighbour, so straight-alpha filtering
// fades an edge to its own colour rather than to black.
void BleedColour(Image& img, int passes) {
    // Marks the pixels that have a colour to give. Alpha is not touched in this function, so only
    // hidden colour changes.
    std::vector<uint8_t> known(static_cast<size_t>(img.w) * img.h);
    for (size_t i = 0; i < known.size(); ++i) known[i] = img.rgba[i * 4 + 3] > 0;
    for (int pass = 0; pass < passes; ++pass) {
        // New pixels are marked in a copy, so one pass grows the colour by one pixel. Marking them
        // in known at once would let colour run right and down along the scan order within a
        // single pass.
        std::vector<uint8_t> next = known;
        for (int y = 0; y < img.h; ++y)
            for (int x = 0; x < img.w; ++x) {
                size_t i = static_cast<size_t>(y) * img.w + x;
                if (known[i]) continue;
                int r = 0, g = 0, b = 0, n = 0;
                for (int dy = -1; dy <= 1; ++dy)
                    for (int dx = -1; dx <= 1; ++dx) {
                        int nx = x + dx, ny = y + dy;
                        if (nx < 0 || ny < 0 || nx >= img.w || ny >= img.h) continue;
                        size_t j = static_cast<size_t>(ny) * img.w + nx;
                        if (!known[j]) continue;
                        r += img.rgba[j * 4]; g += img.rgba[j * 4 + 1]; b += img.rgba[j * 4 + 2]; ++n;
                    }
                if (n == 0) continue;
                // The plain average of the coloured neighbours, at most eight: reds 100 and 201
                // give 301 / 2 = 150.
                img.rgba[i * 4] = static_cast<uint8_t>(r / n);
                img.rgba[i * 4 + 1] = static_cast<uint8_t>(g / n);
                img.rgba[i * 4 + 2] = static_cast<uint8_t>(b / n);
                next[i] = 1;
            }
        known.swap(next);
    }
}

// Changes only the settings the entry has, so a default and a named entry can be layered: after a
// default ppu of 50, an entry with just a pivot keeps the 50.
void ReadSetting(const BakeJson& entry, BakeSprite& s) {
    entry.OnlyKeys({"pivot", "ppu"});
    if (entry.Has("pivot")) {
        BakeJson p = entry.At("pivot").Array();
        if (p.Size() != 2) p.Fail("must be [x, y], 0..1 from the bottom-left");
        s.pivotX = p.At(0).AsNumber(-4, 5);
        s.pivotY = p.At(1).AsNumber(-4, 5);
    }
    s.ppu = entry.Number("ppu", s.ppu, 1, 10000);
}
}  // namespace

void BakeAtlas::ApplySettings(const json& settings, const std::string& file, std::vector<BakeSprite>& sprites) {
    BakeJson root = BakeJson(settings, file).Object();
    // The default has to go in first, because the named entries below overwrite it. Those also
    // reach sprites with ownSettings, which only the default passes over.
    if (root.Has("default")) {
        BakeJson d = root.At("default");
        for (BakeSprite& s : sprites)
            if (!s.ownSettings) ReadSetting(d, s);
    }
    for (auto it = settings.begin(); it != settings.end(); ++it) {
        if (it.key() == "default") continue;
        auto found = std::find_if(sprites.begin(), sprites.end(), [&](const BakeSprite& s) { return s.name == it.key(); });
        // FailAt must not return, as found is dereferenced next.
        if (found == sprites.end()) root.FailAt(it.key(), "names no SVG of this family");
        ReadSetting(root.At(it.key()), *found);
    }
}

std::vector<BakeAtlasPage> BakeAtlas::Bake(const std::string& family, const std::vector<BakeSprite>& sprites,
                                           const std::filesystem::path& dir, int maxSize) {
    std::vector<Image> images;
    images.reserve(sprites.size());
    for (const BakeSprite& s : sprites) {
        images.push_back(Render(s));
        // Padding counts on both sides: with a limit of 4096 the largest picture is 4092 px. This
        // check is also what lets the packing loop place at least one sprite on a page.
        if (images.back().w + 2 * kPadding > maxSize || images.back().h + 2 * kPadding > maxSize)
            throw BakeError(s.file, "", "is too big for an atlas page of " + std::to_string(maxSize) + " px");
        BleedColour(images.back(), kPadding + 2);
    }

    struct Placed { size_t sprite; int x, y; };
    // Packs what fits of `ids` into w x h; the rest is left in `rest`.
    auto pack = [&](const std::vector<size_t>& ids, int w, int h, std::vector<size_t>& rest) {
        std::vector<stbrp_rect> rects(ids.size());
        for (size_t i = 0; i < ids.size(); ++i) {
            // The id carries the sprite's index through the packer, so a placement leads back to
            // its picture and settings.
            rects[i].id = static_cast<int>(ids[i]);
            rects[i].w = images[ids[i]].w + 2 * kPadding;
            rects[i].h = images[ids[i]].h + 2 * kPadding;
        }
        std::vector<stbrp_node> nodes(w);
        stbrp_context ctx;
        stbrp_init_target(&ctx, w, h, nodes.data(), static_cast<int>(nodes.size()));
        stbrp_pack_rects(&ctx, rects.data(), static_cast<int>(rects.size()));
        std::vector<Placed> page;
        rest.clear();
        for (const stbrp_rect& r : rects) {
            // The position is that of the picture inside its padding, so the copy loop may write
            // kPadding pixels to the left of it and above it.
            if (r.was_packed) page.push_back({static_cast<size_t>(r.id), r.x + kPadding, r.y + kPadding});
            else rest.push_back(static_cast<size_t>(r.id));
        }
        // Back to input order, so what a page lists does not depend on the order the packer worked
        // in.
        std::sort(page.begin(), page.end(), [](const Placed& a, const Placed& b) { return a.sprite < b.sprite; });
        std::sort(rest.begin(), rest.end());
        return page;
    };
    // Page sizes from small to large, squares and 2:1 shapes, so a page is no bigger than it must be.
    std::vector<std::pair<int, int>> sizes;
    for (int w = 64; w <= maxSize; w *= 2)
        for (int h : {w / 2, w}) if (h >= 32) sizes.push_back({w, h});
    // Covers a limit that is no power of two: for 3000 the loop ends at 2048, and 3000 x 3000 is
    // tried last. For a power of two it merely repeats the largest size.
    sizes.push_back({maxSize, maxSize});
    std::stable_sort(sizes.begin(), sizes.end(), [](auto a, auto b) {
        return static_cast<long>(a.first) * a.second < static_cast<long>(b.first) * b.second;
    });

    std::vector<std::vector<Placed>> pages;
    std::vector<size_t> left(sprites.size());
    for (size_t i = 0; i < left.size(); ++i) left[i] = i;
    while (!left.empty()) {
        std::vector<size_t> rest;
        std::vector<Placed> page;
        // The first size that takes everything left ends the search. If none does, page and rest
        // hold the attempt at the largest size; that becomes a page and the remainder goes round
        // again.
        for (auto [w, h] : sizes) {
            page = pack(left, w, h, rest);
            if (rest.empty()) break;
        }
        if (page.empty()) break;  // cannot happen: every sprite fits a page on its own
        pages.push_back(std::move(page));
        left.swap(rest);
    }

    std::vector<BakeAtlasPage> result;
    std::filesystem::create_directories(dir);
    for (size_t p = 0; p < pages.size(); ++p) {
        BakeAtlasPage page;
        page.name = pages.size() == 1 ? family : family + "-" + std::to_string(p + 1);
        for (const Placed& pl : pages[p]) {
            page.width = std::max(page.width, pl.x + images[pl.sprite].w + kPadding);
            page.height = std::max(page.height, pl.y + images[pl.sprite].h + kPadding);
        }
        // Rounds up to a multiple of 4: 101 becomes 104, 100 stays 100.
        page.width = (page.width + 3) / 4 * 4;
        page.height = (page.height + 3) / 4 * 4;
        std::vector<uint8_t> pixels(static_cast<size_t>(page.width) * page.height * 4, 0);
        // "pixels" is the same picture in the game's own format, which reads many times faster.
        json meta = {{"image", page.name + ".png"}, {"pixels", page.name + PictureCodec::kExtension},
                     {"density", kDensity}, {"width", page.width},
                     {"height", page.height}, {"sprites", json::object()}};
        for (const Placed& pl : pages[p]) {
            const Image& img = images[pl.sprite];
            // Each sprite plus its edge pixels repeated kPadding px outwards.
            for (int y = -kPadding; y < img.h + kPadding; ++y)
                for (int x = -kPadding; x < img.w + kPadding; ++x) {
                    // Outside the picture the nearest edge pixel is read: x = -2 takes column 0, x
                    // = w + 1 takes column w - 1. Render gives at least 1 x 1 px, so the clamp
                    // range is valid.
                    int sx = std::clamp(x, 0, img.w - 1), sy = std::clamp(y, 0, img.h - 1);
                    const uint8_t* src = &img.rgba[(static_cast<size_t>(sy) * img.w + sx) * 4];
                    uint8_t* dst = &pixels[(static_cast<size_t>(pl.y + y) * page.width + pl.x + x) * 4];
                    std::copy(src, src + 4, dst);
                }
            const BakeSprite& s = sprites[pl.sprite];
            // The rectangle is in page pixels from the top-left, while the pivot runs from the
            // bottom-left and ppu counts SVG pixels. Names are the keys, so two sprites of one
            // name on a page would leave a single entry.
            meta["sprites"][s.name] = {{"x", pl.x}, {"y", pl.y}, {"w", img.w}, {"h", img.h},
                                       {"pivot", {s.pivotX, s.pivotY}}, {"ppu", s.ppu}};
            page.sprites.push_back(s.name);
        }
        std::filesystem::path png = dir / (page.name + ".png");
        if (!stbi_write_png(png.c_str(), page.width, page.height, 4, pixels.data(), page.width * 4))
            throw BakeError("Atlases/" + page.name + ".png", "", "cannot be written");
        std::vector<uint8_t> packed = PictureCodec::Encode(page.width, page.height, pixels.data(), page.width * 4u);
        std::string packedName = page.name + PictureCodec::kExtension;
        std::ofstream packedOut(dir / packedName, std::ios::binary);
        packedOut.write(reinterpret_cast<const char*>(packed.data()), static_cast<std::streamsize>(packed.size()));
        // Flushing brings out write errors held back by the buffer; a file that did not open fails
        // here as well.
        if (!packedOut.flush()) throw BakeError("Atlases/" + packedName, "", "cannot be written");
        std::ofstream(dir / (page.name + ".json")) << meta.dump(1) << "\n";
        result.push_back(std::move(page));
    }
    return result;
}
