#include "engine/scene/SceneLoader.h"

#include <algorithm>
#include <fstream>
#include <map>
#include <nlohmann/json.hpp>
#include <sstream>
#include <unordered_map>

#include "engine/core/Event.h"
#include "engine/core/JsonValues.h"
#include "engine/core/Log.h"
#include "engine/core/World.h"
#include "engine/scene/Project.h"
#include "engine/scene/Template.h"

namespace engine {

using json = nlohmann::json;

struct Template::Data {
    json root;
    std::string file;  // for error messages
};

NL_REGISTER(Template) {}
Template::Template() = default;
Template::~Template() = default;

const ClassInfo& Asset::staticClass() {
    static const ClassInfo& ci = registerClass<Asset>("Asset", &Asset::reflect);
    return ci;
}
namespace {
[[maybe_unused]] const ClassInfo& g_assetRegistered = Asset::staticClass();
}

// ------------------------------------------------------------------ assets

namespace assets {
namespace {
std::map<const ClassInfo*, Loader>& loaders() {
    static std::map<const ClassInfo*, Loader> m;
    return m;
}
std::map<std::pair<const ClassInfo*, std::string>, std::shared_ptr<Asset>>& cache() {
    static std::map<std::pair<const ClassInfo*, std::string>, std::shared_ptr<Asset>> m;
    return m;
}
}  // namespace

void registerLoader(const ClassInfo& cls, Loader loader) { loaders()[&cls] = std::move(loader); }

std::filesystem::path resolve(std::string_view path) {
    std::filesystem::path p{std::string(path)};
    if (path.empty() || p.is_absolute()) return {};
    for (auto& part : p)
        if (part == "..") return {};
    return assetsDir() / p;
}

void clearCache() { cache().clear(); }

bool readText(const std::filesystem::path& file, std::string& text, std::string& error) {
    std::error_code ec;
    if (std::filesystem::is_directory(file, ec)) {
        error = file.string() + ": is a folder, not a file";
        return false;
    }
    std::ifstream in(file, std::ios::binary);
    if (!in) {
        error = file.string() + ": cannot be opened";
        return false;
    }
    std::stringstream ss;
    ss << in.rdbuf();
    text = ss.str();
    return true;
}

std::shared_ptr<Asset> readDataRecord(const ClassInfo& cls, const std::filesystem::path& file, std::string& error);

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
    if (std::filesystem::is_directory(file, ec)) {
        error = file.string() + ": is a folder, not a " + cls.name + " file";
        return nullptr;
    }
    // The most derived registered loader for this class or a base.
    const Loader* loader = nullptr;
    for (const ClassInfo* c = &cls; c && !loader; c = c->base)
        if (auto it = loaders().find(c); it != loaders().end()) loader = &it->second;
    std::shared_ptr<Asset> a;
    // Each loader checks its data; this keeps one it missed (a wrong JSON type, a stream
    // error) a load error naming the file rather than the end of the game.
    try {
        if (loader) a = (*loader)(file, error);
        else if (cls.createAsset) a = readDataRecord(cls, file, error);
        else error = "no way to load a " + cls.name + " asset";
    } catch (const std::exception& e) {
        a = nullptr;
        error = file.string() + ": " + e.what();
    }
    if (!a) {
        if (error.empty()) error = file.string() + ": cannot be loaded as " + cls.name;
        return nullptr;
    }
    a->path = std::string(path);
    cache()[key] = a;
    return a;
}
}  // namespace assets

// ------------------------------------------------------------------ building

namespace {

std::string shortJson(const json& v) {
    std::string s = v.dump();
    if (s.size() > 60) s = s.substr(0, 57) + "...";
    return s;
}

struct Scope {
    std::unordered_map<std::string, Object*> ids;
};

struct Builder {
    World* world = nullptr;
    std::vector<std::string>* errors;
    std::vector<std::unique_ptr<Scope>> scopes;
    std::vector<SceneObject*> roots;
    std::vector<Object*> external;
    std::vector<std::shared_ptr<Asset>> externalAssets;
    std::vector<std::function<void()>> deferred;
    std::vector<std::shared_ptr<const Template::Data>> keepAlive;
    int templateDepth = 0;
    int depth = 0;  // children nesting, bounded so a deep file cannot exhaust the stack
    static constexpr int kMaxDepth = 200;

