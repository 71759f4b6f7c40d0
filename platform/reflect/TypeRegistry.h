/*
 * Turns C++ member pointers into tables that reach a component's fields, events and operations by
 * name. TypeRegistry::Add creates a TypeInfo, lets the type's Describe fill it through a
 * Description, then files it by name and by type. Description wraps the member pointers in
 * closures that cast the Component back to the described type, and MakeValueType picks the value
 * handlers at compile time from the member's type. To set a field, a caller finds its FieldInfo,
 * gets the address from a component and hands that address to the functions of the field's
 * ValueType.
 */
#pragma once
// What the scene loader, calls by name, event bindings, dumps and the content checker know
// about each behaviour type: its scene-set fields, its events and its operations, described
// once per type in a static Describe function.
#include <functional>
#include <memory>
#include <string>
#include <type_traits>
#include <typeindex>
#include <unordered_map>
#include <vector>

#include "platform/core/Math.h"
#include "platform/objects/GameObject.h"
#include "platform/reflect/Arg.h"
#include "platform/reflect/Event.h"

// Kinds of names the content must provide; a field or a behaviour's code can use them.
enum class AssetKind { None, Clip, Template, Scene, Sprite, Animation, Skin, SkeletonEvent, Skeleton, Texture, Json };
const char* AssetKindName(AssetKind kind);

// The name of an object template, set in scenes (may be empty).
struct TemplateRef {
    std::string name;
    bool empty() const { return name.empty(); }
    bool operator==(const TemplateRef&) const = default;
};

enum class FieldKind { Bool, Int, Float, Double, String, Enum, Vec2, Vec3, Color, Template, ObjectRef, TransformRef, ComponentRef, Array };

struct TypeInfo;

// How to read and write one stored value of a field's type through an untyped pointer.
struct ValueType {
    // Decides which members below are set: enumNames for Enum, bindRef and refTarget for the three
    // reference kinds, the array functions and element for Array. copy is set for every kind.
    // Calling an empty std::function throws, so check the kind first.
    FieldKind kind;
    const std::vector<std::string>* enumNames = nullptr;
    std::string refTypeName;  // component references: the registered type looked for
    // Points the reference at target, or clears it when target is null. False means that target
    // has no component of the wanted type; the reference has then been cleared too.
    std::function<bool(void* value, GameObject* target)> bindRef;
    // For a transform or component reference this is the object it sits on; null when the
    // reference points at nothing.
    std::function<GameObject*(void* value)> refTarget;
    std::function<void(void* dst, const void* src)> copy;
    std::function<size_t(void* array)> arraySize;
    // Resizing can move the elements, so addresses taken from arrayAt must be fetched again
    // afterwards.
    std::function<void(void* array, size_t n)> arrayResize;
    // The index is not checked: i must be below arraySize.
    std::function<void*(void* array, size_t i)> arrayAt;
    std::shared_ptr<ValueType> element;
};

struct FieldInfo {
    std::string name;
    std::shared_ptr<ValueType> type;
    // The component must be of the described type or derived from it, as the cast inside is
    // unchecked. A field found through a base's TypeInfo therefore works on the derived object.
    std::function<void*(Component&)> address;
    AssetKind asset = AssetKind::None;  // a string (or string array) that names content
    FieldInfo& Names(AssetKind kind) { asset = kind; return *this; }
};

struct OperationInfo {
    std::string name;
    // Event::Invoke does not compare this with the bound argument; call converts whatever it is
    // given.
    ArgKind arg = ArgKind::None;
    std::function<void(Component&, const Arg&)> call;
};

struct EventInfo {
    std::string name;
    std::function<Event*(Component&)> get;
};

struct UsedName {
    AssetKind kind;
    std::string name;
};

struct TypeInfo {
    std::string name;
    std::type_index type{typeid(void)};
    std::type_index baseType{typeid(void)};
    // Left empty when the type has no default constructor, as with an abstract base, so test it
    // before calling.
    std::function<Component*(GameObject&)> create;
    std::vector<FieldInfo> fields;
    std::vector<EventInfo> events;
    std::vector<OperationInfo> operations;
    std::vector<UsedName> uses;  // names this type's code plays or loads

    const TypeInfo* base() const;
    // These look through the base types too.
    const FieldInfo* FindField(const std::string& n) const;
    const EventInfo* FindEvent(const std::string& n) const;
    const OperationInfo* FindOperation(const std::string& n) const;
    bool IsA(const std::string& typeName) const;
};

// EnumNames is found through the enum's namespace, so TOYCLAW_ENUM_NAMES belongs in that
// namespace, ahead of the code that describes the field.
template <class E>
concept NamedEnum = std::is_enum_v<E> && requires(E e) { EnumNames(e); };

// Enumerations used as fields declare their value names (values 0..n-1) with this.
#define TOYCLAW_ENUM_NAMES(E, ...)                                      \
    inline const std::vector<std::string>& EnumNames(E) {               \
        static const std::vector<std::string> names{__VA_ARGS__};       \
        return names;                                                   \
    }

