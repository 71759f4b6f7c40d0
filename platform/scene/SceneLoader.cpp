/*
 * Turns scene and template JSON into live objects, copies object trees, and writes the world back
 * out as JSON. A load goes from text to a ParsedScene, then to objects through a Builder. The
 * Builder works in two phases: it makes objects and sets plain fields, and queues references and
 * event calls until ResolveAll, when their targets exist. Parsed templates are kept in cache_ by
 * resource path and shared between instances. Objects are made between BeginCreation and
 * EndCreation, and a bad value is reported as a LoadError while the rest is still built.
 */
#include "platform/scene/SceneLoader.h"

#include <climits>
#include <cmath>
#include <deque>
#include <set>
#include <nlohmann/json.hpp>

#include "platform/Runtime.h"
#include "platform/reflect/TypeRegistry.h"
#include "platform/render/SpriteStore.h"
#include "platform/render/RenderModule.h"
#include "platform/render/TextureStore.h"

using json = nlohmann::json;

// A parsed template as the Builder reads it. ParseTemplate fills it once and instances share it,
// so root must not change afterwards; BuildTemplate works on a copy when it has to drop a key.
// file goes into error messages.
struct TemplateData {
    json root;
    std::string file;
};

// Empty parts are left out, so the text narrows down as far as is known: "Scenes/Main.json:
// Claw/Arm: ClawHook.speed: expected a number within 1e6".
std::string LoadError::ToString() const {
    std::string s = file;
    if (!objectPath.empty()) s += ": " + objectPath;
    if (!field.empty()) s += ": " + field;
    return s + ": " + message;
}

namespace {

// Where the paths written in one file are looked up. A scene's scope holds the roots this load
// made, a template's scope the one root of its instance. Queued references and events point to
// their scope, so it has to stay at its address until ResolveAll is done.
struct Scope {
    std::vector<GameObject*> roots;   // a scene's roots made by this load
    GameObject* templateRoot = nullptr;  // or the root of a template instance
    World* world = nullptr;

    // In a template, paths start below the instance root, "" and "." mean the root itself, and
    // there is no fallback to the world. In a scene the first part names a root: "UI/Panel/Title"
    // is split into "UI" and "Panel/Title".
    GameObject* Resolve(const std::string& path) const {
        if (templateRoot) {
            if (path.empty() || path == ".") return templateRoot;
            Transform* t = templateRoot->transform().Find(path);
            return t ? &t->gameObject() : nullptr;
        }
        std::string first = path.substr(0, path.find('/'));
        std::string rest = path.find('/') == std::string::npos ? "" : path.substr(path.find('/') + 1);
        // Roots may share a name: when the rest of the path is not under the first match, the
        // search goes on to the next. This load's roots come before the world's, so an additive
        // scene binds to its own "UI" ahead of one that was there already.
        for (GameObject* r : roots) {
            if (r->name() != first) continue;
            Transform* t = rest.empty() ? &r->transform() : r->transform().Find(rest);
            if (t) return &t->gameObject();
        }
        return world ? world->FindIncludingInactive(path) : nullptr;
    }
};

// Says where an error happened. Functions that extend it take it by value or make a copy, so a
// child can lengthen objectPath or set field without changing what its parent and siblings report.
struct Context {
    std::string file;
    std::string objectPath;
    std::string field;
};

// A reference whose target may come later in the file, so its path cannot be looked up yet. slot
// is a raw address inside the owner's component, which is why owner is kept beside it and tested
// before slot is used.
struct PendingRef {
    Ref<Component> owner;
    void* slot;
    std::shared_ptr<ValueType> type;
    std::string path;
    const Scope* scope;
    Context ctx;
};

struct PendingEvent {
    Ref<Component> owner;
    Event* event;
    json list;
    const Scope* scope;
    Context ctx;
};

// Serves one load or one instantiation. After the Build or BuildTemplate calls, ResolveAll has to
// run, or references given as paths stay unbound and the queued event calls are lost. Errors go
// into the caller's vector, which has to outlive the Builder.
class Builder {
public:
    Builder(Runtime& rt, SceneLoader& loader, std::vector<LoadError>& errors) : rt_(rt), loader_(loader), errors_(errors) {}

    void Error(const Context& c, const std::string& message) { errors_.push_back({c.file, c.objectPath, c.field, message}); }

    Scope& NewScope() {
        scopes_.emplace_back();
        scopes_.back().world = &rt_.world();
        return scopes_.back();
    }

    // Numbers beyond this are damage, not design: they would reach physics and drawing as
    // infinities (a float holds 1e308 as inf) or lose every digit that matters.
    static constexpr double kLargest = 1e6;
    // Needed beside kLargest because values multiply down the tree: a position of 1e6 under a
    // parent scaled by 1e6 lands at 1e12, although both numbers pass ReadNumber.
    static constexpr float kLargestWorld = 1e9f;

    // A number within the sane range; false for other types, non-finite or absurd values.
    static bool ReadNumber(const json& v, float& out) {
        if (!v.is_number()) return false;
        double d = v.get<double>();
        if (!std::isfinite(d) || std::fabs(d) > kLargest) return false;
        out = static_cast<float>(d);
        return true;
    }

    static bool ReadVec(const json& v, Vec3& out, bool allowScalar) {
        float s = 0;
        if (allowScalar && v.is_number()) {
            if (!ReadNumber(v, s)) return false;
            out = {s, s, s};
            return true;
        }
        if (!v.is_array() || v.size() < 2 || v.size() > 3) return false;
        // Two numbers leave z at its neutral value, which is 1 for a scale and 0 otherwise: [2, 3]
        // becomes (2, 3, 1) as a scale and (2, 3, 0) as a position. Reading into c first keeps out
        // untouched when a later element is bad.
        float c[3] = {0, 0, allowScalar ? 1.0f : 0.0f};
        for (size_t i = 0; i < v.size(); ++i)
            if (!ReadNumber(v[i], c[i])) return false;
        out = {c[0], c[1], c[2]};
        return true;
    }

    // The object's name when it has one that is a string.
    static std::string NameOf(const json& node, const std::string& fallback) {
        auto it = node.find("name");
        return it != node.end() && it->is_string() ? it->get<std::string>() : fallback;
    }

