/*
 * Turns JSON scenes, templates and data records into engine objects, and copies templates and live
 * objects at run time. A Builder makes objects and components first and queues their field values,
 * then finish() writes the fields, so a reference may point to something later in the data. Loaded
 * assets share one cache, whose generation number tells when a template's captured Snapshot is
 * stale. Template copies go from Snapshot through Apply and live copies through Clone, and both
 * write fields after the whole tree is made. New objects stay detached until goLive.
 */
#include "engine/scene/SceneLoader.h"

#include <algorithm>
#include <map>
#include <nlohmann/json.hpp>
#include <cstring>
#include <unordered_map>
#include <unordered_set>

#include "engine/core/Event.h"
#include "engine/core/JsonValues.h"
#include "engine/core/Log.h"
#include "engine/core/World.h"
#include "engine/platform/Files.h"
#include "engine/scene/Project.h"
#include "engine/scene/Template.h"

namespace engine {

using json = nlohmann::json;

namespace {
// Declared ahead because Template::Data holds a shared_ptr to it, which accepts an incomplete
// type. The definition has to wait until after Builder.
struct Snapshot;
}

// Keeps the parsed JSON rather than built objects. Builder's queued field writes point into root,
// so this data must outlive the build that reads it.
struct Template::Data {
    json root;
    std::string file;  // for error messages
    // What instantiating copies, captured on first use.
    mutable std::shared_ptr<const Snapshot> snapshot;
};

NL_REGISTER(Template) {}
Template::Template() = default;
Template::~Template() = default;

// The function-local static registers the class on first call and hands back the same ClassInfo
// afterwards, so its address can serve as a key in the loader and cache maps.
const ClassInfo& Asset::staticClass() {
    static const ClassInfo& ci = registerClass<Asset>("Asset", &Asset::reflect);
    return ci;
}
namespace {
// Calls staticClass during static initialisation, so the class is registered even if no other code
// asks for it.
[[maybe_unused]] const ClassInfo& g_assetRegistered = Asset::staticClass();
}

// ------------------------------------------------------------------ assets

namespace assets {
namespace {
// A function-local static, because loaders are registered from static initialisers such as
// g_templateLoader, and the order of those between source files is not fixed. The map exists from
// the first call.
std::map<const ClassInfo*, Loader>& loaders() {
    static std::map<const ClassInfo*, Loader> m;
    return m;
}
// The key pairs the class with the path as the caller spelled it, so the same file asked for as
// two classes gives two separate assets.
std::map<std::pair<const ClassInfo*, std::string>, std::shared_ptr<Asset>>& cache() {
    static std::map<std::pair<const ClassInfo*, std::string>, std::shared_ptr<Asset>> m;
    return m;
}
}  // namespace

// A second registration for the same class replaces the first. Loaders also serve derived classes,
// since load() walks up the base chain.
void registerLoader(const ClassInfo& cls, Loader loader) { loaders()[&cls] = std::move(loader); }

// An empty result means the path was refused. Callers test for that before they touch the disk,
// and the reason in why is dropped here because load() words its own message.
std::filesystem::path resolve(std::string_view path) {
    // The file layer's own rule, so a path refused here is refused for an archive too.
    std::string entry, why;
    if (!files::entryName(path, entry, why)) return {};
    return assetsDir() / entry;
}

// Bumped when the cache is dropped, so what was captured from cached assets is captured anew.
std::uint64_t& generation() {
    // Starts at 0 and rises by one with each clearCache(). A Snapshot stores the value it was
    // captured under and counts as current while the two are equal.
    static std::uint64_t g = 0;
    return g;
}
std::uint64_t cacheGeneration() { return generation(); }

// The templates each data record names (a weapon's model, an attachment's pick-up), so a
// scene naming the record names them too. Kept with the cache and dropped with it.
static std::unordered_map<const Asset*, std::vector<std::shared_ptr<Template>>>& recordTemplates() {
    // Keyed by the asset's raw address, so an entry means something only while the cache holds
    // that asset. That is why clearCache() empties both maps together.
    static std::unordered_map<const Asset*, std::vector<std::shared_ptr<Template>>> m;
    return m;
}

// Assets still held elsewhere by a shared_ptr live on, but the next load() reads the file again.
// The generation bump makes templateSnapshot() discard captures that hold the old assets weakly.
void clearCache() {
    cache().clear();
    recordTemplates().clear();
    ++generation();
}

bool readText(const std::filesystem::path& file, std::string& text, std::string& error) {
    return files::read(file, text, error);
}

// Declared here and defined near the end, because it reads fields with Builder, and Builder in
// turn calls load() for asset fields.
std::shared_ptr<Asset> readDataRecord(const ClassInfo& cls, const std::filesystem::path& file, std::string& error);

// Returns the cached asset or reads and caches it. A failure returns null with error set and is
// not cached, so a later call tries the file again.
std::shared_ptr<Asset> load(const ClassInfo& cls, std::string_view path, std::string& error) {
    auto key = std::make_pair(&cls, std::string(path));
    if (auto it = cache().find(key); it != cache().end()) return it->second;
    auto file = resolve(path);
    if (file.empty()) {
        error = "asset path '" + std::string(path) + "' must be relative to the assets folder and stay inside it";
        return nullptr;
    }
    // Reading a folder as a stream throws from inside the library: refuse it here for every loader.
    std::error_code ec;
    // The overload with an error code does not throw, so a path that cannot be examined counts as
    // not a folder and goes on to the loader, which reports it.
    if (std::filesystem::is_directory(file, ec)) {
        error = file.string() + ": is a folder, not a " + cls.name + " file";
        return nullptr;
    }
    // The most derived registered loader for this class or a base.
    const Loader* loader = nullptr;
    // Starts at the class itself and stops at the first hit, so a loader for a derived class wins
    // over one for its base. The pointer into the map stays valid because std::map does not move
    // its nodes.
    for (const ClassInfo* c = &cls; c && !loader; c = c->base)
        if (auto it = loaders().find(c); it != loaders().end()) loader = &it->second;
    // Loading may call load() again for assets named inside the file. No cache iterator is kept
    // across that; the entry is written afterwards through the key.
    std::shared_ptr<Asset> a;
    // Each loader checks its data; this keeps one it missed (a wrong JSON type, a stream
    // error) a load error naming the file rather than the end of the game.
    try {
        // A registered loader comes first. A class without one that can create an empty asset is
        // read as a JSON record of its fields, and anything else is an error.
        if (loader) a = (*loader)(file, error);
        else if (cls.createAsset) a = readDataRecord(cls, file, error);
        else error = "no way to load a " + cls.name + " asset";
    } catch (const std::exception& e) {
        // Clearing the pointer sends an exception down the same failure path as a loader that
        // returned null.
        a = nullptr;
        error = file.string() + ": " + e.what();
    }
    // A loader may return null and leave error empty; the general message makes sure the caller
    // still gets text that names the file and the class.
    if (!a) {
        if (error.empty()) error = file.string() + ": cannot be loaded as " + cls.name;
        return nullptr;
    }
    // Set after loading, so a loader cannot rely on it. Capture later takes a non-empty path as
    // the sign of an asset the cache holds.
    a->path = std::string(path);
    cache()[key] = a;
    return a;
}
}  // namespace assets

// ------------------------------------------------------------------ building

namespace {

// Keeps error messages short. Text of up to 60 characters passes unchanged; 61 or more are cut to
// 57 plus three dots, which makes 60 again.
std::string shortJson(const json& v) {
    std::string s = v.dump();
    if (s.size() > 60) s = s.substr(0, 57) + "...";
    return s;
}

// One set of ids for a scene or for a single use of a template. Two uses of the same template can
// both hold an id "door" without a clash, and the scene around them does not see either.
struct Scope {
    std::unordered_map<std::string, Object*> ids;
};

// Builds detached objects from JSON. Call buildObject() for each root, then finish() once; until
// then component fields hold their defaults. Problems are gathered in errors and building goes on,
// so one run reports as many as it can.
struct Builder {
    // Stays null when a data record is read, because readValue() makes no objects. Functions that
    // create or set up objects need it set.
    World* world = nullptr;
    // Owned by the caller and must be set before any work starts, since fail() writes through it
    // without a test.
    std::vector<std::string>* errors;
    // Held by unique_ptr so that a Scope's address stays the same when the vector grows. The
    // queued writes in deferred keep plain Scope pointers.
    std::vector<std::unique_ptr<Scope>> scopes;
    // The objects built without a parent. References by path search them by name, and the owner of
    // the build passes them to discard when the result is not wanted.
    std::vector<SceneObject*> roots;
    // Field writes in the order the data gave them. The order matters: when a template and an
    // override set the same field, the later write is the one that stays.
    std::vector<std::function<void()>> deferred;
    // For a template's capture: the fields its data set, and the objects it marks persistent.
    bool recordSets = false;
    // May list a field twice, once from the template's own data and once from an override;
    // Capture::node() removes the repeats.
    std::unordered_map<const Object*, std::vector<const FieldInfo*>> setFields;
    std::unordered_set<const SceneObject*> persistentMarked;
    // Queued writes point into a template's JSON, so its data is held here even if the asset cache
    // is cleared before finish() runs.
    std::vector<std::shared_ptr<const Template::Data>> keepAlive;
    // Templates the data names in fields: what the scene's behaviours may copy later.
    std::vector<std::shared_ptr<Template>> named;
    // Counts template uses that are open at this moment, not the total, so many templates side by
    // side are fine and a template that contains itself is stopped.
    int templateDepth = 0;
    int depth = 0;  // children nesting, bounded so a deep file cannot exhaust the stack
    static constexpr int kMaxDepth = 200;

    void fail(const std::string& file, const std::string& where, const std::string& what) {
        errors->push_back(file + ": " + where + ": " + what);
    }

