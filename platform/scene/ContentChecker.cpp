#include "platform/scene/ContentChecker.h"

#include <nlohmann/json.hpp>

#include "platform/assets/Content.h"

using json = nlohmann::json;

std::string MissingName::ToString() const {
    return std::string("missing ") + AssetKindName(kind) + " \"" + name + "\" (used by " + usedAt + ")";
}

const std::set<std::string>& ContentChecker::Known(AssetKind kind) const { return known_[static_cast<int>(kind)]; }

namespace {

void Names(const json& section, std::set<std::string>& out) {
    if (section.is_object()) {
        for (auto& [k, v] : section.items()) out.insert(k);
    } else if (section.is_array()) {
        for (auto& v : section) {
            if (v.is_string())
                out.insert(v.get<std::string>());
            else if (v.is_object() && v.contains("name") && v["name"].is_string())
                out.insert(v["name"].get<std::string>());
        }
    }
}

std::string FieldPath(const std::string& file, const std::string& object, const std::string& field) {
    return file + ": " + object + ": " + field;
}

}  // namespace

void ContentChecker::Require(AssetKind kind, const std::string& name, const std::string& where, const std::string& skeleton) {
    if (name.empty()) return;
    bool found = false;
    if (kind == AssetKind::Animation || kind == AssetKind::Skin || kind == AssetKind::SkeletonEvent) {
        for (auto& [sname, s] : skeletons_) {
            if (!skeleton.empty() && sname != skeleton) continue;
            const auto& set = kind == AssetKind::Animation ? s.animations : kind == AssetKind::Skin ? s.skins : s.events;
            if (set.count(name)) { found = true; break; }
        }
    } else if (kind == AssetKind::None) {
        found = true;
    } else {
        found = known_[static_cast<int>(kind)].count(name) > 0;
    }
    if (!found) missing_.push_back({kind, name, where});
}

bool ContentChecker::Run(std::string& error) {
    missing_.clear();
    auto text = content_.ReadText("content.json");
    if (!text) {
        error = "no content manifest at " + content_.PathOf("content.json") + " (is the content baked?)";
        return false;
    }
    json manifest = json::parse(*text, nullptr, false);
    if (manifest.is_discarded() || !manifest.is_object()) {
        error = content_.PathOf("content.json") + " is not a readable manifest";
        return false;
    }
    Names(manifest.value("scenes", json()), known_[static_cast<int>(AssetKind::Scene)]);
    Names(manifest.value("templates", json()), known_[static_cast<int>(AssetKind::Template)]);
    Names(manifest.value("clips", json()), known_[static_cast<int>(AssetKind::Clip)]);
    Names(manifest.value("sprites", json()), known_[static_cast<int>(AssetKind::Sprite)]);
    Names(manifest.value("skeletons", json()), known_[static_cast<int>(AssetKind::Skeleton)]);
    Names(manifest.value("jsons", json()), known_[static_cast<int>(AssetKind::Json)]);
    // The root template lives at the resource root, outside the template folder.
    if (content_.Exists("Resources/App.json")) known_[static_cast<int>(AssetKind::Template)].insert("/App");

    for (const std::string& s : Known(AssetKind::Skeleton)) {
        std::string rel = "Resources/Animations/" + s + ".json";
        auto t = content_.ReadText(rel);
        Skeleton sk;
        if (t) {
            json j = json::parse(*t, nullptr, false);
            if (j.is_object()) {
                Names(j.value("animations", json()), sk.animations);
                Names(j.value("skins", json()), sk.skins);
                Names(j.value("events", json()), sk.events);
            }
        }
        skeletons_.emplace_back(s, sk);
        CheckSkeletonSprites(s, rel);
    }

    for (const std::string& s : Known(AssetKind::Scene)) CheckFile(Content::ScenePath(s));
    for (const std::string& t : Known(AssetKind::Template))
        CheckFile(t == "/App" ? "Resources/App.json" : Content::TemplatePath(t));

    for (auto& type : TypeRegistry::Global().all())
        for (auto& use : type->uses) Require(use.kind, use.name, "the code of " + type->name);
    return true;
}

