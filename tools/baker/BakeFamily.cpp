/*
 * Expands a family recipe into members: one body with {{placeholders}} is filled for the
 * combinations of the "each" values that are not skipped. Expand gathers a member's variables in a
 * fixed order: dimensions and index, derived variables, the name, overrides, then included texts;
 * only after that does it fill the body. Later steps see what earlier ones set, so this order
 * decides what a recipe may refer to. One Includes object serves the whole expansion, caching
 * texts and collecting the paths that end up in inputs.
 */
#include "tools/baker/BakeFamily.h"

#include <algorithm>
#include <cmath>
#include <map>
#include <set>

#include "tools/baker/BakeJson.h"

using nlohmann::json;

namespace {
using Vars = std::map<std::string, json>;

// The text a value leaves inside a longer string. Whole doubles lose their fraction, so 2.0 gives
// "2" and finds the same table key as the integer 2, while 2.5 goes through dump. The 1e15 limit
// keeps the cast within long long.
std::string Text(const json& v) {
    if (v.is_string()) return v.get<std::string>();
    if (v.is_number_integer()) return std::to_string(v.get<long long>());
    if (v.is_number()) {
        double d = v.get<double>();
        if (std::floor(d) == d && std::abs(d) < 1e15) return std::to_string(static_cast<long long>(d));
        return v.dump();
    }
    return v.dump();
}

// Replaces every {{var}} in s. A string that is exactly one placeholder takes the variable's
// own type, so "{{n}}" can fill a number field.
json SubstituteString(const std::string& s, const Vars& vars, const std::string& file, const std::string& where,
                      const std::string& member, bool typed) {
    // One pass from left to right: a replacement goes to the output and is not scanned again, so
    // "{{" inside a variable's value stays as it is.
    std::string out;
    size_t pos = 0;
    while (true) {
        size_t open = s.find("{{", pos);
        if (open == std::string::npos) { out += s.substr(pos); break; }
        size_t close = s.find("}}", open + 2);
        if (close == std::string::npos) throw BakeError(file, where, "has \"{{\" without \"}}\"");
        std::string key = s.substr(open + 2, close - open - 2);
        while (!key.empty() && key.front() == ' ') key.erase(key.begin());
        while (!key.empty() && key.back() == ' ') key.pop_back();
        auto it = vars.find(key);
        if (it == vars.end())
            throw BakeError(file, where, "uses {{" + key + "}}, which member " + member + " does not define");
        // With n = 3, "{{n}}" returns the number 3 but "{{n}}px" gives the string "3px". Names,
        // paths and object keys pass typed as false because they must be strings.
        if (typed && open == 0 && close + 2 == s.size()) return it->second;
        out += s.substr(pos, open - pos) + Text(it->second);
        pos = close + 2;
    }
    return out;
}

// Builds a filled copy by recursion and leaves the body untouched for the next member. The path in
// where grows on the way down, so an error points at the node that caused it.
json Substitute(const json& v, const Vars& vars, const std::string& file, const std::string& where,
                const std::string& member) {
    if (v.is_string()) return SubstituteString(v.get<std::string>(), vars, file, where, member, true);
    if (v.is_array()) {
        json out = json::array();
        for (size_t i = 0; i < v.size(); ++i)
            out.push_back(Substitute(v[i], vars, file, where + "/" + std::to_string(i), member));
        return out;
    }
    if (v.is_object()) {
        json out = json::object();
        for (auto it = v.begin(); it != v.end(); ++it) {
            // Keys can hold placeholders too. If two come out alike, the later value replaces the
            // earlier.
            std::string key = Text(SubstituteString(it.key(), vars, file, where, member, false));
            out[key] = Substitute(*it, vars, file, where + "/" + it.key(), member);
        }
        return out;
    }
    return v;
}

// Lists the values of one dimension, given as an array, whose order and types are kept, or as a
// counted range.
std::vector<json> Dimension(const BakeJson& d) {
    std::vector<json> values;
    if (d.Value().is_array()) {
        if (d.Size() == 0) d.Fail("must list at least one value");
        for (size_t i = 0; i < d.Size(); ++i) {
            const json& v = d.Value()[i];
            if (!v.is_string() && !v.is_number()) d.At(i).Fail("must be a string or a number");
            values.push_back(v);
        }
        return values;
    }
    d.OnlyKeys({"from", "to", "step"});
    double from = d.Number("from", std::nullopt, -1e6, 1e6), to = d.Number("to", std::nullopt, -1e6, 1e6);
    double step = d.Number("step", 1, 1, 1e6);
    // Whole numbers keep the repeated addition below exact, so no value is lost to rounding.
    if (from != std::floor(from) || to != std::floor(to) || step != std::floor(step)) d.Fail("counts in whole numbers");
    if (to < from) d.FailAt("to", "is below \"from\"");
    if ((to - from) / step > 10000) d.Fail("makes more than 10000 values");
    // From 1 to 10 in steps of 4 gives 1, 5, 9; the end is included only when a step lands on it.
    for (double v = from; v <= to; v += step) values.push_back(static_cast<long long>(v));
    return values;
}

bool IsInclude(const json& v) { return v.is_object() && v.size() == 1 && v.contains("include"); }

// The names of the placeholders a text uses (unterminated ones are left to SubstituteString).
std::vector<std::string> Placeholders(const std::string& s) {
    // Names are trimmed just as in SubstituteString; otherwise "{{ a }}" would not lead to
    // variable a and its include would stay unresolved.
    std::vector<std::string> keys;
    for (size_t pos = s.find("{{"); pos != std::string::npos; pos = s.find("{{", pos)) {
        size_t close = s.find("}}", pos + 2);
        if (close == std::string::npos) break;
        std::string key = s.substr(pos + 2, close - pos - 2);
        while (!key.empty() && key.front() == ' ') key.erase(key.begin());
        while (!key.empty() && key.back() == ' ') key.pop_back();
        keys.push_back(key);
        pos = close + 2;
    }
    return keys;
}

// Turns the member's {"include": PATH} variables into the text of those files, placeholders
// filled. An included text may use other includes (resolved first); a cycle fails.
class Includes {
public:
    // Holds a reference to the caller's set, which must outlive this object. Include paths count
    // from the recipe's own folder.
    Includes(const std::filesystem::path& root, const std::string& file, std::set<std::string>& read)
        : root_(root), file_(file), dir_(std::filesystem::path(file).parent_path()), read_(read) {}