    // The Builder owns the result and frees it with itself, so a Scope pointer must not be kept
    // after the build.
    Scope* newScope() {
        scopes.push_back(std::make_unique<Scope>());
        return scopes.back().get();
    }

    // --- references
    Object* resolveRef(const json& v, Scope* scope, bool& ok, std::string& why) {
        // A null result has two meanings, an allowed null reference and a failure, so callers must
        // test ok and not the pointer. On failure why holds the reason.
        ok = true;
        if (v.is_null()) return nullptr;
        if (!v.is_object()) {
            ok = false;
            why = "expected a reference ({\"ref\": id}, {\"path\": \"/Root/Child\"} or null), got " + shortJson(v);
            return nullptr;
        }
        Object* base = nullptr;
        // An id is looked up in the given scope, and an optional path then steps down from it:
        // {"ref": "car", "path": "Wheel"} gives the child Wheel of the object with id car.
        if (v.contains("ref")) {
            if (!v["ref"].is_string()) {
                ok = false;
                why = "\"ref\" must be an id string";
                return nullptr;
            }
            auto id = v["ref"].get<std::string>();
            auto it = scope->ids.find(id);
            if (it == scope->ids.end()) {
                ok = false;
                why = "no object or component with id \"" + id + "\"";
                return nullptr;
            }
            base = it->second;
            if (v.contains("path")) {
                if (!v["path"].is_string()) {
                    ok = false;
                    why = "\"path\" must be a child path string";
                    return nullptr;
                }
                auto* so = dynamic_cast<SceneObject*>(base);
                // Ids are registered for scene objects and components alone, so whatever is not a
                // SceneObject can be cast to Component without a check. A component stands for its
                // owner here.
                if (!so) so = &static_cast<Component*>(base)->sceneObject();
                Transform* t = so->transform().find(v["path"].get<std::string>());
                if (!t) {
                    ok = false;
                    why = "\"" + id + "\" has no child at \"" + v["path"].get<std::string>() + "\"";
                    return nullptr;
                }
                base = &t->sceneObject();
            }
        } else if (v.contains("path")) {
            if (!v["path"].is_string()) {
                ok = false;
                why = "\"path\" must be an object path string";
                return nullptr;
            }
            std::string path = v["path"].get<std::string>();
            // Splits off the root's name. "/Room/Desk/Lamp" gives first "Room" and rest
            // "Desk/Lamp"; "Room" alone gives an empty rest. The views point into path, which must
            // stay alive.
            std::string_view p = path;
            if (!p.empty() && p.front() == '/') p.remove_prefix(1);
            auto slash = p.find('/');
            std::string_view first = p.substr(0, slash);
            std::string_view rest = slash == std::string_view::npos ? std::string_view{} : p.substr(slash + 1);
            // Root names need not be unique. The search ends at the first root that has both the
            // name and the child, so a same-named root without that child is passed over.
            for (SceneObject* r : roots)
                if (r->name() == first)
                    if (Transform* t = r->transform().find(rest)) {
                        base = &t->sceneObject();
                        break;
                    }
            if (!base) {
                ok = false;
                why = "no object at path \"" + path + "\"";
                return nullptr;
            }
        } else {
            ok = false;
            why = "expected a reference ({\"ref\": id} or {\"path\": ...}), got " + shortJson(v);
            return nullptr;
        }
        // Applies to both forms above and swaps the found object for one of its components. If the
        // id named a component, the search runs on that component's owner.
        if (v.contains("component")) {
            if (!v["component"].is_string()) {
                ok = false;
                why = "\"component\" must be a class name string";
                return nullptr;
            }
            auto* so = dynamic_cast<SceneObject*>(base);
            if (!so) so = &static_cast<Component*>(base)->sceneObject();
            auto cname = v["component"].get<std::string>();
            Component* c = so->getComponent(cname);
            if (!c) {
                ok = false;
                why = so->path() + " has no " + cname;
                return nullptr;
            }
            base = c;
        }
        return base;
    }

    // --- values
    bool readNumbers(const json& v, float* out, std::size_t n, const char* const* names) {
        // An array must have exactly n numbers. On failure the first elements of out may already
        // be written, so callers that try a second form must allow for that.
        if (v.is_array() && v.size() == n) {
            for (std::size_t i = 0; i < n; ++i) {
                if (!jsonv::toFloat(v[i], out[i])) return false;
            }
            return true;
        }
        // The object form needs the n names and nothing else: the size test refuses {"x": 1, "y":
        // 2, "z": 3} when two numbers are wanted, rather than dropping z.
        if (v.is_object()) {
            for (std::size_t i = 0; i < n; ++i) {
                auto it = v.find(names[i]);
                if (it == v.end() || !jsonv::toFloat(*it, out[i])) return false;
            }
            return v.size() == n;
        }
        return false;
    }

    bool readArg(const json& v, Scope* scope, Arg& out, std::string& why) {
        // The type follows from how the JSON is written: 5 becomes an int and 5.0 a float. A whole
        // number too large for an int falls through to the float branch.
        int i = 0;
        float f = 0;
        if (v.is_boolean()) out = v.get<bool>();
        else if (v.is_number_integer() && jsonv::toInt(v, i)) out = i;
        else if (v.is_number() && jsonv::toFloat(v, f)) out = f;
        else if (v.is_number()) {
            why = "an event argument number must fit a float, got " + shortJson(v);
            return false;
        } else if (v.is_string()) out = v.get<std::string>();
        else if (v.is_null() || v.is_object()) {
            // Null goes through resolveRef() as well, which accepts it, so the argument becomes an
            // empty object reference rather than an error.
            bool ok;
            Object* o = resolveRef(v, scope, ok, why);
            if (!ok) return false;
            out = Ref<Object>(o);
        } else {
            why = "an event argument must be a bool, number, string or reference, got " + shortJson(v);
            return false;
        }
        return true;
    }

