/*
 * Reads the baked manifest and the files it names, and gathers two lists: names that are used but
 * not found, and places in files that a loader would refuse. Run drives it in a fixed order. The
 * manifest fills the sets of known names, skeletons add their animations, skins and events, and
 * then scenes, templates and the registered types' own lists are checked against those sets.
 * Require records a missing name and Damaged a bad value, and both let the check go on. The value
 * rules mirror those of SceneLoader's Builder, so the two have to change together.
 */
#include "platform/scene/ContentChecker.h"

#include <algorithm>
#include <climits>
#include <cmath>
#include <fstream>
#include <functional>
#include <iterator>
#include <optional>
#include <nlohmann/json.hpp>

#include "platform/assets/Content.h"
#include "platform/audio/AudioClip.h"
#include "platform/skeletal/SkeletonData.h"

using json = nlohmann::json;

std::string MissingName::ToString() const {
    return std::string("missing ") + AssetKindName(kind) + " \"" + name + "\" (used by " + usedAt + ")";
}

// The path is left out when the whole file is meant: "damaged Scenes/Main.json: not valid JSON at
// byte 12". With a path it reads "damaged content.json: clips/Hit/file: no file Hit.ogg".
std::string DamagedFile::ToString() const {
    return "damaged " + file + (path.empty() ? "" : ": " + path) + ": " + problem;
}

// The kind's number is the index into known_, which has twelve sets, so AssetKind values have to
// stay below 12 or the array must grow. Animations, skins and skeletal events are not found here:
// Run keeps them with their skeleton in skeletons_.
const std::set<std::string>& ContentChecker::Known(AssetKind kind) const { return known_[static_cast<int>(kind)]; }

