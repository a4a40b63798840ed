/*
 * Resolves textual paths to live values in the world and logs them at a fixed period of game time.
 * Parsing checks just the form of the paths; each is looked up again by name whenever it is read,
 * so no object pointers are kept between ticks. A lookup tries the path as an object with a
 * transform value first, then as a component with a reflected field. The start-up check and the
 * periodic logging share that lookup: the first treats a failure as an error, the second prints a
 * placeholder.
 */
#include "Watch.h"

#include <cstdio>

#include "engine/core/Log.h"
#include "engine/core/Reflection.h"
#include "engine/core/SceneObject.h"
#include "engine/core/World.h"
#include "engine/physics/Rigidbody.h"

using namespace engine;

namespace {

// The format must take exactly one double; output beyond 63 characters is cut.
std::string fmt(const char* f, double a) {
    char b[64];
    std::snprintf(b, sizeof b, f, a);
    return b;
}
std::string vec(std::initializer_list<float> v) {
    std::string s = "(";
    bool first = true;
    for (float x : v) {
        if (!first) s += ", ";
        s += fmt("%.2f", x);
        first = false;
    }
    return s + ")";
}

// Returns false for an unknown name and leaves `out` alone, so the caller can word the error.
bool transformValue(const Transform& t, const std::string& field, std::string& out) {
    auto v3 = [](const Vector3& v) { return vec({v.x, v.y, v.z}); };
    if (field == "position") out = v3(t.position());
    else if (field == "localPosition") out = v3(t.localPosition());
    else if (field == "eulerAngles") out = v3(t.eulerAngles());
    else if (field == "localEulerAngles") out = v3(t.localEulerAngles());
    else if (field == "localScale") out = v3(t.localScale());
    else return false;
    return true;
}

// `p` must point at storage of the type that `type.kind` names, since the casts check nothing.
// Kinds without a case return false, which the caller reports as a field that cannot be shown.
bool fieldValue(const TypeInfo& type, void* p, std::string& out) {
    switch (type.kind) {
    case TypeKind::Bool: out = *static_cast<bool*>(p) ? "true" : "false"; return true;
    case TypeKind::Int: out = std::to_string(*static_cast<int*>(p)); return true;
    case TypeKind::Float: out = fmt("%.2f", *static_cast<float*>(p)); return true;
    case TypeKind::String: out = "\"" + *static_cast<std::string*>(p) + "\""; return true;
    case TypeKind::Vector2: {
        auto& v = *static_cast<Vector2*>(p);
        out = vec({v.x, v.y});
        return true;
    }
    case TypeKind::Vector3: {
        auto& v = *static_cast<Vector3*>(p);
        out = vec({v.x, v.y, v.z});
        return true;
    }
    case TypeKind::Vector4: {
        auto& v = *static_cast<Vector4*>(p);
        out = vec({v.x, v.y, v.z, v.w});
        return true;
    }
    case TypeKind::Quaternion: {
        auto& q = *static_cast<Quaternion*>(p);
        out = vec({q.x, q.y, q.z, q.w});
        return true;
    }
    case TypeKind::Color: {
        auto& c = *static_cast<Color*>(p);
        out = vec({c.r, c.g, c.b, c.a});
        return true;
    }
    case TypeKind::Enum: {
        int v = type.getEnum(p);
        // A value with no matching name is shown as its number instead of failing.
        for (auto& [name, value] : type.enumValues)
            if (value == v) return out = name, true;
        out = std::to_string(v);
        return true;
    }
    case TypeKind::ObjectRef:
    case TypeKind::TransformRef:
    case TypeKind::ComponentRef: {
        // References are shown just as set or none; a type without a getRef accessor shows as
        // none.
        Object* o = type.getRef ? type.getRef(p) : nullptr;
        out = o ? "set" : "none";
        return true;
    }
    case TypeKind::List: out = "[" + std::to_string(type.listSize(p)) + " items]"; return true;
    default: return false;
    }
}

// Active objects a name or path names. A level may rename the player's rig after the body
// inside it ("Player" holding "Player"), so every match is a candidate.
std::vector<SceneObject*> candidates(World& world, const std::string& path) {
    std::vector<SceneObject*> out;
    // With a slash, the world's own path lookup decides and gives at most one object. A bare name
    // is compared with every object, and several may match. The returned pointers are borrowed
    // from the world.
    if (path.find('/') != std::string::npos) {
        if (SceneObject* o = world.find(path)) out.push_back(o);
        return out;
    }
    for (auto& o : world.objects())
        if (o->activeInHierarchy() && o->name() == path) out.push_back(o.get());
    return out;
}

}  // namespace