template <class T>
struct RefTraits : std::false_type {};
template <class T>
struct RefTraits<Ref<T>> : std::true_type { using Target = T; };
template <class T>
struct VectorTraits : std::false_type {};
template <class T>
struct VectorTraits<std::vector<T>> : std::true_type { using Element = T; };

template <class M>
std::shared_ptr<ValueType> MakeValueType() {
    auto v = std::make_shared<ValueType>();
    if constexpr (std::is_same_v<M, bool>) v->kind = FieldKind::Bool;
    else if constexpr (std::is_same_v<M, int>) v->kind = FieldKind::Int;
    else if constexpr (std::is_same_v<M, float>) v->kind = FieldKind::Float;
    else if constexpr (std::is_same_v<M, double>) v->kind = FieldKind::Double;
    else if constexpr (std::is_same_v<M, std::string>) v->kind = FieldKind::String;
    else if constexpr (std::is_same_v<M, Vec2>) v->kind = FieldKind::Vec2;
    else if constexpr (std::is_same_v<M, Vec3>) v->kind = FieldKind::Vec3;
    else if constexpr (std::is_same_v<M, Color>) v->kind = FieldKind::Color;
    else if constexpr (std::is_same_v<M, TemplateRef>) v->kind = FieldKind::Template;
    else if constexpr (std::is_enum_v<M>) {
        // Refuses an enum with a smaller underlying type, such as uint8_t: writing an int through
        // its address would overwrite the members next to it.
        static_assert(sizeof(M) == sizeof(int), "enum fields are stored as int");
        static_assert(NamedEnum<M>, "declare the enum's names with TOYCLAW_ENUM_NAMES");
        v->kind = FieldKind::Enum;
        // The value passed only selects the overload. The list is a function-local static, so the
        // pointer stays valid after this call.
        v->enumNames = &EnumNames(M{});
    } else if constexpr (RefTraits<M>::value) {
        using T = typename RefTraits<M>::Target;
        if constexpr (std::is_same_v<T, GameObject>) {
            v->kind = FieldKind::ObjectRef;
            v->bindRef = [](void* p, GameObject* g) { *static_cast<M*>(p) = Ref<GameObject>(g); return true; };
            v->refTarget = [](void* p) { return static_cast<M*>(p)->get(); };
        } else if constexpr (std::is_same_v<T, Transform>) {
            v->kind = FieldKind::TransformRef;
            v->bindRef = [](void* p, GameObject* g) {
                *static_cast<M*>(p) = g ? Ref<Transform>(&g->transform()) : Ref<Transform>();
                return true;
            };
            v->refTarget = [](void* p) { auto* t = static_cast<M*>(p)->get(); return t ? &t->gameObject() : nullptr; };
        } else {
            static_assert(std::is_base_of_v<Component, T>, "references are to objects or components");
            v->kind = FieldKind::ComponentRef;
            v->bindRef = [](void* p, GameObject* g) {
                T* c = g ? g->GetComponent<T>() : nullptr;
                *static_cast<M*>(p) = Ref<T>(c);
                return c != nullptr || g == nullptr;
            };
            v->refTarget = [](void* p) { auto* t = static_cast<M*>(p)->get(); return t ? &t->gameObject() : nullptr; };
        }
    } else if constexpr (VectorTraits<M>::value) {
        using E = typename VectorTraits<M>::Element;
        v->kind = FieldKind::Array;
        // Handlers nest with the type: std::vector<Ref<GameObject>> gives kind Array, with an
        // element of kind ObjectRef that has its own bindRef.
        v->element = MakeValueType<E>();
        v->arraySize = [](void* p) { return static_cast<M*>(p)->size(); };
        v->arrayResize = [](void* p, size_t n) { static_cast<M*>(p)->resize(n); };
        v->arrayAt = [](void* p, size_t i) -> void* { return &(*static_cast<M*>(p))[i]; };
    } else {
        // The condition depends on M, so it fails only when a field of an unsupported type reaches
        // this branch.
        static_assert(sizeof(M) == 0, "this field type cannot be set from a scene");
    }
    // Both pointers must point to an M, since nothing here can check them. For an array this
    // replaces the whole vector, its size included.
    v->copy = [](void* d, const void* s) { *static_cast<M*>(d) = *static_cast<const M*>(s); };
    return v;
}

template <class A>
constexpr ArgKind ArgKindOf() {
    using D = std::decay_t<A>;
    // decay_t drops const and references, so an operation taking const std::string& counts as
    // String.
    if constexpr (std::is_same_v<D, bool>) return ArgKind::Bool;
    else if constexpr (std::is_same_v<D, int>) return ArgKind::Int;
    else if constexpr (std::is_same_v<D, float>) return ArgKind::Float;
    else if constexpr (std::is_same_v<D, std::string>) return ArgKind::String;
    else static_assert(sizeof(A) == 0, "operations take no argument, or one bool, int, float or string");
}

