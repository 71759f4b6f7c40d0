/*
 * Turns baked atlas descriptions in JSON into Sprite records kept by name, so that a lookup gives
 * a texture, its place in the picture and its size in the world. The first lookup calls
 * LoadContent, which passes each atlas page to LoadAtlas; that checks the values, registers the
 * picture with TextureStore and fills the sprite map. The later lookups only read that map, until
 * Clear empties it and the next one loads again. Pointers handed out point into the map, so
 * holders must compare generation() before using one again.
 */
#include "platform/render/SpriteStore.h"

#include <algorithm>
#include <cmath>
#include <filesystem>
#include <fstream>
#include <nlohmann/json.hpp>

#include "platform/Runtime.h"
#include "platform/render/TextureStore.h"

using nlohmann::json;

SpriteStore::SpriteStore(Runtime& rt) : rt_(rt) {}

// Emptying warned_ lets a name still missing after the reload be reported again. The textures stay
// in TextureStore, which gives the same id when the same picture path is loaded again.
void SpriteStore::Clear() {
    sprites_.clear();
    warned_.clear();
    loaded_ = false;
    ++generation_;
}

namespace {

// Reads of a damaged atlas: each wrong value is an error naming file, sprite and field.
struct AtlasReader {
    Runtime& rt;
    std::string file;
    // Goes false on the first error and stays so until the caller sets it again.
    bool ok = true;

    // An empty `where` means the value belongs to the page itself, not to one sprite.
    void Error(const std::string& where, const std::string& field, const std::string& problem) {
        rt.log().Error(file + (where.empty() ? "" : ": " + where) + ": " + field + ": " + problem);
        ok = false;
    }
    // Writes `out` only on success, so a caller's default survives a bad value.
    static bool InRange(const json& v, double lo, double hi, float& out) {
        if (!v.is_number()) return false;
        double d = v.get<double>();
        if (!std::isfinite(d) || d < lo || d > hi) return false;
        out = static_cast<float>(d);
        return true;
    }
    // A number in [lo, hi], else the fallback (the key absent) or an error.
    float Number(const json& o, const char* key, float fallback, double lo, double hi, const std::string& where) {
        auto it = o.find(key);
        float v = fallback;
        if (it != o.end() && !InRange(*it, lo, hi, v)) {
            Error(where, key, "expected a number from " + Short(lo) + " to " + Short(hi));
            return fallback;
        }
        return v;
    }
    std::string String(const json& o, const char* key, const std::string& fallback, const std::string& where) {
        auto it = o.find(key);
        if (it == o.end()) return fallback;
        if (it->is_string()) return it->get<std::string>();
        Error(where, key, "expected a string");
        return fallback;
    }
    // to_string gives six decimals, so the zeros and then a bare point are cut: 0.010000 becomes
    // 0.01, and 16384.000000 becomes 16384. The point stops the cut from reaching the zeros of a
    // whole number.
    static std::string Short(double v) {
        std::string s = std::to_string(v);
        s.erase(s.find_last_not_of('0') + 1);
        if (!s.empty() && s.back() == '.') s.pop_back();
        return s;
    }
};

constexpr double kLargestAtlas = 16384;  // pixels a side

}  // namespace

void SpriteStore::LoadContent() {
    // Set before anything is read, so a missing or damaged content folder is not tried again on
    // every lookup.
    loaded_ = true;
    const Content& c = rt_.content();
    if (c.root().empty()) return;
    std::error_code ec;
    // The manifest names each atlas page's family; without one, every description found.
    if (auto text = c.ReadText("content.json")) {
        // Parsing without exceptions gives a discarded value for bad JSON. That, or a manifest
        // without an "atlases" object, falls through to the folder scan below.
        json m = json::parse(*text, nullptr, false);
        if (!m.is_discarded() && m.is_object() && m.contains("atlases") && m["atlases"].is_object()) {
            AtlasReader r{rt_, "content.json"};
            for (auto& [page, a] : m["atlases"].items()) {
                if (!a.is_object()) {
                    r.Error("atlases/" + page, "(entry)", "expected {\"json\": file, \"family\": name}");
                    continue;
                }
                // Both keys may be left out: a page "ui" then reads Atlases/ui.json as family
                // "ui". A value of the wrong type is logged and the same default used.
                std::string file = r.String(a, "json", "Atlases/" + page + ".json", "atlases/" + page);
                LoadAtlas(c.PathOf(file), r.String(a, "family", page, "atlases/" + page));
            }
            return;
        }
    }
    std::vector<std::string> files;
    for (auto& e : std::filesystem::directory_iterator(c.PathOf("Atlases"), ec))
        if (e.path().extension() == ".json") files.push_back(e.path().string());
    // When two atlases hold the same sprite name the one loaded last wins, so a fixed order gives
    // the same result whatever order the folder lists its files in.
    std::sort(files.begin(), files.end());
    for (auto& f : files) LoadAtlas(f);
}