    // Sets what the node names and leaves the rest, so keys beside a template change just those
    // properties of the instance. active is handed back through activeOut and hasActive, which
    // lets the caller apply it after the components have their fields.
    void ApplyObjectProps(GameObject* go, const json& node, Context ctx, bool& activeOut, bool& hasActive) {
        if (auto it = node.find("name"); it != node.end()) {
            if (it->is_string()) go->SetName(it->get<std::string>());
            else { ctx.field = "name"; Error(ctx, "expected a string"); }
        }
        if (auto it = node.find("tag"); it != node.end()) {
            if (it->is_string()) go->SetTag(it->get<std::string>());
            else { ctx.field = "tag"; Error(ctx, "expected a string"); }
        }
        if (auto it = node.find("active"); it != node.end()) {
            if (it->is_boolean()) { activeOut = it->get<bool>(); hasActive = true; }
            else { ctx.field = "active"; Error(ctx, "expected true or false"); }
        }
        Transform& t = go->transform();
        if (auto it = node.find("position"); it != node.end()) {
            Vec3 p;
            if (ReadVec(*it, p, false)) t.SetLocalPosition(p);
            else { ctx.field = "position"; Error(ctx, "expected [x, y] or [x, y, z] of numbers within 1e6"); }
        }
        if (auto it = node.find("rotation"); it != node.end()) {
            Vec3 r;
            float z = 0;
            // A plain number is a turn about z, so 90 and [0, 0, 90] give the same rotation. The
            // number is tried first because ReadVec is called here without its scalar form.
            if (ReadNumber(*it, z)) t.SetLocalEulerAngles({0, 0, z});
            else if (ReadVec(*it, r, false)) t.SetLocalEulerAngles(r);
            else { ctx.field = "rotation"; Error(ctx, "expected degrees or [x, y, z] within 1e6"); }
        }
        if (auto it = node.find("scale"); it != node.end()) {
            Vec3 s;
            if (ReadVec(*it, s, true)) t.SetLocalScale(s);
            else { ctx.field = "scale"; Error(ctx, "expected a number, [x, y] or [x, y, z] within 1e6"); }
        }
        // Sane values multiply through the parents: the world place must stay finite too.
        if (node.contains("position") || node.contains("scale")) {
            auto beyond = [](Vec3 v) {
                // Written as a negated <= so that NaN, which fails every comparison, counts as
                // beyond as well.
                return !(std::fabs(v.x) <= kLargestWorld && std::fabs(v.y) <= kLargestWorld && std::fabs(v.z) <= kLargestWorld);
            };
            // Has to come after both position and scale are set, with the parent already in place,
            // because the world values follow from the whole chain. Both are reset whichever was
            // too large, so the object ends at its parent's place and scale.
            if (beyond(t.lossyScale()) || beyond(t.position())) {
                ctx.field = node.contains("scale") ? "scale" : "position";
                Error(ctx, "with its parents' the object's world place or scale goes beyond 1e9; left at the parent's");
                t.SetLocalScale({1, 1, 1});
                t.SetLocalPosition({0, 0, 0});
            }
        }
    }

    static std::string ChildPath(const std::string& parent, const std::string& name) {
        return parent.empty() ? name : parent + "/" + name;
    }

    // Makes one object with its components and children. Returns null, with an error listed, when
    // the node is no object, nests too deep or uses a template that cannot be built; the caller's
    // loop then goes on with the siblings. ctx.objectPath is the parent's path on entry and gains
    // this object's name once that is known.
    GameObject* Build(const json& node, Transform* parent, Scope& scope, Context ctx) {
        if (!node.is_object()) {
            Error(ctx, "an object must be a JSON object");
            return nullptr;
        }
        // A damaged file can nest children without end; the stack cannot.
        if (nesting_ >= kDeepest) {
            Error(ctx, "objects nest more than " + std::to_string(kDeepest) + " deep");
            return nullptr;
        }
        // Lowers nesting_ again on whichever return is taken. The count runs on through templates,
        // because BuildTemplate calls Build while the object that uses the template is still open.
        struct Nest {
            int& n;
            ~Nest() { --n; }
        } nest{++nesting_};
        // A key outside this list is reported but does not stop the object. A key that Build or
        // ApplyObjectProps learns to read has to be added here too, or correct files would give
        // errors.
        static const std::vector<std::string> known = {"name", "tag", "active", "position", "rotation", "scale",
                                                       "components", "children", "template", "overrides", "comment"};
        for (auto& [key, value] : node.items())
            if (std::find(known.begin(), known.end(), key) == known.end()) {
                Context c = ctx;
                c.objectPath = ChildPath(ctx.objectPath, NameOf(node, "?"));
                c.field = key;
                Error(c, "unknown object key");
            }
        GameObject* go = nullptr;
        bool active = true, hasActive = false;
        if (auto it = node.find("template"); it != node.end()) {
            std::string name = it->is_string() ? it->get<std::string>() : "";
            auto t = name.empty() ? nullptr : loader_.LoadTemplate(name);
            if (!t) {
                Context c = ctx;
                c.objectPath = ChildPath(ctx.objectPath, NameOf(node, name));
                c.field = "template";
                Error(c, name.empty() ? "expected a template name" : "no template named \"" + name + "\"");
                return nullptr;
            }
            // The instance arrives with the template's own values; the node's properties go on
            // top, then its overrides, then its extra children. The overrides get the outer scope,
            // so a path written in them is looked up from the file that holds this node and not
            // from inside the instance.
            go = BuildTemplate(*t, parent);
            if (!go) return nullptr;
            ctx.objectPath = ChildPath(ctx.objectPath, NameOf(node, go->name()));
            ApplyObjectProps(go, node, ctx, active, hasActive);
            if (auto ov = node.find("overrides"); ov != node.end()) ApplyOverrides(go, *ov, scope, ctx);
        } else {
            std::string name = NameOf(node, "GameObject");
            go = rt_.world().CreateObject(name, parent);
            ctx.objectPath = ChildPath(ctx.objectPath, name);
            ApplyObjectProps(go, node, ctx, active, hasActive);
            if (auto comps = node.find("components"); comps != node.end()) {
                if (!comps->is_array()) {
                    Context c = ctx;
                    c.field = "components";
                    Error(c, "expected a list of components");
                } else {
                    for (auto& cj : *comps) AddComponent(go, cj, scope, ctx);
                }
            }
        }
        // Objects without a parent are where a scene path can start. A parentless instance is
        // added twice, first to its template's scope and then, when the outer Build gets here, to
        // the scope of the node that uses it; BuildTemplate clears the first.
        if (!parent) scope.roots.push_back(go);
        if (auto kids = node.find("children"); kids != node.end()) {
            if (!kids->is_array()) {
                Context c = ctx;
                c.field = "children";
                Error(c, "expected a list of objects");
            } else {
                for (auto& k : *kids) Build(k, &go->transform(), scope, ctx);
            }
        }
        // Comes after the components and children are attached, so an object that starts inactive
        // is still built in full.
        if (hasActive) go->SetActive(active);
        return go;
    }