namespace {

// Takes an object's keys, or a list's strings and the "name" of its objects, so {"Hit": {...}},
// ["Hit"] and [{"name": "Hit"}] give the same one name. Other shapes add nothing, which covers the
// null that Run passes for a section the manifest lacks.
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

// The loaders' limits: numbers beyond them are damage.
bool Sane(const json& v, double largest = 1e6) {
    // The type test comes first because get<double> throws on a string or a list. The limit itself
    // is allowed: with the default, 1000000 passes and 1000001 does not.
    return v.is_number() && std::isfinite(v.get<double>()) && std::fabs(v.get<double>()) <= largest;
}
// Mirrors the Builder's ReadVec: two or three numbers, or a single one where a scale is read. The
// length is not tied to the field's type, so [x, y] passes for a Vec3 and a third number passes
// for a Vec2.
bool Vec(const json& v, bool allowScalar) {
    if (allowScalar && v.is_number()) return Sane(v);
    if (!v.is_array() || v.size() < 2 || v.size() > 3) return false;
    for (auto& e : v)
        if (!Sane(e)) return false;
    return true;
}
bool WholeNumber(const json& v) {
    // Unsigned values are compared as unsigned first. One above the int64 range would turn
    // negative when read as int64_t and could then pass the test below.
    if (v.is_number_unsigned()) return v.get<uint64_t>() <= static_cast<uint64_t>(INT_MAX);
    return v.is_number_integer() && v.get<int64_t>() >= INT_MIN && v.get<int64_t>() <= INT_MAX;
}

// What is wrong with a field's value as the scene loader reads it ("" when nothing).
std::string ValueProblem(const ValueType& t, const json& v) {
    // Follows the cases of the Builder's SetValue, but returns a text and writes no value. A kind
    // added to one switch needs its case in the other: here a kind without a case falls through to
    // the last return and counts as correct.
    switch (t.kind) {
        case FieldKind::Bool: return v.is_boolean() ? "" : "expected true or false";
        case FieldKind::Int: return WholeNumber(v) ? "" : "expected a whole number";
        case FieldKind::Float:
        case FieldKind::Double: return Sane(v) ? "" : "expected a number within 1e6";
        case FieldKind::String: return v.is_string() ? "" : "expected a string";
        case FieldKind::Template: return v.is_string() || v.is_null() ? "" : "expected a template name";
        case FieldKind::Enum:
            if (v.is_string() && t.enumNames &&
                std::find(t.enumNames->begin(), t.enumNames->end(), v.get<std::string>()) != t.enumNames->end())
                return "";
            // A whole number is an index into the names: with three names, 0 to 2 pass and 3 does
            // not. WholeNumber has to hold before get<int64_t> is called.
            if (WholeNumber(v) && t.enumNames && v.get<int64_t>() >= 0 &&
                v.get<int64_t>() < static_cast<int64_t>(t.enumNames->size()))
                return "";
            return "expected a value of the enumeration";
        case FieldKind::Vec2: return Vec(v, false) ? "" : "expected [x, y]";
        case FieldKind::Vec3: return Vec(v, false) ? "" : "expected [x, y, z]";
        case FieldKind::Color:
            if (v.is_string()) return "";
            if (v.is_array() && (v.size() == 3 || v.size() == 4) && std::all_of(v.begin(), v.end(), [](const json& e) { return Sane(e); }))
                return "";
            return "expected a colour";
        case FieldKind::ObjectRef:
        case FieldKind::TransformRef:
        case FieldKind::ComponentRef: return v.is_string() || v.is_null() ? "" : "expected an object path or null";
        case FieldKind::Array:
            if (!v.is_array()) return "expected a list";
            // Stops at the first bad element and puts its index in front, so nested lists read
            // from the outside in: "[1]: [0]: expected a whole number".
            for (size_t i = 0; i < v.size(); ++i)
                if (auto p = ValueProblem(*t.element, v[i]); !p.empty()) return "[" + std::to_string(i) + "]: " + p;
            return "";
    }
    return "";
}

std::optional<std::string> ReadBytes(const Content& content, const std::string& relative) {
    // Opened as binary so that no platform translates line endings: the clip check needs the bytes
    // as they are on disk. An empty file gives an empty string, and nullopt is kept for one that
    // cannot be opened.
    std::ifstream in(content.PathOf(relative), std::ios::binary);
    if (!in) return std::nullopt;
    return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

}  // namespace

// Looks the name up in the set for its kind and adds it to missing_ when it is not there.
// Animations, skins and events belong to a skeleton: with one given, its sets alone are searched,
// and with "" a match in any skeleton is enough. An empty name is a field left unset and kind None
// has no set to search, so both pass.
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
    damaged_.clear();
    // Without a readable manifest there are no names to compare with, so an absent file, bad JSON
    // or a wrong outer shape ends the run with a message. Later findings go to the two lists and
    // Run still returns true, so a caller has to look at the lists to know the result.
    auto text = content_.ReadText("content.json");
    if (!text) {
        error = "no content manifest at " + content_.PathOf("content.json") + " (is the content baked?)";
        return false;
    }
    json manifest;
    try {
        manifest = json::parse(*text);
    } catch (const json::parse_error& e) {
        error = content_.PathOf("content.json") + ": not valid JSON at byte " + std::to_string(e.byte);
        return false;
    }
    if (!manifest.is_object()) {
        error = content_.PathOf("content.json") + ": a manifest is {\"scenes\": {...}, \"templates\": {...}, ...}";
        return false;
    }
    CheckManifest(&manifest);
    // These sets have to be filled before the loops below, since skeletons ask for sprites, and
    // scenes ask for templates, clips and more. A name looked up too early would be listed as
    // missing.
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
            std::string problem;
            // Drops the first rel.size() + 2 characters, the room a leading "FILE: " takes,
            // because Damaged stores the file on its own. The min keeps substr from throwing when
            // the message is shorter than that.
            if (!SkeletonData::Parse(*t, rel, problem)) Damaged(rel, "", problem.substr(std::min(problem.size(), rel.size() + 2)));
            // Parsed again as plain JSON, because only the names are wanted here. With exceptions
            // off, a bad text gives a discarded value, which is no object, so the three sets stay
            // empty.
            json j = json::parse(*t, nullptr, false);
            if (j.is_object()) {
                Names(j.value("animations", json()), sk.animations);
                Names(j.value("skins", json()), sk.skins);
                Names(j.value("events", json()), sk.events);
            }
        }
        // Added even when its file is absent or unreadable. Names scoped to this skeleton are then
        // searched in empty sets and are listed as missing, with the place that uses them.
        skeletons_.emplace_back(s, sk);
        CheckSkeletonSprites(s, rel);
    }

    for (const std::string& s : Known(AssetKind::Scene)) CheckFile(Content::ScenePath(s));
    // The leading slash in "/App" is the one SceneLoader's TemplateKey strips to get the cache key
    // "App", a path from the resource root. That is why this one name does not go through
    // TemplatePath.
    for (const std::string& t : Known(AssetKind::Template))
        CheckFile(t == "/App" ? "Resources/App.json" : Content::TemplatePath(t));

    // Names used by code have no place in a file, so the type's name stands in for it. No skeleton
    // is passed: an animation named here counts as found when some skeleton has it.
    for (auto& type : TypeRegistry::Global().all())
        for (auto& use : type->uses) Require(use.kind, use.name, "the code of " + type->name);
    return true;
}

