/*
 * Holds the table of registered classes and uses it to find fields and call operations by name.
 * Classes enter through beginClass, which creates their ClassInfo in the shared registry.
 * Afterwards callOp looks the operation up along the chain of bases, has coerce fit the argument
 * to the declared kind, then runs the stored callable. Object arguments are narrowed further by
 * convertObjectArg, and a returned Routine is handed to the behaviour it was called on.
 */
#include "engine/core/Reflection.h"

#include <cctype>
#include <cstdio>
#include <cstdlib>
#include <map>

#include "engine/core/Behaviour.h"
#include "engine/core/SceneObject.h"
#include "engine/core/Log.h"

namespace engine {

const char* argKindName(ArgKind k) {
    switch (k) {
        case ArgKind::None: return "no argument";
        case ArgKind::Bool: return "bool";
        case ArgKind::Int: return "int";
        case ArgKind::Float: return "float";
        case ArgKind::String: return "string";
        case ArgKind::Object: return "object";
    }
    return "?";
}

std::string describeArg(const Arg& a) {
    switch (argKind(a)) {
        case ArgKind::None: return "()";
        case ArgKind::Bool: return std::get<bool>(a) ? "true" : "false";
        case ArgKind::Int: return std::to_string(std::get<int>(a));
        case ArgKind::Float: return std::to_string(std::get<float>(a));
        case ArgKind::String: return "\"" + std::get<std::string>(a) + "\"";
        case ArgKind::Object: return std::get<Ref<Object>>(a) ? "object" : "none";
    }
    return "?";
}

// Walks from the derived class to its bases, so a field registered again under the same name in a
// derived class hides the inherited one.
const FieldInfo* ClassInfo::findField(std::string_view n) const {
    for (const ClassInfo* c = this; c; c = c->base)
        for (auto& f : c->fields)
            if (f.name == n) return &f;
    return nullptr;
}

const OpInfo* ClassInfo::findOp(std::string_view n) const {
    for (const ClassInfo* c = this; c; c = c->base)
        for (auto& o : c->ops)
            if (o.name == n) return &o;
    return nullptr;
}

bool ClassInfo::isA(const ClassInfo& other) const {
    for (const ClassInfo* c = this; c; c = c->base)
        if (c == &other) return true;
    return false;
}

// A name registered in both a base and a derived class is listed twice here, whereas findField
// gives only the derived one.
void ClassInfo::allFields(std::vector<const FieldInfo*>& out) const {
    if (base) base->allFields(out);
    for (auto& f : fields) out.push_back(&f);
}

namespace {
struct Registry {
    // The transparent comparator lets find search with a string_view without building a string.
    std::map<std::string, ClassInfo*, std::less<>> byName;
    std::vector<ClassInfo*> all;
};
// Registrations run during static initialisation, in no fixed order between source files, so the
// registry has to come into being at the first call.
Registry& registry() {
    static Registry r;
    return r;
}
}  // namespace

namespace reflection {
ClassInfo* find(std::string_view name) {
    auto& r = registry();
    auto it = r.byName.find(name);
    return it == r.byName.end() ? nullptr : it->second;
}
const std::vector<ClassInfo*>& all() { return registry().all; }

ClassInfo& add(std::string name, bool unique) {
    auto& r = registry();
    // Non-unique classes go into the full list only: find does not return them, and several may
    // carry the same name.
    if (!unique) {
        auto* ci = new ClassInfo();
        ci->name = std::move(name);
        r.all.push_back(ci);
        return *ci;
    }
    if (r.byName.count(name)) {
        std::fprintf(stderr, "fatal: two classes are registered as '%s'\n", name.c_str());
        std::abort();
    }
    auto* ci = new ClassInfo();  // lives for the whole run, like the classes themselves
    ci->name = std::move(name);
    // The key comes from ci->name because name has already been moved from.
    r.byName.emplace(ci->name, ci);
    r.all.push_back(ci);
    return *ci;
}

// Writes out only on success. Kinds without a rule below are refused, such as a string for an int
// or no argument for a bool.
bool coerce(const Arg& in, ArgKind kind, Arg& out) {
    ArgKind have = argKind(in);
    if (have == kind) {
        out = in;
        return true;
    }
    if (kind == ArgKind::None) {
        out = {};
        return true;  // an extra argument to an operation that takes none is dropped
    }
    if (kind == ArgKind::Float && have == ArgKind::Int) {
        out = static_cast<float>(std::get<int>(in));
        return true;
    }
    if (kind == ArgKind::Int && have == ArgKind::Float) {
        float f = std::get<float>(in);
        // The round trip rejects fractions: 3.0 becomes 3 and compares equal, while 2.5 becomes 2,
        // then 2.0, and is refused.
        if (f != static_cast<float>(static_cast<int>(f))) return false;
        out = static_cast<int>(f);
        return true;
    }
    // An object operation called without an argument receives an empty handle, hence null.
    if (kind == ArgKind::Object && have == ArgKind::None) {
        out = Ref<Object>();
        return true;
    }
    return false;
}

bool callOp(Object& target, std::string_view opName, const Arg& arg) {
    const ClassInfo& ci = target.classInfo();
    const OpInfo* op = ci.findOp(opName);
    if (!op) {
        log::error(std::string(ci.name) + " has no operation '" + std::string(opName) + "'");
        return false;
    }
    Arg a;
    if (!coerce(arg, op->arg, a)) {
        log::error(ci.name + "." + op->name + " takes " + argKindName(op->arg) + ", not " + describeArg(arg));
        return false;
    }
    // The callable reads its argument with std::get, which throws on a different kind, so it must
    // be given the coerced copy and not arg. True means the operation was called, not that it
    // achieved anything.
    op->call(target, a);
    return true;
}
}  // namespace reflection

namespace detail {
// Built once and never changed, so the returned pointers stay valid. Only the kinds put below are
// present; at throws for others, such as Enum or List, whose descriptions typeOf builds itself.
const TypeInfo* builtinType(TypeKind k) {
    static const auto table = [] {
        std::map<TypeKind, TypeInfo> m;
        auto put = [&](TypeKind kind, const char* name) {
            TypeInfo t;
            t.kind = kind;
            t.name = name;
            m[kind] = t;
        };
        put(TypeKind::Bool, "bool");
        put(TypeKind::Int, "int");
        put(TypeKind::Float, "float");
        put(TypeKind::String, "string");
        put(TypeKind::Vector2, "vector2");
        put(TypeKind::Vector3, "vector3");
        put(TypeKind::Vector4, "vector4");
        put(TypeKind::Quaternion, "quaternion");
        put(TypeKind::Color, "colour");
        put(TypeKind::Curve, "curve");
        return m;
    }();
    return &table.at(k);
}

// "a::b::Door" gives "Door"; an unqualified name comes back whole. The result views the caller's
// characters and must not outlive them.
std::string_view shortName(std::string_view q) {
    auto p = q.rfind("::");
    return p == std::string_view::npos ? q : q.substr(p + 2);
}

ClassInfo& beginClass(std::string_view qualifiedName, const ClassInfo* base, bool isRecord) {
    // A class registered with a qualified name keeps it: that is how two classes of the
    // same short name in different namespaces live side by side.
    ClassInfo& ci = isRecord ? reflection::add(std::string(qualifiedName), false)
                             : reflection::add(std::string(qualifiedName));
    ci.base = base;
    return ci;
}

void checkReservedFieldNames(const ClassInfo& ci) {
    static const char* const reserved[] = {"type", "id", "enabled", "path", "component"};
    for (auto& f : ci.fields)
        for (const char* r : reserved)
            if (f.name == r) {
                // Builds the suggested name from class and field: Door with "type" gives "door",
                // then "T", then "ype", so "doorType".
                std::string suggestion = ci.name;
                if (!suggestion.empty()) suggestion[0] = static_cast<char>(std::tolower(suggestion[0]));
                suggestion += static_cast<char>(std::toupper(r[0]));
                suggestion += r + 1;
                std::fprintf(stderr, "fatal: %s registers a field \"%s\", a name scene data keeps for itself; "
                                     "register it under another name, such as \"%s\"\n",
                             ci.name.c_str(), r, suggestion.c_str());
                std::abort();
            }
}

Object* objectArg(const Arg& a) {
    if (auto* r = std::get_if<Ref<Object>>(&a)) return r->get();
    return nullptr;
}

// Requires a non-null object; typedObjectArg checks that first. An exact or derived match wins
// before any search through the scene object.
Object* convertObjectArg(Object* o, const ClassInfo& want) {
    if (o->classInfo().isA(want)) return o;
    SceneObject* so = dynamic_cast<SceneObject*>(o);
    // A component leads to its scene object, so passing one component can also yield a sibling of
    // the wanted class.
    if (!so)
        if (auto* c = dynamic_cast<Component*>(o)) so = &c->sceneObject();
    if (!so) return nullptr;
    // The scene object is not one of its own components, so this case is answered before the
    // component lookup.
    if (want.isA(SceneObject::staticClass())) return so;
    return so->getComponent(want);
}

// On an object that is not a Behaviour the routine is left unstarted.
void startReturnedRoutine(Object& self, Routine&& r) {
    if (auto* b = dynamic_cast<Behaviour*>(&self)) b->startRoutine(std::move(r));
}
}  // namespace detail

}  // namespace engine