    // Gives the instance a scope of its own, so that two instances of one template bind their
    // references to their own parts. The scope stays in scopes_ after this returns, because the
    // queued references still point to it.
    GameObject* BuildTemplate(const Template& t, Transform* parent) {
        // Counted by hand, so both ways out have to lower depth_ again. A template that has itself
        // as a child gives sixteen instances inside each other; the seventeenth is refused and
        // those already made stay.
        if (++depth_ > 16) {
            --depth_;
            Error(Context{t.data()->file, "", ""}, "templates nest more than 16 deep (a template that holds itself?)");
            return nullptr;
        }
        Scope& inner = NewScope();
        Context ctx{t.data()->file, "", ""};
        // The instance root is the scope's root: paths inside the template start below it.
        const json& node = t.data()->root;
        GameObject* go = nullptr;
        // The root is itself an instance of another template, so Build makes it through a nested
        // BuildTemplate with a further scope. Setting templateRoot afterwards is early enough,
        // because paths are not looked up before ResolveAll.
        if (node.contains("template")) {
            go = Build(node, parent, inner, ctx);
            inner.templateRoot = go;
        } else {
            // Build the root first so the scope knows it before children resolve.
            json shallow = node;
            shallow.erase("children");
            go = Build(shallow, parent, inner, ctx);
            inner.templateRoot = go;
            if (go)
                if (auto kids = node.find("children"); kids != node.end() && kids->is_array())
                    for (auto& k : *kids) Build(k, &go->transform(), inner, Context{ctx.file, go->name(), ""});
        }
        inner.roots.clear();
        --depth_;
        return go;
    }

    // Changes parts of a finished instance, found by path, where "" or "." is its root. Object
    // keys such as "position" are put aside in props and applied together, so the world limit is
    // tested with position and scale both set. The other keys name a component on that object.
    void ApplyOverrides(GameObject* instance, const json& overrides, Scope& outer, Context ctx) {
        if (!overrides.is_object()) {
            ctx.field = "overrides";
            Error(ctx, "expected {\"path\": {\"Type\": {field: value}}}");
            return;
        }
        for (auto& [path, byType] : overrides.items()) {
            Transform* t = path.empty() || path == "." ? &instance->transform() : instance->transform().Find(path);
            Context c = ctx;
            c.objectPath = path.empty() ? ctx.objectPath : ctx.objectPath + "/" + path;
            if (!t) {
                c.field = "overrides";
                Error(c, "no object at \"" + path + "\" in the template");
                continue;
            }
            if (!byType.is_object()) {
                Error(c, "expected {\"Type\": {field: value}}");
                continue;
            }
            GameObject* go = &t->gameObject();
            bool active = true, hasActive = false;
            json props = json::object();
            for (auto& [key, value] : byType.items()) {
                if (key == "name" || key == "tag" || key == "active" || key == "position" || key == "rotation" || key == "scale") {
                    props[key] = value;
                    continue;
                }
                Component* comp = go->GetComponentByTypeName(key);
                if (!comp || !comp->typeInfo()) {
                    c.field = key;
                    Error(c, "the template's object has no component " + key);
                    continue;
                }
                if (key == "enabled") continue;
                SetFields(comp, value, outer, c);
            }
            ApplyObjectProps(go, props, c, active, hasActive);
            if (hasActive) go->SetActive(active);
        }
    }

    void AddComponent(GameObject* go, const json& cj, Scope& scope, Context ctx) {
        if (!cj.is_object() || !cj.contains("type") || !cj["type"].is_string()) {
            ctx.field = "components";
            Error(ctx, "a component needs a \"type\"");
            return;
        }
        std::string type = cj["type"].get<std::string>();
        const TypeInfo* info = TypeRegistry::Global().Find(type);
        if (!info || !info->create) {
            ctx.field = type;
            Error(ctx, "unknown component type " + type);
            return;
        }
        // Created before its fields are read, so a bad field costs that field alone: the component
        // stays, with its own default there.
        Component* comp = info->create(*go);
        SetFields(comp, cj, scope, ctx);
    }

    // Writes JSON values into a component through its type's description. Plain values are set at
    // once. References and events are queued with the address of scope, so scope has to be one
    // from NewScope and not a caller's local.
    void SetFields(Component* comp, const json& fields, const Scope& scope, Context ctx) {
        const TypeInfo* info = comp->typeInfo();
        if (!fields.is_object()) {
            ctx.field = info->name;
            Error(ctx, "expected {field: value}");
            return;
        }
        for (auto& [key, value] : fields.items()) {
            if (key == "type" || key == "comment") continue;
            ctx.field = info->name + "." + key;
            if (key == "enabled") {
                // enabled belongs to Behaviour and is not looked up among the described fields. A
                // component that is no Behaviour gets the same error as a value that is no
                // boolean.
                if (auto* b = dynamic_cast<Behaviour*>(comp); b && value.is_boolean()) b->SetEnabled(value.get<bool>());
                else Error(ctx, "expected true or false");
                continue;
            }
            if (const FieldInfo* f = info->FindField(key)) {
                SetValue(*f->type, f->address(*comp), value, comp, scope, ctx);
            } else if (const EventInfo* e = info->FindEvent(key)) {
                if (!value.is_array()) {
                    Error(ctx, "expected a list of calls");
                    continue;
                }
                Event* ev = e->get(*comp);
                ev->Clear();
                // The calls name objects that may not be built yet, so a copy of the list waits
                // for ResolveAll, together with the scope and the context its errors will need.
                pendingEvents_.push_back({Ref<Component>(comp), ev, value, &scope, ctx});
            } else {
                Error(ctx, "unknown field");
            }
        }
    }