// The manifest's own shape: each section an object of entries, each file it names there.
void ContentChecker::CheckManifest(const void* m) {
    // m has to point to a json object, which Run makes certain before the call. The cast is not
    // checked; the untyped pointer keeps the JSON type out of the class's header.
    const json& manifest = *static_cast<const json*>(m);
    const std::string file = "content.json";
    // Returns the file name even when the file is absent, having reported it. CheckAtlas and
    // CheckClip return quietly on a file they cannot read, so one absent file gives one entry. An
    // empty result tells the caller that there is nothing to look into.
    auto fileField = [&](const json& entry, const std::string& where, const char* key, bool required) {
        auto it = entry.find(key);
        if (it == entry.end()) {
            if (required) Damaged(file, where + "/" + key, "missing");
            return std::string();
        }
        if (!it->is_string()) {
            Damaged(file, where + "/" + key, "expected a file name");
            return std::string();
        }
        std::string rel = it->get<std::string>();
        if (!content_.Exists(rel)) Damaged(file, where + "/" + key, "no file " + rel);
        return rel;
    };
    for (auto& [section, entries] : manifest.items()) {
        if (section == "format") continue;
        if (!entries.is_object()) {
            // Lists of names are read too (older manifests); anything else is damage.
            if (!entries.is_array() ||
                !std::all_of(entries.begin(), entries.end(), [](const json& e) { return e.is_string(); }))
                Damaged(file, section, "expected an object of entries");
            continue;
        }
        for (auto& [name, entry] : entries.items()) {
            std::string where = section + "/" + name;
            if (!entry.is_object()) {
                Damaged(file, where, "expected an object");
                continue;
            }
            if (section == "atlases") {
                std::string rel = fileField(entry, where, "json", false);
                fileField(entry, where, "image", false);
                if (!rel.empty()) CheckAtlas(rel);
            } else if (section == "clips") {
                std::string rel = fileField(entry, where, "file", false);
                if (!rel.empty()) CheckClip(rel);
            } else if (section == "sprites") {
                auto a = entry.find("atlas");
                // The atlas has to be listed in this same manifest. Both contains tests stand
                // before the lookup because operator[] on a const json needs the key to be there.
                if (a == entry.end() || !a->is_string()) Damaged(file, where + "/atlas", "expected an atlas name");
                else if (!manifest.contains("atlases") || !manifest["atlases"].is_object() || !manifest["atlases"].contains(a->get<std::string>()))
                    Damaged(file, where + "/atlas", "no atlas " + a->get<std::string>() + " under atlases");
            } else if (section == "scenes" || section == "templates" || section == "skeletons" || section == "archives") {
                fileField(entry, where, "file", false);
            }
        }
    }
}