    void fail(const std::string& file, const std::string& where, const std::string& what) {
        errors->push_back(file + ": " + where + ": " + what);
    }

    Scope* newScope() {
        scopes.push_back(std::make_unique<Scope>());
        return scopes.back().get();
    }

    // --- references
    Object* resolveRef(const json& v, Scope* scope, bool& ok, std::string& why) {
        ok = true;
        if (v.is_null()) return nullptr;
        if (!v.is_object()) {
            ok = false;
            why = "expected a reference ({\"ref\": id}, {\"path\": \"/Root/Child\"} or null), got " + shortJson(v);
            return nullptr;
        }
        Object* base = nullptr;
        if (v.contains("ext")) {
            int i = -1;
            if (jsonv::toInt(v["ext"], i) && i >= 0 && static_cast<std::size_t>(i) < external.size()) return external[static_cast<std::size_t>(i)];
            ok = false;
            why = "bad external reference";
            return nullptr;
        }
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
            std::string_view p = path;
            if (!p.empty() && p.front() == '/') p.remove_prefix(1);
            auto slash = p.find('/');
            std::string_view first = p.substr(0, slash);
            std::string_view rest = slash == std::string_view::npos ? std::string_view{} : p.substr(slash + 1);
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
        if (v.is_array() && v.size() == n) {
            for (std::size_t i = 0; i < n; ++i) {
                if (!jsonv::toFloat(v[i], out[i])) return false;
            }
            return true;
        }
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
                return readNumbers(v, &static_cast<Vector2*>(storage)->x, 2, xyzw) || expected("[x, y]");
            case TypeKind::Vector3:
                return readNumbers(v, &static_cast<Vector3*>(storage)->x, 3, xyzw) || expected("[x, y, z]");
            case TypeKind::Vector4:
                return readNumbers(v, &static_cast<Vector4*>(storage)->x, 4, xyzw) || expected("[x, y, z, w]");
            case TypeKind::Quaternion: {
                auto* q = static_cast<Quaternion*>(storage);
                float f[4];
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
                float f[4] = {0, 0, 0, 1};
                if (readNumbers(v, f, 4, rgba) || readNumbers(v, f, 3, rgba)) {
                    *c = Color{f[0], f[1], f[2], f[3]};
                    return true;
                }
                return expected("a colour \"#RRGGBB\" or [r, g, b(, a)]");
            }
            case TypeKind::Curve: {
                auto* curve = static_cast<AnimationCurve*>(storage);
                const json& keys = v.is_object() && v.contains("keys") ? v["keys"] : v;
                if (!keys.is_array()) return expected("a list of keys [[time, value(, inTangent, outTangent)]...]");
                curve->keys.clear();
                for (auto& k : keys) {
                    Keyframe kf;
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
                    for (auto& [n, val] : t.enumValues)
                        if (n == name) value = val, found = true;
                    if (!found) {
                        std::string names;
                        for (auto& [n, val] : t.enumValues) names += (names.empty() ? "" : ", ") + n;
                        return expected("one of " + names);
                    }
                } else if (v.is_number_integer()) {
                    if (!jsonv::toInt(v, value)) return expected("a value of " + t.name);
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
                t.listResize(storage, v.size());
                for (std::size_t i = 0; i < v.size(); ++i) {
                    std::string inner;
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
                if (t.kind == TypeKind::ObjectRef) {
                    if (!so) so = &static_cast<Component*>(o)->sceneObject();
                    t.setRef(storage, so);
                } else if (t.kind == TypeKind::TransformRef) {
                    if (!so) so = &static_cast<Component*>(o)->sceneObject();
                    t.setRef(storage, &so->transform());
                } else {
                    const ClassInfo* want = t.target();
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
                if (v.is_object() && v.contains("extAsset")) {
                    int i = -1;
                    if (!jsonv::toInt(v["extAsset"], i) || i < 0 || static_cast<std::size_t>(i) >= externalAssets.size() ||
                        !t.setAsset(storage, externalAssets[static_cast<std::size_t>(i)]))
                        return expected("an asset");
                    return true;
                }
                if (!v.is_string()) return expected("an asset path (string) or null");
                std::string path = v.get<std::string>();
                const ClassInfo* cls = t.target();
                if (cls == &Template::staticClass() && path.find('/') == std::string::npos &&
                    path.find('.') == std::string::npos)
                    path = "templates/" + path + ".json";
                std::string error;
                auto a = assets::load(*cls, path, error);
                if (!a) {
                    why = error;
                    return false;
                }
                if (!t.setAsset(storage, a)) return expected("an asset of type " + cls->name);
                return true;
            }
            case TypeKind::Event: {
                if (!v.is_array()) return expected("a list of calls [{\"target\": ..., \"op\": ...}]");
                EventBase* ev = t.event(storage);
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
                    Object* target = resolveRef(c.value("target", json()), scope, ok, inner);
                    if (!ok) return bad(inner);
                    if (!target) return bad("no target");
                    if (auto* comp = dynamic_cast<Component*>(target)) {
                        pc.component = comp->classInfo().name;
                        target = &comp->sceneObject();
                    }
                    if (c.contains("component")) {
                        if (!c["component"].is_string()) return bad("\"component\" must be a class name string");
                        pc.component = c["component"].get<std::string>();
                    }
                    const ClassInfo* cls = pc.component.empty() ? &SceneObject::staticClass() : reflection::find(pc.component);
                    if (!cls) return bad("no class \"" + pc.component + "\"");
                    const OpInfo* op = cls->findOp(pc.op);
                    if (!op) return bad(cls->name + " has no operation \"" + pc.op + "\"");
                    if (!pc.component.empty() && !static_cast<SceneObject*>(target)->getComponent(*cls))
                        return bad(static_cast<SceneObject*>(target)->path() + " has no " + cls->name);
                    if (c.contains("arg")) {
                        if (!readArg(c["arg"], scope, pc.arg, inner)) return bad(inner);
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
        std::string why;
        if (auto it = def.find("tag"); it != def.end()) {
            if (!it->is_string()) fail(file, path, "tag: expected a string");
            else {
                std::string tag = it->get<std::string>();
                if (!world->isKnownTag(tag)) fail(file, path, "tag: \"" + tag + "\" is not a tag of the project");
                o.setTag(tag);
            }
        }
        if (auto it = def.find("layer"); it != def.end()) {
            int layer = -1;
            if (it->is_string()) layer = world->layerFromName(it->get<std::string>());
            else if (it->is_number_integer() && !jsonv::toInt(*it, layer)) layer = -1;
            if (layer < 0 || layer > 31) fail(file, path, "layer: " + shortJson(*it) + " is not a layer of the project");
            else o.setLayer(layer);
        }
        if (auto it = def.find("active"); it != def.end()) {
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
            else if (it->get<bool>()) o.setSceneHandle(0);
        }
    }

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
            if (!cls->create || cls == &Transform::staticClass() || cls == &Behaviour::staticClass() ||
                cls == &Component::staticClass()) {
                fail(file, path, type + ": cannot be added from data");
                continue;
            }
            Component* c = o.addComponent(*cls);
            configureComponent(*c, cdef, scope, file, path);
        }
    }

    void configureComponent(Component& c, const json& cdef, Scope* scope, const std::string& file, const std::string& path) {
        const ClassInfo* cls = &c.classInfo();
        for (auto it = cdef.begin(); it != cdef.end(); ++it) {
            const std::string& key = it.key();
            if (key == "type" || key == "path" || key == "component") continue;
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
            const json* value = &it.value();
            Component* cp = &c;
            deferred.push_back([this, f, value, cp, scope, file, path, cls]() {
                std::string why;
                if (!readValue(*f->type, f->ptr(static_cast<Object*>(cp)), *value, scope, why))
                    fail(file, path, cls->name + "." + f->name + ": " + why);
            });
        }
    }

    void addId(Scope* scope, const std::string& id, Object* o, const std::string& file, const std::string& path) {
        if (!scope) return;
        if (!scope->ids.emplace(id, o).second) fail(file, path, "id \"" + id + "\" is used twice");
    }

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
            path = parentPath.empty() ? (name.empty() ? tname : name) : parentPath + "/" + (name.empty() ? tname : name);
            std::string tplError;
            std::shared_ptr<Template> tpl;
            if (!tname.empty()) {
                std::string tpath = tname;
                if (tpath.find('/') == std::string::npos && tpath.find('.') == std::string::npos)
                    tpath = "templates/" + tpath + ".json";
                tpl = std::dynamic_pointer_cast<Template>(assets::load(Template::staticClass(), tpath, tplError));
            }
            if (!tpl || !tpl->data) {
                // A template that exists but does not load is reported with its own error.
                if (!tplError.empty() && tplError.find(": cannot be opened") == std::string::npos) errors->push_back(tplError);
                fail(file, path, "template: no template \"" + tname + "\"");
                return nullptr;
            }
            if (templateDepth > 16) {
                fail(file, path, "template: templates nest too deeply (a template that contains itself?)");
                return nullptr;
            }
            keepAlive.push_back(tpl->data);
            ++templateDepth;
            Scope* inner = newScope();
            o = buildObject(tpl->data->root, parent, inner, tpl->data->file, parentPath);
            --templateDepth;
            if (!o) return nullptr;
            if (!name.empty()) o->setName(name);
        } else {
            if (name.empty()) name = "Object";
            path = parentPath.empty() ? name : parentPath + "/" + name;
            o = &world->createDetached(name);
            if (parent) o->transform().setParent(&parent->transform(), false);
        }
        for (auto it = def.begin(); it != def.end(); ++it)
            if (std::find(std::begin(known), std::end(known), it.key()) == std::end(known))
                fail(file, path, "\"" + it.key() + "\" is not an object property");
        if (!parent) roots.push_back(o);
        applyObjectProps(*o, def, file, path);
        if (auto it = def.find("id"); it != def.end()) {
            if (!it->is_string()) fail(file, path, "id must be a string");
            else addId(scope, it->get<std::string>(), o, file, path);
        }
        if (auto it = def.find("components"); it != def.end()) addComponents(*o, *it, scope, file, path);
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
                    configureComponent(*c, ov, scope, file, target->path());
                }
        }
        return o;
    }