    // A whole number that an int holds.
    static bool ReadInt(const json& v, int& out) {
        // Unsigned values need their own test, because is_number_integer holds for them too and a
        // huge one would wrap when read as int64_t: 18446744073709551615 would come out as -1 and
        // pass.
        if (v.is_number_unsigned()) {
            if (v.get<uint64_t>() > static_cast<uint64_t>(INT_MAX)) return false;
        } else if (v.is_number_integer()) {
            int64_t i = v.get<int64_t>();
            if (i < INT_MIN || i > INT_MAX) return false;
        } else {
            return false;
        }
        out = static_cast<int>(v.get<int64_t>());
        return true;
    }

    // Writes one value into slot, which must point to the C++ type that type.kind stands for,
    // since the casts are not checked. A bad single value is reported and leaves slot as it was. A
    // list is resized first and takes its good elements even when others fail.
    bool SetValue(const ValueType& type, void* slot, const json& v, Component* owner, const Scope& scope, const Context& ctx) {
        auto bad = [&](const char* what) {
            Error(ctx, std::string("expected ") + what);
            return false;
        };
        switch (type.kind) {
            case FieldKind::Bool:
                if (!v.is_boolean()) return bad("true or false");
                *static_cast<bool*>(slot) = v.get<bool>();
                return true;
            case FieldKind::Int: {
                int i = 0;
                if (!ReadInt(v, i)) return bad("a whole number");
                *static_cast<int*>(slot) = i;
                return true;
            }
            case FieldKind::Float: {
                float f = 0;
                if (!ReadNumber(v, f)) return bad("a number within 1e6");
                *static_cast<float*>(slot) = f;
                return true;
            }
            case FieldKind::Double: {
                // f serves for the range test alone. The value is read again as a double, because
                // going through the float would lose digits: 0.1 would be stored as about
                // 0.1000000015.
                float f = 0;
                if (!ReadNumber(v, f)) return bad("a number within 1e6");
                *static_cast<double*>(slot) = v.get<double>();
                return true;
            }
            case FieldKind::String:
                if (!v.is_string()) return bad("a string");
                *static_cast<std::string*>(slot) = v.get<std::string>();
                return true;
            case FieldKind::Template:
                if (v.is_null()) { *static_cast<TemplateRef*>(slot) = {}; return true; }
                if (!v.is_string()) return bad("a template name");
                *static_cast<TemplateRef*>(slot) = {v.get<std::string>()};
                return true;
            case FieldKind::Enum: {
                const auto& names = *type.enumNames;
                if (v.is_number_integer()) {
                    // Starts at -1 so that a number too large for an int, which ReadInt leaves
                    // unread, is refused by the same range test as a negative index.
                    int i = -1;
                    ReadInt(v, i);
                    if (i < 0 || i >= static_cast<int>(names.size())) return bad("a value of the enumeration");
                    *static_cast<int*>(slot) = i;
                    return true;
                }
                if (v.is_string()) {
                    auto it = std::find(names.begin(), names.end(), v.get<std::string>());
                    if (it == names.end()) {
                        std::string all;
                        for (auto& n : names) all += (all.empty() ? "" : ", ") + n;
                        Error(ctx, "\"" + v.get<std::string>() + "\" is not one of " + all);
                        return false;
                    }
                    *static_cast<int*>(slot) = static_cast<int>(it - names.begin());
                    return true;
                }
                return bad("an enumeration name");
            }
            case FieldKind::Vec2: {
                // A third number is accepted and then dropped by xy(): [1, 2, 3] is stored as (1,
                // 2).
                Vec3 p;
                if (!ReadVec(v, p, false)) return bad("[x, y]");
                *static_cast<Vec2*>(slot) = p.xy();
                return true;
            }
            case FieldKind::Vec3: {
                Vec3 p;
                if (!ReadVec(v, p, false)) return bad("[x, y, z]");
                *static_cast<Vec3*>(slot) = p;
                return true;
            }
            case FieldKind::Color: {
                Color c;
                if (v.is_string()) {
                    if (!Color::FromHex(v.get<std::string>().c_str(), c)) return bad("a colour \"#rrggbb\" or \"#rrggbbaa\"");
                } else if (v.is_array() && (v.size() == 3 || v.size() == 4)) {
                    // Alpha starts at 1, so a list of three gives an opaque colour. The parts are
                    // not clamped to 0 and 1 here; ReadNumber's limit is the one that holds.
                    float rgba[4] = {0, 0, 0, 1};
                    for (size_t i = 0; i < v.size(); ++i)
                        if (!ReadNumber(v[i], rgba[i])) return bad("a colour [r, g, b, a]");
                    c = {rgba[0], rgba[1], rgba[2], rgba[3]};
                } else {
                    return bad("a colour");
                }
                *static_cast<Color*>(slot) = c;
                return true;
            }
            case FieldKind::ObjectRef:
            case FieldKind::TransformRef:
            case FieldKind::ComponentRef:
                if (v.is_null()) { type.bindRef(slot, nullptr); return true; }
                if (!v.is_string()) return bad("an object path or null");
                // The two pushes belong together: ResolveAll pairs the entries of both vectors by
                // index. A path therefore counts as read here, and one that leads nowhere is
                // reported later.
                pendingRefs_.push_back({Ref<Component>(owner), slot, nullptr, v.get<std::string>(), &scope, ctx});
                pendingRefTypes_.push_back(&type);
                return true;
            case FieldKind::Array: {
                if (!v.is_array()) return bad("a list");
                // Sized once, before an element's address is taken. A list of references queues
                // those addresses for ResolveAll, and growing it element by element could move
                // them.
                type.arrayResize(slot, v.size());
                bool ok = true;
                for (size_t i = 0; i < v.size(); ++i) {
                    Context c = ctx;
                    c.field += "[" + std::to_string(i) + "]";
                    // SetValue stands before && ok so that it runs even after an earlier element
                    // failed. In the other order the first bad element would leave the rest unset
                    // and unreported.
                    ok = SetValue(*type.element, type.arrayAt(slot, i), v[i], owner, scope, c) && ok;
                }
                return ok;
            }
        }
        return false;
    }

