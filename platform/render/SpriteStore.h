#pragma once
// Sprites by name from the baked atlases: which picture, where in it, how big in the world.
// The atlases are read on first use (from the content manifest when it lists them, else
// every Atlases/*.json); tests can add atlases from any folder.
#include <string>
#include <unordered_map>
#include <vector>

#include "platform/RuntimeModule.h"
#include "platform/render/DrawList.h"

class Runtime;

struct Sprite {
    std::string name;
    std::string atlas;        // the family the sprite was baked in
    TextureId texture = 0;
    Vec2 uvMin, uvMax;        // in the picture, y down (as DrawList::Quad takes them)
    Vec2 pixelSize;           // in atlas pixels
    Vec2 size;                // in world units: pixels / (ppu * density)
    Vec2 pivot{0.5f, 0.5f};   // from the bottom-left corner, 0..1 of the size
    float ppu = 100;            // design pixels per world unit
    float density = 1;          // atlas pixels per design pixel
    float pixelsPerUnit = 100;  // ppu * density: atlas pixels per world unit
};

class SpriteStore : public RuntimeModule {
public:
    static constexpr FramePlace kFramePlace = FramePlace::Sprites;

    explicit SpriteStore(Runtime& rt);

    // The sprite named so, or null (with one warning per name).
    const Sprite* Find(const std::string& name);
    // Null without a warning.
    const Sprite* TryFind(const std::string& name);
    bool Has(const std::string& name) { return TryFind(name) != nullptr; }
    // Starts reading the picture of the named sprite ahead of its first draw (see
    // TextureStore::ReadAhead); names that are no sprite are passed over without a warning.
    void ReadAhead(const std::string& name);
    // Every sprite name of one atlas family, sorted.
    std::vector<std::string> AtlasSprites(const std::string& atlas);
    std::vector<std::string> AllNames();

    // Reads one baked atlas description (its picture beside it); false with a warning.
    bool LoadAtlas(const std::string& jsonPath, const std::string& family = "");
    // Reads the content folder's atlases (done on first lookup).
    void LoadContent();
    // Forgets the atlases (they are read again on the next lookup).
    void Clear();
    // Changes whenever sprites found earlier may have gone (cached pointers must look again).
    int generation() const { return generation_; }

private:
    Runtime& rt_;
    bool loaded_ = false;
    int generation_ = 0;
    std::unordered_map<std::string, Sprite> sprites_;
    std::unordered_map<std::string, bool> warned_;
};