    void finish() {
        for (std::size_t i = 0; i < deferred.size(); ++i) deferred[i]();
        deferred.clear();
    }
};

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

[[maybe_unused]] const bool g_templateLoader = [] {
    assets::registerLoader(Template::staticClass(), loadTemplateFile);
    return true;
}();

void discardObjects(World& world, const std::vector<SceneObject*>& roots) { world.discardDetached(roots); }

// ---- live trees back into data (for copies)

struct Writer {
    std::unordered_map<const Object*, std::string> ids;
    std::vector<Object*> external;
    std::vector<std::shared_ptr<Asset>> externalAssets;

    void collect(const SceneObject& o) {
        ids[&o] = "o" + std::to_string(ids.size());
        for (auto& c : o.components()) ids[c.get()] = "c" + std::to_string(ids.size());
        for (Transform* ch : o.transform().children()) collect(ch->sceneObject());
    }

    json ref(Object* o) {
        if (!o) return nullptr;
        auto it = ids.find(o);
        if (it != ids.end()) return json{{"ref", it->second}};
        external.push_back(o);
        return json{{"ext", external.size() - 1}};
    }

    json value(const TypeInfo& t, void* storage) {
        switch (t.kind) {
            case TypeKind::Bool: return *static_cast<bool*>(storage);
            case TypeKind::Int: return *static_cast<int*>(storage);
            case TypeKind::Float: {
                // JSON has no infinity (the library would write null): "no limit" fields such as a
                // joint's break force are written as a word the reader knows.
                float f = *static_cast<float*>(storage);
                if (std::isinf(f)) return f > 0 ? "Infinity" : "-Infinity";
                return f;
            }
            case TypeKind::String: return *static_cast<std::string*>(storage);
            case TypeKind::Vector2: { auto& v = *static_cast<Vector2*>(storage); return json::array({v.x, v.y}); }
            case TypeKind::Vector3: { auto& v = *static_cast<Vector3*>(storage); return json::array({v.x, v.y, v.z}); }
            case TypeKind::Vector4: { auto& v = *static_cast<Vector4*>(storage); return json::array({v.x, v.y, v.z, v.w}); }
            case TypeKind::Quaternion: { auto& q = *static_cast<Quaternion*>(storage); return json{{"quat", json::array({q.x, q.y, q.z, q.w})}}; }
            case TypeKind::Color: { auto& c = *static_cast<Color*>(storage); return json::array({c.r, c.g, c.b, c.a}); }
            case TypeKind::Curve: {
                json keys = json::array();
                for (auto& k : static_cast<AnimationCurve*>(storage)->keys)
                    keys.push_back(json::array({k.time, k.value, k.inTangent, k.outTangent}));
                return keys;
            }
            case TypeKind::Enum: return t.getEnum(storage);
            case TypeKind::List: {
                json a = json::array();
                for (std::size_t i = 0, n = t.listSize(storage); i < n; ++i) a.push_back(value(*t.element, t.listAt(storage, i)));
                return a;
            }
            case TypeKind::Record: {
                json r = json::object();
                std::vector<const FieldInfo*> fs;
                t.record()->allFields(fs);
                for (auto* f : fs) r[f->name] = value(*f->type, f->ptr(storage));
                return r;
            }
            case TypeKind::ObjectRef:
            case TypeKind::TransformRef:
            case TypeKind::ComponentRef: {
                Object* o = t.getRef(storage);
                if (t.kind == TypeKind::TransformRef && o) o = &static_cast<Transform*>(o)->sceneObject();
                return ref(o);
            }
            case TypeKind::Asset: {
                auto a = t.getAsset(storage);
                if (!a) return nullptr;
                externalAssets.push_back(a);
                return json{{"extAsset", externalAssets.size() - 1}};
            }
            case TypeKind::Event: {
                json calls = json::array();
                for (auto& pc : t.event(storage)->calls) {
                    json c = {{"target", ref(pc.target.get())}, {"op", pc.op}};
                    if (!pc.component.empty()) c["component"] = pc.component;
                    if (pc.hasArg) {
                        switch (argKind(pc.arg)) {
                            case ArgKind::Bool: c["arg"] = std::get<bool>(pc.arg); break;
                            case ArgKind::Int: c["arg"] = std::get<int>(pc.arg); break;
                            case ArgKind::Float: c["arg"] = std::get<float>(pc.arg); break;
                            case ArgKind::String: c["arg"] = std::get<std::string>(pc.arg); break;
                            case ArgKind::Object: c["arg"] = ref(std::get<Ref<Object>>(pc.arg).get()); break;
                            case ArgKind::None: break;
                        }
                    }
                    calls.push_back(std::move(c));
                }
                return calls;
            }
        }
        return nullptr;
    }