    // Reads `v` into `storage` of type `t`; on failure sets `why`.
    bool readValue(const TypeInfo& t, void* storage, const json& v, Scope* scope, std::string& why) {
        static const char* const xyzw[] = {"x", "y", "z", "w"};
        static const char* const rgba[] = {"r", "g", "b", "a"};
        // Sets why and returns false, so a failing case can be written as one return, or as the
        // right side of "||" after a reader that failed.
        auto expected = [&](const std::string& what) {
            why = "expected " + what + ", got " + shortJson(v);
            return false;
        };
        switch (t.kind) {
            case TypeKind::Bool:
                if (!v.is_boolean()) return expected("true or false");
                *static_cast<bool*>(storage) = v.get<bool>();
                return true;
            case TypeKind::Int:
                if (!jsonv::toInt(v, *static_cast<int*>(storage))) return expected("a whole number that fits an int");
                return true;
            case TypeKind::Float:
                // JSON has no literal for infinity, so these two exact strings stand for it in
                // float fields. Other strings fall through to the number test and fail.
                if (v.is_string() && (v.get<std::string>() == "Infinity" || v.get<std::string>() == "-Infinity")) {
                    *static_cast<float*>(storage) = (v.get<std::string>()[0] == '-' ? -1 : 1) * std::numeric_limits<float>::infinity();
                    return true;
                }
                if (!jsonv::toFloat(v, *static_cast<float*>(storage))) return expected("a number that fits a float");
                return true;
            case TypeKind::String:
                if (!v.is_string()) return expected("a string");
                *static_cast<std::string*>(storage) = v.get<std::string>();
                return true;
            case TypeKind::Vector2:
                // The address of x is used as the start of a float array, which relies on the
                // vector's components lying next to each other in declared order. The same holds
                // for the longer vectors below.
                return readNumbers(v, &static_cast<Vector2*>(storage)->x, 2, xyzw) || expected("[x, y]");
            case TypeKind::Vector3:
                return readNumbers(v, &static_cast<Vector3*>(storage)->x, 3, xyzw) || expected("[x, y, z]");
            case TypeKind::Vector4:
                return readNumbers(v, &static_cast<Vector4*>(storage)->x, 4, xyzw) || expected("[x, y, z, w]");
            case TypeKind::Quaternion: {
                auto* q = static_cast<Quaternion*>(storage);
                float f[4];
                // Three numbers are Euler angles. An object with "quat" has no x, y and z of its
                // own, so it fails here and is read as four numbers below.
                if (readNumbers(v, f, 3, xyzw)) {
                    *q = Quaternion::euler(f[0], f[1], f[2]);
                    return true;
                }
                if (v.is_object() && v.contains("quat") && readNumbers(v["quat"], f, 4, xyzw)) {
                    *q = Quaternion{f[0], f[1], f[2], f[3]}.normalized();
                    return true;
                }
                return expected("Euler angles [x, y, z] or {\"quat\": [x, y, z, w]}");
            }
            case TypeKind::Color: {
                auto* c = static_cast<Color*>(storage);
                if (v.is_string()) {
                    if (auto parsed = Color::fromHex(v.get<std::string>())) {
                        *c = *parsed;
                        return true;
                    }
                    return expected("a colour \"#RRGGBB\" or \"#RRGGBBAA\"");
                }
                // Alpha starts at 1 and keeps that value when three numbers are given. Trying four
                // first may fill r, g and b from an object without "a", but it then stops before
                // alpha is touched.
                float f[4] = {0, 0, 0, 1};
                if (readNumbers(v, f, 4, rgba) || readNumbers(v, f, 3, rgba)) {
                    *c = Color{f[0], f[1], f[2], f[3]};
                    return true;
                }
                return expected("a colour \"#RRGGBB\" or [r, g, b(, a)]");
            }
            case TypeKind::Curve: {
                auto* curve = static_cast<AnimationCurve*>(storage);
                // Accepts a bare list or an object with "keys", so [[0, 0], [1, 5]] and {"keys":
                // [[0, 0], [1, 5]]} give the same curve.
                const json& keys = v.is_object() && v.contains("keys") ? v["keys"] : v;
                if (!keys.is_array()) return expected("a list of keys [[time, value(, inTangent, outTangent)]...]");
                curve->keys.clear();
                for (auto& k : keys) {
                    Keyframe kf;
                    // Tangents not given stay 0. Three numbers are refused, because a single
                    // tangent would not say which side it belongs to.
                    float f[4] = {0, 0, 0, 0};
                    if (k.is_array() && (k.size() == 2 || k.size() == 4)) {
                        for (std::size_t i = 0; i < k.size(); ++i) {
                            if (!jsonv::toFloat(k[i], f[i])) return expected("numbers in curve keys");
                        }
                    } else {
                        return expected("curve keys as [time, value] or [time, value, inTangent, outTangent]");
                    }
                    kf.time = f[0], kf.value = f[1], kf.inTangent = f[2], kf.outTangent = f[3];
                    curve->keys.push_back(kf);
                }
                return true;
            }
            case TypeKind::Enum: {
                int value = 0;
                if (v.is_string()) {
                    auto name = v.get<std::string>();
                    bool found = false;
                    // A name must match exactly, including case. On a miss the names are joined
                    // into the message, so the reader of the error sees the valid choices.
                    for (auto& [n, val] : t.enumValues)
                        if (n == name) value = val, found = true;
                    if (!found) {
                        std::string names;
                        for (auto& [n, val] : t.enumValues) names += (names.empty() ? "" : ", ") + n;
                        return expected("one of " + names);
                    }
                } else if (v.is_number_integer()) {
                    if (!jsonv::toInt(v, value)) return expected("a value of " + t.name);
                    // An enum registered without a list of values accepts whatever int fits; with
                    // a list, the number has to be one of them.
                    bool found = t.enumValues.empty();
                    for (auto& [n, val] : t.enumValues)
                        if (val == value) found = true;
                    if (!found) return expected("a value of " + t.name);
                } else {
                    return expected("a name or number of " + (t.name.empty() ? std::string("the enum") : t.name));
                }
                t.setEnum(storage, value);
                return true;
            }
            case TypeKind::List: {
                if (!v.is_array()) return expected("a list");
                // The list takes the JSON's length before its elements are read, so old elements
                // past the end are dropped. Reading stops at the first bad element.
                t.listResize(storage, v.size());
                for (std::size_t i = 0; i < v.size(); ++i) {
                    std::string inner;
                    // The index is put in front of the inner reason, so nested errors read as a
                    // route, such as "[2]: speed: expected a number that fits a float".
                    if (!readValue(*t.element, t.listAt(storage, i), v[i], scope, inner)) {
                        why = "[" + std::to_string(i) + "]: " + inner;
                        return false;
                    }
                }
                return true;
            }
            case TypeKind::Record: {
                if (!v.is_object()) return expected("a record {field: value}");
                const ClassInfo* rc = t.record();
                // Works through the keys in the data, not the record's fields, so a field left out
                // keeps the value it had. An unknown key is an error.
                for (auto it = v.begin(); it != v.end(); ++it) {
                    const FieldInfo* f = rc->findField(it.key());
                    if (!f) {
                        why = rc->name + " has no field \"" + it.key() + "\"";
                        return false;
                    }
                    std::string inner;
                    if (!readValue(*f->type, f->ptr(storage), it.value(), scope, inner)) {
                        why = it.key() + ": " + inner;
                        return false;
                    }
                }
                return true;
            }
            // The reference is resolved once and then fitted to the field's kind. These cases run
            // from finish() for components, when every object of the build already exists.
            case TypeKind::ObjectRef:
            case TypeKind::TransformRef:
            case TypeKind::ComponentRef: {
                bool ok;
                Object* o = resolveRef(v, scope, ok, why);
                if (!ok) return false;
                if (!o) {
                    t.setRef(storage, nullptr);
                    return true;
                }
                SceneObject* so = dynamic_cast<SceneObject*>(o);
                // Fields for an object or a transform also take a reference to a component, and
                // use the object that owns it.
                if (t.kind == TypeKind::ObjectRef) {
                    if (!so) so = &static_cast<Component*>(o)->sceneObject();
                    t.setRef(storage, so);
                } else if (t.kind == TypeKind::TransformRef) {
                    if (!so) so = &static_cast<Component*>(o)->sceneObject();
                    t.setRef(storage, &so->transform());
                } else {
                    const ClassInfo* want = t.target();
                    // Given an object, the wanted class is looked up on it. Given a component,
                    // that very component must be of the class or derived from it; its siblings
                    // are not searched.
                    Component* c = so ? so->getComponent(*want) : static_cast<Component*>(o);
                    if (!c || !c->classInfo().isA(*want)) {
                        std::string where = so ? so->path() : static_cast<Component*>(o)->sceneObject().path();
                        why = "expected a " + want->name + ", but " + where + " has none" +
                              (so ? "" : " (the referenced component is a " + static_cast<Component*>(o)->classInfo().name + ")");
                        return false;
                    }
                    t.setRef(storage, c);
                }
                return true;
            }
            case TypeKind::Asset: {
                if (v.is_null()) {
                    t.setAsset(storage, nullptr);
                    return true;
                }
                if (!v.is_string()) return expected("an asset path (string) or null");
                std::string path = v.get<std::string>();
                const ClassInfo* cls = t.target();
                // A short template name without a slash or dot is expanded: "crate" becomes
                // "templates/crate.json". Names with either character are taken as a path in the
                // assets folder.
                if (cls == &Template::staticClass() && path.find('/') == std::string::npos &&
                    path.find('.') == std::string::npos)
                    path = "templates/" + path + ".json";
                std::string error;
                auto a = assets::load(*cls, path, error);
                if (!a) {
                    why = error;
                    return false;
                }
                // Setting the asset can fail on its type even after loading worked, so the result
                // is tested and not assumed.
                if (!t.setAsset(storage, a)) return expected("an asset of type " + cls->name);
                // Collects what precapture() works from. A data record passes on the templates it
                // names itself, so a scene that refers to the record still has them captured ahead
                // of use.
                if (cls == &Template::staticClass()) {
                    named.push_back(std::static_pointer_cast<Template>(a));
                } else if (auto it = assets::recordTemplates().find(a.get()); it != assets::recordTemplates().end()) {
                    named.insert(named.end(), it->second.begin(), it->second.end());
                }
                return true;
            }
            case TypeKind::Event: {
                if (!v.is_array()) return expected("a list of calls [{\"target\": ..., \"op\": ...}]");
                EventBase* ev = t.event(storage);
                // The data replaces the calls the event held; it does not add to them. An empty
                // list therefore clears the event.
                ev->calls.clear();
                for (std::size_t i = 0; i < v.size(); ++i) {
                    const json& c = v[i];
                    auto bad = [&](const std::string& what) {
                        why = "call " + std::to_string(i) + ": " + what;
                        return false;
                    };
                    if (!c.is_object() || !c.contains("op") || !c["op"].is_string())
                        return bad("expected {\"target\": reference, \"component\": class, \"op\": name, \"arg\": value}");
                    PersistentCall pc;
                    pc.op = c["op"].get<std::string>();
                    bool ok;
                    std::string inner;
                    // A missing "target" is read as null and ends in "no target", since a call
                    // without an object to act on has no meaning.
                    Object* target = resolveRef(c.value("target", json()), scope, ok, inner);
                    if (!ok) return bad(inner);
                    if (!target) return bad("no target");
                    // A call stores the object plus a class name. A reference that lands on a
                    // component is split into those two parts, so the target is a SceneObject from
                    // here on.
                    if (auto* comp = dynamic_cast<Component*>(target)) {
                        pc.component = comp->classInfo().name;
                        target = &comp->sceneObject();
                    }
                    // A class named on the call replaces one found through the target, so a target
                    // can name one component while the call goes to another on the same object.
                    if (c.contains("component")) {
                        if (!c["component"].is_string()) return bad("\"component\" must be a class name string");
                        pc.component = c["component"].get<std::string>();
                    }
                    // Without a class name the operation is looked up on SceneObject itself. Both
                    // the operation and the component are checked now, so a wrong name is a load
                    // error rather than a call that fails in play.
                    const ClassInfo* cls = pc.component.empty() ? &SceneObject::staticClass() : reflection::find(pc.component);
                    if (!cls) return bad("no class \"" + pc.component + "\"");
                    const OpInfo* op = cls->findOp(pc.op);
                    if (!op) return bad(cls->name + " has no operation \"" + pc.op + "\"");
                    if (!pc.component.empty() && !static_cast<SceneObject*>(target)->getComponent(*cls))
                        return bad(static_cast<SceneObject*>(target)->path() + " has no " + cls->name);
                    if (c.contains("arg")) {
                        if (!readArg(c["arg"], scope, pc.arg, inner)) return bad(inner);
                        // The value is converted to the kind the operation takes and the converted
                        // one is stored. With no "arg" key hasArg stays false.
                        Arg coerced;
                        if (!reflection::coerce(pc.arg, op->arg, coerced))
                            return bad(cls->name + "." + op->name + " takes " + argKindName(op->arg));
                        pc.arg = coerced;
                        pc.hasArg = true;
                    }
                    pc.target = Ref<Object>(target);
                    ev->calls.push_back(std::move(pc));
                }
                return true;
            }
        }
        return expected("a value");
    }