    // The second phase, for when the objects of the load exist. References are bound first, then
    // event calls, and the queues are emptied at the end. An entry that fails is reported with the
    // context stored for it and skipped.
    void ResolveAll() {
        for (size_t i = 0; i < pendingRefs_.size(); ++i) {
            auto& p = pendingRefs_[i];
            const ValueType& type = *pendingRefTypes_[i];
            // The slot lies inside the owner, so once the owner is gone the address must not be
            // written to.
            if (!p.owner) continue;
            GameObject* target = p.scope->Resolve(p.path);
            if (!target) {
                Error(p.ctx, "no object at \"" + p.path + "\"");
                continue;
            }
            if (!type.bindRef(p.slot, target)) Error(p.ctx, "\"" + p.path + "\" has no component of the field's type");
        }
        for (auto& p : pendingEvents_) {
            if (!p.owner) continue;
            for (size_t i = 0; i < p.list.size(); ++i) {
                const json& call = p.list[i];
                Context c = p.ctx;
                c.field += "[" + std::to_string(i) + "]";
                if (!call.is_object() || !call.contains("call") || !call["call"].is_string()) {
                    Error(c, "a call needs {\"target\": path, \"call\": \"Type.Operation\"}");
                    continue;
                }
                auto targetIt = call.find("target");
                if (targetIt != call.end() && !targetIt->is_string()) {
                    Error(c, "a call's \"target\" is an object path");
                    continue;
                }
                // A call may leave out its target. In a template the empty path is the instance
                // root, so such a call goes to the object the template is made of.
                std::string path = targetIt == call.end() ? "" : targetIt->get<std::string>();
                std::string what = call["call"].get<std::string>();
                // Split at the first dot: "Door.Open" gives the component "Door" and the operation
                // "Open". The names are checked against the registry below, so a misspelled one
                // shows at load and not when the event fires.
                size_t dot = what.find('.');
                if (dot == std::string::npos) {
                    Error(c, "\"" + what + "\" is not \"Type.Operation\"");
                    continue;
                }
                Event::Binding b;
                b.component = what.substr(0, dot);
                b.operation = what.substr(dot + 1);
                GameObject* target = p.scope->Resolve(path);
                if (!target) {
                    Error(c, "no object at \"" + path + "\"");
                    continue;
                }
                b.target = Ref<GameObject>(target);
                ArgKind want = ArgKind::None;
                // GameObject is handled apart from the registered component types, and SetActive
                // is the one operation it offers here. Another one would need its name and its
                // argument kind added in this branch.
                if (b.component == "GameObject") {
                    if (b.operation != "SetActive") {
                        Error(c, "GameObject has no operation " + b.operation);
                        continue;
                    }
                    want = ArgKind::Bool;
                } else {
                    const TypeInfo* info = TypeRegistry::Global().Find(b.component);
                    const OperationInfo* op = info ? info->FindOperation(b.operation) : nullptr;
                    if (!op) {
                        Error(c, info ? b.component + " has no operation " + b.operation : "unknown component type " + b.component);
                        continue;
                    }
                    want = op->arg;
                }
                if (auto a = call.find("arg"); a != call.end()) {
                    int i = 0;
                    float f = 0;
                    // The order of the tests decides the type stored: 3 becomes an int and 3.5 a
                    // float. A whole number too large for an int goes on to ReadNumber, which
                    // refuses it for being over 1e6, and so ends in the error.
                    if (a->is_boolean()) b.arg = a->get<bool>();
                    else if (a->is_number_integer() && ReadInt(*a, i)) b.arg = i;
                    else if (ReadNumber(*a, f)) b.arg = f;
                    else if (a->is_string()) b.arg = a->get<std::string>();
                    else {
                        Error(c, "a call's \"arg\" is true, false, a number within 1e6 or a string");
                        continue;
                    }
                } else if (want != ArgKind::None) {
                    Error(c, "the call " + what + " needs an \"arg\"");
                    continue;
                }
                p.event->AddBinding(std::move(b));
            }
        }
        pendingRefs_.clear();
        pendingRefTypes_.clear();
        pendingEvents_.clear();
    }

private:
    Runtime& rt_;
    SceneLoader& loader_;
    std::vector<LoadError>& errors_;
    // A deque, because queued entries keep pointers to scopes while nested templates add more.
    // Adding at its end leaves the existing elements in place, where a vector could move them.
    std::deque<Scope> scopes_;
    std::vector<PendingRef> pendingRefs_;
    // Runs parallel to pendingRefs_: entry i is the type of reference i. The pointers lead into
    // the type descriptions, which have to stay alive until ResolveAll is done.
    std::vector<const ValueType*> pendingRefTypes_;
    std::vector<PendingEvent> pendingEvents_;
    // Counts templates inside templates, while nesting_ counts objects inside objects. Both are
    // needed: a template that holds itself is caught by the first, and a long chain of plain
    // children by the second.
    int depth_ = 0;
    static constexpr int kDeepest = 200;
    int nesting_ = 0;
};

// Turns the parser's exception into a LoadError. The null returned on failure is also a valid JSON
// document, so callers have to go by ok and not by the value.
json ParseOrError(const std::string& text, const std::string& label, std::vector<LoadError>& errors, bool& ok) {
    try {
        ok = true;
        return json::parse(text);
    } catch (const json::parse_error& e) {
        ok = false;
        errors.push_back({label, "", "", std::string("not valid JSON: ") + e.what()});
        return {};
    }
}

}  // namespace

SceneLoader::SceneLoader(Runtime& runtime) : runtime_(runtime) {}
SceneLoader::~SceneLoader() = default;

