/*
 * Turns JSON text into animation clips, checking it strictly and reporting the first problem with
 * the place where it was found. The asset loader, registered at static initialisation, reads a
 * file and calls AnimationClip::parse, which hands the parsed document to parseClip;
 * parseClipValue enters at that same point with JSON that is already parsed. For each curve,
 * parseProperty first decides what is animated, then the keys are read and given tangents that
 * suit the interpolation. Any failure returns null and leaves a message in the caller's error
 * string, so a half-built clip never gets out.
 */
#include "engine/anim/AnimationClip.h"

#include <cmath>
#include <fstream>
#include <limits>
#include <nlohmann/json.hpp>
#include <sstream>

namespace engine {

NL_REGISTER(AnimationClip) {}

using json = nlohmann::json;

namespace {

// Accepts both spellings, so "y" and "g" both give 1. Anything else, the empty string included,
// gives -2, which callers recognise by its being negative.
int subIndex(std::string_view s) {
    if (s == "x" || s == "r") return 0;
    if (s == "y" || s == "g") return 1;
    if (s == "z" || s == "b") return 2;
    if (s == "w" || s == "a") return 3;
    return -2;
}

// Splits "rotation.y", "Light.intensity", "Light.color.r" into the curve's binding.
bool parseProperty(ClipCurve& c, std::string& why) {
    // Only the first dot splits here: "Light.color.r" gives head "Light" and rest "color.r", and
    // the rest is split again further down.
    const std::string& p = c.property;
    auto dot = p.find('.');
    std::string head = p.substr(0, dot);
    std::string rest = dot == std::string::npos ? std::string() : p.substr(dot + 1);
    if (head == "active" && rest.empty()) {
        c.kind = ClipProperty::Active;
        // An on/off state has nothing between its values, so the curve is stepped whatever
        // interpolation the file asks for.
        c.stepped = true;
        return true;
    }
    if (head == "position" || head == "localPosition" || head == "rotation" || head == "localEulerAngles" ||
        head == "localRotation" || head == "scale" || head == "localScale") {
        c.kind = head == "position" || head == "localPosition" ? ClipProperty::Position
                 : head == "scale" || head == "localScale"     ? ClipProperty::Scale
                                                                : ClipProperty::Rotation;
        c.sub = subIndex(rest);
        // Transform curves animate one number each, so a bare "position" (-2) is refused, and so
        // is "rotation.w" (3): rotation takes x, y and z only.
        if (c.sub < 0 || c.sub > 2) {
            why = "\"" + p + "\": name the component, as in \"" + head + ".x\"";
            return false;
        }
        return true;
    }
    if (rest.empty()) {
        why = "\"" + p + "\" is not a property (use position.x, rotation.y, scale.z, active or Class.field)";
        return false;
    }
    c.component = head;
    // For "Light.color.r" the field becomes "color" and sub 0. Whether the class and field exist
    // is not checked here, so a misspelled one still parses.
    auto dot2 = rest.find('.');
    c.field = rest.substr(0, dot2);
    if (dot2 != std::string::npos) {
        c.sub = subIndex(rest.substr(dot2 + 1));
        if (c.sub < 0) {
            why = "\"" + p + "\": \"" + rest.substr(dot2 + 1) + "\" is not a component (x, y, z, w or r, g, b, a)";
            return false;
        }
    }
    // This depends on sub being negative when no component letter was given; "Light.enabled" then
    // becomes a stepped on/off curve.
    if (c.field == "enabled" && c.sub < 0) {
        c.kind = ClipProperty::Enabled;
        c.stepped = true;
    } else {
        c.kind = ClipProperty::Field;
    }
    return true;
}

std::shared_ptr<AnimationClip> parseClip(const json& doc, const std::string& label, std::string& error) {
    // Writes the message and returns the null result in one go, so every check can be a single
    // return statement.
    auto fail = [&](const std::string& where, const std::string& what) -> std::shared_ptr<AnimationClip> {
        error = label + ": " + where + ": " + what;
        return nullptr;
    };
    if (!doc.is_object()) return fail("clip", "expected {\"length\": s, \"curves\": [...], \"events\": [...]}");
    // Refusing unknown keys makes a typing slip such as "lenght" an error instead of a setting
    // that is silently ignored. A new top-level field has to be added to this list as well.
    for (auto it = doc.begin(); it != doc.end(); ++it)
        if (it.key() != "length" && it.key() != "loop" && it.key() != "curves" && it.key() != "events" &&
            it.key() != "name")
            return fail(it.key(), "unknown field (a clip has length, loop, curves and events)");
    auto clip = std::make_shared<AnimationClip>();
    clip->name = doc.value("name", label);
    // The latest time seen in any curve or event; it becomes the clip's length when the file gives
    // none.
    float lastKey = 0;
    if (doc.contains("loop")) {
        if (!doc["loop"].is_boolean()) return fail("loop", "expected true or false");
        clip->loop = doc["loop"].get<bool>();
    }
    if (doc.contains("curves")) {
        const json& cs = doc["curves"];
        if (!cs.is_array()) return fail("curves", "expected a list of curves");
        for (std::size_t i = 0; i < cs.size(); ++i) {
            const json& cj = cs[i];
            std::string where = "curves[" + std::to_string(i) + "]";
            if (!cj.is_object() || !cj.contains("property") || !cj["property"].is_string() || !cj.contains("keys"))
                return fail(where, "expected {\"path\": \"A/B\", \"property\": name, \"keys\": [[t, v], ...]}");
            ClipCurve c;
            c.property = cj["property"].get<std::string>();
            if (cj.contains("path")) {
                if (!cj["path"].is_string()) return fail(where + ".path", "expected a path of names, \"A/B\"");
                c.path = cj["path"].get<std::string>();
            }
            std::string why;
            if (!parseProperty(c, why)) return fail(where + ".property", why);
            std::string interp = cj.value("interpolation", std::string("linear"));
            if (interp != "linear" && interp != "smooth" && interp != "constant")
                return fail(where + ".interpolation", "expected \"linear\", \"smooth\" or \"constant\"");
            // Only ever switches stepping on: parseProperty may have set it already for active or
            // enabled, and "linear" must not undo that.
            if (interp == "constant") c.stepped = true;
            const json& ks = cj["keys"];
            if (!ks.is_array() || ks.empty()) return fail(where + ".keys", "expected a non-empty list of keys");
            std::vector<Keyframe> keys;
            // One key with "in" or "out" sets this for the whole curve, which turns off the
            // computed slopes for all its keys, including those that gave none.
            bool explicitTangents = false;
            for (std::size_t k = 0; k < ks.size(); ++k) {
                const json& kj = ks[k];
                std::string kw = where + ".keys[" + std::to_string(k) + "]";
                Keyframe key;
                if (kj.is_array() && kj.size() == 2 && kj[0].is_number() && kj[1].is_number()) {
                    key.time = kj[0].get<float>();
                    key.value = kj[1].get<float>();
                } else if (kj.is_object() && kj.contains("t") && kj.contains("v") && kj["t"].is_number() &&
                           kj["v"].is_number()) {
                    key.time = kj["t"].get<float>();
                    key.value = kj["v"].get<float>();
                    // A key that names only one side gets slope 0 on the other.
                    if (kj.contains("in") || kj.contains("out")) {
                        explicitTangents = true;
                        key.inTangent = kj.value("in", 0.f);
                        key.outTangent = kj.value("out", 0.f);
                    }
                } else {
                    return fail(kw, "expected [time, value] or {\"t\": time, \"v\": value, \"in\": slope, \"out\": slope}");
                }
                // JSON has no infinity, but a number such as 1e39 is valid there and too large for
                // a float, hence the check after conversion.
                if (!std::isfinite(key.time) || !std::isfinite(key.value) || key.time < 0)
                    return fail(kw, "time must be a finite number of seconds from 0, value finite");
                // Strictly increasing, so two keys at 0.5 are refused. The slope computation below
                // divides by the time between neighbours and relies on this, as does taking the
                // last key as the latest.
                if (!keys.empty() && key.time <= keys.back().time)
                    return fail(kw, "keys must be in increasing time order");
                keys.push_back(key);
            }
            // Has to come before the branches below, which may empty or move the keys.
            lastKey = std::max(lastKey, keys.back().time);
            if (c.stepped) {
                // An infinite tangent marks a value that is held until the next key. It replaces
                // any "in" and "out" the file gave.
                for (auto& k : keys) k.inTangent = k.outTangent = std::numeric_limits<float>::infinity();
            } else if (interp == "smooth" && !explicitTangents) {
                for (auto& k : keys) c.curve.addKey(k.time, k.value);
                // The curve was filled through addKey, so the list is emptied to stop the
                // assignment below from replacing it.
                keys.clear();
            } else if (!explicitTangents) {
                // Each segment's slope goes to both of its ends, which makes it straight. Keys [0,
                // 0], [0.5, 2], [1, 1] give slopes 4 and -2, so the middle key has in 4 and out
                // -2. A single key skips the loop and keeps its default tangents.
                for (std::size_t k = 0; k + 1 < keys.size(); ++k) {
                    float slope = (keys[k + 1].value - keys[k].value) / (keys[k + 1].time - keys[k].time);
                    keys[k].outTangent = slope;
                    keys[k + 1].inTangent = slope;
                }
            }
            if (!keys.empty()) c.curve = AnimationCurve(std::move(keys));
            clip->curves.push_back(std::move(c));
        }
    }
    if (doc.contains("events")) {
        const json& es = doc["events"];
        if (!es.is_array()) return fail("events", "expected a list of {\"time\", \"op\", \"arg\"}");
        for (std::size_t i = 0; i < es.size(); ++i) {
            const json& ej = es[i];
            std::string where = "events[" + std::to_string(i) + "]";
            if (!ej.is_object() || !ej.contains("op") || !ej["op"].is_string() || !ej.contains("time") ||
                !ej["time"].is_number())
                return fail(where, "expected {\"time\": seconds, \"op\": operation, \"arg\": value}");
            ClipEvent e;
            e.time = ej["time"].get<float>();
            e.op = ej["op"].get<std::string>();
            if (!std::isfinite(e.time) || e.time < 0) return fail(where + ".time", "expected seconds from 0");
            if (ej.contains("arg")) {
                const json& a = ej["arg"];
                // The integer test must precede the general number test, which is also true for
                // integers: 3 is stored as an int and 3.0 as a float. A null counts as no
                // argument.
                if (a.is_boolean()) e.arg = a.get<bool>();
                else if (a.is_number_integer()) e.arg = a.get<int>();
                else if (a.is_number()) e.arg = a.get<float>();
                else if (a.is_string()) e.arg = a.get<std::string>();
                else if (!a.is_null()) return fail(where + ".arg", "expected a bool, number or text");
            }
            lastKey = std::max(lastKey, e.time);
            clip->events.push_back(std::move(e));
        }
        // Unlike keys, events may be listed in any order. The stable sort keeps the file's order
        // for events that share a time.
        std::stable_sort(clip->events.begin(), clip->events.end(),
                         [](const ClipEvent& a, const ClipEvent& b) { return a.time < b.time; });
    }
    if (doc.contains("length")) {
        // Written as a negated comparison so that NaN fails too. A length of 0 is accepted, and
        // one shorter than the last key does not trim the curves.
        if (!doc["length"].is_number() || !(doc["length"].get<float>() >= 0) ||
            !std::isfinite(doc["length"].get<float>()))
            return fail("length", "expected seconds (a number from 0)");
        clip->length = doc["length"].get<float>();
    } else {
        // With keys ending at 1.0 and an event at 1.5 the length is 1.5; a clip with neither gets
        // 0.
        clip->length = lastKey;
    }
    return clip;
}

}  // namespace

// The pointer must refer to a live nlohmann::json object: the cast cannot check it, and it is
// dereferenced at once. Taking void* lets the declaration do without the JSON type.
std::shared_ptr<AnimationClip> anim::detail::parseClipValue(const void* j, const std::string& label, std::string& error) {
    return parseClip(*static_cast<const json*>(j), label, error);
}

std::shared_ptr<AnimationClip> AnimationClip::parse(std::string_view text, const std::string& label, std::string& error) {
    // The false turns exceptions off, so malformed text comes back as a discarded value, tested
    // next.
    json doc = json::parse(text, nullptr, false);
    if (doc.is_discarded()) {
        error = label + ": not valid JSON";
        return nullptr;
    }
    return parseClip(doc, label, error);
}

namespace {
// Nothing reads the flag; its initialiser exists to run the registration during static
// initialisation.
[[maybe_unused]] const bool g_loader = [] {
    assets::registerLoader(AnimationClip::staticClass(),
                           [](const std::filesystem::path& file, std::string& error) -> std::shared_ptr<Asset> {
                               std::string text;
                               if (!assets::readText(file, text, error)) return nullptr;
                               auto c = AnimationClip::parse(text, file.string(), error);
                               // The path served as the label, so a name equal to it means the
                               // file gave none. Taking the stem twice drops a double extension:
                               // "Open.clip.json" becomes "Open".
                               if (c && c->name == file.string()) c->name = file.stem().stem().string();
                               return c;
                           });
    return true;
}();
}  // namespace

}  // namespace engine