// An atlas page as the sprite store reads it.
void ContentChecker::CheckAtlas(const std::string& relative) {
    auto text = content_.ReadText(relative);
    if (!text) return;
    json j = json::parse(*text, nullptr, false);
    if (j.is_discarded() || !j.is_object() || !j.contains("sprites") || !j["sprites"].is_object()) {
        Damaged(relative, "", "not an atlas {\"sprites\": {...}}");
        return;
    }
    // Sane is asked first in these conditions because it proves the value is a number; get<double>
    // on a string would throw and end the whole check.
    for (const char* key : {"width", "height"})
        if (j.contains(key) && !(Sane(j[key], 16384) && j[key].get<double>() >= 0)) Damaged(relative, key, "expected a number from 0 to 16384");
    if (j.contains("density") && !(Sane(j["density"], 100) && j["density"].get<double>() >= 0.01)) Damaged(relative, "density", "expected a number from 0.01 to 100");
    if (j.contains("image") && !j["image"].is_string()) Damaged(relative, "image", "expected a file name");
    for (auto& [name, sp] : j["sprites"].items()) {
        std::string where = "sprites/" + name;
        if (!sp.is_object()) {
            Damaged(relative, where, "expected {\"x\", \"y\", \"w\", \"h\", ...}");
            continue;
        }
        for (const char* key : {"x", "y", "w", "h"})
            if (sp.contains(key) && !(Sane(sp[key], 16384) && sp[key].get<double>() >= 0)) Damaged(relative, where + ": " + key, "expected a number from 0 to 16384");
        if (sp.contains("ppu") && !(Sane(sp["ppu"], 1e5) && sp["ppu"].get<double>() >= 0.01)) Damaged(relative, where + ": ppu", "expected a number from 0.01 to 100000");
        if (auto p = sp.find("pivot"); p != sp.end() && !(p->is_array() && p->size() == 2 && Sane((*p)[0], 100) && Sane((*p)[1], 100)))
            Damaged(relative, where + ": pivot", "expected [x, y] of numbers from -100 to 100");
    }
}

void ContentChecker::CheckClip(const std::string& relative) {
    auto bytes = ReadBytes(content_, relative);
    if (!bytes) return;
    std::string problem = AudioClip::OggProblem(reinterpret_cast<const uint8_t*>(bytes->data()), bytes->size());
    if (!problem.empty()) Damaged(relative, "", "not a clip the game plays: " + problem);
}