    // --- objects
    void applyObjectProps(SceneObject& o, const json& def, const std::string& file, const std::string& path) {
        // Shared by the readers below, which pass a null scope: vectors and rotations hold no
        // references, so nothing looks at it.
        std::string why;
        if (auto it = def.find("tag"); it != def.end()) {
            if (!it->is_string()) fail(file, path, "tag: expected a string");
            else {
                std::string tag = it->get<std::string>();
                // An unknown tag is reported, yet still set on the object.
                if (!world->isKnownTag(tag)) fail(file, path, "tag: \"" + tag + "\" is not a tag of the project");
                o.setTag(tag);
            }
        }
        if (auto it = def.find("layer"); it != def.end()) {
            // Starts out of range, so an unknown name, a fraction or another JSON type ends up at
            // the same error as a number outside 0 to 31.
            int layer = -1;
            if (it->is_string()) layer = world->layerFromName(it->get<std::string>());
            else if (it->is_number_integer() && !jsonv::toInt(*it, layer)) layer = -1;
            if (layer < 0 || layer > 31) fail(file, path, "layer: " + shortJson(*it) + " is not a layer of the project");
            else o.setLayer(layer);
        }
        if (auto it = def.find("active"); it != def.end()) {
            // Uses the detached form of the setter because the object has not gone live yet.
            if (!it->is_boolean()) fail(file, path, "active: expected true or false");
            else o.setActiveSelfDetached(it->get<bool>());
        }
        Transform& t = o.transform();
        if (auto it = def.find("position"); it != def.end()) {
            Vector3 p;
            if (readValue(*typeOf<Vector3>(), &p, *it, nullptr, why)) t.setLocalPosition(p);
            else fail(file, path, "position: " + why);
        }
        if (auto it = def.find("rotation"); it != def.end()) {
            Quaternion q;
            if (readValue(*typeOf<Quaternion>(), &q, *it, nullptr, why)) t.setLocalRotation(q);
            else fail(file, path, "rotation: " + why);
        }
        if (auto it = def.find("scale"); it != def.end()) {
            Vector3 s;
            float u = 0;
            // A single number scales the three axes alike, so 2 means (2, 2, 2). It is tested
            // first because readValue() for a vector would refuse a plain number.
            if (it->is_number()) {
                if (jsonv::toFloat(*it, u)) t.setLocalScale(Vector3(u, u, u));
                else fail(file, path, "scale: expected a number that fits a float, got " + shortJson(*it));
            } else if (readValue(*typeOf<Vector3>(), &s, *it, nullptr, why)) {
                t.setLocalScale(s);
            } else {
                fail(file, path, "scale: " + why);
            }
        }
        if (auto it = def.find("persistent"); it != def.end()) {
            if (!it->is_boolean()) fail(file, path, "persistent: expected true or false, got " + shortJson(*it));
            else if (it->get<bool>()) {
                // The object is also remembered, because a template's capture works on the trial
                // build and has to repeat this on the copies. A false value changes nothing, so it
                // does not undo a true set by the template.
                o.setSceneHandle(0);
                persistentMarked.insert(&o);
            }
        }
    }

    // Each entry stands alone: a bad one is reported and skipped, and the rest are still added.
    void addComponents(SceneObject& o, const json& list, Scope* scope, const std::string& file, const std::string& path) {
        if (!list.is_array()) {
            fail(file, path, "components: expected a list");
            return;
        }
        for (auto& cdef : list) {
            if (!cdef.is_object() || !cdef.contains("type") || !cdef["type"].is_string()) {
                fail(file, path, "components: each needs a \"type\"");
                continue;
            }
            std::string type = cdef["type"].get<std::string>();
            const ClassInfo* cls = reflection::find(type);
            if (!cls || !cls->isComponent) {
                fail(file, path, type + ": no such component class");
                continue;
            }
            // Transform comes with the object, so adding one would give it a second. Behaviour and
            // Component are bases to derive from, and a class without a create function cannot be
            // made.
            if (!cls->create || cls == &Transform::staticClass() || cls == &Behaviour::staticClass() ||
                cls == &Component::staticClass()) {
                fail(file, path, type + ": cannot be added from data");
                continue;
            }
            Component* c = o.addComponent(*cls);
            configureComponent(*c, cdef, scope, file, path);
        }
    }

    // Serves new components and "set" overrides. Ids and the enabled flag are applied at once, and
    // fields are queued for finish(), because their references may name ids not yet registered.
    void configureComponent(Component& c, const json& cdef, Scope* scope, const std::string& file, const std::string& path) {
        const ClassInfo* cls = &c.classInfo();
        for (auto it = cdef.begin(); it != cdef.end(); ++it) {
            const std::string& key = it.key();
            // These keys say which component is meant and are not fields. "path" and "component"
            // come from overrides, "type" from component lists.
            if (key == "type" || key == "path" || key == "component") continue;
            // In an override the scope is that of the file holding the override, so an id given
            // there lets that file refer to a part inside the template.
            if (key == "id") {
                if (!it->is_string()) fail(file, path, cls->name + ": id must be a string");
                else addId(scope, it->get<std::string>(), &c, file, path);
                continue;
            }
            if (key == "enabled") {
                auto* b = dynamic_cast<Behaviour*>(&c);
                if (!b || !it->is_boolean()) fail(file, path, cls->name + ".enabled: expected true or false on a behaviour");
                else b->setEnabled(it->get<bool>());
                continue;
            }
            const FieldInfo* f = cls->findField(key);
            if (!f) {
                fail(file, path, cls->name + "." + key + ": no such field");
                continue;
            }
            // Points into the parsed document rather than copying it, which is why the JSON must
            // stay alive and unchanged until finish() is done.
            const json* value = &it.value();
            Component* cp = &c;
            // Noted when queued, before the value is read. If reading fails, errors is not empty
            // and the capture that would use this list is not made.
            if (recordSets) setFields[cp].push_back(f);
            // Strings are captured by value because the callers' paths are gone by the time this
            // runs. Scope and component pointers stay valid, as both outlive the build.
            deferred.push_back([this, f, value, cp, scope, file, path, cls]() {
                std::string why;
                if (!readValue(*f->type, f->ptr(static_cast<Object*>(cp)), *value, scope, why))
                    fail(file, path, cls->name + "." + f->name + ": " + why);
            });
        }
    }

    // The first holder of an id keeps it: emplace() does not overwrite, so references go on
    // resolving to the first while the second is reported.
    void addId(Scope* scope, const std::string& id, Object* o, const std::string& file, const std::string& path) {
        if (!scope) return;
        if (!scope->ids.emplace(id, o).second) fail(file, path, "id \"" + id + "\" is used twice");
    }

    // Builds one object with its children and returns it detached, or null after a failure that
    // leaves nothing to work with. Smaller problems are reported and the object is kept.
    SceneObject* buildObject(const json& def, SceneObject* parent, Scope* scope, const std::string& file,
                             const std::string& parentPath) {
        if (!def.is_object()) {
            fail(file, parentPath.empty() ? "objects" : parentPath, "expected an object {\"name\": ...}");
            return nullptr;
        }
        static const char* const known[] = {"name", "id", "tag", "layer", "active", "position", "rotation", "scale",
                                            "persistent", "template", "components", "children", "set", "static"};
        SceneObject* o = nullptr;
        std::string name = def.contains("name") && def["name"].is_string() ? def["name"].get<std::string>() : "";
        std::string path;
        if (auto it = def.find("template"); it != def.end()) {
            std::string tname = it->is_string() ? it->get<std::string>() : "";
            // The path is for messages. A template "crate" named "Box" under "Room" is reported as
            // "Room/Box", and without a name as "Room/crate".
            path = parentPath.empty() ? (name.empty() ? tname : name) : parentPath + "/" + (name.empty() ? tname : name);
            std::string tplError;
            std::shared_ptr<Template> tpl;
            std::string tpath = tname;
            if (!tname.empty()) {
                // The same short form as in asset fields: a name with no slash and no dot is
                // looked up in the templates folder.
                if (tpath.find('/') == std::string::npos && tpath.find('.') == std::string::npos)
                    tpath = "templates/" + tpath + ".json";
                tpl = std::dynamic_pointer_cast<Template>(assets::load(Template::staticClass(), tpath, tplError));
            }
            if (!tpl || !tpl->data) {
                // A template that exists but does not load is reported with its own error.
                auto tfile = assets::resolve(tpath);
                // A refused path gives an empty file and does not count as missing, so its own
                // error is kept. For a file that is simply absent, the message below is enough.
                bool missing = !tfile.empty() && !files::exists(tfile);
                if (!tplError.empty() && !missing) errors->push_back(tplError);
                fail(file, path, "template: no template \"" + tname + "\"");
                return nullptr;
            }
            // The count starts at 0, so seventeen templates may be open inside one another and the
            // next is refused. Without this a template that names itself would recurse without
            // end.
            if (templateDepth > 16) {
                fail(file, path, "template: templates nest too deeply (a template that contains itself?)");
                return nullptr;
            }
            keepAlive.push_back(tpl->data);
            ++templateDepth;
            // A fresh scope hides the template's ids from the file that uses it, and the other way
            // round.
            Scope* inner = newScope();
            // The template's root becomes the object itself, placed directly under parent with no
            // wrapper. Errors inside carry the template's file name, since that is where they must
            // be mended.
            o = buildObject(tpl->data->root, parent, inner, tpl->data->file, parentPath);
            --templateDepth;
            if (!o) return nullptr;
            if (!name.empty()) o->setName(name);
        } else {
            if (name.empty()) name = "Object";
            path = parentPath.empty() ? name : parentPath + "/" + name;
            o = &world->createDetached(name);
            // Parented before its position is read, so the values in the data are set as local
            // ones under the final parent.
            if (parent) o->transform().setParent(&parent->transform(), false);
        }
        // Unknown keys are reported rather than passed over, so a misspelt "postion" does not
        // quietly leave the object at its default place.
        for (auto it = def.begin(); it != def.end(); ++it)
            if (std::find(std::begin(known), std::end(known), it.key()) == std::end(known))
                fail(file, path, "\"" + it.key() + "\" is not an object property");
        if (!parent) roots.push_back(o);
        // For a template these come after the template's own values, so what the using file gives
        // wins, and what it leaves out stays as the template had it.
        applyObjectProps(*o, def, file, path);
        if (auto it = def.find("id"); it != def.end()) {
            if (!it->is_string()) fail(file, path, "id must be a string");
            else addId(scope, it->get<std::string>(), o, file, path);
        }
        // On a template this adds to the components it already has. Changing an existing one is
        // done through "set".
        if (auto it = def.find("components"); it != def.end()) addComponents(*o, *it, scope, file, path);
        // The depth is tested before going down and spans nested templates too, as they share this
        // Builder. An empty list at the limit is allowed because it adds no level.
        if (auto it = def.find("children"); it != def.end()) {
            if (!it->is_array()) fail(file, path, "children: expected a list");
            else if (!it->empty() && depth >= kMaxDepth)
                fail(file, path, "children: objects nest deeper than " + std::to_string(kMaxDepth) + " levels");
            else {
                ++depth;
                for (auto& child : *it) buildObject(child, o, scope, file, path);
                --depth;
            }
        }
        // Overrides on a template's parts: [{"path": "Child", "component": "Class", "<field>": value}]
        if (auto it = def.find("set"); it != def.end()) {
            if (!it->is_array()) fail(file, path, "set: expected a list of overrides");
            else
                for (auto& ov : *it) {
                    if (!ov.is_object() || !jsonv::stringAt(ov, "component")) {
                        fail(file, path, "set: each override needs a \"component\" class name");
                        continue;
                    }
                    // Without a "path" the override applies to the object itself, which is the
                    // template's root.
                    SceneObject* target = o;
                    if (ov.contains("path") && !ov["path"].is_string()) {
                        fail(file, path, "set: \"path\" must be a child path string, got " + shortJson(ov["path"]));
                        continue;
                    }
                    if (ov.contains("path")) {
                        Transform* t = o->transform().find(ov["path"].get<std::string>());
                        if (!t) {
                            fail(file, path, "set: no child at \"" + ov["path"].get<std::string>() + "\"");
                            continue;
                        }
                        target = &t->sceneObject();
                    }
                    std::string cname = ov["component"].get<std::string>();
                    Component* c = target->getComponent(cname);
                    if (!c) {
                        fail(file, path, "set: " + target->path() + " has no " + cname);
                        continue;
                    }
                    // Queued after the template's own values, so the override wins: with speed 3
                    // in the template and 5 here, both are written in turn and 5 stays. References
                    // resolve in the outer file's scope.
                    configureComponent(*c, ov, scope, file, target->path());
                }
        }
        return o;
    }