bool SceneLoader::LoadScene(const std::string& name, bool additive) {
    std::string rel = Content::ScenePath(name);
    auto text = runtime_.content().ReadText(rel);
    if (!text) {
        errors_ = {{rel, "", "", "no scene named \"" + name + "\""}};
        runtime_.ReportLoadErrors(errors_);
        return false;
    }
    return LoadSceneText(*text, rel, name, additive);
}

struct ParsedScene {
    std::string label;
    json doc;
    // The templates its objects are made from, nested ones too: those still to load, and the
    // loaded ones by cache key (held here, so a cache cleared meanwhile costs nothing).
    std::deque<std::string> pending;
    // Keeps the names that were ever put in pending, so a template used by ten objects is queued
    // once and two templates that hold each other do not queue each other without end. Its size is
    // also the total from which PrepareTemplates works out progress.
    std::set<std::string> seen;
    std::vector<std::pair<std::string, std::shared_ptr<const Template>>> templates;
};

namespace {
// The cache key of a template name (see LoadTemplate).
std::string TemplateKey(const std::string& name) {
    // A leading slash means a path from the resource root: "/App" gives "App", while "Bat" gives
    // "Prefabs/Bat". LoadTemplate, BuildScene and ReadSpritesAhead have to use this same key, or a
    // template would not be found again in the cache.
    return !name.empty() && name[0] == '/' ? name.substr(1) : "Prefabs/" + name;
}

// Queues the templates named by the node and its children. What those templates use in turn is not
// known before they are loaded, so PrepareTemplates calls this again on the root of each one it
// loads.
void CollectTemplates(const json& node, ParsedScene& scene, int depth = 0) {
    if (!node.is_object() || depth > 200) return;
    if (auto it = node.find("template"); it != node.end() && it->is_string() && !it->get<std::string>().empty())
        if (scene.seen.insert(it->get<std::string>()).second) scene.pending.push_back(it->get<std::string>());
    if (auto kids = node.find("children"); kids != node.end() && kids->is_array())
        for (auto& k : *kids) CollectTemplates(k, scene, depth + 1);
}
}  // namespace

// Parses the text and checks its outer shape without touching the world, so it can run frames
// ahead of BuildScene. On null the errors have already been reported.
std::shared_ptr<ParsedScene> SceneLoader::ParseScene(const std::string& text, const std::string& label) {
    errors_.clear();
    bool ok = false;
    auto scene = std::make_shared<ParsedScene>();
    scene->label = label;
    scene->doc = ParseOrError(text, label, errors_, ok);
    if (ok && (!scene->doc.is_object() || !scene->doc.contains("objects") || !scene->doc["objects"].is_array())) {
        errors_.push_back({label, "", "", "a scene is {\"objects\": [...]}"});
        ok = false;
    }
    if (!ok) {
        runtime_.ReportLoadErrors(errors_);
        return nullptr;
    }
    for (auto& node : scene->doc["objects"]) CollectTemplates(node, *scene);
    return scene;
}

// Loads up to count templates and returns the share done. The total grows as nested templates turn
// up: with A and B queued, loading A gives 1/2, and if B then brings in three more the result is
// 2/5. A template that cannot be loaded counts as done, so the share still reaches 1.
float SceneLoader::PrepareTemplates(ParsedScene& scene, int count) {
    for (; count > 0 && !scene.pending.empty(); --count) {
        std::string name = scene.pending.front();
        scene.pending.pop_front();
        // A missing template is reported when the scene is built.
        if (auto t = LoadTemplate(name)) {
            scene.templates.emplace_back(TemplateKey(name), t);
            CollectTemplates(t->data()->root, scene);
        }
    }
    size_t done = scene.seen.size() - scene.pending.size();
    return scene.seen.empty() ? 1.f : static_cast<float>(done) / static_cast<float>(scene.seen.size());
}

namespace {
// The sprites an object shows when the scene starts: every string of its components that names
// one, then its template's and its children's, leaving out objects made inactive (panels,
// themes not chosen) so that only pictures the first frames draw are read ahead. Each template
// is looked through once, however often it is used (or however it names itself).
using TemplateCache = std::unordered_map<std::string, std::shared_ptr<const Template>>;

void ReadSpritesAhead(const json& node, const TemplateCache& templates, std::set<std::string>& seen, SpriteStore& sprites,
                      int depth = 0) {
    if (!node.is_object() || depth > 200) return;
    if (auto a = node.find("active"); a != node.end() && a->is_boolean() && !a->get<bool>()) return;
    // Walks the components with a stack of its own and not by recursion, so deeply nested values
    // do not use up the call stack. Strings are handed over without regard to the field they stand
    // in.
    std::vector<const json*> strings;
    if (auto c = node.find("components"); c != node.end()) strings.push_back(&*c);
    while (!strings.empty()) {
        const json& v = *strings.back();
        strings.pop_back();
        if (v.is_string())
            sprites.ReadAhead(v.get_ref<const std::string&>());
        else if (v.is_structured())
            for (const json& child : v) strings.push_back(&child);
    }
    if (auto t = node.find("template"); t != node.end() && t->is_string()) {
        std::string key = TemplateKey(t->get<std::string>());
        // Marked by cache key and not by the name as written, so "Bat" and "/Prefabs/Bat" count as
        // one template. Marking it before going in also ends the walk for a template that holds
        // itself.
        if (auto found = templates.find(key); found != templates.end() && seen.insert(key).second)
            ReadSpritesAhead(found->second->data()->root, templates, seen, sprites, depth + 1);
    }
    if (auto kids = node.find("children"); kids != node.end() && kids->is_array())
        for (const json& k : *kids) ReadSpritesAhead(k, templates, seen, sprites, depth + 1);
}
}  // namespace