// Converts a bound argument to what the operation takes (numbers convert between themselves).
template <class A>
std::decay_t<A> ArgAs(const Arg& a) {
    using D = std::decay_t<A>;
    // Text and numbers do not convert into each other: a bound int 5 reaches a string operation as
    // an empty string.
    if constexpr (std::is_same_v<D, std::string>) {
        if (auto* s = std::get_if<std::string>(&a)) return *s;
        return {};
    } else {
        // A bound 2.9f becomes 2 for an int operation and true for a bool one. Text or no argument
        // falls through to D{}, which is 0 or false.
        if (auto* b = std::get_if<bool>(&a)) return static_cast<D>(*b);
        if (auto* i = std::get_if<int>(&a)) return static_cast<D>(*i);
        if (auto* f = std::get_if<float>(&a)) return static_cast<D>(*f);
        return D{};
    }
}

// The typed front that Describe writes through. It keeps only a reference, so it must not outlive
// the TypeInfo being filled.
template <class T>
class Description {
public:
    explicit Description(TypeInfo& info) : info_(info) {}

    // C is deduced as the class that declares the member, which may be a base of T. The returned
    // reference lasts only until the next Field call, which can reallocate the vector, so chain
    // Names onto it at once.
    template <class M, class C>
    FieldInfo& Field(const char* name, M C::*member) {
        static_assert(std::is_base_of_v<C, T>);
        FieldInfo f;
        f.name = name;
        f.type = MakeValueType<M>();
        f.address = [member](Component& c) -> void* { return &(static_cast<T&>(c).*member); };
        info_.fields.push_back(std::move(f));
        return info_.fields.back();
    }
    // The leading :: is needed because plain Event in this class means this method.
    template <class C>
    void Event(const char* name, ::Event C::*member) {
        static_assert(std::is_base_of_v<C, T>);
        info_.events.push_back({name, [member](Component& c) { return &(static_cast<T&>(c).*member); }});
    }
    // The operation's result is dropped. Const methods match neither overload, because their
    // pointer type differs.
    template <class R, class C>
    void Operation(const char* name, R (C::*fn)()) {
        static_assert(std::is_base_of_v<C, T>);
        info_.operations.push_back({name, ArgKind::None, [fn](Component& c, const Arg&) { (static_cast<T&>(c).*fn)(); }});
    }
    template <class R, class C, class A>
    void Operation(const char* name, R (C::*fn)(A)) {
        static_assert(std::is_base_of_v<C, T>);
        info_.operations.push_back(
            {name, ArgKindOf<A>(), [fn](Component& c, const Arg& a) { (static_cast<T&>(c).*fn)(ArgAs<A>(a)); }});
    }
    // Declares that T derives from B (so lookups of B find T, and B's description applies).
    template <class B>
    void Base() {
        static_assert(std::is_base_of_v<B, T>);
        // Only the type index is kept, and the base is looked up when needed. There is room for
        // one base: a second call replaces the first.
        info_.baseType = std::type_index(typeid(B));
    }
    // A name this type's code plays or loads, for the content checker.
    void Uses(AssetKind kind, const char* name) { info_.uses.push_back({kind, name}); }

private:
    TypeInfo& info_;
};

// Describe must be callable with Description<T> itself. One inherited from a base and taking
// Description of that base does not count, and Add then registers the type with no fields, events
// or operations.
template <class T>
concept Describable = requires(Description<T>& d) { T::Describe(d); };

// all_ owns the TypeInfo objects and the maps only point at them. Each sits in its own allocation,
// so a pointer from Find stays valid when later Adds grow the vector.
class TypeRegistry {
public:
    static TypeRegistry& Global();

    template <class T>
    bool Add(const char* name) {
        auto info = std::make_unique<TypeInfo>();
        info->name = name;
        info->type = std::type_index(typeid(T));
        if constexpr (std::is_default_constructible_v<T>)
            info->create = [](GameObject& g) -> Component* { return g.AddComponent<T>(); };
        Description<T> d(*info);
        if constexpr (Describable<T>) T::Describe(d);
        // Filed after Describe has run, so a lookup by name or type never meets a half-filled
        // entry. Adding a name or type again redirects its map entry to the newer one, while all_
        // keeps both.
        byName_[info->name] = info.get();
        byType_[info->type] = info.get();
        all_.push_back(std::move(info));
        // The result gives TOYCLAW_REGISTER a value to initialize its static with, and that
        // initialization is what runs Add.
        return true;
    }
    const TypeInfo* Find(const std::string& name) const;
    const TypeInfo* Find(const std::type_info& type) const;
    const TypeInfo* Find(std::type_index type) const;
    const std::vector<std::unique_ptr<TypeInfo>>& all() const { return all_; }

private:
    std::unordered_map<std::string, TypeInfo*> byName_;
    std::unordered_map<std::type_index, TypeInfo*> byType_;
    std::vector<std::unique_ptr<TypeInfo>> all_;
};

// Registers a behaviour type under its own name; put it in the type's .cpp file.
#define TOYCLAW_REGISTER(T) \
    [[maybe_unused]] static const bool toyclaw_registered_##T = TypeRegistry::Global().Add<T>(#T)