    // Must run after the last buildObject() and while the JSON is still alive. Clearing the queue
    // means a second call would not write the fields again.
    void finish() {
        for (std::size_t i = 0; i < deferred.size(); ++i) deferred[i]();
        deferred.clear();
    }
};

// Checks that the text parses and that its root is an object, no more. Wrong classes, fields and
// references come to light when the template is built.
std::shared_ptr<Asset> loadTemplateFile(const std::filesystem::path& file, std::string& error) {
    std::string text;
    if (!assets::readText(file, text, error)) return nullptr;
    auto data = std::make_shared<Template::Data>();
    data->file = file.string();
    try {
        data->root = json::parse(text);
    } catch (const json::exception& e) {
        error = file.string() + ": " + e.what();
        return nullptr;
    }
    if (!data->root.is_object()) {
        error = file.string() + ": a template is one object {\"name\": ..., \"components\": [...]}";
        return nullptr;
    }
    auto t = std::make_shared<Template>();
    t->data = data;
    return t;
}

// The lambda runs at start-up to register the loader, and its result exists just to give the
// variable a value.
[[maybe_unused]] const bool g_templateLoader = [] {
    assets::registerLoader(Template::staticClass(), loadTemplateFile);
    return true;
}();

void discardObjects(World& world, const std::vector<SceneObject*>& roots) { world.discardDetached(roots); }

// ---- copies: a tree captured as plain values, then written into new objects

// A copy never goes through text: the tree is captured once as typed values (references
// inside it as node and component indexes) and written into fresh objects. A template
// keeps the capture of its first build, so instantiating one neither re-reads its data
// nor resolves a class or field by name again.
struct Snapshot {
    // A reference: to a node's object (comp -1), its transform (comp -2) or a component; or
    // to something outside the tree, held weakly.
    struct Target {
        // A node of -1 means the target is not in the tree; outside then holds it, or holds
        // nothing for a null reference.
        int node = -1, comp = -1;
        Ref<Object> outside;
    };
    // A persistent call with its object pointers turned into Targets, so that a copy's event calls
    // into the copy and not into the captured tree.
    struct Call {
        Target target;
        std::string component, op;
        bool hasArg = false;
        Arg arg;
        bool argIsTarget = false;
        Target argTarget;
    };
    // One struct for values of every kind, and the field's TypeInfo tells which member counts.
    // Capture::value() and Apply::value() must agree on that choice for each kind.
    struct Value {
        float f[4] = {0, 0, 0, 0};  // bool, int, enum and float in f[0] (as bits for ints)
        // Carries bools, ints and enum values, so whole numbers do not lose digits in a float.
        int i = 0;
        std::string s;
        std::vector<Keyframe> keys;
        std::vector<Value> items;                 // list elements, or record fields in order
        std::vector<const FieldInfo*> recordFields;
        Target target;
        std::shared_ptr<Asset> asset;
        // A kept capture holds cached assets weakly: a record that names a template whose
        // capture held the record would keep both alive for good (the cache holds them anyway).
        std::weak_ptr<Asset> cachedAsset;
        std::vector<Call> calls;
    };
    // fields and values run side by side: values[k] belongs to fields[k]. A field not listed keeps
    // the default of the newly made component.
    struct Comp {
        const ClassInfo* cls = nullptr;
        bool isBehaviour = false, enabled = true;
        std::vector<const FieldInfo*> fields;
        std::vector<Value> values;
    };
    // Parent is an index into nodes and -1 for the root. Position, rotation and scale are local,
    // so a tree can be placed anywhere.
    struct Node {
        std::string name, tag;
        int layer = 0, parent = -1;
        bool active = true, persistent = false;
        Vector3 position, scale{1, 1, 1};
        Quaternion rotation;
        std::vector<Comp> comps;
    };
    std::vector<Node> nodes;  // depth first: a parent before its children
    // Compared with the asset cache's generation before a capture is used again; a difference
    // means the assets it holds weakly may be gone.
    std::uint64_t cacheGeneration = 0;
};

// Fills a Snapshot in two passes. index() numbers the objects and components of the tree, then
// node() reads their values, so a reference to a later object already has its number.
struct Capture {
    Snapshot& snap;
    // Maps each object, transform and copied component to its place in the snapshot. An object not
    // found here is treated as outside the tree.
    std::unordered_map<const Object*, Snapshot::Target> inside;
    // Template builds: only the fields the data set are kept, so the rest keep the defaults
    // each new component is made with, exactly as a build from the data would.
    const std::unordered_map<const Object*, std::vector<const FieldInfo*>>* setFields = nullptr;
    const std::unordered_set<const SceneObject*>* persistent = nullptr;
    bool kept = false;  // a template's capture, reused until the asset cache is dropped

    // The transform is left out since each new object has its own. Components waiting to be
    // destroyed are left out too, so a copy does not bring them back. Numbering and reading must
    // use this same test.
    static bool copied(const Component& c, const SceneObject& o) {
        return &c != static_cast<const Component*>(&o.transform()) && !c.destroyRequested();
    }

    // Depth first, with the parent numbered before its children. A room with a desk and a lamp on
    // the desk gives 0, 1 and 2, with parents -1, 0 and 1.
    void index(const SceneObject& o, int parent) {
        int n = static_cast<int>(snap.nodes.size());
        snap.nodes.emplace_back().parent = parent;
        inside[&o] = {n, -1, {}};
        inside[&o.transform()] = {n, -2, {}};
        // Counts just the components that are copied, so the number equals the position in the
        // node's comps. A skipped component does not leave a gap.
        int k = 0;
        for (auto& c : o.components())
            if (copied(*c, o)) inside[c.get()] = {n, k++, {}};
        for (Transform* ch : o.transform().children())
            if (!ch->sceneObject().destroyRequested()) index(ch->sceneObject(), n);
    }

    Snapshot::Target target(Object* o) {
        Snapshot::Target t;
        if (!o) return t;
        // Null gives an empty Target. A reference that leaves the tree is kept as a Ref, and a
        // copy will point to that same outside object.
        if (auto it = inside.find(o); it != inside.end()) return it->second;
        t.outside = Ref<Object>(o);
        return t;
    }