void ContentChecker::CheckSkeletonSprites(const std::string& name, const std::string& relative) {
    auto t = content_.ReadText(relative);
    if (!t) return;
    json j = json::parse(*t, nullptr, false);
    if (!j.is_object()) return;
    // Region attachments name their sprite ("sprite", or the attachment's own name).
    std::function<void(const json&, const std::string&)> walk = [&](const json& node, const std::string& where) {
        if (node.is_object()) {
            if (node.contains("sprite") && node["sprite"].is_string())
                Require(AssetKind::Sprite, node["sprite"].get<std::string>(), relative + ": " + where);
            for (auto& [k, v] : node.items()) walk(v, where.empty() ? k : where + "/" + k);
        } else if (node.is_array()) {
            for (size_t i = 0; i < node.size(); ++i) walk(node[i], where + "/" + std::to_string(i));
        }
    };
    if (j.contains("skins")) walk(j["skins"], "skins");
    (void)name;
}

void ContentChecker::CheckFile(const std::string& relative) {
    auto text = content_.ReadText(relative);
    if (!text) {
        missing_.push_back({AssetKind::None, relative, "the manifest (the file is not there)"});
        return;
    }
    json doc = json::parse(*text, nullptr, false);
    if (doc.is_discarded()) return;  // the baker has already refused malformed files

    std::function<void(const json&, const std::string&)> node = [&](const json& n, const std::string& parentPath) {
        if (!n.is_object()) return;
        std::string path = parentPath.empty() ? n.value("name", std::string("?")) : parentPath + "/" + n.value("name", std::string("?"));
        if (auto t = n.find("template"); t != n.end() && t->is_string())
            Require(AssetKind::Template, t->get<std::string>(), relative + ": " + path);
        auto checkComponent = [&](const std::string& typeName, const json& fields) {
            const TypeInfo* info = TypeRegistry::Global().Find(typeName);
            if (!info || !fields.is_object()) return;
            // A skeleton named on the component scopes its animation, skin and event names.
            std::string skeleton;
            for (auto& [k, v] : fields.items())
                if (const FieldInfo* f = info->FindField(k); f && f->asset == AssetKind::Skeleton && v.is_string())
                    skeleton = v.get<std::string>();
            for (auto& [k, v] : fields.items()) {
                const FieldInfo* f = info->FindField(k);
                if (!f) continue;
                std::string where = FieldPath(relative, path, typeName + "." + k);
                const ValueType* type = f->type.get();
                bool isArray = type->kind == FieldKind::Array;
                const ValueType* element = isArray ? type->element.get() : type;
                AssetKind kind = element->kind == FieldKind::Template ? AssetKind::Template : f->asset;
                if (kind == AssetKind::None) continue;
                auto one = [&](const json& value) {
                    if (value.is_string()) Require(kind, value.get<std::string>(), where, skeleton);
                };
                if (isArray && v.is_array())
                    for (auto& e : v) one(e);
                else
                    one(v);
            }
        };
        if (auto comps = n.find("components"); comps != n.end() && comps->is_array())
            for (auto& c : *comps)
                if (c.is_object() && c.contains("type") && c["type"].is_string()) checkComponent(c["type"].get<std::string>(), c);
        if (auto ov = n.find("overrides"); ov != n.end() && ov->is_object())
            for (auto& [p, byType] : ov->items())
                if (byType.is_object())
                    for (auto& [type, fields] : byType.items()) checkComponent(type, fields);
        if (auto kids = n.find("children"); kids != n.end() && kids->is_array())
            for (auto& k : *kids) node(k, path);
    };
    if (doc.contains("objects") && doc["objects"].is_array())
        for (auto& o : doc["objects"]) node(o, "");
    else
        node(doc, "");
}
