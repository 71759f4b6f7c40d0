/*
 * Answers sprite and texture lookups from a custom resolver or loader when one is set, and from
 * the runtime's stores otherwise. Failed names and paths share one list, so each string is logged
 * once.
 */
#include "platform/ui/SpriteFrames.h"

#include <algorithm>

#include "platform/Runtime.h"
#include "platform/render/SpriteStore.h"
#include "platform/render/TextureStore.h"

bool SpriteFrames::Find(const std::string& name, SpriteFrame& out) {
    if (name.empty()) return false;
    if (resolver_) {
        // A resolver replaces the store: when it finds nothing, the store is not asked.
        if (resolver_(name, out)) return true;
    } else if (const Sprite* s = rt_.Module<SpriteStore>().TryFind(name)) {
        out.atlas = s->atlas;
        out.texture = s->texture;
        out.uvMin = s->uvMin;
        out.uvMax = s->uvMax;
        out.pixelSize = s->pixelSize;
        out.pivot = s->pivot;
        out.ppu = s->ppu;
        out.density = s->density;
        return true;
    }
    if (std::find(warned_.begin(), warned_.end(), name) == warned_.end()) {
        warned_.push_back(name);
        rt_.log().Warning("no sprite named " + name);
    }
    return false;
}

int SpriteFrames::generation() { return resolver_ ? -1 : rt_.Module<SpriteStore>().generation(); }

// An empty path gives 0 without a warning. When the store's load fails, pixelSize keeps the
// caller's value, so check the returned id first.
TextureId SpriteFrames::LoadTexture(const std::string& path, Vec2& pixelSize) {
    if (path.empty()) return 0;
    TextureId id = 0;
    if (textureLoader_) {
        id = textureLoader_(path, pixelSize);
    } else {
        auto& store = rt_.Module<TextureStore>();
        id = store.Load(path);
        if (const TextureInfo* info = id ? store.Info(id) : nullptr)
            pixelSize = {static_cast<float>(info->width), static_cast<float>(info->height)};
    }
    if (!id && std::find(warned_.begin(), warned_.end(), path) == warned_.end()) {
        warned_.push_back(path);
        rt_.log().Warning("no texture at " + path);
    }
    return id;
}
