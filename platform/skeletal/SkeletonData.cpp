/*
 * Turns the JSON text of a skeleton into tables linked by index, and answers name lookups and
 * curve easing on them. Parse builds the JSON tree and passes it to ParseSkeleton, which fills one
 * section at a time; names are resolved against sections already filled, so the order of reading
 * matters. A broken content rule throws Bad with the path reached so far, and Parse turns it into
 * an error text and a null result. Keyed timelines go through ForEachKey, which checks their times
 * and stretches the animation's duration. The skeleton is handed over only once the last section
 * has been read.
 */
#include "platform/skeletal/SkeletonData.h"

#include <algorithm>
#include <cmath>
#include <nlohmann/json.hpp>

using json = nlohmann::json;

// Null both when the skin has nothing for the slot and when the slot lacks that name. The pointer
// leads into the skin's own map, so it lasts only as long as the skin data does.
const RegionAttachment* SkinData::Find(int slot, const std::string& n) const {
    auto s = attachments.find(slot);
    if (s == attachments.end()) return nullptr;
    auto a = s->second.find(n);
    return a == s->second.end() ? nullptr : &a->second;
}

float Curve::Apply(float t) const {
    t = std::clamp(t, 0.0f, 1.0f);
    // A stepped key holds its value for the whole stretch and jumps only when the next key is
    // reached.
    if (kind == Stepped) return t >= 1 ? 1 : 0;
    if (kind == Linear) return t;
    // Cubic bezier from (0,0) to (1,1): find the parameter whose x is t, return its y.
    auto bez = [](float p1, float p2, float u) {
        float v = 1 - u;
        return 3 * v * v * u * p1 + 3 * v * u * u * p2 + u * u * u;
    };
    // Bisection, with t itself as the first guess. It relies on x rising with u, which ReadCurve
    // ensures by keeping cx1 and cx2 within 0..1. For the curve [0.5, 0, 0.5, 0] at t = 0.5 the
    // first guess already gives x = 0.5, so the loop stops and y is 0.125.
    float lo = 0, hi = 1, u = t;
    for (int i = 0; i < 30; ++i) {
        float x = bez(cx1, cx2, u);
        if (std::fabs(x - t) < 1e-6f) break;
        if (x < t) lo = u; else hi = u;
        u = (lo + hi) / 2;
    }
    return bez(cy1, cy2, u);
}

// A linear search giving the index that slots, timelines and child bones store, or -1. ReadBones
// also uses it while the list is still growing, to see only the bones read so far.
int SkeletonData::FindBone(const std::string& n) const {
    for (size_t i = 0; i < bones.size(); ++i)
        if (bones[i].name == n) return static_cast<int>(i);
    return -1;
}
int SkeletonData::FindSlot(const std::string& n) const {
    for (size_t i = 0; i < slots.size(); ++i)
        if (slots[i].name == n) return static_cast<int>(i);
    return -1;
}
// The pointer leads into the skins vector, so adding or inserting a skin afterwards may leave it
// dangling.
const SkinData* SkeletonData::FindSkin(const std::string& n) const {
    for (auto& s : skins)
        if (s.name == n) return &s;
    return nullptr;
}
const AnimationData* SkeletonData::FindAnimation(const std::string& n) const {
    for (auto& a : animations)
        if (a.name == n) return &a;
    return nullptr;
}