// Makes the objects of a parsed scene. Errors do not undo it: the scene stays with whatever could
// be built, and false then means that something was reported and not that there is no scene.
bool SceneLoader::BuildScene(const ParsedScene& scene, const std::string& sceneName, bool additive) {
    errors_.clear();
    // Puts the templates held by the scene back under their keys, so Build finds them without
    // reading files again. emplace leaves an entry that is already in the cache as it is.
    for (auto& [key, t] : scene.templates) cache_.emplace(key, t);
    // The notice goes out before the world begins the new scene. An additive load replaces nothing
    // and so sends none.
    if (!additive) runtime_.NotifySceneUnloading();
    World& world = runtime_.world();
    if (additive)
        world.BeginAdditiveScene(sceneName);
    else
        world.BeginSingleScene(sceneName);
    // Kept open until the objects are made and ResolveAll has run, so that references and event
    // calls are bound before EndCreation.
    world.BeginCreation();
    {
        Builder b(runtime_, *this, errors_);
        Scope& scope = b.NewScope();
        for (auto& node : scene.doc["objects"]) b.Build(node, nullptr, scope, Context{scene.label, "", ""});
        b.ResolveAll();
    }
    // Built, so every template it is made from is known: its first frames' art starts reading.
    if (runtime_.Module<TextureStore>().readAhead()) {
        SpriteStore& sprites = runtime_.Module<SpriteStore>();
        std::set<std::string> seen;
        for (const json& node : scene.doc["objects"]) ReadSpritesAhead(node, cache_, seen, sprites);
    }
    runtime_.ReportLoadErrors(errors_);
    world.EndCreation();
    // And the files of the art its first frame shows, set as it was built, start reading.
    runtime_.Module<RenderModule>().ReadSceneAhead();
    return errors_.empty();
}

bool SceneLoader::LoadSceneText(const std::string& text, const std::string& label, const std::string& sceneName,
                                bool additive) {
    // A text that cannot be parsed ends here, before BuildScene sends the unload notice or touches
    // the world, so the scene that is running stays.
    auto scene = ParseScene(text, label);
    return scene && BuildScene(*scene, sceneName, additive);
}

std::shared_ptr<const Template> SceneLoader::ParseTemplate(const std::string& text, const std::string& label,
                                                           const std::string& name) {
    // Collected apart from errors_, which is replaced on failure alone; a template that parses
    // well leaves the last load's errors to be read.
    std::vector<LoadError> errs;
    bool ok = false;
    json doc = ParseOrError(text, label, errs, ok);
    if (ok && !doc.is_object()) {
        errs.push_back({label, "", "", "a template is one object {\"name\": ...}"});
        ok = false;
    }
    if (!ok) {
        errors_ = errs;
        runtime_.ReportLoadErrors(errs);
        return nullptr;
    }
    auto t = std::make_shared<Template>();
    t->name_ = name;
    auto data = std::make_shared<TemplateData>();
    data->root = std::move(doc);
    data->file = label;
    t->data_ = std::move(data);
    return t;
}

std::shared_ptr<const Template> SceneLoader::LoadResourceTemplate(const std::string& resourcePath) {
    // The lookup is by path without ".json". Failures are not stored, so a template that was
    // absent or damaged is read afresh the next time it is asked for.
    auto it = cache_.find(resourcePath);
    if (it != cache_.end()) return it->second;
    std::string rel = Content::ResourcePath(resourcePath + ".json");
    auto text = runtime_.content().ReadText(rel);
    if (!text) return nullptr;
    // The template's name is the last part of its path: "Prefabs/Enemies/Bat" gives "Bat". Without
    // a slash the whole path is the name.
    std::string name = resourcePath.substr(resourcePath.rfind('/') == std::string::npos ? 0 : resourcePath.rfind('/') + 1);
    auto t = ParseTemplate(*text, rel, name);
    if (t) cache_[resourcePath] = t;
    return t;
}

std::shared_ptr<const Template> SceneLoader::LoadTemplate(const std::string& name) {
    return LoadResourceTemplate(TemplateKey(name));
}

// Makes one instance at run time, with the same two phases as a scene. The result is null when the
// template's root is itself made from a template that cannot be loaded. Other errors are reported
// and the instance is still returned.
GameObject* SceneLoader::Instantiate(const Template& t, Transform* parent) {
    World& world = runtime_.world();
    std::vector<LoadError> errs;
    world.BeginCreation();
    GameObject* go = nullptr;
    {
        Builder b(runtime_, *this, errs);
        go = b.BuildTemplate(t, parent);
        b.ResolveAll();
    }
    if (!errs.empty()) {
        errors_ = errs;
        runtime_.ReportLoadErrors(errs);
    }
    world.EndCreation();
    return go;
}

namespace {

void CollectPairs(const GameObject& src, GameObject& dst, std::unordered_map<const GameObject*, GameObject*>& map) {
    map[&src] = &dst;
}

// Copies an object and what is below it, and notes each pair in map. References and event targets
// still point at the originals when this returns; Clone redirects them once the map is complete.
GameObject* CloneTree(World& world, const GameObject& src, Transform* parent,
                      std::unordered_map<const GameObject*, GameObject*>& map) {
    GameObject* dst = world.CreateObject(src.name(), parent);
    CollectPairs(src, *dst, map);
    dst->SetTag(src.tag());
    Transform& st = src.transform();
    Transform& dt = dst->transform();
    dt.SetLocalPosition(st.localPosition());
    dt.SetLocalRotation(st.localRotation());
    dt.SetLocalScale(st.localScale());
    for (auto& c : src.components()) {
        // The transform is left out because its values were copied above to the one the new object
        // already has. A component without a description or a create function cannot be made again
        // and is passed over.
        if (dynamic_cast<Transform*>(c.get()) || !c->typeInfo() || !c->typeInfo()->create) continue;
        Component* copy = c->typeInfo()->create(*dst);
        if (auto* sb = dynamic_cast<Behaviour*>(c.get()))
            if (auto* db = dynamic_cast<Behaviour*>(copy)) db->SetEnabled(sb->enabled());
        // Goes up through the base types, since a description lists the fields of its own level;
        // stopping at the first would leave inherited fields at their defaults.
        for (const TypeInfo* t = c->typeInfo(); t; t = t->base()) {
            for (auto& f : t->fields) f.type->copy(f.address(*copy), f.address(*c));
            for (auto& e : t->events) {
                Event* se = e.get(*c);
                Event* de = e.get(*copy);
                de->Clear();
                for (auto& b : se->bindings()) de->AddBinding(b);
            }
        }
    }
    for (Transform* child : st.children()) CloneTree(world, child->gameObject(), &dt, map);
    // Set last, after the components and children are in place. The object's own flag is copied
    // and not the state it gets from its parents.
    if (!src.activeSelf()) dst->SetActive(false);
    return dst;
}

// Redirects a reference that points into the copied tree to the matching copy. One that points
// elsewhere is not in map and keeps its target, so a copied enemy aims at its own weapon but still
// at the same player.
void Remap(const ValueType& type, void* slot, const std::unordered_map<const GameObject*, GameObject*>& map) {
    if (type.kind == FieldKind::Array) {
        size_t n = type.arraySize(slot);
        for (size_t i = 0; i < n; ++i) Remap(*type.element, type.arrayAt(slot, i), map);
        return;
    }
    if (!type.refTarget) return;
    GameObject* target = type.refTarget(slot);
    auto it = map.find(target);
    if (it != map.end()) type.bindRef(slot, it->second);
}

}  // namespace

