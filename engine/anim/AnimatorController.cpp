/*
 * Turns controller JSON into an AnimatorController whose cross-references are plain indices
 * instead of names. Parsing runs in dependency order: parameters first, then for each layer its
 * states, its entry and its transitions, because a transition resolves state names and a condition
 * resolves parameter names against what has already been read. A failed check writes the label and
 * the place of the bad value to the error text and returns null, so a half-built controller is
 * dropped. A loader registered during static initialisation connects the parser to the asset
 * system.
 */
#include "engine/anim/AnimatorController.h"

#include <cmath>
#include <fstream>
#include <nlohmann/json.hpp>
#include <sstream>

#include "engine/core/Log.h"

namespace engine {

NL_REGISTER(AnimatorController) {}

using json = nlohmann::json;

// Linear search for the first match, -1 if there is none. parse relies on the -1 in two ways: to
// refuse a duplicate before adding a state, and to refuse an entry or transition naming an unknown
// one.
int AnimatorLayer::findState(std::string_view n) const {
    for (std::size_t i = 0; i < states.size(); ++i)
        if (states[i].name == n) return static_cast<int>(i);
    return -1;
}

// Conditions store the index returned here, so reordering or removing parameters after parsing
// would point them at the wrong ones.
int AnimatorController::findParameter(std::string_view n) const {
    for (std::size_t i = 0; i < parameters.size(); ++i)
        if (parameters[i].name == n) return static_cast<int>(i);
    return -1;
}

// The label prefixes the messages and is the controller's name until a caller sets another. On
// success error keeps whatever it held before.
std::shared_ptr<AnimatorController> AnimatorController::parse(std::string_view text, const std::string& label,
                                                              std::string& error) {
    // With exceptions turned off, a syntax error yields a discarded value instead of a throw, so
    // is_discarded has to be tested before anything reads doc.
    json doc = json::parse(text, nullptr, false);
    // Returns null itself, so a check can report and leave in one statement, with a message such
    // as "label: layers[0].states[2].name: ...".
    auto fail = [&](const std::string& where, const std::string& what) -> std::shared_ptr<AnimatorController> {
        error = label + ": " + where + ": " + what;
        return nullptr;
    };
    if (doc.is_discarded()) {
        error = label + ": not valid JSON";
        return nullptr;
    }
    if (!doc.is_object()) return fail("controller", "expected {\"parameters\": [...], \"layers\": [...]}");
    auto ctl = std::make_shared<AnimatorController>();
    ctl->name = label;

    if (doc.contains("parameters")) {
        const json& ps = doc["parameters"];
        if (!ps.is_array()) return fail("parameters", "expected a list of {\"name\", \"type\", \"default\"}");
        for (std::size_t i = 0; i < ps.size(); ++i) {
            const json& pj = ps[i];
            std::string where = "parameters[" + std::to_string(i) + "]";
            if (!pj.is_object() || !pj.contains("name") || !pj["name"].is_string())
                return fail(where, "expected {\"name\": text, \"type\": \"Float\"|\"Int\"|\"Bool\"|\"Trigger\"}");
            AnimatorParameter p;
            p.name = pj["name"].get<std::string>();
            if (ctl->findParameter(p.name) >= 0) return fail(where + ".name", "a second parameter named \"" + p.name + "\"");
            std::string type = pj.value("type", std::string("Bool"));
            if (type == "Float") p.type = AnimatorParameterType::Float;
            else if (type == "Int") p.type = AnimatorParameterType::Int;
            else if (type == "Bool") p.type = AnimatorParameterType::Bool;
            else if (type == "Trigger") p.type = AnimatorParameterType::Trigger;
            else return fail(where + ".type", "\"" + type + "\" is not Float, Int, Bool or Trigger");
            // The default must fit the type: a Float takes any JSON number, so 1 is fine, while an
            // Int refuses 1.0 because the JSON library stores that as floating point. Without a
            // default the value stays 0 or false.
            if (pj.contains("default")) {
                const json& d = pj["default"];
                if (p.type == AnimatorParameterType::Float && d.is_number()) p.defaultFloat = d.get<float>();
                else if (p.type == AnimatorParameterType::Int && d.is_number_integer()) p.defaultInt = d.get<int>();
                else if ((p.type == AnimatorParameterType::Bool || p.type == AnimatorParameterType::Trigger) &&
                         d.is_boolean())
                    p.defaultBool = d.get<bool>();
                else return fail(where + ".default", "does not fit the type " + type);
            }
            ctl->parameters.push_back(std::move(p));
        }
    }

    if (!doc.contains("layers") || !doc["layers"].is_array() || doc["layers"].empty())
        return fail("layers", "expected a non-empty list of layers");
    const json& ls = doc["layers"];
    for (std::size_t li = 0; li < ls.size(); ++li) {
        const json& lj = ls[li];
        std::string lw = "layers[" + std::to_string(li) + "]";
        // At least one state is required, since a layer without an "entry" starts at index 0 and
        // that index must exist.
        if (!lj.is_object() || !lj.contains("states") || !lj["states"].is_array() || lj["states"].empty())
            return fail(lw, "expected {\"name\", \"entry\", \"states\": [...], \"transitions\": [...]}");
        AnimatorLayer layer;
        layer.name = lj.value("name", li == 0 ? std::string("Base Layer") : "Layer " + std::to_string(li));
        if (lj.contains("weight")) {
            if (!lj["weight"].is_number()) return fail(lw + ".weight", "expected a number 0..1");
            layer.weight = std::clamp(lj["weight"].get<float>(), 0.f, 1.f);
        }
        const json& ss = lj["states"];
        for (std::size_t si = 0; si < ss.size(); ++si) {
            const json& sj = ss[si];
            std::string sw = lw + ".states[" + std::to_string(si) + "]";
            if (!sj.is_object() || !sj.contains("name") || !sj["name"].is_string())
                return fail(sw, "expected {\"name\": text, \"clip\": path or clip, \"speed\": 1, \"loop\": bool}");
            AnimatorState st;
            st.name = sj["name"].get<std::string>();
            // Transitions use this text to mean "from any state", so a state of that name could
            // not be told apart as a source.
            if (st.name == "Any State") return fail(sw + ".name", "\"Any State\" is reserved for transitions");
            if (layer.findState(st.name) >= 0) return fail(sw + ".name", "a second state named \"" + st.name + "\"");
            if (sj.contains("clip") && !sj["clip"].is_null()) {
                const json& cj = sj["clip"];
                if (cj.is_string()) {
                    std::string why;
                    // The cast gives null both for a null result and for an asset that is not an
                    // AnimationClip, so one check covers the two.
                    st.clip = std::dynamic_pointer_cast<AnimationClip>(
                        assets::load(AnimationClip::staticClass(), cj.get<std::string>(), why));
                    if (!st.clip) return fail(sw + ".clip", why);
                } else if (cj.is_object()) {
                    std::string why;
                    // The label passed in already carries the clip's place, so the message that
                    // comes back is handed on unchanged rather than through fail.
                    st.clip = anim::detail::parseClipValue(&cj, label + " (" + sw + ".clip)", why);
                    if (!st.clip) {
                        error = why;
                        return nullptr;
                    }
                    st.clip->name = st.name;
                } else {
                    return fail(sw + ".clip", "expected a clip path or an inline clip");
                }
            }
            if (sj.contains("speed")) {
                // Finiteness is tested after conversion to float, so a value such as 1e39, valid
                // as a double, is refused too. Zero and negative speeds pass.
                if (!sj["speed"].is_number() || !std::isfinite(sj["speed"].get<float>()))
                    return fail(sw + ".speed", "expected a number");
                st.speed = sj["speed"].get<float>();
            }
            // Three-valued: without the key, loop stays -1 and the clip decides; true gives 1 and
            // false gives 0, which override the clip.
            if (sj.contains("loop")) {
                if (!sj["loop"].is_boolean()) return fail(sw + ".loop", "expected true or false");
                st.loop = sj["loop"].get<bool>() ? 1 : 0;
            }
            layer.states.push_back(std::move(st));
        }
        // Must come after the states, because the name is looked up among them. Without the key,
        // the first state in the list is the entry.
        if (lj.contains("entry")) {
            if (!lj["entry"].is_string()) return fail(lw + ".entry", "expected a state name");
            layer.entry = layer.findState(lj["entry"].get<std::string>());
            if (layer.entry < 0) return fail(lw + ".entry", "no state named \"" + lj["entry"].get<std::string>() + "\"");
        }
        if (lj.contains("transitions")) {
            const json& ts = lj["transitions"];
            if (!ts.is_array()) return fail(lw + ".transitions", "expected a list of transitions");
            // Two lists let the any-state transitions move to the front while each group keeps its
            // order from the JSON.
            std::vector<AnimatorTransition> any, rest;
            for (std::size_t ti = 0; ti < ts.size(); ++ti) {
                const json& tj = ts[ti];
                std::string tw = lw + ".transitions[" + std::to_string(ti) + "]";
                if (!tj.is_object() || !tj.contains("from") || !tj.contains("to") || !tj["from"].is_string() ||
                    !tj["to"].is_string())
                    return fail(tw, "expected {\"from\": state or \"Any State\", \"to\": state, \"conditions\": [...]}");
                AnimatorTransition t;
                std::string from = tj["from"].get<std::string>(), to = tj["to"].get<std::string>();
                // "Any State" leaves from at -1. findState also returns -1 for an unknown name, so
                // the lookup has to be skipped here for the two cases to stay distinct.
                if (from != "Any State") {
                    t.from = layer.findState(from);
                    if (t.from < 0) return fail(tw + ".from", "no state named \"" + from + "\"");
                }
                t.to = layer.findState(to);
                if (t.to < 0) return fail(tw + ".to", "no state named \"" + to + "\"");
                // Reads an optional number. A missing key counts as success and leaves the
                // struct's default in out (exit time 1, duration 0, offset 0); false means the key
                // is there but is not a finite number of at least 0.
                auto num = [&](const char* key, float& out) -> bool {
                    if (!tj.contains(key)) return true;
                    if (!tj[key].is_number() || !std::isfinite(tj[key].get<float>()) || tj[key].get<float>() < 0)
                        return false;
                    out = tj[key].get<float>();
                    return true;
                };
                if (!num("exitTime", t.exitTime)) return fail(tw + ".exitTime", "expected a normalised time from 0");
                if (!num("duration", t.duration)) return fail(tw + ".duration", "expected seconds from 0");
                if (!num("offset", t.offset)) return fail(tw + ".offset", "expected a normalised time from 0");
                if (tj.contains("hasExitTime")) {
                    if (!tj["hasExitTime"].is_boolean()) return fail(tw + ".hasExitTime", "expected true or false");
                    t.hasExitTime = tj["hasExitTime"].get<bool>();
                }
                if (tj.contains("canTransitionToSelf")) {
                    if (!tj["canTransitionToSelf"].is_boolean())
                        return fail(tw + ".canTransitionToSelf", "expected true or false");
                    t.canTransitionToSelf = tj["canTransitionToSelf"].get<bool>();
                }
                if (tj.contains("conditions")) {
                    const json& cs = tj["conditions"];
                    if (!cs.is_array()) return fail(tw + ".conditions", "expected a list of conditions");
                    for (std::size_t ci = 0; ci < cs.size(); ++ci) {
                        const json& cj = cs[ci];
                        std::string cw = tw + ".conditions[" + std::to_string(ci) + "]";
                        if (!cj.is_object() || !cj.contains("param") || !cj["param"].is_string())
                            return fail(cw, "expected {\"param\": name, \"mode\": \"If\"..., \"threshold\": number}");
                        AnimatorCondition c;
                        std::string pn = cj["param"].get<std::string>();
                        c.param = ctl->findParameter(pn);
                        if (c.param < 0) return fail(cw + ".param", "no parameter named \"" + pn + "\"");
                        std::string mode = cj.value("mode", std::string("If"));
                        static const std::pair<const char*, ConditionMode> modes[] = {
                            {"If", ConditionMode::If},          {"IfNot", ConditionMode::IfNot},
                            {"Greater", ConditionMode::Greater}, {"Less", ConditionMode::Less},
                            {"Equals", ConditionMode::Equals},   {"NotEqual", ConditionMode::NotEqual}};
                        bool found = false;
                        for (auto& [n, m] : modes)
                            if (mode == n) c.mode = m, found = true;
                        if (!found) return fail(cw + ".mode", "\"" + mode + "\" is not If, IfNot, Greater, Less, Equals or NotEqual");
                        auto type = ctl->parameters[static_cast<std::size_t>(c.param)].type;
                        // A trigger is tested like a bool, so both take only If and IfNot, and
                        // number parameters take only the comparing modes. As a missing mode means
                        // If, a condition on a Float or Int must state its mode or it is refused
                        // here.
                        bool boolish = type == AnimatorParameterType::Bool || type == AnimatorParameterType::Trigger;
                        bool boolMode = c.mode == ConditionMode::If || c.mode == ConditionMode::IfNot;
                        if (boolish != boolMode)
                            return fail(cw + ".mode", "\"" + mode + "\" does not apply to the parameter \"" + pn + "\"");
                        if (cj.contains("threshold")) {
                            if (!cj["threshold"].is_number()) return fail(cw + ".threshold", "expected a number");
                            c.threshold = cj["threshold"].get<float>();
                        }
                        t.conditions.push_back(c);
                    }
                }
                // An "exitTime" alone does not turn hasExitTime on: a transition with just
                // "exitTime": 0.5 and no conditions ends here as well.
                if (!t.hasExitTime && t.conditions.empty())
                    return fail(tw, "has neither conditions nor an exit time, so it could never be taken");
                (t.from < 0 ? any : rest).push_back(std::move(t));
            }
            // Order is priority when transitions are tried. A list of A to B, Any State to C, B to
            // A is stored as Any State to C, A to B, B to A.
            layer.transitions = std::move(any);
            for (auto& t : rest) layer.transitions.push_back(std::move(t));
        }
        ctl->layers.push_back(std::move(layer));
    }
    return ctl;
}

namespace {
// The lambda exists to run the registration during static initialisation; the bool only gives it
// something to initialise.
[[maybe_unused]] const bool g_loader = [] {
    assets::registerLoader(AnimatorController::staticClass(),
                           [](const std::filesystem::path& file, std::string& error) -> std::shared_ptr<Asset> {
                               std::string text;
                               if (!assets::readText(file, text, error)) return nullptr;
                               auto c = AnimatorController::parse(text, file.string(), error);
                               // Two stems remove the double extension: "Door.controller.json"
                               // becomes "Door.controller", then "Door". This replaces the full
                               // path that parse took as the name.
                               if (c) c->name = file.stem().stem().string();
                               return c;
                           });
    return true;
}();
}  // namespace

}  // namespace engine