    // Reads one value by its kind and recurses for lists and records. Apply::value() is the
    // reverse and has to be changed along with it.
    void value(const TypeInfo& t, void* storage, Snapshot::Value& v) {
        switch (t.kind) {
            case TypeKind::Bool: v.i = *static_cast<bool*>(storage); return;
            case TypeKind::Int: v.i = *static_cast<int*>(storage); return;
            case TypeKind::Enum: v.i = t.getEnum(storage); return;
            case TypeKind::Float: v.f[0] = *static_cast<float*>(storage); return;
            case TypeKind::String: v.s = *static_cast<std::string*>(storage); return;
            // Copies raw floats, here and in the next cases. It relies on these types being plain
            // runs of at most four floats, which is the room in v.f.
            case TypeKind::Vector2: std::memcpy(v.f, storage, sizeof(Vector2)); return;
            case TypeKind::Vector3: std::memcpy(v.f, storage, sizeof(Vector3)); return;
            case TypeKind::Vector4: std::memcpy(v.f, storage, sizeof(Vector4)); return;
            case TypeKind::Quaternion: std::memcpy(v.f, storage, sizeof(Quaternion)); return;
            case TypeKind::Color: std::memcpy(v.f, storage, sizeof(Color)); return;
            case TypeKind::Curve: v.keys = static_cast<AnimationCurve*>(storage)->keys; return;
            case TypeKind::List: {
                std::size_t n = t.listSize(storage);
                v.items.resize(n);
                for (std::size_t i = 0; i < n; ++i) value(*t.element, t.listAt(storage, i), v.items[i]);
                return;
            }
            case TypeKind::Record: {
                // The field list is stored with the items, so Apply need not look it up again and
                // the two stay in the same order.
                t.record()->allFields(v.recordFields);
                v.items.resize(v.recordFields.size());
                for (std::size_t i = 0; i < v.recordFields.size(); ++i)
                    value(*v.recordFields[i]->type, v.recordFields[i]->ptr(storage), v.items[i]);
                return;
            }
            case TypeKind::ObjectRef:
            case TypeKind::TransformRef:
            case TypeKind::ComponentRef: v.target = target(t.getRef(storage)); return;
            case TypeKind::Asset: {
                std::shared_ptr<Asset> a = t.getAsset(storage);
                // An asset with a path came through load(), so the cache keeps it alive and a weak
                // pointer is enough. One without a path may have no other owner and is held
                // strongly.
                if (kept && a && !a->path.empty()) v.cachedAsset = a;
                else v.asset = std::move(a);
                return;
            }
            case TypeKind::Event:
                for (auto& pc : t.event(storage)->calls) {
                    Snapshot::Call c;
                    c.target = target(pc.target.get());
                    c.component = pc.component;
                    c.op = pc.op;
                    c.hasArg = pc.hasArg;
                    // An argument that is an object may lie inside the tree and needs the same
                    // translation as a target; other arguments are plain values.
                    if (argKind(pc.arg) == ArgKind::Object) {
                        c.argIsTarget = true;
                        c.argTarget = target(std::get<Ref<Object>>(pc.arg).get());
                    } else {
                        c.arg = pc.arg;
                    }
                    v.calls.push_back(std::move(c));
                }
                return;
        }
    }

    void node(const SceneObject& o) {
        // A reference into nodes may be kept across the recursion because index() has already
        // added the last node and the vector does not grow any more.
        Snapshot::Node& n = snap.nodes[static_cast<std::size_t>(inside[&o].node)];
        n.name = o.name();
        n.tag = o.tag();
        n.layer = o.layer();
        n.active = o.activeSelf();
        n.persistent = persistent && persistent->count(&o);
        n.position = o.transform().localPosition();
        n.rotation = o.transform().localRotation();
        n.scale = o.transform().localScale();
        for (auto& c : o.components()) {
            if (!copied(*c, o)) continue;
            Snapshot::Comp& sc = n.comps.emplace_back();
            sc.cls = &c->classInfo();
            if (auto* b = objectCast<Behaviour>(c.get())) sc.isBehaviour = true, sc.enabled = b->enabled();
            // Components whose data set no field get an empty list. Repeats are dropped because
            // the value read below is the final one either way.
            if (setFields) {
                if (auto it = setFields->find(c.get()); it != setFields->end())
                    for (const FieldInfo* f : it->second)
                        if (std::find(sc.fields.begin(), sc.fields.end(), f) == sc.fields.end()) sc.fields.push_back(f);
            } else {
                sc.cls->allFields(sc.fields);
            }
            sc.values.resize(sc.fields.size());
            // The owner is cast to Object before its address is passed on as an untyped pointer,
            // since that is the base the field pointers are counted from.
            for (std::size_t i = 0; i < sc.fields.size(); ++i)
                value(*sc.fields[i]->type, sc.fields[i]->ptr(static_cast<Object*>(c.get())), sc.values[i]);
        }
        for (Transform* ch : o.transform().children())
            if (!ch->sceneObject().destroyRequested()) node(ch->sceneObject());
    }

    void run(const SceneObject& root) {
        index(root, -1);
        node(root);
    }
};

// Writes a Snapshot into new objects. Use one for a single run(): made and comps are filled as it
// goes, and resolve() reads them by index.
struct Apply {
    const Snapshot& snap;
    std::vector<SceneObject*> made;
    std::vector<std::vector<Component*>> comps;

    // Turns a Target into the matching new object. It works for the whole tree only once made and
    // comps are complete, which is why run() writes fields last.
    Object* resolve(const Snapshot::Target& t) const {
        if (t.node < 0) return t.outside.get();
        SceneObject* o = made[static_cast<std::size_t>(t.node)];
        if (t.comp == -1) return o;
        if (t.comp == -2) return &o->transform();
        return comps[static_cast<std::size_t>(t.node)][static_cast<std::size_t>(t.comp)];
    }

    void value(const TypeInfo& t, void* storage, const Snapshot::Value& v) const {
        switch (t.kind) {
            case TypeKind::Bool: *static_cast<bool*>(storage) = v.i != 0; return;
            case TypeKind::Int: *static_cast<int*>(storage) = v.i; return;
            case TypeKind::Enum: t.setEnum(storage, v.i); return;
            case TypeKind::Float: *static_cast<float*>(storage) = v.f[0]; return;
            case TypeKind::String: *static_cast<std::string*>(storage) = v.s; return;
            case TypeKind::Vector2: std::memcpy(storage, v.f, sizeof(Vector2)); return;
            case TypeKind::Vector3: std::memcpy(storage, v.f, sizeof(Vector3)); return;
            case TypeKind::Vector4: std::memcpy(storage, v.f, sizeof(Vector4)); return;
            case TypeKind::Quaternion: std::memcpy(storage, v.f, sizeof(Quaternion)); return;
            case TypeKind::Color: std::memcpy(storage, v.f, sizeof(Color)); return;
            case TypeKind::Curve: static_cast<AnimationCurve*>(storage)->keys = v.keys; return;
            case TypeKind::List:
                t.listResize(storage, v.items.size());
                for (std::size_t i = 0; i < v.items.size(); ++i) value(*t.element, t.listAt(storage, i), v.items[i]);
                return;
            case TypeKind::Record:
                for (std::size_t i = 0; i < v.recordFields.size(); ++i)
                    value(*v.recordFields[i]->type, v.recordFields[i]->ptr(storage), v.items[i]);
                return;
            case TypeKind::ObjectRef:
            case TypeKind::TransformRef:
            case TypeKind::ComponentRef: t.setRef(storage, resolve(v.target)); return;
            // A weakly held asset gives null if it has expired. For templates the generation test
            // in templateSnapshot() renews the capture before that matters.
            case TypeKind::Asset: t.setAsset(storage, v.asset ? v.asset : v.cachedAsset.lock()); return;
            case TypeKind::Event: {
                EventBase* ev = t.event(storage);
                ev->calls.clear();
                for (auto& c : v.calls) {
                    PersistentCall pc;
                    pc.target = Ref<Object>(resolve(c.target));
                    pc.component = c.component;
                    pc.op = c.op;
                    pc.hasArg = c.hasArg;
                    pc.arg = c.argIsTarget ? Arg(Ref<Object>(resolve(c.argTarget))) : c.arg;
                    ev->calls.push_back(std::move(pc));
                }
                return;
            }
        }
    }

