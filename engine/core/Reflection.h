#pragma once
// One registration beside each class: its name, base, fields (with types) and the
// operations callable by name. Scene loading, templates, delayed calls, messages,
// editor-bound events, animation events and the scene checker all read it.
//
//   class Door : public engine::Behaviour {
//       NL_CLASS(Door, engine::Behaviour)
//   public:
//       float speed = 2.f;
//       void Open();
//   };
//   // Door.cpp
//   NL_REGISTER(Door) { c.field("speed", &Door::speed).op("Open", &Door::Open); }
#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <type_traits>
#include <vector>

#include "engine/core/Arg.h"
#include "engine/core/Object.h"
#include "engine/math/AnimationCurve.h"
#include "engine/math/Color.h"
#include "engine/math/Quaternion.h"
#include "engine/math/Vector.h"

namespace engine {

class Behaviour;
class Component;
class SceneObject;
class Transform;
class Routine;
class Asset;
class EventBase;

enum class TypeKind {
    Bool, Int, Float, String,
    Vector2, Vector3, Vector4, Quaternion, Color, Curve,
    Enum, List, Record,
    ObjectRef,     // Ref<SceneObject>
    TransformRef,  // Ref<Transform>
    ComponentRef,  // Ref<SomeComponent>
    Asset,         // std::shared_ptr<SomeAsset>
    Event,         // editor-bound event
};

struct TypeInfo {
    TypeKind kind{};
    std::string name;
    // Enum: names and values.
    std::vector<std::pair<std::string, int>> enumValues;
    int (*getEnum)(const void*) = nullptr;
    void (*setEnum)(void*, int) = nullptr;
    // List: element type and element access.
    const TypeInfo* element = nullptr;
    std::size_t (*listSize)(const void*) = nullptr;
    void (*listResize)(void*, std::size_t) = nullptr;
    void* (*listAt)(void*, std::size_t) = nullptr;
    // Record: its class.
    const ClassInfo* (*record)() = nullptr;
    // ComponentRef: the referenced class; the handle is read and written as Object*.
    const ClassInfo* (*target)() = nullptr;
    Object* (*getRef)(const void*) = nullptr;
    void (*setRef)(void*, Object*) = nullptr;
    // Asset: loader kind name, and access as a type-erased shared pointer.
    std::shared_ptr<Asset> (*getAsset)(const void*) = nullptr;
    bool (*setAsset)(void*, std::shared_ptr<Asset>) = nullptr;  // false: wrong asset type
    // Event: the field viewed as its base.
    EventBase* (*event)(void*) = nullptr;
};

struct FieldInfo {
    std::string name;
    const TypeInfo* type = nullptr;
    // Given the owner (an Object* for objects, an Asset* for assets, the record itself for records), its storage.
    std::function<void*(void*)> ptr;
};

struct OpInfo {
    std::string name;
    ArgKind arg = ArgKind::None;
    const ClassInfo* argClass = nullptr;  // for Object arguments: the expected class, if any
    std::function<void(Object&, const Arg&)> call;
};

class ClassInfo {
public:
    std::string name;
    const ClassInfo* base = nullptr;
    bool isRecord = false;
    bool isComponent = false;
    bool isAsset = false;
    std::function<Component*()> create;        // null for abstract classes and records
    std::function<std::shared_ptr<Asset>()> createAsset;
    std::vector<FieldInfo> fields;
    std::vector<OpInfo> ops;
    // Which lifecycle steps the class overrides: only those are dispatched.
    bool hasFirstFrame = false, hasFrame = false, hasAfterFrame = false, hasPhysicsStep = false, hasDraw = false;