    json object(const SceneObject& o) {
        json d;
        d["name"] = o.name();
        d["id"] = ids[&o];
        d["tag"] = o.tag();
        d["layer"] = o.layer();
        d["active"] = o.activeSelf();
        const Transform& t = o.transform();
        d["position"] = json::array({t.localPosition().x, t.localPosition().y, t.localPosition().z});
        auto& q = t.localRotation();
        d["rotation"] = json{{"quat", json::array({q.x, q.y, q.z, q.w})}};
        d["scale"] = json::array({t.localScale().x, t.localScale().y, t.localScale().z});
        json comps = json::array();
        for (auto& c : o.components()) {
            if (c.get() == &o.transform() || c->destroyRequested()) continue;
            json cd;
            cd["type"] = c->classInfo().name;
            cd["id"] = ids[c.get()];
            if (auto* b = dynamic_cast<Behaviour*>(c.get())) cd["enabled"] = b->enabled();
            std::vector<const FieldInfo*> fs;
            c->classInfo().allFields(fs);
            for (auto* f : fs) cd[f->name] = value(*f->type, f->ptr(static_cast<Object*>(c.get())));
            comps.push_back(std::move(cd));
        }
        d["components"] = std::move(comps);
        json children = json::array();
        for (Transform* ch : t.children())
            if (!ch->sceneObject().destroyRequested()) children.push_back(object(ch->sceneObject()));
        d["children"] = std::move(children);
        return d;
    }
};

