#include "platform/render/DrawList.h"

#include <algorithm>
#include <bit>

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

DrawCommand& DrawList::Add(size_t vertices, size_t indices) {
    Slot();
    const size_t at = count_ - 1;
    auto fits = [&](const DrawCommand& c) {
        return c.vertices.capacity() >= vertices && c.indices.capacity() >= indices;
    };
    // A small command (a sprite) on big arrays would leave a big one further on without them.
    auto wasteful = [&](const DrawCommand& c) {
        return vertices > 0 && vertices <= kSlotVertices && c.vertices.capacity() > 4 * kSlotVertices;
    };
    // Arrays too small for the command, or big ones under a small command, are swapped with
    // those of the first slot not yet used this frame that fit; big arrays with none further
    // on go to a new slot at the end.
    const bool small = !fits(commands_[at]);
    if (small || wasteful(commands_[at])) {
        size_t better = 0;  // none: slot 0 is never after this one
        for (size_t i = count_; i < commands_.size() && !better; ++i)
            if (fits(commands_[i]) && !wasteful(commands_[i])) better = i;
        if (!better && !small) {
            NewSlot();
            better = commands_.size() - 1;
        }
        if (better) {
            commands_[at].vertices.swap(commands_[better].vertices);
            commands_[at].indices.swap(commands_[better].indices);
        }
    }
    DrawCommand& d = commands_[at];
    std::vector<Vertex> keptVertices = std::move(d.vertices);
    std::vector<int> keptIndices = std::move(d.indices);
    keptVertices.clear();
    keptIndices.clear();
    // Grown to a power of two, so a command that grows a little each frame (particles as they
    // are emitted) does not make new arrays frame after frame.
    if (keptVertices.capacity() < vertices) keptVertices.reserve(std::bit_ceil(vertices));
    if (keptIndices.capacity() < indices) keptIndices.reserve(std::bit_ceil(indices));
    d = DrawCommand{};
    d.vertices = std::move(keptVertices);
    d.indices = std::move(keptIndices);
    d.sequence = next_++;
    return d;
}

DrawCommand& DrawList::AddQuad(const Vec2 c[4], Vec2 uvMin, Vec2 uvMax, Color color, TextureId texture) {
    DrawCommand& d = Add(4, 6);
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