    const FieldInfo* findField(std::string_view n) const;
    const OpInfo* findOp(std::string_view n) const;
    // Constant time: per-frame type tests go through here rather than dynamic_cast.
    bool isA(const ClassInfo& other) const {
        return other.depth <= depth && lineage[other.depth] == &other;
    }
    // The classes from the root down to this one; depth is this class's index in it.
    std::vector<const ClassInfo*> lineage;
    std::size_t depth = 0;
    // Fields of this class and its bases, base first.
    void allFields(std::vector<const FieldInfo*>& out) const;
};

namespace reflection {
ClassInfo* find(std::string_view name);
const std::vector<ClassInfo*>& all();
// Aborts on a duplicate unique name: two components or assets may not share one.
ClassInfo& add(std::string name, bool unique = true);
// Converts between numeric kinds; false when the value cannot be given as `kind`.
bool coerce(const Arg& in, ArgKind kind, Arg& out);
// Calls the named operation on the object; logs one error and returns false if it is
// missing or the argument does not fit.
bool callOp(Object& target, std::string_view op, const Arg& arg = {});
}  // namespace reflection

template <class T> const TypeInfo* typeOf();

namespace detail {
template <class T> struct IsVector : std::false_type {};
template <class T, class A> struct IsVector<std::vector<T, A>> : std::true_type { using Elem = T; };
template <class T> struct IsRef : std::false_type {};
template <class T> struct IsRef<Ref<T>> : std::true_type { using Target = T; };
template <class T> struct IsShared : std::false_type {};
template <class T> struct IsShared<std::shared_ptr<T>> : std::true_type { using Target = T; };
template <class T, class = void> struct HasStaticClass : std::false_type {};
template <class T> struct HasStaticClass<T, std::void_t<decltype(T::staticClass())>> : std::true_type {};
// T registers itself (not only a base): its class information names exactly T.
template <class T, class = void> struct HasOwnClass : std::false_type {};
template <class T> struct HasOwnClass<T, std::void_t<typename T::Self>> : std::is_same<typename T::Self, T> {};

const TypeInfo* builtinType(TypeKind k);
std::string_view shortName(std::string_view qualified);
template <class E> TypeInfo& enumTypeStorage() {
    static TypeInfo t = [] {
        TypeInfo ti;
        ti.kind = TypeKind::Enum;
        ti.getEnum = [](const void* p) { return static_cast<int>(*static_cast<const E*>(p)); };
        ti.setEnum = [](void* p, int v) { *static_cast<E*>(p) = static_cast<E>(v); };
        return ti;
    }();
    return t;
}

template <class A> struct OpArg;
template <> struct OpArg<void> { static constexpr ArgKind kind = ArgKind::None; };
template <> struct OpArg<bool> { static constexpr ArgKind kind = ArgKind::Bool; static bool get(const Arg& a) { return std::get<bool>(a); } };
template <> struct OpArg<int> { static constexpr ArgKind kind = ArgKind::Int; static int get(const Arg& a) { return std::get<int>(a); } };
template <> struct OpArg<float> { static constexpr ArgKind kind = ArgKind::Float; static float get(const Arg& a) { return std::get<float>(a); } };
template <> struct OpArg<std::string> { static constexpr ArgKind kind = ArgKind::String; static std::string get(const Arg& a) { return std::get<std::string>(a); } };
template <> struct OpArg<const std::string&> : OpArg<std::string> {};
template <> struct OpArg<std::string_view> { static constexpr ArgKind kind = ArgKind::String; static std::string_view get(const Arg& a) { return std::get<std::string>(a); } };
Object* objectArg(const Arg& a);
// The argument as the wanted class: itself, the component of that class on a given scene
// object (a transform included), or the scene object of a given component. Null if none.
Object* convertObjectArg(Object* o, const ClassInfo& want);
template <class T> T* typedObjectArg(const Arg& a) {
    Object* o = objectArg(a);
    if constexpr (HasStaticClass<T>::value && std::is_base_of_v<Object, T>)
        return static_cast<T*>(o ? convertObjectArg(o, T::staticClass()) : nullptr);
    else
        return dynamic_cast<T*>(o);
}
template <class T> struct OpArg<T*> {
    static constexpr ArgKind kind = ArgKind::Object;
    static T* get(const Arg& a) { return typedObjectArg<T>(a); }
};
template <class T> struct OpArg<Ref<T>> {
    static constexpr ArgKind kind = ArgKind::Object;
    static Ref<T> get(const Arg& a) { return Ref<T>(typedObjectArg<T>(a)); }
};
template <class T> struct OpArg<const Ref<T>&> : OpArg<Ref<T>> {};

// Starts a routine returned by an operation called by name on its behaviour.
void startReturnedRoutine(Object& self, Routine&& r);
template <class R> void handleResult(Object& self, R&& r) {
    if constexpr (std::is_same_v<std::decay_t<R>, Routine>) startReturnedRoutine(self, std::move(r));
}
}  // namespace detail

// The object as a T, or null: through the class information when T registers itself (a
// couple of loads), else dynamic_cast (interfaces and unregistered classes).
template <class T, class From> T* objectCast(From* o) {
    if constexpr (detail::HasOwnClass<T>::value && std::is_base_of_v<Object, T> && std::is_base_of_v<Object, From>) {
        if constexpr (std::is_base_of_v<T, From>) return o;
        else return o && o->classInfo().isA(T::staticClass()) ? static_cast<T*>(o) : nullptr;
    } else {
        return dynamic_cast<T*>(o);
    }
}

template <class T>
class ClassBuilder {
public:
    explicit ClassBuilder(ClassInfo& info) : info_(info) {}