void ContentChecker::CheckSkeletonSprites(const std::string& name, const std::string& relative) {
    auto t = content_.ReadText(relative);
    if (!t) return;
    json j = json::parse(*t, nullptr, false);
    if (!j.is_object()) return;
    // Region attachments name their sprite ("sprite", or the attachment's own name).
    std::function<void(const json&, const std::string&)> walk = [&](const json& node, const std::string& where) {
        // Searches the skins tree at whatever depth and does not rely on a fixed layout. The place
        // grows by a key or an index per level, so a sprite named on an attachment is reported at,
        // say, "skins/default/arm".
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
        // Kind None marks an absent file, as opposed to a name of content. It is pushed directly
        // because Require lets kind None pass.
        missing_.push_back({AssetKind::None, relative, "the manifest (the file is not there)"});
        return;
    }
    json doc;
    try {
        doc = json::parse(*text);
    } catch (const json::parse_error& e) {
        Damaged(relative, "", "not valid JSON at byte " + std::to_string(e.byte));
        return;
    }

    // Checks one object and then its children, in the way the Builder's Build makes them. A faulty
    // key does not stop the others, so one run lists them together. The path grows on the way
    // down, with "?" for an object without a name: "Claw/?/Arm".
    std::function<void(const json&, const std::string&, int)> node = [&](const json& n, const std::string& parentPath, int depth) {
        if (!n.is_object()) {
            Damaged(relative, parentPath, "an object must be a JSON object");
            return;
        }
        if (depth > 200) {
            Damaged(relative, parentPath, "objects nest more than 200 deep");
            return;
        }
        std::string own = n.contains("name") && n["name"].is_string() ? n["name"].get<std::string>() : "?";
        std::string path = parentPath.empty() ? own : parentPath + "/" + own;
        // ok is false for an absent key too, so contains is asked again here: these keys are
        // optional, and leaving one out is not reported.
        auto check = [&](const char* key, bool ok, const char* problem) {
            if (n.contains(key) && !ok) Damaged(relative, path + ": " + key, problem);
        };
        check("name", n.contains("name") && n["name"].is_string(), "expected a string");
        check("tag", n.contains("tag") && n["tag"].is_string(), "expected a string");
        check("active", n.contains("active") && n["active"].is_boolean(), "expected true or false");
        check("position", n.contains("position") && Vec(n["position"], false), "expected [x, y] or [x, y, z] of numbers within 1e6");
        check("rotation", n.contains("rotation") && (Sane(n["rotation"]) || Vec(n["rotation"], false)), "expected degrees or [x, y, z] within 1e6");
        check("scale", n.contains("scale") && Vec(n["scale"], true), "expected a number, [x, y] or [x, y, z] within 1e6");
        check("template", n.contains("template") && n["template"].is_string(), "expected a template name");
        check("components", n.contains("components") && n["components"].is_array(), "expected a list of components");
        check("children", n.contains("children") && n["children"].is_array(), "expected a list of objects");
        check("overrides", n.contains("overrides") && n["overrides"].is_object(), "expected {\"path\": {\"Type\": {field: value}}}");
        if (auto t = n.find("template"); t != n.end() && t->is_string())
            Require(AssetKind::Template, t->get<std::string>(), relative + ": " + path);
        // Serves the entries of a component list and of overrides alike. A type that is not
        // registered returns at once, since there is no description to check its fields against.
        auto checkComponent = [&](const std::string& typeName, const json& fields) {
            const TypeInfo* info = TypeRegistry::Global().Find(typeName);
            if (!info || !fields.is_object()) return;
            // A skeleton named on the component scopes its animation, skin and event names.
            std::string skeleton;
            // Needs a pass of its own ahead of the checks: keys come in sorted order, so
            // "animation" is met before "skeleton" and would be looked up without its scope.
            for (auto& [k, v] : fields.items())
                if (const FieldInfo* f = info->FindField(k); f && f->asset == AssetKind::Skeleton && v.is_string())
                    skeleton = v.get<std::string>();
            for (auto& [k, v] : fields.items()) {
                // "type" names the component, never its field of that name (as the loader reads it).
                if (k == "type" || k == "comment") continue;
                if (k == "enabled" && !v.is_boolean()) Damaged(relative, path + ": " + typeName + ".enabled", "expected true or false");
                const FieldInfo* f = info->FindField(k);
                std::string where = FieldPath(relative, path, typeName + "." + k);
                if (!f) {
                    if (info->FindEvent(k) && !v.is_array()) Damaged(relative, path + ": " + typeName + "." + k, "expected a list of calls");
                    continue;
                }
                if (auto problem = ValueProblem(*f->type, v); !problem.empty()) {
                    Damaged(relative, path + ": " + typeName + "." + k, problem);
                    continue;
                }
                const ValueType* type = f->type.get();
                bool isArray = type->kind == FieldKind::Array;
                const ValueType* element = isArray ? type->element.get() : type;
                // A template field needs its template to exist even when the description gives the
                // field no asset kind. For a list, the kind holds for the elements, which are
                // looked up one by one below.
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
            for (size_t i = 0; i < comps->size(); ++i) {
                const json& c = (*comps)[i];
                if (!c.is_object() || !c.contains("type") || !c["type"].is_string()) {
                    Damaged(relative, path + ": components[" + std::to_string(i) + "]", "a component needs a \"type\"");
                    continue;
                }
                std::string type = c["type"].get<std::string>();
                if (!TypeRegistry::Global().Find(type)) Damaged(relative, path + ": " + type, "unknown component type " + type);
                checkComponent(type, c);
            }
        if (auto ov = n.find("overrides"); ov != n.end() && ov->is_object())
            for (auto& [p, byType] : ov->items())
                if (byType.is_object())
                    for (auto& [type, fields] : byType.items()) checkComponent(type, fields);
        if (auto kids = n.find("children"); kids != n.end() && kids->is_array())
            for (auto& k : *kids) node(k, path, depth + 1);
    };
    // rfind with position 0 can match at the start alone, so this tests for a leading "Scenes/". A
    // scene file holds a list of objects, while a template file is itself one object.
    if (relative.rfind("Scenes/", 0) == 0) {
        if (!doc.is_object() || !doc.contains("objects") || !doc["objects"].is_array()) {
            Damaged(relative, "", "a scene is {\"objects\": [...]}");
            return;
        }
        for (auto& o : doc["objects"]) node(o, "", 0);
    } else {
        node(doc, "", 0);
    }
}