bool SpriteStore::LoadAtlas(const std::string& jsonPath, const std::string& family) {
    // An atlas added by hand also counts as loaded: lookups after it do not read the content
    // folder by themselves.
    loaded_ = true;
    std::ifstream in(jsonPath);
    json j = in ? json::parse(in, nullptr, false) : json();
    if (!in || j.is_discarded() || !j.is_object() || !j.contains("sprites") || !j["sprites"].is_object()) {
        rt_.log().Warning("Cannot read atlas " + jsonPath);
        return false;
    }
    AtlasReader r{rt_, jsonPath};
    std::filesystem::path base = std::filesystem::path(jsonPath).parent_path();
    std::string image = (base / r.String(j, "image", std::filesystem::path(jsonPath).stem().string() + ".png", "")).string();
    // The same picture in the game's own format, when the baker wrote it: it reads far faster.
    if (std::string pixels = r.String(j, "pixels", "", ""); !pixels.empty()) {
        std::error_code ec;
        // A listed file that is not there is no error: `image` keeps the ordinary picture.
        if (std::filesystem::is_regular_file(base / pixels, ec)) image = (base / pixels).string();
    }
    // The atlas gives its picture's size, so the picture is read only when something draws.
    int width = static_cast<int>(r.Number(j, "width", 0, 0, kLargestAtlas, ""));
    // Left out, a side is 0, and LoadLater then reads the picture at once to learn its size.
    int height = static_cast<int>(r.Number(j, "height", 0, 0, kLargestAtlas, ""));
    float density = r.Number(j, "density", 1.0f, 0.01, 100, "");
    if (!r.ok) return false;  // the whole page is in doubt
    TextureStore& textures = rt_.Module<TextureStore>();
    TextureId tex = textures.LoadLater(image, width, height);
    if (!tex) return false;
    const TextureInfo* info = textures.Info(tex);
    // The size comes from the store, not from the JSON, which may have given none. The floor of 1
    // keeps the divisions below from dividing by zero.
    float tw = static_cast<float>(std::max(1, info->width)), th = static_cast<float>(std::max(1, info->height));
    std::string atlas = family.empty() ? std::filesystem::path(jsonPath).stem().string() : family;
    for (auto& [name, s] : j["sprites"].items()) {
        std::string where = "sprites/" + name;
        if (!s.is_object()) {
            r.Error(where, "(sprite)", "expected {\"x\", \"y\", \"w\", \"h\", ...}");
            continue;
        }
        // Each sprite starts with a clean flag, otherwise one damaged sprite would drop all those
        // after it.
        r.ok = true;
        Sprite sp;
        sp.name = name;
        sp.atlas = atlas;
        sp.texture = tex;
        float x = r.Number(s, "x", 0, 0, kLargestAtlas, where), y = r.Number(s, "y", 0, 0, kLargestAtlas, where);
        float w = r.Number(s, "w", 0, 0, kLargestAtlas, where), h = r.Number(s, "h", 0, 0, kLargestAtlas, where);
        // Pixels become fractions of the picture: x 100 and w 50 in a picture 200 wide give u from
        // 0.5 to 0.75.
        sp.uvMin = {x / tw, y / th};
        sp.uvMax = {(x + w) / tw, (y + h) / th};
        sp.pixelSize = {w, h};
        sp.ppu = r.Number(s, "ppu", 100.0f, 0.01, 1e5, where);
        sp.density = density;
        // With ppu 100 and density 0.5 there are 50 atlas pixels to a unit, so a sprite 100 pixels
        // wide is 2 units wide. The floor matters only when both are tiny: 0.01 * 0.01 would be
        // 0.0001.
        sp.pixelsPerUnit = std::max(1e-3f, sp.ppu * density);
        sp.size = {w / sp.pixelsPerUnit, h / sp.pixelsPerUnit};
        // Without a pivot the sprite keeps its default, the centre. Values outside 0..1 are
        // allowed and put the pivot off the sprite.
        if (auto p = s.find("pivot"); p != s.end()) {
            float px = 0, py = 0;
            if (p->is_array() && p->size() == 2 && r.InRange((*p)[0], -100, 100, px) && r.InRange((*p)[1], -100, 100, py))
                sp.pivot = {px, py};
            else
                r.Error(where, "pivot", "expected [x, y] of numbers from -100 to 100");
        }
        // A sprite with a damaged value is left out; the page's others stay.
        if (r.ok) sprites_[name] = std::move(sp);
    }
    // True even when some sprites were left out; their errors are in the log.
    return true;
}

const Sprite* SpriteStore::TryFind(const std::string& name) {
    if (!loaded_) LoadContent();
    auto it = sprites_.find(name);
    return it == sprites_.end() ? nullptr : &it->second;
}

void SpriteStore::ReadAhead(const std::string& name) {
    // The lookup may itself load the atlases. Only the picture's reading is started here, nothing
    // waits for it.
    if (const Sprite* s = TryFind(name)) rt_.Module<TextureStore>().ReadAhead(s->texture);
}

const Sprite* SpriteStore::Find(const std::string& name) {
    const Sprite* s = TryFind(name);
    // An empty name gives null silently. Indexing warned_ adds the name as false on its first
    // miss, so the warning comes once until Clear.
    if (!s && !name.empty() && !warned_[name]) {
        warned_[name] = true;
        rt_.log().Warning("No sprite named " + name);
    }
    return s;
}

std::vector<std::string> SpriteStore::AtlasSprites(const std::string& atlas) {
    if (!loaded_) LoadContent();
    std::vector<std::string> out;
    for (auto& [n, s] : sprites_)
        if (s.atlas == atlas) out.push_back(n);
    // The map has no order of its own. Names sort as plain text, so "run_10" comes before "run_2".
    std::sort(out.begin(), out.end());
    return out;
}

std::vector<std::string> SpriteStore::AllNames() {
    if (!loaded_) LoadContent();
    std::vector<std::string> out;
    for (auto& [n, s] : sprites_) out.push_back(n);
    std::sort(out.begin(), out.end());
    return out;
}