    template <class F>
    ClassBuilder& field(std::string name, F T::*member) {
        FieldInfo f;
        f.name = std::move(name);
        f.type = typeOf<F>();
        if constexpr (std::is_base_of_v<Object, T>)
            f.ptr = [member](void* self) -> void* { return &(static_cast<T*>(static_cast<Object*>(self))->*member); };
        else if constexpr (std::is_base_of_v<Asset, T>)
            f.ptr = [member](void* self) -> void* { return &(static_cast<T*>(static_cast<Asset*>(self))->*member); };
        else
            f.ptr = [member](void* self) -> void* { return &(static_cast<T*>(self)->*member); };
        info_.fields.push_back(std::move(f));
        return *this;
    }

    template <class R, class C>
    ClassBuilder& op(std::string name, R (C::*fn)()) {
        static_assert(std::is_base_of_v<C, T>);
        OpInfo o{std::move(name), ArgKind::None, nullptr, {}};
        o.call = [fn](Object& self, const Arg&) {
            T& t = static_cast<T&>(self);
            if constexpr (std::is_void_v<R>) (t.*fn)();
            else detail::handleResult(self, (t.*fn)());
        };
        info_.ops.push_back(std::move(o));
        return *this;
    }

    template <class R, class C, class A>
    ClassBuilder& op(std::string name, R (C::*fn)(A)) {
        static_assert(std::is_base_of_v<C, T>);
        using P = detail::OpArg<A>;
        OpInfo o{std::move(name), P::kind, nullptr, {}};
        if constexpr (P::kind == ArgKind::Object) {
            using Pointee = std::remove_pointer_t<std::decay_t<A>>;
            if constexpr (detail::HasStaticClass<Pointee>::value) o.argClass = &Pointee::staticClass();
        }
        o.call = [fn](Object& self, const Arg& a) {
            T& t = static_cast<T&>(self);
            if constexpr (std::is_void_v<R>) (t.*fn)(P::get(a));
            else detail::handleResult(self, (t.*fn)(P::get(a)));
        };
        info_.ops.push_back(std::move(o));
        return *this;
    }