SceneObject* instantiateDef(World& w, const json& def, const std::string& file, Transform* parent,
                            const Vector3* pos, const Quaternion* rot, Writer* writer) {
    std::vector<std::string> errors;
    Builder b;
    b.world = &w;
    b.errors = &errors;
    if (writer) {
        b.external = writer->external;
        b.externalAssets = writer->externalAssets;
    }
    Scope* scope = b.newScope();
    SceneObject* o = nullptr;
    try {
        o = b.buildObject(def, nullptr, scope, file, "");
        b.finish();
    } catch (const json::exception& e) {
        errors.push_back(file + ": " + e.what());
    }
    if (!o || !errors.empty()) {
        for (auto& e : errors) log::error(e);
        discardObjects(w, b.roots);
        return nullptr;
    }
    if (parent) o->transform().setParent(parent, false);
    if (pos) o->transform().setPosition(*pos);
    if (rot) o->transform().setRotation(*rot);
    w.goLive(*o);
    return o;
}

}  // namespace

// ------------------------------------------------------------------ public

std::shared_ptr<Template> loadTemplate(std::string_view name) {
    std::string path(name);
    if (path.find('/') == std::string::npos && path.find('.') == std::string::npos) path = "templates/" + path + ".json";
    std::string error;
    auto a = std::dynamic_pointer_cast<Template>(assets::load(Template::staticClass(), path, error));
    if (!a) log::error("template \"" + std::string(name) + "\": " + error);
    return a;
}

