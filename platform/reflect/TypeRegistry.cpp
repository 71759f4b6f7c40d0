/*
 * Answers lookups over the registered types: by name or C++ type through the registry's two maps,
 * and by member name along a type's chain of bases. Each step up the chain asks the global
 * registry for the base's type index, so a base and its derived types may be registered in any
 * order. A miss gives null.
 */
#include "platform/reflect/TypeRegistry.h"

const char* AssetKindName(AssetKind kind) {
    switch (kind) {
        case AssetKind::None: return "name";
        case AssetKind::Clip: return "clip";
        case AssetKind::Template: return "template";
        case AssetKind::Scene: return "scene";
        case AssetKind::Sprite: return "sprite";
        case AssetKind::Animation: return "animation";
        case AssetKind::Skin: return "skin";
        case AssetKind::SkeletonEvent: return "skeletal event";
        case AssetKind::Skeleton: return "skeleton";
        case AssetKind::Texture: return "texture";
        case AssetKind::Json: return "json";
    }
    return "name";
}

// Built on first use, so registrations that run during static initialization find it constructed.
TypeRegistry& TypeRegistry::Global() {
    static TypeRegistry registry;
    return registry;
}

const TypeInfo* TypeRegistry::Find(const std::string& name) const {
    auto it = byName_.find(name);
    return it == byName_.end() ? nullptr : it->second;
}

const TypeInfo* TypeRegistry::Find(std::type_index type) const {
    auto it = byType_.find(type);
    return it == byType_.end() ? nullptr : it->second;
}

const TypeInfo* TypeRegistry::Find(const std::type_info& type) const { return Find(std::type_index(type)); }

// typeid(void) marks a type with no declared base. A base that was declared but not registered
// also gives null, which ends the walk there.
const TypeInfo* TypeInfo::base() const {
    if (baseType == std::type_index(typeid(void))) return nullptr;
    return TypeRegistry::Global().Find(baseType);
}

// The nearest type wins: a field of a derived type hides one of the same name in its base.
const FieldInfo* TypeInfo::FindField(const std::string& n) const {
    for (const TypeInfo* t = this; t; t = t->base())
        for (auto& f : t->fields)
            if (f.name == n) return &f;
    return nullptr;
}

const EventInfo* TypeInfo::FindEvent(const std::string& n) const {
    for (const TypeInfo* t = this; t; t = t->base())
        for (auto& e : t->events)
            if (e.name == n) return &e;
    return nullptr;
}

const OperationInfo* TypeInfo::FindOperation(const std::string& n) const {
    for (const TypeInfo* t = this; t; t = t->base())
        for (auto& o : t->operations)
            if (o.name == n) return &o;
    return nullptr;
}

// A type counts as itself, so IsA with its own registered name is true.
bool TypeInfo::IsA(const std::string& typeName) const {
    for (const TypeInfo* t = this; t; t = t->base())
        if (t->name == typeName) return true;
    return false;
}