    ClassInfo& info() { return info_; }

private:
    ClassInfo& info_;
};

// Names the values of an enum for scene data (written by name or by number).
template <class E>
void registerEnum(std::string name, std::vector<std::pair<std::string, int>> values) {
    auto& t = detail::enumTypeStorage<E>();
    t.name = std::move(name);
    t.enumValues = std::move(values);
}

template <class T>
const TypeInfo* typeOf() {
    if constexpr (std::is_same_v<T, bool>) return detail::builtinType(TypeKind::Bool);
    else if constexpr (std::is_same_v<T, int>) return detail::builtinType(TypeKind::Int);
    else if constexpr (std::is_same_v<T, float>) return detail::builtinType(TypeKind::Float);
    else if constexpr (std::is_same_v<T, std::string>) return detail::builtinType(TypeKind::String);
    else if constexpr (std::is_same_v<T, Vector2>) return detail::builtinType(TypeKind::Vector2);
    else if constexpr (std::is_same_v<T, Vector3>) return detail::builtinType(TypeKind::Vector3);
    else if constexpr (std::is_same_v<T, Vector4>) return detail::builtinType(TypeKind::Vector4);
    else if constexpr (std::is_same_v<T, Quaternion>) return detail::builtinType(TypeKind::Quaternion);
    else if constexpr (std::is_same_v<T, Color>) return detail::builtinType(TypeKind::Color);
    else if constexpr (std::is_same_v<T, AnimationCurve>) return detail::builtinType(TypeKind::Curve);
    else if constexpr (std::is_enum_v<T>) return &detail::enumTypeStorage<T>();
    else if constexpr (detail::IsVector<T>::value) {
        using E = typename detail::IsVector<T>::Elem;
        static const TypeInfo t = [] {
            TypeInfo ti;
            ti.kind = TypeKind::List;
            ti.element = typeOf<E>();
            ti.name = "list of " + ti.element->name;
            ti.listSize = [](const void* p) { return static_cast<const T*>(p)->size(); };
            ti.listResize = [](void* p, std::size_t n) { static_cast<T*>(p)->resize(n); };
            ti.listAt = [](void* p, std::size_t i) -> void* { return &(*static_cast<T*>(p))[i]; };
            return ti;
        }();
        return &t;
    } else if constexpr (detail::IsRef<T>::value) {
        using U = typename detail::IsRef<T>::Target;
        static const TypeInfo t = [] {
            TypeInfo ti;
            if constexpr (std::is_same_v<U, SceneObject>) ti.kind = TypeKind::ObjectRef, ti.name = "scene object";
            else if constexpr (std::is_same_v<U, Transform>) ti.kind = TypeKind::TransformRef, ti.name = "transform";
            else {
                ti.kind = TypeKind::ComponentRef;
                ti.target = [] { return &U::staticClass(); };
                ti.name = "component";
            }
            ti.getRef = [](const void* p) -> Object* { return static_cast<const T*>(p)->get(); };
            ti.setRef = [](void* p, Object* o) {
                if constexpr (std::is_same_v<U, Object>) *static_cast<T*>(p) = T(o);
                else *static_cast<T*>(p) = T(dynamic_cast<U*>(o));
            };
            return ti;
        }();
        return &t;
    } else if constexpr (detail::IsShared<T>::value) {
        using U = typename detail::IsShared<T>::Target;
        static const TypeInfo t = [] {
            TypeInfo ti;
            ti.kind = TypeKind::Asset;
            ti.target = [] { return &U::staticClass(); };
            ti.name = std::string(detail::shortName(U::staticClass().name));
            ti.getAsset = [](const void* p) -> std::shared_ptr<Asset> { return *static_cast<const T*>(p); };
            ti.setAsset = [](void* p, std::shared_ptr<Asset> a) {
                auto typed = std::dynamic_pointer_cast<U>(a);
                if (a && !typed) return false;
                *static_cast<T*>(p) = std::move(typed);
                return true;
            };
            return ti;
        }();
        return &t;
    } else if constexpr (std::is_base_of_v<EventBase, T>) {
        static const TypeInfo t = [] {
            TypeInfo ti;
            ti.kind = TypeKind::Event;
            ti.name = "event";
            ti.event = [](void* p) -> EventBase* { return static_cast<T*>(p); };
            return ti;
        }();
        return &t;
    } else {
        static_assert(detail::HasStaticClass<T>::value, "field type is not reflectable");
        static const TypeInfo t = [] {
            TypeInfo ti;
            ti.kind = TypeKind::Record;
            ti.record = [] { return &T::staticClass(); };
            ti.name = std::string(detail::shortName(T::staticClass().name));
            return ti;
        }();
        return &t;
    }
}

namespace detail {
template <class T> bool overridesFrame();
// Components and assets are named in data, so their short names must be unique; plain
// records are only reached through field types and keep their qualified name.
ClassInfo& beginClass(std::string_view qualifiedName, const ClassInfo* base, bool isRecord);
// A component's fields share the scene data's component object with "type", "id",
// "enabled", "path" and "component"; a field of that name could never be set. Aborts
// at start-up naming the class, so the clash is found the first time anything runs.
void checkReservedFieldNames(const ClassInfo& ci);
}

// Registers T: name, base, factory, hooks overridden, then T's own fields and operations.
template <class T>
ClassInfo& registerClass(std::string_view qualifiedName, void (*reflect)(ClassBuilder<T>&)) {
    const ClassInfo* base = nullptr;
    if constexpr (!std::is_void_v<typename T::Super>) base = &T::Super::staticClass();
    constexpr bool record = !std::is_base_of_v<Object, T> && !std::is_base_of_v<Asset, T>;
    ClassInfo& ci = detail::beginClass(qualifiedName, base, record);
    if constexpr (std::is_base_of_v<Component, T>) {
        ci.isComponent = true;
        if constexpr (!std::is_abstract_v<T> && std::is_default_constructible_v<T>)
            ci.create = []() -> Component* { return new T(); };
    } else if constexpr (std::is_base_of_v<Asset, T>) {
        ci.isAsset = true;
        if constexpr (!std::is_abstract_v<T> && std::is_default_constructible_v<T>)
            ci.createAsset = []() -> std::shared_ptr<Asset> { return std::make_shared<T>(); };
    } else if constexpr (!std::is_base_of_v<Object, T>) {
        ci.isRecord = true;
    }
    if constexpr (std::is_base_of_v<Behaviour, T>) {
        ci.hasFirstFrame = !std::is_same_v<decltype(&T::onFirstFrame), void (Behaviour::*)()>;
        ci.hasFrame = !std::is_same_v<decltype(&T::onFrame), void (Behaviour::*)()>;
        ci.hasAfterFrame = !std::is_same_v<decltype(&T::onAfterFrame), void (Behaviour::*)()>;
        ci.hasPhysicsStep = !std::is_same_v<decltype(&T::onPhysicsStep), void (Behaviour::*)()>;
        ci.hasDraw = !std::is_same_v<decltype(&T::onDraw), void (Behaviour::*)()>;
    }
    ClassBuilder<T> b(ci);
    if (reflect) reflect(b);
    if (ci.isComponent) detail::checkReservedFieldNames(ci);
    return ci;
}

}  // namespace engine