    // Null (with `error`) when a class cannot be made: nothing is left behind.
    SceneObject* run(World& w, const std::string& label, std::string& error) {
        made.reserve(snap.nodes.size());
        comps.resize(snap.nodes.size());
        // A check of its own before anything is made, so a class without a create function on the
        // last node does not leave half a tree in the world.
        for (auto& n : snap.nodes) {
            for (auto& c : n.comps)
                if (!c.cls->create) {
                    error = label + ": " + n.name + ": " + c.cls->name + ": cannot be added from data";
                    return nullptr;
                }
        }
        for (std::size_t i = 0; i < snap.nodes.size(); ++i) {
            const Snapshot::Node& n = snap.nodes[i];
            SceneObject& o = w.createDetached(n.name);
            // The parent's slot is filled by now, since nodes are stored with a parent before its
            // children.
            if (n.parent >= 0) o.transform().setParent(&made[static_cast<std::size_t>(n.parent)]->transform(), false);
            made.push_back(&o);
            o.setTag(n.tag);
            o.setLayer(n.layer);
            o.setActiveSelfDetached(n.active);
            o.transform().setLocalPosition(n.position);
            o.transform().setLocalRotation(n.rotation);
            o.transform().setLocalScale(n.scale);
            if (n.persistent) o.setSceneHandle(0);
            // One pointer is added for each stored component, in order, so a Target's comp number
            // finds the right one.
            comps[i].reserve(n.comps.size());
            for (auto& c : n.comps) {
                Component* added = o.addComponent(*c.cls);
                if (c.isBehaviour) static_cast<Behaviour*>(added)->setEnabled(c.enabled);
                comps[i].push_back(added);
            }
        }
        // Fields last, once every object a reference may name exists.
        for (std::size_t i = 0; i < snap.nodes.size(); ++i)
            for (std::size_t k = 0; k < snap.nodes[i].comps.size(); ++k) {
                const Snapshot::Comp& c = snap.nodes[i].comps[k];
                Object* owner = comps[i][k];
                for (std::size_t f = 0; f < c.fields.size(); ++f) value(*c.fields[f]->type, c.fields[f]->ptr(owner), c.values[f]);
            }
        // Node 0 is the root. copyOf() has turned away an empty snapshot, so there is a first
        // element.
        return made.front();
    }
};

// The parent comes first, then position and rotation, so that setting the parent cannot shift
// them. A null pointer leaves that part as it was. goLive is last, so the object is in place when
// it starts.
SceneObject* goLiveAt(World& w, SceneObject* o, Transform* parent, const Vector3* pos, const Quaternion* rot) {
    if (parent) o->transform().setParent(parent, false);
    if (pos) o->transform().setPosition(*pos);
    if (rot) o->transform().setRotation(*rot);
    w.goLive(*o);
    return o;
}

// Shows a failure in the log and returns null. The label, the template's file name, says in the
// message where the data came from.
SceneObject* copyOf(const Snapshot& snap, World& w, const std::string& label, Transform* parent, const Vector3* pos,
                    const Quaternion* rot) {
    if (snap.nodes.empty()) return nullptr;
    Apply a{snap, {}, {}};
    std::string error;
    SceneObject* o = a.run(w, label, error);
    if (!o) {
        log::error(error);
        return nullptr;
    }
    return goLiveAt(w, o, parent, pos, rot);
}

// A template's capture: built once from its data and again after the asset cache is dropped,
// so the assets it names are read afresh. The trial build goes into a world of its own:
// freeing it in the caller's world could free objects that world is in the middle of
// destroying (a copy made from a destroy hook).
const Snapshot* templateSnapshot(const Template::Data& data, std::vector<std::shared_ptr<Template>>* named = nullptr,
                                 bool quiet = false) {
    // The common case after the first copy: no JSON is read and no name is looked up. The pointer
    // belongs to data and holds until the capture is replaced.
    if (data.snapshot && data.snapshot->cacheGeneration == assets::cacheGeneration()) return data.snapshot.get();
    World trial;
    std::vector<std::string> errors;
    Builder b;
    b.world = &trial;
    b.errors = &errors;
    // Makes the Builder note which fields the data sets, so the capture stores those and leaves
    // the rest to the component's own defaults.
    b.recordSets = true;
    Scope* scope = b.newScope();
    SceneObject* o = nullptr;
    try {
        o = b.buildObject(data.root, nullptr, scope, data.file, "");
        // Fields have to be written before the capture reads them, and references inside the tree
        // before they can be turned into indexes.
        b.finish();
    } catch (const json::exception& e) {
        errors.push_back(data.file + ": " + e.what());
    }
    std::shared_ptr<Snapshot> snap;
    // One error is enough to refuse the capture, so a template with a single bad field gives no
    // copies rather than incomplete ones.
    if (o && errors.empty()) {
        snap = std::make_shared<Snapshot>();
        snap->cacheGeneration = assets::cacheGeneration();
        Capture c{*snap, {}, &b.setFields, &b.persistentMarked, true};
        c.run(*o);
    }
    if (!quiet)
        for (auto& e : errors) log::error(e);
    // Passed on even when the build had errors, so the templates that a broken one names are still
    // captured ahead.
    if (named) named->insert(named->end(), b.named.begin(), b.named.end());
    // The capture holds values and indexes, not pointers to these objects, so the trial tree can
    // go as soon as it has been read.
    discardObjects(trial, b.roots);
    // After a failure data keeps whatever capture it had, and the stale generation or null pointer
    // makes the next call build again.
    if (!snap) return nullptr;
    data.snapshot = std::move(snap);
    return data.snapshot.get();
}

// Captures, ahead of their first copy, the templates a scene names and those they name in
// turn. Quietly: a broken one is captured (and reported) again when something copies it.
void precapture(std::vector<std::shared_ptr<Template>> pending) {
    // Remembers data already handled, so templates that name each other come to an end: with A
    // naming B and B naming A, the second A is skipped.
    std::unordered_set<const Template::Data*> seen;
    while (!pending.empty()) {
        // Taken off the list before the capture, because templateSnapshot() appends to this same
        // vector and could move its elements.
        std::shared_ptr<Template> t = std::move(pending.back());
        pending.pop_back();
        if (!t || !t->data || !seen.insert(t->data.get()).second) continue;
        templateSnapshot(*t->data, &pending, true);
    }
}

// Copies go into the current world. A template that has no data, or whose build failed, gives
// null; the reason has been logged for the latter.
SceneObject* instantiateTemplate(const Template& t, Transform* parent, const Vector3* pos, const Quaternion* rot) {
    if (!t.data) return nullptr;
    const Snapshot* snap = templateSnapshot(*t.data);
    return snap ? copyOf(*snap, World::current(), t.data->file, parent, pos, rot) : nullptr;
}

// A live tree is copied straight from object to object, field by field: nothing in between.
struct Clone {
    // From each original to its new counterpart. It is complete only after tree() returns, so
    // mapped() must not be used for fields before then.
    std::unordered_map<const Object*, Object*> copyOf;  // objects, transforms and components
    // Original and new component side by side, in the order made. instantiateCopy() goes through
    // this list to copy fields once the tree stands.
    std::vector<std::pair<const Component*, Component*>> pairs;

    // A reference inside the copied tree moves to the copy: if a turret's field names its own
    // barrel, the new turret names the new barrel. A target outside stays shared.
    Object* mapped(Object* o) const {
        if (!o) return nullptr;
        auto it = copyOf.find(o);
        return it == copyOf.end() ? o : it->second;  // outside the tree: as it was
    }

    // Makes the objects and components and notes the pairs, but leaves component fields alone.
    // Children waiting to be destroyed are not copied.
    SceneObject* tree(World& w, const SceneObject& o, SceneObject* parent) {
        SceneObject& c = w.createDetached(o.name());
        if (parent) c.transform().setParent(&parent->transform(), false);
        c.setTag(o.tag());
        c.setLayer(o.layer());
        c.setActiveSelfDetached(o.activeSelf());
        c.transform().setLocalPosition(o.transform().localPosition());
        c.transform().setLocalRotation(o.transform().localRotation());
        c.transform().setLocalScale(o.transform().localScale());
        copyOf[&o] = &c;
        copyOf[&o.transform()] = &c.transform();
        for (auto& comp : o.components()) {
            if (!Capture::copied(*comp, o)) continue;
            Component* added = c.addComponent(comp->classInfo());
            // The new component has the same class as the original, so the original being a
            // Behaviour is enough to allow the cast.
            if (auto* b = objectCast<Behaviour>(comp.get())) static_cast<Behaviour*>(added)->setEnabled(b->enabled());
            copyOf[comp.get()] = added;
            pairs.emplace_back(comp.get(), added);
        }
        for (Transform* ch : o.transform().children())
            if (!ch->sceneObject().destroyRequested()) tree(w, ch->sceneObject(), &c);
        return &c;
    }