namespace {

// A parse failure at a path inside the file.
struct Bad {
    // An empty path means the top value itself is wrong; Parse prints it as "(top)".
    std::string path, message;
};

// Join("bones[2]", "parent") gives "bones[2]/parent"; an empty path adds no leading slash.
std::string Join(const std::string& path, const std::string& key) { return path.empty() ? key : path + "/" + key; }
std::string Index(const std::string& path, size_t i) { return path + "[" + std::to_string(i) + "]"; }

// Beyond this a number is damage: it would reach drawing as an infinity or lose its digits.
constexpr double kLargest = 1e6;

// The range is checked on the double, before narrowing to float: 1000000 passes and 1000001 is
// refused.
float Finite(const json& v, const std::string& path) {
    if (!v.is_number()) throw Bad{path, "expected a number"};
    double d = v.get<double>();
    if (!std::isfinite(d) || std::fabs(d) > kLargest) throw Bad{path, "expected a number within 1e6"};
    return static_cast<float>(d);
}
// Only a missing key takes the fallback. A null throws here and in Col, while Str treats null as
// missing.
float Num(const json& o, const char* key, float fallback, const std::string& path) {
    auto it = o.find(key);
    if (it == o.end()) return fallback;
    return Finite(*it, Join(path, key));
}
std::string Str(const json& o, const char* key, const std::string& fallback, const std::string& path) {
    auto it = o.find(key);
    if (it == o.end() || it->is_null()) return fallback;
    if (!it->is_string()) throw Bad{Join(path, key), "expected a string"};
    return it->get<std::string>();
}
const json& Obj(const json& o, const std::string& path) {
    if (!o.is_object()) throw Bad{path, "expected an object"};
    return o;
}
const json& Arr(const json& o, const std::string& path) {
    if (!o.is_array()) throw Bad{path, "expected a list"};
    return o;
}
Color Col(const json& o, const char* key, Color fallback, const std::string& path) {
    auto it = o.find(key);
    if (it == o.end()) return fallback;
    Color c;
    if (!it->is_string() || !Color::FromHex(it->get<std::string>().c_str(), c))
        throw Bad{Join(path, key), "expected a colour \"#rrggbb\" or \"#rrggbbaa\""};
    return c;
}
// A key without a curve is linear. Any other value that is not a known word or a list of four
// numbers throws, so a misspelt curve does not quietly become linear.
Curve ReadCurve(const json& key, const std::string& path) {
    Curve c;
    auto it = key.find("curve");
    if (it == key.end() || (it->is_string() && *it == "linear")) return c;
    if (it->is_string() && *it == "stepped") {
        c.kind = Curve::Stepped;
        return c;
    }
    if (it->is_array() && it->size() == 4 && std::all_of(it->begin(), it->end(), [](const json& v) { return v.is_number(); })) {
        c.kind = Curve::Bezier;
        std::string cp = Join(path, "curve");
        // The x handles are clamped so the curve never runs back in time, which the search in
        // Curve::Apply needs. The y handles are left free, so a value may overshoot its target and
        // come back.
        c.cx1 = std::clamp(Finite((*it)[0], cp), 0.0f, 1.0f);
        c.cy1 = Finite((*it)[1], cp);
        c.cx2 = std::clamp(Finite((*it)[2], cp), 0.0f, 1.0f);
        c.cy2 = Finite((*it)[3], cp);
        return c;
    }
    throw Bad{Join(path, "curve"), "expected \"linear\", \"stepped\" or [cx1, cy1, cx2, cy2]"};
}
// Key times must not go backwards.
float KeyTime(const json& key, float previous, const std::string& path) {
    // A missing time counts as 0, so it is accepted only while the keys before it are also at 0.
    // Equal times pass: 0, 0.5, 0.5 is fine, but 0, 0.5 and then a key without a time is refused.
    float t = Num(key, "time", 0, path);
    if (t < 0) throw Bad{Join(path, "time"), "a key's time is never negative"};
    if (t < previous) throw Bad{Join(path, "time"), "keys must be in time order"};
    return t;
}

// Calls read(key, time, path) for each key of a list in time order, stretching the duration.
template <class Read>
void ForEachKey(const json& list, const std::string& path, float& duration, Read read) {
    Arr(list, path);
    float prev = 0;
    for (size_t i = 0; i < list.size(); ++i) {
        // The element's path goes to the callback too, so an error inside a key names its index.
        std::string p = Index(path, i);
        const json& k = Obj(list[i], p);
        float time = prev = KeyTime(k, prev, p);
        // The duration is shared by all timelines of the animation and only grows: at 0.6, a list
        // ending at 0.9 raises it to 0.9, and one ending at 0.4 leaves it alone.
        duration = std::max(duration, time);
        read(k, time, p);
    }
}

// Rotate keys hold an angle; translate and scale keys an x and a y.
std::vector<FloatKey> FloatKeys(const json& list, const char* a, const char* b, float fallback, const std::string& path,
                                float& duration) {
    std::vector<FloatKey> keys;
    ForEachKey(list, path, duration, [&](const json& k, float time, const std::string& p) {
        FloatKey f;
        f.time = time;
        f.a = Num(k, a, fallback, p);
        // A null b marks a timeline with a single value per key, as for rotate; its second number
        // stays 0.
        f.b = b ? Num(k, b, fallback, p) : 0;
        f.curve = ReadCurve(k, p);
        keys.push_back(f);
    });
    return keys;
}

// Bones: parents first; only the first bone has no parent.
void ReadBones(const json& root, SkeletonData& d) {
    auto bones = root.find("bones");
    if (bones == root.end()) throw Bad{"bones", "a skeleton needs at least one bone"};
    Arr(*bones, "bones");
    if (bones->empty()) throw Bad{"bones", "a skeleton needs at least one bone"};
    for (size_t i = 0; i < bones->size(); ++i) {
        std::string p = Index("bones", i);
        const json& b = Obj((*bones)[i], p);
        BoneData bd;
        bd.name = Str(b, "name", "", p);
        if (bd.name.empty()) throw Bad{Join(p, "name"), "a bone needs a name"};
        if (d.FindBone(bd.name) >= 0) throw Bad{Join(p, "name"), "two bones named " + bd.name};
        std::string parent = Str(b, "parent", "", p);
        if (!parent.empty()) {
            // The bone is not in the list yet, so naming itself or a later bone as parent fails.
            // Parents therefore have smaller indices than their children, and no cycle can form.
            bd.parent = d.FindBone(parent);
            if (bd.parent < 0) throw Bad{Join(p, "parent"), "no bone " + parent + " before this one"};
        } else if (i > 0) {
            throw Bad{Join(p, "parent"), "only the first bone has no parent"};
        }
        bd.x = Num(b, "x", 0, p);
        bd.y = Num(b, "y", 0, p);
        bd.rotation = Num(b, "rotation", 0, p);
        bd.scaleX = Num(b, "scaleX", 1, p);
        bd.scaleY = Num(b, "scaleY", 1, p);
        bd.length = Num(b, "length", 0, p);
        d.bones.push_back(bd);
    }
}

void ReadSlots(const json& slots, SkeletonData& d) {
    Arr(slots, "slots");
    for (size_t i = 0; i < slots.size(); ++i) {
        std::string p = Index("slots", i);
        const json& s = Obj(slots[i], p);
        SlotData sd;
        sd.name = Str(s, "name", "", p);
        if (sd.name.empty()) throw Bad{Join(p, "name"), "a slot needs a name"};
        if (d.FindSlot(sd.name) >= 0) throw Bad{Join(p, "name"), "two slots named " + sd.name};
        std::string bone = Str(s, "bone", "", p);
        sd.bone = d.FindBone(bone);
        // A slot without a bone ends up here as well: the empty name matches nothing, since
        // ReadBones refuses unnamed bones.
        if (sd.bone < 0) throw Bad{Join(p, "bone"), "no bone named \"" + bone + "\""};
        sd.attachment = Str(s, "attachment", "", p);
        sd.color = Col(s, "color", Color::White(), p);
        d.slots.push_back(sd);
    }
}

RegionAttachment ReadRegion(const std::string& name, const json& a, const std::string& ap) {
    Obj(a, ap);
    std::string type = Str(a, "type", "region", ap);
    // A missing type means region; other types stop the load instead of being skipped.
    if (type != "region") throw Bad{Join(ap, "type"), "only region attachments are supported"};
    RegionAttachment r;
    r.name = name;
    r.sprite = Str(a, "sprite", name, ap);
    r.x = Num(a, "x", 0, ap);
    r.y = Num(a, "y", 0, ap);
    r.rotation = Num(a, "rotation", 0, ap);
    r.scaleX = Num(a, "scaleX", 1, ap);
    r.scaleY = Num(a, "scaleY", 1, ap);
    r.width = Num(a, "width", 0, ap);
    r.height = Num(a, "height", 0, ap);
    r.color = Col(a, "color", Color::White(), ap);
    return r;
}

// Skins map slot names to named attachments; "default" comes first.
void ReadSkins(const json& skins, SkeletonData& d) {
    Obj(skins, "skins");
    for (auto& [skinName, skin] : skins.items()) {
        std::string sp = Join("skins", skinName);
        SkinData sk;
        sk.name = skinName;
        for (auto& [slotName, atts] : Obj(skin, sp).items()) {
            std::string slp = Join(sp, slotName);
            int slot = d.FindSlot(slotName);
            // Slots must have been read already, because attachments are stored under the slot's
            // index rather than its name.
            if (slot < 0) throw Bad{slp, "no slot named \"" + slotName + "\""};
            for (auto& [attName, a] : Obj(atts, slp).items())
                sk.attachments[slot][attName] = ReadRegion(attName, a, Join(slp, attName));
        }
        // The JSON object is walked in sorted key order, so a skin called "blue" would otherwise
        // come before "default".
        if (skinName == "default") d.skins.insert(d.skins.begin(), std::move(sk));
        else d.skins.push_back(std::move(sk));
    }
}

// The events an animation may fire, with their default values.
void ReadEvents(const json& events, SkeletonData& d) {
    Obj(events, "events");
    for (auto& [n, e] : events.items()) {
        std::string p = Join("events", n);
        Obj(e, p);
        EventData ed;
        ed.name = n;
        // The number passes through a float, which is exact for whole numbers up to the 1e6 limit;
        // a fraction is cut towards zero, so 2.7 becomes 2.
        ed.intValue = static_cast<int>(Num(e, "int", 0, p));
        ed.floatValue = Num(e, "float", 0, p);
        ed.stringValue = Str(e, "string", "", p);
        d.events.push_back(ed);
    }
}

void ReadBoneTimelines(const json& bt, const std::string& bp, const SkeletonData& d, AnimationData& ad) {
    for (auto& [boneName, tl] : Obj(bt, bp).items()) {
        std::string tp = Join(bp, boneName);
        BoneTimelines t;
        t.bone = d.FindBone(boneName);
        if (t.bone < 0) throw Bad{tp, "no bone named \"" + boneName + "\""};
        for (auto& [kind, keys] : Obj(tl, tp).items()) {
            std::string kp = Join(tp, kind);
            // The fallback is the value that changes nothing: 0 for an angle or offset, 1 for a
            // scale. A scale key giving only x = 2 thus keeps y at 1.
            if (kind == "rotate") t.rotate = FloatKeys(keys, "angle", nullptr, 0, kp, ad.duration);
            else if (kind == "translate") t.translate = FloatKeys(keys, "x", "y", 0, kp, ad.duration);
            else if (kind == "scale") t.scale = FloatKeys(keys, "x", "y", 1, kp, ad.duration);
            else throw Bad{kp, "bone timelines are rotate, translate and scale"};
        }
        ad.bones.push_back(std::move(t));
    }
}

void ReadColorKeys(const json& keys, const std::string& kp, AnimationData& ad, SlotTimelines& t) {
    ForEachKey(keys, kp, ad.duration, [&](const json& k, float time, const std::string& p) {
        // Checked first because Col would otherwise fill in white for a key that forgot its
        // colour.
        if (!k.contains("color")) throw Bad{Join(p, "color"), "a colour key needs a colour"};
        t.color.push_back({time, Col(k, "color", Color::White(), p), ReadCurve(k, p)});
    });
}

void ReadAttachmentKeys(const json& keys, const std::string& kp, AnimationData& ad, SlotTimelines& t) {
    ForEachKey(keys, kp, ad.duration, [&](const json& k, float time, const std::string& p) {
        // Str turns both a missing name and a null into "", which hides the slot. Only a null or
        // an empty string may mean that, so a missing name is caught here.
        if (!k.contains("name")) throw Bad{Join(p, "name"), "an attachment key needs a name (null hides)"};
        t.attachment.push_back({time, Str(k, "name", "", p)});
    });
}

void ReadSlotTimelines(const json& st, const std::string& sp, const SkeletonData& d, AnimationData& ad) {
    for (auto& [slotName, tl] : Obj(st, sp).items()) {
        std::string tp = Join(sp, slotName);
        SlotTimelines t;
        t.slot = d.FindSlot(slotName);
        if (t.slot < 0) throw Bad{tp, "no slot named \"" + slotName + "\""};
        for (auto& [kind, keys] : Obj(tl, tp).items()) {
            std::string kp = Join(tp, kind);
            if (kind == "color") ReadColorKeys(keys, kp, ad, t);
            else if (kind == "attachment") ReadAttachmentKeys(keys, kp, ad, t);
            else throw Bad{kp, "slot timelines are color and attachment"};
        }
        ad.slots.push_back(std::move(t));
    }
}

// Each key lists every slot once, back to front; a key without an order restores the setup order.
void ReadDrawOrder(const json& dt, const std::string& dp, const SkeletonData& d, AnimationData& ad) {
    ForEachKey(dt, dp, ad.duration, [&](const json& k, float time, const std::string& p) {
        DrawOrderKey key;
        key.time = time;
        // An explicit null counts as no order and leaves the list empty, like a key that omits it.
        if (auto o = k.find("order"); o != k.end() && !o->is_null()) {
            std::string op = Join(p, "order");
            Arr(*o, op);
            for (size_t j = 0; j < o->size(); ++j) {
                std::string sp = Index(op, j);
                if (!(*o)[j].is_string()) throw Bad{sp, "expected a slot name"};
                int s = d.FindSlot((*o)[j].get<std::string>());
                if (s < 0) throw Bad{sp, "no slot named \"" + (*o)[j].get<std::string>() + "\""};
                key.order.push_back(s);
            }
            if (key.order.size() != d.slots.size()) throw Bad{op, "a draw order lists every slot once"};
        }
        ad.drawOrder.push_back(std::move(key));
    });
}

// Event keys name a declared event; values they leave out are the event's own.
void ReadEventKeys(const json& et, const std::string& ep, const SkeletonData& d, AnimationData& ad) {
    ForEachKey(et, ep, ad.duration, [&](const json& k, float time, const std::string& p) {
        EventKey key;
        key.time = time;
        std::string n = Str(k, "name", "", p);
        auto e = std::find_if(d.events.begin(), d.events.end(), [&](const EventData& x) { return x.name == n; });
        if (e == d.events.end()) throw Bad{Join(p, "name"), "no event named \"" + n + "\" under events"};
        // The key keeps an index into the events list, so that list must not be reordered once
        // animations are read.
        key.event = static_cast<int>(e - d.events.begin());
        // The event's defaults are copied into the key at load, so a reader of the key needs no
        // second lookup. For the string, null also takes the default, while "" replaces it.
        key.intValue = static_cast<int>(Num(k, "int", static_cast<float>(e->intValue), p));
        key.floatValue = Num(k, "float", e->floatValue, p);
        key.stringValue = Str(k, "string", e->stringValue, p);
        ad.events.push_back(std::move(key));
    });
}

AnimationData ReadAnimation(const std::string& name, const json& anim, const std::string& ap, const SkeletonData& d) {
    Obj(anim, ap);
    AnimationData ad;
    ad.name = name;
    if (auto bt = anim.find("bones"); bt != anim.end()) ReadBoneTimelines(*bt, Join(ap, "bones"), d, ad);
    if (auto st = anim.find("slots"); st != anim.end()) ReadSlotTimelines(*st, Join(ap, "slots"), d, ad);
    if (auto dt = anim.find("drawOrder"); dt != anim.end()) ReadDrawOrder(*dt, Join(ap, "drawOrder"), d, ad);
    if (auto et = anim.find("events"); et != anim.end()) ReadEventKeys(*et, Join(ap, "events"), d, ad);
    // An explicit duration may hold the last pose longer than the last key.
    ad.duration = std::max(ad.duration, Num(anim, "duration", 0, ap));
    return ad;
}

void ReadAnimations(const json& anims, SkeletonData& d) {
    Obj(anims, "animations");
    for (auto& [animName, anim] : anims.items())
        d.animations.push_back(ReadAnimation(animName, anim, Join("animations", animName), d));
}

// Animations refer to bones, slots and events by name, so those come first.
void ParseSkeleton(const json& root, SkeletonData& d) {
    Obj(root, "");
    ReadBones(root, d);
    // Bones are required, but the other sections may be absent and then leave their lists empty.
    if (auto slots = root.find("slots"); slots != root.end()) ReadSlots(*slots, d);
    if (auto skins = root.find("skins"); skins != root.end()) ReadSkins(*skins, d);
    if (auto events = root.find("events"); events != root.end()) ReadEvents(*events, d);
    if (auto anims = root.find("animations"); anims != root.end()) ReadAnimations(*anims, d);
}

}  // namespace

// On success the error is left untouched and the skeleton's name unset. Callers pass in an empty
// error string, and SkeletonCache fills in the name before sharing the result as read-only.
std::shared_ptr<SkeletonData> SkeletonData::Parse(const std::string& text, const std::string& label, std::string& error) {
    json root;
    try {
        root = json::parse(text);
    } catch (const json::parse_error& e) {
        error = label + ": not valid JSON at byte " + std::to_string(e.byte);
        return nullptr;
    }
    auto d = std::make_shared<SkeletonData>();
    try {
        ParseSkeleton(root, *d);
    } catch (const Bad& b) {
        // The loader's boundary: a content error becomes a message naming file and path.
        error = label + ": " + (b.path.empty() ? std::string("(top)") : b.path) + ": " + b.message;
        return nullptr;
    } catch (const json::exception& e) {
        error = label + ": " + e.what();
        return nullptr;
    }
    return d;
}