SceneObject* instantiate(const Template& t, Transform* parent) {
    if (!t.data) return nullptr;
    return instantiateDef(World::current(), t.data->root, t.data->file, parent, nullptr, nullptr, nullptr);
}

SceneObject* instantiate(const Template& t, const Vector3& position, const Quaternion& rotation, Transform* parent) {
    if (!t.data) return nullptr;
    return instantiateDef(World::current(), t.data->root, t.data->file, parent, &position, &rotation, nullptr);
}

SceneObject* instantiate(const SceneObject& original, Transform* parent) {
    Writer w;
    w.collect(original);
    json def = w.object(original);
    return instantiateDef(original.world(), def, "copy of " + original.path(), parent, nullptr, nullptr, &w);
}

SceneObject* instantiate(const SceneObject& original, const Vector3& position, const Quaternion& rotation,
                         Transform* parent) {
    Writer w;
    w.collect(original);
    json def = w.object(original);
    return instantiateDef(original.world(), def, "copy of " + original.path(), parent, &position, &rotation, &w);
}

namespace assets {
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
            if (!b.readValue(*f->type, f->ptr(static_cast<Asset*>(a.get())), it.value(), scope, why))
                errors.push_back(file.string() + ": " + cls.name + "." + it.key() + ": " + why);
        } catch (const json::exception& e) {
            errors.push_back(file.string() + ": " + cls.name + "." + it.key() + ": " + e.what());
        }
    }
    if (!errors.empty()) {
        error = errors.front();
        for (std::size_t i = 1; i < errors.size(); ++i) error += "\n" + errors[i];
        return nullptr;
    }
    return a;
}
}  // namespace assets

namespace sceneio {

bool isSceneName(std::string_view name) {
    if (name.empty() || name.size() > 64 || name.front() == ' ') return false;
    return std::all_of(name.begin(), name.end(), [](char c) {
        return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') || c == '_' || c == '-' || c == ' ';
    });
}

std::filesystem::path sceneFile(std::string_view name) {
    return assetsDir() / "scenes" / (std::string(name) + ".scene.json");
}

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
    Scope* scope = b.newScope();
    // The builder checks each value's type before reading it; this catches what a check missed,
    // so bad data is still a load error naming the file, never a crash.
    try {
        for (auto& def : doc["objects"]) b.buildObject(def, nullptr, scope, file, "");
        b.finish();
    } catch (const json::exception& e) {
        r.errors.push_back(file + ": " + e.what());
    }
    r.roots = b.roots;
    return r;
}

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

std::vector<std::string> checkProject() {
    std::vector<std::string> problems;
    auto project = Project::shared();
    {
        World w;
        std::vector<std::filesystem::path> files;
        for (auto& name : project->buildList) files.push_back(sceneFile(name));
        std::error_code ec;
        // Scenes outside the build list (demos, test rooms) are checked too.
        for (auto& entry : std::filesystem::directory_iterator(assetsDir() / "scenes", ec))
            if (entry.path().string().ends_with(".scene.json") &&
                std::find(files.begin(), files.end(), entry.path()) == files.end())
                files.push_back(entry.path());
        for (auto& file : files) {
            auto r = buildScene(w, file);
            problems.insert(problems.end(), r.errors.begin(), r.errors.end());
            discard(w, r);
        }
        for (auto& entry : std::filesystem::directory_iterator(assetsDir() / "templates", ec)) {
            if (entry.path().extension() != ".json") continue;
            auto name = entry.path().stem().string();
            // A template is checked as a one-object scene.
            auto r = buildSceneText(w, "{\"objects\": [{\"template\": \"" + name + "\"}]}", entry.path().string());
            problems.insert(problems.end(), r.errors.begin(), r.errors.end());
            discard(w, r);
        }
    }
    return problems;
}

}  // namespace sceneio
}  // namespace engine