    // The third switch over kinds, next to those in Capture and Apply. A new kind has to be added
    // to each, or its fields would keep their defaults in copies.
    void value(const TypeInfo& t, void* dst, void* src) const {
        switch (t.kind) {
            case TypeKind::Bool: *static_cast<bool*>(dst) = *static_cast<bool*>(src); return;
            case TypeKind::Int: *static_cast<int*>(dst) = *static_cast<int*>(src); return;
            case TypeKind::Enum: t.setEnum(dst, t.getEnum(src)); return;
            case TypeKind::Float: *static_cast<float*>(dst) = *static_cast<float*>(src); return;
            case TypeKind::String: *static_cast<std::string*>(dst) = *static_cast<std::string*>(src); return;
            case TypeKind::Vector2: *static_cast<Vector2*>(dst) = *static_cast<Vector2*>(src); return;
            case TypeKind::Vector3: *static_cast<Vector3*>(dst) = *static_cast<Vector3*>(src); return;
            case TypeKind::Vector4: *static_cast<Vector4*>(dst) = *static_cast<Vector4*>(src); return;
            case TypeKind::Quaternion: *static_cast<Quaternion*>(dst) = *static_cast<Quaternion*>(src); return;
            case TypeKind::Color: *static_cast<Color*>(dst) = *static_cast<Color*>(src); return;
            case TypeKind::Curve:
                static_cast<AnimationCurve*>(dst)->keys = static_cast<AnimationCurve*>(src)->keys;
                return;
            case TypeKind::List: {
                std::size_t n = t.listSize(src);
                // Resized first, so the copy ends with exactly the source's length even if a new
                // component starts with elements of its own.
                t.listResize(dst, n);
                for (std::size_t i = 0; i < n; ++i) value(*t.element, t.listAt(dst, i), t.listAt(src, i));
                return;
            }
            case TypeKind::Record: {
                std::vector<const FieldInfo*> fs;
                t.record()->allFields(fs);
                for (auto* f : fs) value(*f->type, f->ptr(dst), f->ptr(src));
                return;
            }
            case TypeKind::ObjectRef:
            case TypeKind::TransformRef:
            case TypeKind::ComponentRef: t.setRef(dst, mapped(t.getRef(src))); return;
            // The copy shares the asset with the original; assets are not duplicated.
            case TypeKind::Asset: t.setAsset(dst, t.getAsset(src)); return;
            case TypeKind::Event: {
                EventBase* to = t.event(dst);
                // The calls are copied whole and then their object pointers are replaced, both the
                // target and an object given as argument. Names and plain arguments need no
                // change.
                to->calls = t.event(src)->calls;
                for (auto& pc : to->calls) {
                    pc.target = Ref<Object>(mapped(pc.target.get()));
                    if (argKind(pc.arg) == ArgKind::Object) pc.arg = Ref<Object>(mapped(std::get<Ref<Object>>(pc.arg).get()));
                }
                return;
            }
        }
    }
};

// A class a live object holds that cannot be made (one added in code that registers no
// way to create it) would leave a copy short of it: such a tree is not copied.
bool copyable(const SceneObject& o, std::string& error) {
    // Skips what the copy would skip, namely transforms and parts waiting to be destroyed, so
    // those cannot block it. The error names the first class that cannot be made.
    for (auto& c : o.components())
        if (Capture::copied(*c, o) && !c->classInfo().create) {
            error = "copy of " + o.path() + ": " + c->classInfo().name + ": cannot be added from data";
            return false;
        }
    for (Transform* ch : o.transform().children())
        if (!ch->sceneObject().destroyRequested() && !copyable(ch->sceneObject(), error)) return false;
    return true;
}

SceneObject* instantiateCopy(const SceneObject& original, Transform* parent, const Vector3* pos, const Quaternion* rot) {
    std::string error;
    // Tested before anything is created, so a refusal leaves no objects behind.
    if (!copyable(original, error)) {
        log::error(error);
        return nullptr;
    }
    // The copy is made in the original's world, whereas a template copy uses the current one.
    World& w = original.world();
    Clone c;
    SceneObject* o = c.tree(w, original, nullptr);
    // Fields last, once every object a reference may name exists.
    std::vector<const FieldInfo*> fs;
    for (auto& [from, to] : c.pairs) {
        // The vector is reused to save allocations and emptied each time, so that it holds the
        // fields of this component alone.
        fs.clear();
        from->classInfo().allFields(fs);
        for (auto* f : fs)
            c.value(*f->type, f->ptr(static_cast<Object*>(to)), f->ptr(static_cast<Object*>(const_cast<Component*>(from))));
    }
    return goLiveAt(w, o, parent, pos, rot);
}

}  // namespace

// ------------------------------------------------------------------ public

std::shared_ptr<Template> loadTemplate(std::string_view name) {
    std::string path(name);
    // Lets game code use the same short names as the data: "crate" means "templates/crate.json",
    // and a name with a slash or dot is used as given.
    if (path.find('/') == std::string::npos && path.find('.') == std::string::npos) path = "templates/" + path + ".json";
    std::string error;
    auto a = std::dynamic_pointer_cast<Template>(assets::load(Template::staticClass(), path, error));
    if (!a) log::error("template \"" + std::string(name) + "\": " + error);
    return a;
}

// Loads and captures the template, and the ones it names, before it is needed, so the first copy
// does not pay for it. Failures are not logged here; loading or copying it later reports them.
void precaptureTemplate(std::string_view name) {
    std::string path(name);
    if (path.find('/') == std::string::npos && path.find('.') == std::string::npos) path = "templates/" + path + ".json";
    std::string error;
    if (auto a = std::dynamic_pointer_cast<Template>(assets::load(Template::staticClass(), path, error))) precapture({a});
}

// Null position and rotation keep the local placement the template's root has in its data, now
// relative to parent.
SceneObject* instantiate(const Template& t, Transform* parent) { return instantiateTemplate(t, parent, nullptr, nullptr); }

// Position and rotation replace those of the template's root and are set after parenting. Its
// scale stays as the template has it.
SceneObject* instantiate(const Template& t, const Vector3& position, const Quaternion& rotation, Transform* parent) {
    return instantiateTemplate(t, parent, &position, &rotation);
}

SceneObject* instantiate(const SceneObject& original, Transform* parent) {
    return instantiateCopy(original, parent, nullptr, nullptr);
}

SceneObject* instantiate(const SceneObject& original, const Vector3& position, const Quaternion& rotation,
                         Transform* parent) {
    return instantiateCopy(original, parent, &position, &rotation);
}

namespace assets {
// Reads a JSON object straight into an asset's fields. It borrows readValue() from Builder, with
// no world and no roots, so a reference to a scene object cannot be resolved here and null is the
// one accepted.
std::shared_ptr<Asset> readDataRecord(const ClassInfo& cls, const std::filesystem::path& file, std::string& error) {
    std::string text;
    if (!readText(file, text, error)) return nullptr;
    json j;
    try {
        j = json::parse(text);
    } catch (const json::exception& e) {
        error = file.string() + ": " + e.what();
        return nullptr;
    }
    if (!j.is_object()) {
        error = file.string() + ": expected a record {field: value}";
        return nullptr;
    }
    auto a = cls.createAsset();
    std::vector<std::string> errors;
    // No objects are built, so nothing is queued and finish() is not needed; fields are written as
    // the loop meets them.
    Builder b;
    b.errors = &errors;
    Scope* scope = b.newScope();
    for (auto it = j.begin(); it != j.end(); ++it) {
        const FieldInfo* f = cls.findField(it.key());
        if (!f) {
            errors.push_back(file.string() + ": " + cls.name + "." + it.key() + ": no such field");
            continue;
        }
        std::string why;
        // Data records are not objects: fields are reached through the asset itself.
        try {
            // A bad field does not end the loop, so one attempt reports the problems of the whole
            // record.
            if (!b.readValue(*f->type, f->ptr(static_cast<Asset*>(a.get())), it.value(), scope, why))
                errors.push_back(file.string() + ": " + cls.name + "." + it.key() + ": " + why);
        } catch (const json::exception& e) {
            errors.push_back(file.string() + ": " + cls.name + "." + it.key() + ": " + e.what());
        }
    }
    // A record with an error is not returned and so not cached; the messages are joined one to a
    // line. Fields that were read well are dropped along with it.
    if (!errors.empty()) {
        error = errors.front();
        for (std::size_t i = 1; i < errors.size(); ++i) error += "\n" + errors[i];
        return nullptr;
    }
    // Stored before load() caches the asset. If another record names this one, readValue() finds
    // the list and passes these templates on.
    if (!b.named.empty()) recordTemplates()[a.get()] = std::move(b.named);
    return a;
}
}  // namespace assets

namespace sceneio {

// The allowed characters leave out dots and slashes, so a name stays one file name and cannot form
// a path. Length 64 passes and 65 does not; an empty name or a leading space is refused.
bool isSceneName(std::string_view name) {
    if (name.empty() || name.size() > 64 || name.front() == ' ') return false;
    return std::all_of(name.begin(), name.end(), [](char c) {
        return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') || c == '_' || c == '-' || c == ' ';
    });
}

// "Level 1" gives scenes/Level 1.scene.json in the assets folder. The name is not checked here;
// isSceneName() is the test for that.
std::filesystem::path sceneFile(std::string_view name) {
    return assetsDir() / "scenes" / (std::string(name) + ".scene.json");
}

// Builds a scene's objects without making them live. Text that does not parse, or has no "objects"
// list, gives a result with one error and no roots.
BuildResult buildSceneText(World& world, std::string_view text, std::string_view fileLabel) {
    BuildResult r;
    std::string file(fileLabel);
    json doc;
    try {
        doc = json::parse(text);
    } catch (const json::exception& e) {
        r.errors.push_back(file + ": " + e.what());
        return r;
    }
    if (!doc.is_object() || !doc.contains("objects") || !doc["objects"].is_array()) {
        r.errors.push_back(file + ": a scene is {\"objects\": [...]}");
        return r;
    }
    Builder b;
    b.world = &world;
    b.errors = &r.errors;
    // The root objects share one scope, so an object can refer by id to another root, whether it
    // stands before or after it in the file.
    Scope* scope = b.newScope();
    // The builder checks each value's type before reading it; this catches what a check missed,
    // so bad data is still a load error naming the file, never a crash.
    try {
        for (auto& def : doc["objects"]) b.buildObject(def, nullptr, scope, file, "");
        b.finish();
    } catch (const json::exception& e) {
        r.errors.push_back(file + ": " + e.what());
    }
    // Handed over even when there are errors, because the objects already exist in the world and
    // the caller needs the roots to discard them.
    r.roots = b.roots;
    r.templates = std::move(b.named);
    return r;
}

void precaptureTemplates(const BuildResult& r) { precapture(r.templates); }

// A file that cannot be read is reported through errors as well, so callers have one place to
// look.
BuildResult buildScene(World& world, const std::filesystem::path& file) {
    std::string text, error;
    if (!assets::readText(file, text, error)) {
        BuildResult r;
        r.errors.push_back(error);
        return r;
    }
    return buildSceneText(world, text, file.string());
}

void discard(World& world, const BuildResult& r) { discardObjects(world, r.roots); }

// Builds the scenes and templates and throws them away, keeping the messages. An empty list means
// that these builds found no problem.
std::vector<std::string> checkProject() {
    std::vector<std::string> problems;
    auto project = Project::shared();
    {
        // One world serves for the whole check. Each result is discarded before the next build, so
        // objects do not pile up.
        World w;
        std::vector<std::filesystem::path> sceneFiles;
        // Listed files are not tested for existence first, so a scene in the build list without a
        // file shows up as a read error.
        for (auto& name : project->buildList) sceneFiles.push_back(sceneFile(name));
        // Scenes outside the build list (demos, test rooms) are checked too.
        for (auto& path : files::listFolder(assetsDir() / "scenes"))
            if (path.string().ends_with(".scene.json") && std::find(sceneFiles.begin(), sceneFiles.end(), path) == sceneFiles.end())
                sceneFiles.push_back(path);
        for (auto& file : sceneFiles) {
            auto r = buildScene(w, file);
            problems.insert(problems.end(), r.errors.begin(), r.errors.end());
            discard(w, r);
        }
        // Templates are checked on their own too, since one that no scene uses would not be built
        // by the loop above.
        for (auto& path : files::listFolder(assetsDir() / "templates")) {
            if (path.extension() != ".json") continue;
            auto name = path.stem().string();
            // A template is checked as a one-object scene.
            auto r = buildSceneText(w, "{\"objects\": [{\"template\": \"" + name + "\"}]}", path.string());
            problems.insert(problems.end(), r.errors.begin(), r.errors.end());
            discard(w, r);
        }
    }
    return problems;
}

}  // namespace sceneio
}  // namespace engine
