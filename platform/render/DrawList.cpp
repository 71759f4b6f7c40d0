#include "platform/render/DrawList.h"

#include <algorithm>

DrawCommand DrawList::Quad(const Vec2 c[4], Vec2 uvMin, Vec2 uvMax, Color color, TextureId texture) {
    DrawCommand d;
    d.texture = texture;
    // uv y runs down the texture image, world y runs up.
    d.vertices = {{c[0], {uvMin.x, uvMax.y}, color},
                  {c[1], {uvMax.x, uvMax.y}, color},
                  {c[2], {uvMax.x, uvMin.y}, color},
                  {c[3], {uvMin.x, uvMin.y}, color}};
    d.indices = {0, 1, 2, 0, 2, 3};
    return d;
}

std::vector<const DrawCommand*> DrawList::Sorted(DrawPass pass) const {
    std::vector<const DrawCommand*> out;
    for (auto& c : commands_)
        if (c.pass == pass) out.push_back(&c);
    std::stable_sort(out.begin(), out.end(), [](const DrawCommand* a, const DrawCommand* b) {
        if (a->layer != b->layer) return a->layer < b->layer;
        if (a->order != b->order) return a->order < b->order;
        if (a->depth != b->depth) return a->depth > b->depth;
        return a->sequence < b->sequence;
    });
    return out;
}
