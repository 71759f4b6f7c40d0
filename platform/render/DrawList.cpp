#include "platform/render/DrawList.h"

#include <algorithm>

namespace {

void FillQuad(DrawCommand& d, const Vec2 c[4], Vec2 uvMin, Vec2 uvMax, Color color, TextureId texture) {
    d.texture = texture;
    // uv y runs down the texture image, world y runs up.
    d.vertices.assign({{c[0], {uvMin.x, uvMax.y}, color},
                       {c[1], {uvMax.x, uvMax.y}, color},
                       {c[2], {uvMax.x, uvMin.y}, color},
                       {c[3], {uvMin.x, uvMin.y}, color}});
    d.indices.assign({0, 1, 2, 0, 2, 3});
}

}  // namespace

DrawCommand DrawList::Quad(const Vec2 c[4], Vec2 uvMin, Vec2 uvMax, Color color, TextureId texture) {
    DrawCommand d;
    FillQuad(d, c, uvMin, uvMax, color, texture);
    return d;
}

DrawCommand& DrawList::Add() {
    DrawCommand& d = Slot();
    std::vector<Vertex> vertices = std::move(d.vertices);
    std::vector<int> indices = std::move(d.indices);
    vertices.clear();
    indices.clear();
    d = DrawCommand{};
    d.vertices = std::move(vertices);
    d.indices = std::move(indices);
    d.sequence = next_++;
    return d;
}

DrawCommand& DrawList::AddQuad(const Vec2 c[4], Vec2 uvMin, Vec2 uvMax, Color color, TextureId texture) {
    DrawCommand& d = Add();
    FillQuad(d, c, uvMin, uvMax, color, texture);
    return d;
}

void DrawList::Sorted(DrawPass pass, std::vector<const DrawCommand*>& out) const {
    out.clear();
    for (auto& c : commands())
        if (c.pass == pass) out.push_back(&c);
    auto before = [](const DrawCommand* a, const DrawCommand* b) {
        if (a->layer != b->layer) return a->layer < b->layer;
        if (a->order != b->order) return a->order < b->order;
        if (a->depth != b->depth) return a->depth > b->depth;
        return a->sequence < b->sequence;
    };
    // A stable merge sort through a buffer the list keeps (the library's asks for a new one
    // each time): short runs by insertion, then merged pairwise.
    constexpr size_t kRun = 16;
    const size_t n = out.size();
    for (size_t lo = 0; lo < n; lo += kRun)
        for (size_t i = lo + 1; i < std::min(n, lo + kRun); ++i)
            for (size_t j = i; j > lo && before(out[j], out[j - 1]); --j) std::swap(out[j], out[j - 1]);
    if (n <= kRun) return;
    scratch_.resize(n);
    const DrawCommand** from = out.data();
    const DrawCommand** to = scratch_.data();
    for (size_t width = kRun; width < n; width *= 2) {
        for (size_t lo = 0; lo < n; lo += 2 * width) {
            size_t mid = std::min(n, lo + width), hi = std::min(n, lo + 2 * width), a = lo, b = mid, k = lo;
            while (a < mid && b < hi) to[k++] = before(from[b], from[a]) ? from[b++] : from[a++];
            while (a < mid) to[k++] = from[a++];
            while (b < hi) to[k++] = from[b++];
        }
        std::swap(from, to);
    }
    if (from != out.data()) std::copy(from, from + n, out.data());
}