// Works in two passes, because a field may refer to an object that is copied later. The first
// makes the tree and fills map, and the second goes over the copies and remaps their fields and
// event targets.
GameObject* SceneLoader::Clone(const GameObject& original, Transform* parent) {
    World& world = runtime_.world();
    std::unordered_map<const GameObject*, GameObject*> map;
    world.BeginCreation();
    GameObject* root = CloneTree(world, original, parent, map);
    if (!parent) {
        // A copy without a parent keeps the original's world placement.
        root->transform().SetPosition(original.transform().position());
        root->transform().SetRotation(original.transform().rotation());
    }
    for (auto& [src, dst] : map) {
        for (auto& c : dst->components()) {
            if (!c->typeInfo()) continue;
            for (const TypeInfo* t = c->typeInfo(); t; t = t->base()) {
                for (auto& f : t->fields) Remap(*f.type, f.address(*c), map);
                for (auto& e : t->events) {
                    Event* ev = e.get(*c);
                    // A copy is taken because the event is cleared next; a reference to its own
                    // list would be empty by the time of the loop.
                    auto bindings = ev->bindings();
                    ev->Clear();
                    for (auto b : bindings) {
                        auto it = map.find(b.target.get());
                        if (it != map.end()) b.target = Ref<GameObject>(it->second);
                        ev->AddBinding(std::move(b));
                    }
                }
            }
        }
    }
    world.EndCreation();
    return root;
}

namespace {

// The reverse of SetValue, for reading what a field holds now. References are written as the
// target's path in the world, which need not be the path the file used, since paths in a template
// start at the instance root.
json ValueToJson(const ValueType& type, void* slot) {
    switch (type.kind) {
        case FieldKind::Bool: return *static_cast<bool*>(slot);
        case FieldKind::Int: return *static_cast<int*>(slot);
        case FieldKind::Float: return *static_cast<float*>(slot);
        case FieldKind::Double: return *static_cast<double*>(slot);
        case FieldKind::String: return *static_cast<std::string*>(slot);
        case FieldKind::Template: return static_cast<TemplateRef*>(slot)->name;
        case FieldKind::Enum: {
            int v = *static_cast<int*>(slot);
            const auto& names = *type.enumNames;
            // Written by name where the number has one: with three names, 1 gives the second,
            // while 7 has none and is written as 7 so that the odd value shows.
            if (v >= 0 && v < static_cast<int>(names.size())) return names[static_cast<size_t>(v)];
            return v;
        }
        case FieldKind::Vec2: { auto v = *static_cast<Vec2*>(slot); return json::array({v.x, v.y}); }
        case FieldKind::Vec3: { auto v = *static_cast<Vec3*>(slot); return json::array({v.x, v.y, v.z}); }
        case FieldKind::Color: { auto c = *static_cast<Color*>(slot); return json::array({c.r, c.g, c.b, c.a}); }
        case FieldKind::ObjectRef:
        case FieldKind::TransformRef:
        case FieldKind::ComponentRef: {
            GameObject* g = type.refTarget(slot);
            return g ? json(g->transform().Path()) : json(nullptr);
        }
        case FieldKind::Array: {
            json a = json::array();
            size_t n = type.arraySize(slot);
            for (size_t i = 0; i < n; ++i) a.push_back(ValueToJson(*type.element, type.arrayAt(slot, i)));
            return a;
        }
    }
    return nullptr;
}

}  // namespace

// Writes the state of the world for people and tools to read. It is not a scene file: objects
// stand in one flat list with their paths, and positions are in world space.
std::string SceneLoader::DumpWorld() const {
    json objects = json::array();
    for (GameObject* go : runtime_.world().AllObjects()) {
        json o;
        o["path"] = go->transform().Path();
        o["active"] = go->activeInHierarchy();
        o["tag"] = go->tag();
        Vec3 w = go->transform().position();
        o["world"] = json::array({w.x, w.y, w.z});
        // The function may be unset, and it may give no position for an object; in both cases the
        // "screen" key is left out.
        if (runtime_.screenPosition)
            if (auto s = runtime_.screenPosition(*go)) o["screen"] = json::array({s->x, s->y});
        json behaviours = json::object();
        for (auto& c : go->components()) {
            if (!c->typeInfo() || dynamic_cast<Transform*>(c.get())) continue;
            json fields = json::object();
            if (auto* b = dynamic_cast<Behaviour*>(c.get())) fields["enabled"] = b->enabled();
            // Goes from the type itself up through its bases, and the first entry under a name
            // stays. A field therefore shows the value of the most derived type that describes it.
            for (const TypeInfo* t = c->typeInfo(); t; t = t->base())
                for (auto& f : t->fields)
                    if (!fields.contains(f.name)) fields[f.name] = ValueToJson(*f.type, f.address(*c));
            behaviours[c->typeName()] = fields;
        }
        o["behaviours"] = behaviours;
        objects.push_back(o);
    }
    json doc;
    doc["time"] = runtime_.clock().time();
    doc["scene"] = runtime_.world().activeScene();
    doc["objects"] = objects;
    return doc.dump(1);
}