// In the class body: declares the registration. Leaves the class in public access.
#define NL_CLASS(Type, Base)                                                      \
public:                                                                           \
    using Super = Base;                                                           \
    using Self = Type;                                                            \
    static const ::engine::ClassInfo& staticClass();                              \
    const ::engine::ClassInfo& classInfo() const override { return staticClass(); } \
    static void reflect(::engine::ClassBuilder<Type>& c);

// For plain records (no base, not an object).
#define NL_RECORD(Type)                              \
public:                                              \
    using Super = void;                              \
    static const ::engine::ClassInfo& staticClass(); \
    static void reflect(::engine::ClassBuilder<Type>& c);

#define NL_CONCAT_(a, b) a##b
#define NL_CONCAT(a, b) NL_CONCAT_(a, b)

// In the .cpp: defines the registration, run at start-up, followed by the reflect body.
#define NL_REGISTER(Type)                                                                     \
    const ::engine::ClassInfo& Type::staticClass() {                                          \
        static const ::engine::ClassInfo& ci = ::engine::registerClass<Type>(#Type, &Type::reflect); \
        return ci;                                                                            \
    }                                                                                         \
    namespace {                                                                               \
    [[maybe_unused]] const ::engine::ClassInfo& NL_CONCAT(nl_registered_, __LINE__) = Type::staticClass(); \
    }                                                                                         \
    void Type::reflect([[maybe_unused]] ::engine::ClassBuilder<Type>& c)
