#include "platform/render/SpriteStore.h"

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <nlohmann/json.hpp>

#include "platform/Runtime.h"
#include "platform/render/TextureStore.h"

using nlohmann::json;

SpriteStore::SpriteStore(Runtime& rt) : rt_(rt) {}

void SpriteStore::Clear() {
    sprites_.clear();
    warned_.clear();
    loaded_ = false;
    ++generation_;
}

void SpriteStore::LoadContent() {
    loaded_ = true;
    const Content& c = rt_.content();
    if (c.root().empty()) return;
    std::error_code ec;
    // The manifest names each atlas page's family; without one, every description found.
    if (auto text = c.ReadText("content.json")) {
        json m = json::parse(*text, nullptr, false);
        if (!m.is_discarded() && m.contains("atlases") && m["atlases"].is_object()) {
            for (auto& [page, a] : m["atlases"].items()) {
                std::string file = a.value("json", "Atlases/" + page + ".json");
                LoadAtlas(c.PathOf(file), a.value("family", page));
            }
            return;
        }
    }
    std::vector<std::string> files;
    for (auto& e : std::filesystem::directory_iterator(c.PathOf("Atlases"), ec))
        if (e.path().extension() == ".json") files.push_back(e.path().string());
    std::sort(files.begin(), files.end());
    for (auto& f : files) LoadAtlas(f);
}

bool SpriteStore::LoadAtlas(const std::string& jsonPath, const std::string& family) {
    loaded_ = true;
    std::ifstream in(jsonPath);
    json j = in ? json::parse(in, nullptr, false) : json();
    if (!in || j.is_discarded() || !j.is_object() || !j.contains("sprites")) {
        rt_.log().Warning("Cannot read atlas " + jsonPath);
        return false;
    }
    std::filesystem::path base = std::filesystem::path(jsonPath).parent_path();
    std::string image = (base / j.value("image", std::filesystem::path(jsonPath).stem().string() + ".png")).string();
    // The atlas gives its picture's size, so the picture is read only when something draws.
    int width = j.value("width", 0), height = j.value("height", 0);
    TextureStore& textures = rt_.Module<TextureStore>();
    TextureId tex = textures.LoadLater(image, width, height);
    if (!tex) return false;
    const TextureInfo* info = textures.Info(tex);
    float tw = static_cast<float>(info->width), th = static_cast<float>(info->height);
    float density = j.value("density", 1.0f);
    std::string atlas = family.empty() ? std::filesystem::path(jsonPath).stem().string() : family;
    for (auto& [name, s] : j["sprites"].items()) {
        Sprite sp;
        sp.name = name;
        sp.atlas = atlas;
        sp.texture = tex;
        float x = s.value("x", 0.0f), y = s.value("y", 0.0f), w = s.value("w", 0.0f), h = s.value("h", 0.0f);
        sp.uvMin = {x / tw, y / th};
        sp.uvMax = {(x + w) / tw, (y + h) / th};
        sp.pixelSize = {w, h};
        sp.ppu = s.value("ppu", 100.0f);
        sp.density = density;
        sp.pixelsPerUnit = std::max(1e-3f, sp.ppu * density);
        sp.size = {w / sp.pixelsPerUnit, h / sp.pixelsPerUnit};
        if (s.contains("pivot") && s["pivot"].is_array() && s["pivot"].size() == 2)
            sp.pivot = {s["pivot"][0].get<float>(), s["pivot"][1].get<float>()};
        sprites_[name] = std::move(sp);
    }
    return true;
}

const Sprite* SpriteStore::TryFind(const std::string& name) {
    if (!loaded_) LoadContent();
    auto it = sprites_.find(name);
    return it == sprites_.end() ? nullptr : &it->second;
}

const Sprite* SpriteStore::Find(const std::string& name) {
    const Sprite* s = TryFind(name);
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
