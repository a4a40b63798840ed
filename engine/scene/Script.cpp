/*
 * Turns a JSON list into timed events and plays them against a running world. Parsing checks the
 * fields of each event up front, so that playing can read them without testing their types again.
 * On every call, apply scans the list, marks what is due as done, and then writes the log line,
 * calls the operation and feeds the input, in that order. Object paths are looked up when an event
 * fires, not when the script is read, so an event may name something that appears later.
 */
#include "engine/scene/Script.h"

#include <algorithm>
#include <fstream>
#include <nlohmann/json.hpp>
#include <sstream>

#include "engine/core/JsonValues.h"
#include "engine/core/Log.h"
#include "engine/core/World.h"
#include "engine/input/ScriptInput.h"

namespace engine {

using json = nlohmann::json;

// After parsing, exactly one of at and frame is 0 or more; the other stays -1. apply tells the two
// kinds apart by the sign of at.
struct Script::Event {
    double at = -1;
    long frame = -1;
    json body;
    std::string label;
    bool done = false;
};

bool Script::load(const std::filesystem::path& file, std::string& error) {
    std::ifstream in(file);
    if (!in) {
        error = file.string() + ": cannot be read";
        return false;
    }
    std::stringstream ss;
    ss << in.rdbuf();
    return parse(ss.str(), file.string(), error);
}

namespace {
// An operation's argument: what argFromJson turns into an Arg.
bool checkArg(const json& v) {
    int i;
    float f;
    if (v.is_null() || v.is_boolean() || v.is_string()) return true;
    // An integer that does not fit an int may still pass as a float, the same fallback argFromJson
    // takes.
    if (v.is_number_integer()) return jsonv::toInt(v, i) || jsonv::toFloat(v, f);
    if (v.is_number()) return jsonv::toFloat(v, f);
    return v.is_object() && v.size() == 1 && jsonv::stringAt(v, "object");
}

// Guards the unchecked string reads in apply and argFromJson: a wrong type there would throw in
// the middle of a run.
bool checkCall(const json& e, std::string& why) {
    for (const char* f : {"op", "object", "component", "log"})
        if (e.contains(f) && !e[f].is_string()) {
            why = std::string("\"") + f + "\" must be a string";
            return false;
        }
    if (e.contains("arg") && !checkArg(e["arg"])) {
        why = "\"arg\" must be true/false, a number that fits a float, a string or {\"object\": path}";
        return false;
    }
    return true;
}
}  // namespace

bool Script::parse(std::string_view text, std::string_view label, std::string& error) {
    json doc;
    try {
        doc = json::parse(text);
    } catch (const json::exception& e) {
        error = std::string(label) + ": " + e.what();
        return false;
    }
    if (!doc.is_array()) {
        error = std::string(label) + ": a script is a list of events";
        return false;
    }
    // A text that is not JSON or not a list has returned by now, leaving the previously parsed
    // events in place.
    events_.clear();
    for (std::size_t i = 0; i < doc.size(); ++i) {
        const json& e = doc[i];
        std::string where = std::string(label) + ": event " + std::to_string(i);
        if (!e.is_object()) {
            error = where + ": expected an object";
            return false;
        }
        auto ev = std::make_shared<Event>();
        ev->label = where;
        // When an event has both fields, "at" wins and "frame" is not looked at.
        if (e.contains("at")) {
            if (!jsonv::toDouble(e["at"], ev->at) || ev->at < 0) {
                error = where + ": \"at\" must be a number of seconds >= 0";
                return false;
            }
        } else if (e.contains("frame")) {
            int frame = -1;
            // The integer test also turns down 30.0, which JSON reads as a floating-point number.
            if (!jsonv::toInt(e["frame"], frame) || frame < 0 || !e["frame"].is_number_integer()) {
                error = where + ": \"frame\" must be a whole number >= 0";
                return false;
            }
            ev->frame = frame;
        } else {
            error = where + ": needs \"at\" (seconds) or \"frame\"";
            return false;
        }
        bool isInput = input::hasScriptInput(e);
        if (!e.contains("op") && !e.contains("log") && !isInput) {
            error = where + ": needs \"op\", \"log\" or an input field (\"key\", \"pointer\", \"mouse\", \"touch\", "
                            "\"gamepad\", \"joystick\", \"button\", \"axis\", \"text\"...)";
            return false;
        }
        if (e.contains("op") && !e.contains("object")) {
            error = where + ": an \"op\" needs the \"object\" path it is called on";
            return false;
        }
        std::string why;
        if (!checkCall(e, why)) {
            error = where + ": " + why;
            return false;
        }
        if (isInput && !input::checkScriptInput(e, why)) {
            error = where + ": " + why;
            return false;
        }
        ev->body = e;
        events_.push_back(std::move(ev));
    }
    return true;
}

namespace {
// The order of the tests picks the type: 2 becomes an int, 2.5 a float, and an integer too large
// for an int a float. An object path is looked up at this moment. Null gives an empty Arg.
Arg argFromJson(const json& v, World& world) {
    if (v.is_boolean()) return v.get<bool>();
    int i = 0;
    float f = 0;
    if (v.is_number_integer() && jsonv::toInt(v, i)) return i;
    if (jsonv::toFloat(v, f)) return f;
    if (v.is_string()) return v.get<std::string>();
    if (v.is_object() && v.contains("object")) return Ref<Object>(world.find(v["object"].get<std::string>()));
    return {};
}

}  // namespace

void Script::apply(World& world, double runTime, std::uint64_t frame) {
    // Every due event in written order; scripts are short, so a scan per frame is cheap.
    for (std::size_t i = 0; i < events_.size(); ++i) {
        if (events_[i]->done) continue;
        Event& ev = *events_[i];
        // The small tolerance absorbs rounding in summed frame times: a clock at 1.4999999995
        // already fires an event set for 1.5.
        bool due = ev.at >= 0 ? runTime + 1e-9 >= ev.at : static_cast<long>(frame) >= ev.frame;
        if (!due) continue;
        // Marked before anything is tried, so an event whose object is missing is reported once
        // and not retried on the next frame.
        ev.done = true;
        const json& e = ev.body;
        if (e.contains("log")) log::info(e["log"].get<std::string>());
        if (e.contains("op")) {
            std::string path = e["object"].get<std::string>();
            SceneObject* o = world.find(path);
            if (!o) {
                log::error(ev.label + ": no active object \"" + path + "\"");
                // Leaves the whole event, so input fields written beside a failed operation are
                // not applied either.
                continue;
            }
            // The object itself is the target if it has the operation. If neither it nor a
            // component has it, the object still goes to callOp.
            Object* target = o;
            if (e.contains("component")) {
                target = o->getComponent(e["component"].get<std::string>());
                if (!target) {
                    log::error(ev.label + ": " + path + " has no " + e["component"].get<std::string>());
                    continue;
                }
            } else if (!o->classInfo().findOp(e["op"].get<std::string>())) {
                // Without a component, the first behaviour that has the operation.
                for (auto& c : o->components())
                    if (c->classInfo().findOp(e["op"].get<std::string>())) {
                        target = c.get();
                        break;
                    }
            }
            reflection::callOp(*target, e["op"].get<std::string>(), e.contains("arg") ? argFromJson(e["arg"], world) : Arg{});
        }
        if (input::hasScriptInput(e)) input::applyScriptInput(e, world);
    }
}


// Counts events that failed to find their target as done, and is true for an empty script.
bool Script::finished() const {
    return std::all_of(events_.begin(), events_.end(), [](const auto& e) { return e->done; });
}

}  // namespace engine