bool Watch::parse(const std::string& list, std::string& error) {
    std::size_t start = 0;
    // The comparison is <= so that a trailing comma is caught: for "a.b," the last pass starts at
    // 4, the list's length, finds an empty entry and fails. An empty list fails the same way.
    while (start <= list.size()) {
        std::size_t comma = list.find(',', start);
        std::string p = list.substr(start, comma == std::string::npos ? std::string::npos : comma - start);
        // Splits at the last dot, so an object name may contain dots itself. A dot at either end
        // would leave the object or the field empty.
        auto dot = p.rfind('.');
        if (p.empty() || dot == std::string::npos || dot == 0 || dot + 1 == p.size()) {
            error = "--watch needs PATH.FIELD[,PATH.FIELD...], not \"" + p + "\"";
            return false;
        }
        paths_.push_back(p);
        if (comma == std::string::npos) break;
        start = comma + 1;
    }
    return true;
}

bool Watch::read(World& world, const std::string& path, std::string& value, std::string& error) {
    auto dot = path.rfind('.');
    std::string objectPath = path.substr(0, dot), field = path.substr(dot + 1);
    // OBJECT.FIELD: a transform value of the object (of the one that moves, when several bear the name).
    if (auto objects = candidates(world, objectPath); !objects.empty()) {
        SceneObject* o = objects.front();
        for (SceneObject* c : objects)
            if (c->getComponent<Rigidbody>()) {
                o = c;
                break;
            }
        if (transformValue(o->transform(), field, value)) return true;
        error = "--watch " + path + ": \"" + field +
                "\" is not a transform value (position, localPosition, eulerAngles, localEulerAngles, localScale); "
                "a component's field is OBJECT/Component." + field;
        return false;
    }
    // OBJECT/Component.field.
    auto slash = objectPath.rfind('/');
    // Only the last slash separates the class: "Root/Child/PlayerStats" gives owner "Root/Child"
    // and class "PlayerStats". A leading slash alone leaves no owner name.
    if (slash == std::string::npos || slash == 0) {
        error = "--watch " + path + ": no active object \"" + objectPath + "\"";
        return false;
    }
    std::string ownerPath = objectPath.substr(0, slash), className = objectPath.substr(slash + 1);
    auto owners = candidates(world, ownerPath);
    if (owners.empty()) {
        error = "--watch " + path + ": no active object \"" + ownerPath + "\" (nor \"" + objectPath + "\")";
        return false;
    }
    // Looking the class up by itself lets the message tell a misspelt class from an object that
    // lacks the component.
    if (!reflection::find(className)) {
        error = "--watch " + path + ": \"" + className + "\" is neither a child of \"" + ownerPath +
                "\" nor a component class";
        return false;
    }
    Component* c = nullptr;
    // The assignment inside the condition is intended: the first owner that has the component
    // wins.
    for (SceneObject* o : owners)
        if ((c = o->getComponent(className))) break;
    if (!c) {
        error = "--watch " + path + ": \"" + ownerPath + "\" has no " + className;
        return false;
    }
    // Velocity is read through the body's accessor, ahead of the search through registered fields.
    if (auto* rb = dynamic_cast<Rigidbody*>(c); rb && field == "velocity") {
        Vector3 v = rb->velocity();
        value = vec({v.x, v.y, v.z});
        return true;
    }
    std::vector<const FieldInfo*> fields;
    c->classInfo().allFields(fields);
    for (const FieldInfo* f : fields)
        if (f->name == field) {
            if (fieldValue(*f->type, f->ptr(static_cast<Object*>(c)), value)) return true;
            error = "--watch " + path + ": the field \"" + field + "\" cannot be shown";
            return false;
        }
    error = "--watch " + path + ": " + className + " has no field \"" + field + "\"";
    return false;
}

bool Watch::check(World& world, std::string& error) const {
    std::string value;
    for (const std::string& p : paths_)
        if (!read(world, p, value, error)) return false;
    return true;
}

void Watch::tick(World& world) {
    double t = world.clock().time;
    // The small tolerance stops a clock that lands just under the mark through rounding from
    // delaying the line by a frame. next_ starts at 0, so the first tick logs at once.
    if (paths_.empty() || t + 1e-6 < next_) return;
    // One line per period, however many periods a long frame skipped.
    while (next_ <= t + 1e-6) next_ += every;
    for (const std::string& p : paths_) {
        std::string value, error;
        // An object may vanish after the start-up check, for instance on a scene change. The path
        // stays listed, so its value shows again once the name resolves.
        if (!read(world, p, value, error)) value = "(gone)";
        log::info(fmt("watch %.2f s ", t) + p + " = " + value);
    }
}