    // The inner Resolve replaces values of existing keys but adds and removes none, so the loop
    // over vars stays valid while it writes to them.
    void Resolve(Vars& vars, const std::string& member) {
        std::set<std::string> busy;
        for (auto& [key, value] : vars) Resolve(vars, key, member, busy);
    }

private:
    void Resolve(Vars& vars, const std::string& key, const std::string& member, std::set<std::string>& busy) {
        auto it = vars.find(key);
        // An unknown name is passed over here, since SubstituteString reports it with its place. A
        // variable resolved earlier holds a string by now, so it also returns at once.
        if (it == vars.end() || !IsInclude(it->second)) return;
        std::string where = "/vars/" + key + "/include";
        // busy holds the chain of includes in progress. If the text of a uses {{b}} and the text
        // of b uses {{a}}, the second visit to a fails here. Two texts may share a third, because
        // a finished key is taken out again.
        if (!busy.insert(key).second) throw BakeError(file_, where, "includes itself (through other includes)");
        if (!it->second["include"].is_string()) throw BakeError(file_, where, "must be a file name");
        std::string pattern = it->second["include"].get<std::string>();
        // The file name may itself use variables that are includes, so those come first.
        for (const std::string& k : Placeholders(pattern)) Resolve(vars, k, member, busy);
        std::string path = Text(SubstituteString(pattern, vars, file_, where, member, false));
        if (path.empty() || path.find("..") != std::string::npos || path.front() == '/')
            throw BakeError(file_, where, "must name a file inside the families folder, not \"" + path + "\"");
        std::string rel = (dir_ / path).lexically_normal().string();
        auto cached = texts_.find(rel);
        // The cache keeps the raw text, because its placeholders can fill differently from member
        // to member.
        if (cached == texts_.end()) cached = texts_.emplace(rel, BakeJson::ReadText(root_ / rel, rel)).first;
        read_.insert(rel);
        // This reference survives the nested calls that add to texts_, as a std::map does not move
        // its elements.
        const std::string& text = cached->second;
        for (const std::string& k : Placeholders(text)) Resolve(vars, k, member, busy);
        vars[key] = Text(SubstituteString(text, vars, rel, "", member, false));
        busy.erase(key);
    }

    std::filesystem::path root_;
    std::string file_;
    std::filesystem::path dir_;
    std::set<std::string>& read_;
    std::map<std::string, std::string> texts_;
};

// Folders are allowed only on request: "a/b" passes for the members of a template family and fails
// for other kinds and for atlas names.
void CheckName(const std::string& name, bool folders, const std::string& file, const std::string& where) {
    bool ok = !name.empty() && name.find("..") == std::string::npos && name.front() != '/' && name.back() != '/';
    for (char c : name)
        ok = ok && (std::isalnum(static_cast<unsigned char>(c)) || c == '-' || c == '_' || c == '.' || (folders && c == '/'));
    if (!ok) throw BakeError(file, where, "makes the name \"" + name + "\", which is not a plain name");
}
}  // namespace

const char* BakeFamily::KindName(BakeFamilyKind kind) {
    switch (kind) {
        case BakeFamilyKind::Template: return "template";
        case BakeFamilyKind::Svg: return "svg";
        case BakeFamilyKind::Skeleton: return "skeleton";
    }
    return "?";
}

BakeFamilyRecipe BakeFamily::Expand(const std::filesystem::path& root, const std::string& file) {
    json doc = BakeJson::Load(root / file, file);
    BakeJson r = BakeJson(doc, file).Object();
    r.OnlyKeys({"kind", "name", "atlas", "sprite", "each", "vars", "template", "source", "overrides", "skip", "about"});
    BakeFamilyRecipe out;
    out.name = std::filesystem::path(file).stem().string();
    out.inputs.push_back(file);
    std::string kind = r.String("kind", std::nullopt);
    if (kind == "template") out.kind = BakeFamilyKind::Template;
    else if (kind == "svg") out.kind = BakeFamilyKind::Svg;
    else if (kind == "skeleton") out.kind = BakeFamilyKind::Skeleton;
    else r.FailAt("kind", "must be \"template\", \"svg\" or \"skeleton\"");
    if (out.kind == BakeFamilyKind::Svg) {
        out.atlas = r.String("atlas", std::nullopt);
        CheckName(out.atlas, false, file, "/atlas");
        if (r.Has("sprite")) {
            BakeJson s = r.At("sprite");
            s.OnlyKeys({"pivot", "ppu"});
            out.hasSprite = true;
            if (s.Has("pivot")) {
                BakeJson p = s.At("pivot").Array();
                if (p.Size() != 2) p.Fail("must be [x, y]");
                out.pivotX = p.At(0).AsNumber(-4, 5);
                out.pivotY = p.At(1).AsNumber(-4, 5);
            }
            out.ppu = s.Number("ppu", 100, 1, 10000);
        }
    } else if (r.Has("atlas") || r.Has("sprite")) {
        r.FailAt(r.Has("atlas") ? "atlas" : "sprite", "belongs to svg families only");
    }
    std::string pattern = r.String("name", std::nullopt);

    // The body every member is made from.
    json body;
    std::string bodyWhere;
    // Equal answers mean that both are present or neither is.
    if (r.Has("template") == r.Has("source")) r.Fail("needs exactly one of \"template\" and \"source\"");
    if (r.Has("source")) {
        std::string src = r.String("source", std::nullopt);
        std::string srcFile = (std::filesystem::path(file).parent_path() / src).lexically_normal().string();
        if (src.find("..") != std::string::npos) r.FailAt("source", "must stay inside the families folder");
        out.inputs.push_back(srcFile);
        std::string text = BakeJson::ReadText(root / srcFile, srcFile);
        // An SVG stays one string. Other kinds are parsed before filling, so a variable with
        // quotes in it cannot break the JSON syntax.
        body = out.kind == BakeFamilyKind::Svg ? json(text) : BakeJson::Parse(text, srcFile);
        bodyWhere = srcFile;
    } else {
        body = r.At("template").Value();
        if (out.kind == BakeFamilyKind::Svg && !body.is_string()) r.FailAt("template", "must be the SVG text");
        if (out.kind != BakeFamilyKind::Svg && !body.is_object()) r.FailAt("template", "must be an object");
    }

    // Members: every combination of the "each" dimensions, the last one varying fastest.
    BakeJson each = r.At("each").Object();
    // A json object iterates in key order, so dimensions are sorted by name and not by their place
    // in the recipe. Member order and "index" follow from this.
    std::vector<std::pair<std::string, std::vector<json>>> dims;
    for (auto it = each.Value().begin(); it != each.Value().end(); ++it) dims.push_back({it.key(), Dimension(each.At(it.key()))});
    if (dims.empty()) each.Fail("must name at least one dimension");

    // The flag records whether a member had this name; the check at the end uses it to catch
    // misspelt entries.
    std::map<std::string, bool> skip;
    if (r.Has("skip")) {
        BakeJson s = r.At("skip").Array();
        for (size_t i = 0; i < s.Size(); ++i) skip[s.At(i).AsString()] = false;
    }
    json overrides = r.Has("overrides") ? r.At("overrides").Object().Value() : json::object();
    std::map<std::string, bool> overrideUsed;
    for (auto it = overrides.begin(); it != overrides.end(); ++it) {
        BakeJson(overrides, file, "/overrides").At(it.key()).OnlyKeys({"vars", "patch"});
        if (it->contains("patch") && out.kind == BakeFamilyKind::Svg)
            throw BakeError(file, "/overrides/" + it.key() + "/patch", "is for template and skeleton families (use \"vars\")");
        overrideUsed[it.key()] = false;
    }
    json varDefs = r.Has("vars") ? r.At("vars").Object().Value() : json::object();

    std::set<std::string> included;
    Includes includes(root, file, included);
    std::vector<size_t> index(dims.size(), 0);
    size_t count = 1;
    for (auto& d : dims) count *= d.second.size();
    if (count > 10000) each.Fail("makes more than 10000 members");
    for (size_t m = 0; m < count; ++m) {
        Vars vars;
        for (size_t d = 0; d < dims.size(); ++d) vars[dims[d].first] = dims[d].second[index[d]];
        // Numbers the combinations before any are skipped, so skipping a member does not renumber
        // the others.
        vars["index"] = static_cast<long long>(m);
        // Derived variables: a constant, or a table looked up by one dimension's value.
        for (auto it = varDefs.begin(); it != varDefs.end(); ++it) {
            std::string where = "/vars/" + it.key();
            // Constants and includes are taken as they stand. A table entry may be an include as
            // well, since Resolve runs later.
            if (!it->is_object() || IsInclude(*it)) { vars[it.key()] = *it; continue; }
            if (it->size() != 1) throw BakeError(file, where, "must be a value or {\"DIMENSION\": {VALUE: ...}}");
            std::string by = it->begin().key();
            if (!vars.count(by) || !it->begin()->is_object())
                throw BakeError(file, where + "/" + by, "must be a table keyed by the values of an \"each\" dimension");
            // Table keys are text, so the value is converted first: with {"n": {"1": "red", "2":
            // "blue"}} and n = 2, the key "2" gives "blue".
            std::string key = Text(vars[by]);
            if (!it->begin()->contains(key))
                throw BakeError(file, where + "/" + by, "has no entry for " + by + " = " + key);
            vars[it.key()] = (*it->begin())[key];
        }
        // The name is not known yet, so an error calls the member "#" and its number. Includes are
        // still objects here and their JSON text would fail CheckName, so a name cannot be built
        // from one.
        std::string name = Text(SubstituteString(pattern, vars, file, "/name", "#" + std::to_string(m), false));
        CheckName(name, out.kind == BakeFamilyKind::Template, file, "/name");
        vars["name"] = name;
        // Counts like an odometer: with a = 1, 2 and b = x, y, z the pairs run 1x, 1y, 1z, 2x. It
        // has to come before the skip test, whose continue would otherwise leave the same
        // combination for the next round.
        for (size_t d = dims.size(); d-- > 0;) {  // next combination
            if (++index[d] < dims[d].second.size()) break;
            index[d] = 0;
        }
        // Leaves before overrides are marked as used, so an override for a skipped name is
        // reported at the end.
        if (skip.count(name)) { skip[name] = true; continue; }

        const json* ov = nullptr;
        if (overrides.contains(name)) { ov = &overrides[name]; overrideUsed[name] = true; }
        if (ov && ov->contains("vars")) {
            if (!(*ov)["vars"].is_object()) throw BakeError(file, "/overrides/" + name + "/vars", "must be an object");
            // The name and the derived variables are settled by now: overriding a dimension
            // changes what the body shows, but neither of those.
            for (auto it = (*ov)["vars"].begin(); it != (*ov)["vars"].end(); ++it) vars[it.key()] = *it;
        }
        includes.Resolve(vars, name);
        BakeFamilyMember member;
        member.name = name;
        // An empty bodyWhere stands for an inline template, so errors point into the recipe;
        // otherwise they point into the source file.
        std::string where = bodyWhere.empty() ? "/template" : "";
        std::string bodyFile = bodyWhere.empty() ? file : bodyWhere;
        if (out.kind == BakeFamilyKind::Svg) {
            member.text = Text(SubstituteString(body.get<std::string>(), vars, bodyFile, where, name, false));
        } else {
            member.value = Substitute(body, vars, bodyFile, where, name);
            // In a merge patch null removes a key and an array is replaced whole. It is applied
            // after filling, so placeholders inside a patch stay as plain text.
            if (ov && ov->contains("patch")) member.value.merge_patch((*ov)["patch"]);
        }
        out.members.push_back(std::move(member));
    }
    // A file can be both source and include, so one already listed is not added again.
    for (const std::string& f : included)
        if (std::find(out.inputs.begin(), out.inputs.end(), f) == out.inputs.end()) out.inputs.push_back(f);
    for (auto& [name, used] : skip)
        if (!used) throw BakeError(file, "/skip", "names " + name + ", which is not a member");
    for (auto& [name, used] : overrideUsed)
        if (!used) throw BakeError(file, "/overrides/" + name, "names no member of this family");
    return out;
}
