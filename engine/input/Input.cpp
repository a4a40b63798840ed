/*
 * Turns a stream of input events into per-frame state that game code can poll. Events fed at any
 * time wait in a queue; frameBegin clears the one-frame edges, applies the queue one event at a
 * time while refreshing touches and input actions after each, and then updates the named axes read
 * from a JSON table. The device and Input functions at the end hold no state: each call looks up
 * the current world's InputSystem and answers with a neutral value if there is none. Held state
 * lasts across frames, while down and up edges, mouse movement, scroll and text last for one.
 */
#include "engine/platform/Files.h"
#include "engine/input/Input.h"

#include <algorithm>
#include <cmath>
#include <fstream>
#include <nlohmann/json.hpp>
#include <set>
#include <sstream>
#include <unordered_map>

#include "engine/core/Asset.h"
#include "engine/core/Log.h"
#include "engine/input/InputActions.h"
#include "engine/platform/Application.h"

namespace engine {

using json = nlohmann::json;

// ------------------------------------------------------------------ named axes

namespace {

enum class AxisType { Button, Mouse, Joystick };

// A button of the named-axis table: a key, a mouse button or a gamepad button.
struct NamedButton {
    // The kind decides how code is read: a Key value, a mouse button from 0 to 2, a GamepadButton
    // value, or 0 for the left and 1 for the right trigger. None never reads as pressed.
    enum class Kind { None, Key, Mouse, Pad, Trigger } kind = Kind::None;
    int code = 0;
};

// Empty text is valid and means no button. Matching ignores case; the trigger, mouse and pad forms
// are tried first, and other text must be a key name. "Mouse 1" becomes kind Mouse with code 1,
// while "mouse 3" is refused because three mouse buttons are tracked.
bool parseNamedButton(std::string_view text, NamedButton& out) {
    out = {};
    if (text.empty()) return true;
    std::string s(text);
    for (auto& c : s) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    // Succeeds only if the prefix is followed by digits alone, so other text beginning with "mouse
    // " falls through to the key names.
    auto tail = [&](std::string_view prefix, int& n) {
        if (s.rfind(prefix, 0) != 0) return false;
        std::string rest = s.substr(prefix.size());
        if (rest.empty() || !std::all_of(rest.begin(), rest.end(), ::isdigit)) return false;
        n = std::stoi(rest);
        return true;
    };
    int n = 0;
    if (s == "joystick left trigger" || s == "joystick right trigger") {
        out = {NamedButton::Kind::Trigger, s == "joystick left trigger" ? 0 : 1};
        return true;
    }
    if (tail("mouse ", n)) {
        if (n > 2) return false;
        out = {NamedButton::Kind::Mouse, n};
        return true;
    }
    if (tail("joystick button ", n)) {
        if (n >= static_cast<int>(GamepadButton::Count)) return false;
        out = {NamedButton::Kind::Pad, n};
        return true;
    }
    Key k = keyFromName(s);
    if (k == Key::None) return false;
    out = {NamedButton::Kind::Key, static_cast<int>(k)};
    return true;
}

// The same button as an action binding's control path, and back ("mouse 0" is
// "<Mouse>/leftButton"); false for what has no such path.
const char* const kPadControls[] = {"buttonSouth", "buttonEast", "buttonWest", "buttonNorth", "leftShoulder",
                                    "rightShoulder", "select", "start", "leftStickPress", "rightStickPress",
                                    "dpad/up", "dpad/down", "dpad/left", "dpad/right"};
const char* const kMouseControls[] = {"leftButton", "rightButton", "middleButton"};

// The code indexes the two tables above, so their order has to follow the button numbering: pad
// code 10 gives "<Gamepad>/dpad/up". No button gives an empty path, which followRebinding takes as
// nothing to follow.
std::string controlPathOf(const NamedButton& b) {
    switch (b.kind) {
        case NamedButton::Kind::Key: return "<Keyboard>/" + keyControlName(static_cast<Key>(b.code));
        case NamedButton::Kind::Mouse: return std::string("<Mouse>/") + kMouseControls[b.code];
        case NamedButton::Kind::Pad: return std::string("<Gamepad>/") + kPadControls[b.code];
        case NamedButton::Kind::Trigger: return b.code == 0 ? "<Gamepad>/leftTrigger" : "<Gamepad>/rightTrigger";
        default: return {};
    }
}

// The reverse of controlPathOf. On failure `out` may already have been written, as with an unknown
// key, so callers must go by the return value.
bool namedButtonOfPath(std::string_view path, NamedButton& out) {
    auto after = [&](std::string_view prefix, std::string_view& rest) {
        if (!path.starts_with(prefix)) return false;
        rest = path.substr(prefix.size());
        return true;
    };
    std::string_view rest;
    if (after("<Keyboard>/", rest)) {
        Key k = keyFromName(rest);
        out = {NamedButton::Kind::Key, static_cast<int>(k)};
        return k != Key::None;
    }
    if (after("<Mouse>/", rest)) {
        for (int i = 0; i < 3; ++i)
            if (rest == kMouseControls[i]) return out = {NamedButton::Kind::Mouse, i}, true;
        return false;
    }
    if (after("<Gamepad>/", rest)) {
        for (int i = 0; i < static_cast<int>(std::size(kPadControls)); ++i)
            if (rest == kPadControls[i]) return out = {NamedButton::Kind::Pad, i}, true;
        if (rest == "leftTrigger" || rest == "rightTrigger") return out = {NamedButton::Kind::Trigger, rest == "leftTrigger" ? 0 : 1}, true;
    }
    return false;
}

// Numbers 0 to 5 index a pad's analog axes directly; 6 and 7 have no analog axis behind them, and
// updateAxes builds them from the d-pad buttons.
int joystickAxisFromName(std::string_view n) {
    static const std::pair<const char*, int> names[] = {
        {"leftX", 0}, {"leftY", 1}, {"rightX", 2}, {"rightY", 3}, {"leftTrigger", 4}, {"rightTrigger", 5},
        {"dpadX", 6}, {"dpadY", 7}};
    for (auto& [s, i] : names)
        if (n == s) return i;
    return -1;
}

}  // namespace

struct InputSystem::AxisState {
    std::string name;
    AxisType type = AxisType::Button;
    NamedButton negative, positive, altNegative, altPositive;
    // "action": the buttons that are the action's shipped controls follow the player's
    // rebinding of it; shipped* keep the table's own.
    std::string action;
    NamedButton shippedPositive, shippedAltPositive, shippedNegative, shippedAltNegative;
    // With the default gravity of 0 a button axis does not fall back after release: its value
    // stays where it was.
    float gravity = 0, dead = 0, sensitivity = 1;
    bool snap = false, invert = false;
    int axis = 0;  // Mouse: 0 x, 1 y, 2 wheel; Joystick: see joystickAxisFromName
    // `raw` is the unsmoothed target of a button axis, while `value` moves towards it over time.
    // Mouse and joystick axes set both to the same number.
    float value = 0, raw = 0;
};

void InputSystem::loadAxes() {
    // Set before anything can fail, so a missing or broken table is reported here and not read
    // again on each query.
    axesLoaded_ = true;
    axes_.clear();
    // Makes followRebinding go over the fresh rows again as soon as the overrides version is other
    // than 0.
    followedVersion_ = 0;
    const std::string rel = "input/InputAxes.json";
    auto file = assets::resolve(rel);
    std::string text, why;
    if (file.empty() || !files::read(file, text, why)) {
        log::error(rel + ": cannot be read (" + why + "); named buttons and axes read as 0");
        return;
    }
    // Parsing without exceptions: a syntax error yields a discarded value, which the next test
    // catches.
    json doc = json::parse(text, nullptr, false);
    if (doc.is_discarded() || !doc.is_object() || !doc.contains("axes") || !doc["axes"].is_array()) {
        log::error(rel + ": expected {\"axes\": [...]}");
        return;
    }
    const json& list = doc["axes"];
    for (std::size_t i = 0; i < list.size(); ++i) {
        const json& a = list[i];
        std::string where = rel + ": axes[" + std::to_string(i) + "]";
        if (!a.is_object() || !a.contains("name") || !a["name"].is_string()) {
            log::error(where + ": needs a \"name\"");
            continue;
        }
        AxisState st;
        st.name = a["name"].get<std::string>();
        where += " (\"" + st.name + "\")";
        // Problems in a row clear this flag and reading goes on, so one load reports several
        // mistakes at once. The row is then left out, while the other rows still load.
        bool ok = true;
        static const char* known[] = {"name", "type", "negativeButton", "positiveButton", "altNegativeButton",
                                      "altPositiveButton", "gravity", "dead", "sensitivity", "snap", "invert",
                                      "axis", "descriptiveName", "comment", "action"};
        for (auto& item : a.items()) {
            const std::string& key = item.key();
            if (std::none_of(std::begin(known), std::end(known), [&](const char* k) { return key == k; })) {
                log::error(where + ": unknown field \"" + key + "\"");
                ok = false;
            }
        }
        auto num = [&](const char* field, float& dst) {
            if (!a.contains(field)) return;
            if (!a[field].is_number()) {
                log::error(where + ": \"" + field + "\" must be a number");
                ok = false;
                return;
            }
            dst = a[field].get<float>();
        };
        auto flag = [&](const char* field, bool& dst) {
            if (!a.contains(field)) return;
            if (!a[field].is_boolean()) {
                log::error(where + ": \"" + field + "\" must be true or false");
                ok = false;
                return;
            }
            dst = a[field].get<bool>();
        };
        auto button = [&](const char* field, NamedButton& dst) {
            if (!a.contains(field)) return;
            if (!a[field].is_string() || !parseNamedButton(a[field].get<std::string>(), dst)) {
                log::error(where + ": unknown button " + a[field].dump() + " in \"" + field + "\"");
                ok = false;
            }
        };
        // A row without a type is a button axis. An unknown type drops the row at once, because
        // the meaning of "axis" below depends on it.
        std::string type = a.value("type", std::string("keyOrMouseButton"));
        if (type == "keyOrMouseButton") st.type = AxisType::Button;
        else if (type == "mouseMovement") st.type = AxisType::Mouse;
        else if (type == "joystickAxis") st.type = AxisType::Joystick;
        else {
            log::error(where + ": \"type\" must be keyOrMouseButton, mouseMovement or joystickAxis");
            continue;
        }
        button("negativeButton", st.negative);
        button("positiveButton", st.positive);
        button("altNegativeButton", st.altNegative);
        button("altPositiveButton", st.altPositive);
        if (a.contains("action")) {
            if (a["action"].is_string()) st.action = a["action"].get<std::string>();
            else {
                log::error(where + ": \"action\" must be an action name (\"GameControls/Firing\")");
                ok = false;
            }
        }
        // Copies of the table's own buttons, taken before any rebinding, let followRebinding start
        // from them each time.
        st.shippedPositive = st.positive, st.shippedAltPositive = st.altPositive;
        st.shippedNegative = st.negative, st.shippedAltNegative = st.altNegative;
        num("gravity", st.gravity);
        num("dead", st.dead);
        num("sensitivity", st.sensitivity);
        flag("snap", st.snap);
        flag("invert", st.invert);
        if (a.contains("axis")) {
            // A value that is not text becomes "", which matches no axis name and so is reported
            // for mouse and joystick rows. Button rows do not use the field.
            std::string ax = a["axis"].is_string() ? a["axis"].get<std::string>() : "";
            if (st.type == AxisType::Mouse) {
                st.axis = ax == "x" ? 0 : ax == "y" ? 1 : ax == "wheel" ? 2 : -1;
            } else if (st.type == AxisType::Joystick) {
                st.axis = joystickAxisFromName(ax);
            }
            if (st.axis < 0) {
                log::error(where + ": unknown \"axis\" " + a["axis"].dump());
                ok = false;
            }
        }
        if (ok) axes_.push_back(std::move(st));
    }
}

namespace {
bool namedHeld(const InputSystem& s, const NamedButton& b) {
    switch (b.kind) {
        case NamedButton::Kind::Key: return s.keyHeld(static_cast<Key>(b.code));
        case NamedButton::Kind::Mouse: return s.mouseHeld(static_cast<MouseButton>(b.code));
        case NamedButton::Kind::Pad: {
            // Pad buttons are read from the pad used last, so a named button follows the player
            // from one pad to another. A result of 0 or more means a connected pad, so pad(p) is
            // not null.
            int p = s.currentPad();
            return p >= 0 && s.pad(p)->held[b.code];
        }
        case NamedButton::Kind::Trigger: {
            int p = s.currentPad();
            return p >= 0 && s.pad(p)->triggerHeld[b.code];
        }
        default: return false;
    }
}
// Same choice of device as namedHeld, but for the change within this frame: downEdge asks for the
// press, otherwise the release.
bool namedEdge(const InputSystem& s, const NamedButton& b, bool downEdge) {
    switch (b.kind) {
        case NamedButton::Kind::Key:
            return downEdge ? s.keyDown(static_cast<Key>(b.code)) : s.keyUp(static_cast<Key>(b.code));
        case NamedButton::Kind::Mouse:
            return downEdge ? s.mouseDown(static_cast<MouseButton>(b.code)) : s.mouseUp(static_cast<MouseButton>(b.code));
        case NamedButton::Kind::Pad: {
            int p = s.currentPad();
            return p >= 0 && (downEdge ? s.pad(p)->down[b.code] : s.pad(p)->up[b.code]);
        }
        case NamedButton::Kind::Trigger: {
            int p = s.currentPad();
            return p >= 0 && (downEdge ? s.pad(p)->triggerDown[b.code] : s.pad(p)->triggerUp[b.code]);
        }
        default: return false;
    }
}
}  // namespace

void InputSystem::followRebinding() {
    std::uint64_t version = bindingOverridesVersion();
    // Called on each frame and each named-button query, so unchanged overrides cost one
    // comparison.
    if (version == followedVersion_) return;
    followedVersion_ = version;
    for (auto& a : axes_) {
        if (a.action.empty()) continue;
        auto follow = [&](const NamedButton& shipped, NamedButton& live) {
            // Starts from the shipped button, so removing an override restores it. If "mouse 0" is
            // shipped, its path is "<Mouse>/leftButton"; a chosen "<Gamepad>/rightTrigger" then
            // becomes kind Trigger, code 1. A chosen control with no named-button form leaves the
            // shipped one in use.
            live = shipped;
            std::string path = controlPathOf(shipped);
            if (path.empty()) return;
            std::string chosen = reboundControl(a.action, path);
            NamedButton b;
            if (!chosen.empty() && namedButtonOfPath(chosen, b)) live = b;
        };
        follow(a.shippedPositive, a.positive);
        follow(a.shippedAltPositive, a.altPositive);
        follow(a.shippedNegative, a.negative);
        follow(a.shippedAltNegative, a.altNegative);
    }
}

void InputSystem::updateAxes(float dt) {
    if (!axesLoaded_) loadAxes();
    followRebinding();
    int p = currentPad();
    for (auto& a : axes_) {
        switch (a.type) {
            case AxisType::Button: {
                float pos = (namedHeld(*this, a.positive) || namedHeld(*this, a.altPositive)) ? 1.f : 0.f;
                float neg = (namedHeld(*this, a.negative) || namedHeld(*this, a.altNegative)) ? 1.f : 0.f;
                // Opposite buttons held together cancel to 0, and the value then falls back by
                // gravity as if nothing were held.
                float target = pos - neg;
                if (a.invert) target = -target;
                a.raw = target;
                if (target != 0) {
                    // Snap drops a value of the opposite sign to 0 before it moves: at 0.6 with
                    // target -1, sensitivity 3 and dt 0.1, the result is -0.3 instead of 0.3.
                    if (a.snap && a.value * target < 0) a.value = 0;
                    float step = a.sensitivity * dt;
                    // Moves by a limited step and stops at the target. With sensitivity 3 and dt
                    // 0.1 a held button gives 0.3, 0.6, 0.9, then 1.
                    a.value = target > a.value ? std::min(target, a.value + step) : std::max(target, a.value - step);
                } else {
                    float step = a.gravity * dt;
                    a.value = a.value > 0 ? std::max(0.f, a.value - step) : std::min(0.f, a.value + step);
                }
                break;
            }
            case AxisType::Mouse: {
                // These are amounts gathered over the frame, so they are not multiplied by dt, nor
                // are they clamped to -1..1. The y movement is negated, the wheel is not.
                float v = a.axis == 0 ? mouseDelta_.x : a.axis == 1 ? -mouseDelta_.y : scroll_.y;
                if (!mousePresent) v = 0;
                v *= a.sensitivity;
                if (a.invert) v = -v;
                a.raw = a.value = v;
                break;
            }
            case AxisType::Joystick: {
                float v = 0;
                if (p >= 0) {
                    const Pad& pad = pads_[p];
                    if (a.axis < 6) v = pad.axis[a.axis];
                    else if (a.axis == 6)
                        v = (pad.held[static_cast<int>(GamepadButton::DpadRight)] ? 1.f : 0.f) -
                            (pad.held[static_cast<int>(GamepadButton::DpadLeft)] ? 1.f : 0.f);
                    else
                        // The device's y axes point down; dpadY follows the sticks' convention.
                        v = (pad.held[static_cast<int>(GamepadButton::DpadDown)] ? 1.f : 0.f) -
                            (pad.held[static_cast<int>(GamepadButton::DpadUp)] ? 1.f : 0.f);
                }
                // Beyond the dead zone the rest is stretched over the full range, so there is no
                // jump at its edge: with dead 0.2, an input of 0.6 gives 0.4 / 0.8 = 0.5. The test
                // for dead below 1 keeps the divisor above 0.
                if (std::fabs(v) < a.dead) v = 0;
                else if (a.dead > 0 && a.dead < 1)
                    v = (v > 0 ? 1.f : -1.f) * (std::fabs(v) - a.dead) / (1 - a.dead);
                v = std::clamp(v * a.sensitivity, -1.f, 1.f);
                if (a.invert) v = -v;
                a.raw = a.value = v;
                break;
            }
        }
    }
}

// Several rows may share a name, for example keys and a stick. The one furthest from 0 wins, and
// on a tie the earlier row does.
float InputSystem::axis(std::string_view name, bool raw) {
    if (!axesLoaded_) loadAxes();
    bool found = false;
    float best = 0;
    for (auto& a : axes_) {
        if (a.name != name) continue;
        found = true;
        float v = raw ? a.raw : a.value;
        if (std::fabs(v) > std::fabs(best)) best = v;
    }
    if (!found) {
        // Remembers reported names for the whole process, so a query made every frame logs a
        // missing axis once.
        static std::set<std::string, std::less<>> reported;
        if (reported.insert(std::string(name)).second)
            log::error("Input axis \"" + std::string(name) + "\" is not set up in input/InputAxes.json");
    }
    return best;
}

// `which` selects held (0), pressed this frame (1) or released this frame (2). Only the positive
// buttons count, and rows of the mouse or joystick type make the name known but never read as
// pressed.
bool InputSystem::namedButton(std::string_view name, int which) {
    if (!axesLoaded_) loadAxes();
    // Repeated here because updateAxes runs once per frame: a binding changed since then takes
    // effect on this very query.
    followRebinding();
    bool found = false;
    for (auto& a : axes_) {
        if (a.name != name) continue;
        found = true;
        if (a.type != AxisType::Button) continue;
        for (const NamedButton* b : {&a.positive, &a.altPositive}) {
            bool hit = which == 0 ? namedHeld(*this, *b) : namedEdge(*this, *b, which == 1);
            if (hit) return true;
        }
    }
    if (!found) {
        static std::set<std::string, std::less<>> reported;
        if (reported.insert(std::string(name)).second)
            log::error("Input button \"" + std::string(name) + "\" is not set up in input/InputAxes.json");
    }
    return false;
}

// ------------------------------------------------------------------ the system

namespace {
// A function-local static is built on first use, so the list exists whenever the first InputSystem
// is constructed.
std::vector<const InputSystem*>& liveSystems() {
    static std::vector<const InputSystem*> v;
    return v;
}
}  // namespace

InputSystem::InputSystem() { liveSystems().push_back(this); }
InputSystem::~InputSystem() { std::erase(liveSystems(), this); }
// Compares addresses without reading through the pointer, so it can be asked about a system that
// has already been destroyed.
bool InputSystem::alive(const InputSystem* s) {
    return std::find(liveSystems().begin(), liveSystems().end(), s) != liveSystems().end();
}

// Adds a system to the world on first demand, and the world owns it. current() only looks and may
// return null.
InputSystem& InputSystem::of(World& w) {
    if (auto* s = w.system<InputSystem>()) return *s;
    return *w.addSystem(std::make_unique<InputSystem>());
}

InputSystem* InputSystem::current() {
    World* w = World::currentOrNull();
    return w ? w->system<InputSystem>() : nullptr;
}

// Listeners of `fed` hear the event at once, but polled state does not change until the next
// frameBegin applies the queue.
void InputSystem::feed(const InputEvent& e) {
    fed.invoke(e);
    queue_.push_back(e);
}

void InputSystem::tapKey(Key k) {
    InputEvent e;
    e.type = InputEvent::Type::KeyDown;
    e.key = k;
    feed(e);
    // The release is not queued with the press. frameBegin holds it back one frame, so a tap reads
    // as down and held in one frame and as up in the next.
    pendingTapUps_.push_back(k);
}

// Drops everything silently: held keys go to false without an up edge, and pads count as
// disconnected until an event names them again. The pointer position, the capture state and the
// loaded axis rows stay.
void InputSystem::reset() {
    queue_.clear();
    pendingTapUps_.clear();
    tapUpsNext_.clear();
    std::fill(std::begin(held_), std::end(held_), false);
    std::fill(std::begin(down_), std::end(down_), false);
    std::fill(std::begin(up_), std::end(up_), false);
    for (int i = 0; i < 3; ++i) mHeld_[i] = mDown_[i] = mUp_[i] = false;
    mouseDelta_ = scroll_ = {};
    fingers_.clear();
    touchList_.clear();
    mouseTouch_ = {};
    pads_.clear();
    text_.clear();
    for (auto& a : axes_) a.value = a.raw = 0;
}

// Gives null for an index out of range and for a slot whose pad is gone. The Gamepad methods go
// through this test, so a handle kept after unplugging reads as neutral.
const InputSystem::Pad* InputSystem::pad(int index) const {
    return index >= 0 && index < static_cast<int>(pads_.size()) && pads_[index].connected ? &pads_[index] : nullptr;
}

int InputSystem::currentPad() const {
    int best = -1;
    // The strict comparison makes the lowest index win when two pads were last used in the same
    // frame.
    for (int i = 0; i < static_cast<int>(pads_.size()); ++i)
        if (pads_[i].connected && (best < 0 || pads_[i].lastUsed > pads_[best].lastUsed)) best = i;
    return best;
}

Gamepad* InputSystem::gamepadHandle(int index) {
    if (!pad(index)) return nullptr;
    // Fills the slots up to the index. Each handle is allocated by itself and stores just its
    // index, so pointers given out earlier survive growth of the vector and work again when a pad
    // returns to that slot.
    while (static_cast<int>(padHandles_.size()) <= index) {
        padHandles_.push_back(std::make_unique<Gamepad>());
        padHandles_.back()->index_ = static_cast<int>(padHandles_.size()) - 1;
    }
    return padHandles_[index].get();
}

// The presence flag hides the keyboard without clearing its state: a key still held shows again
// once the flag is back on. The mouse queries below work the same way.
bool InputSystem::keyHeld(Key k) const { return keyboardPresent && held_[static_cast<int>(k)]; }
bool InputSystem::keyDown(Key k) const { return keyboardPresent && down_[static_cast<int>(k)]; }
bool InputSystem::keyUp(Key k) const { return keyboardPresent && up_[static_cast<int>(k)]; }
bool InputSystem::mouseHeld(MouseButton b) const { return mousePresent && mHeld_[static_cast<int>(b)]; }
bool InputSystem::mouseDown(MouseButton b) const { return mousePresent && mDown_[static_cast<int>(b)]; }
bool InputSystem::mouseUp(MouseButton b) const { return mousePresent && mUp_[static_cast<int>(b)]; }

void InputSystem::setPointerCaptured(bool on) {
    if (on == captured_) return;
    captured_ = on;
    if (on) captureFrame_ = frameForNow();
    // While captured, mousePos_ keeps adding up movement, so the place of capture is remembered
    // and restored: captured at (400, 300) and moved to (900, 300), the pointer is back at (400,
    // 300) on release.
    if (on) capturedReturnPos_ = mousePos_;
    else mousePos_ = capturedReturnPos_;
    pointerCaptureChanged.invoke(on);
}

void InputSystem::beginFrameState() {
    std::fill(std::begin(down_), std::end(down_), false);
    std::fill(std::begin(up_), std::end(up_), false);
    for (int i = 0; i < 3; ++i) mDown_[i] = mUp_[i] = false;
    mouseDelta_ = scroll_ = {};
    text_.clear();
    // A finger that ended stays in the list for the rest of its frame, so its Ended phase can be
    // seen, and leaves here at the start of the next.
    std::erase_if(fingers_, [](const Finger& f) { return f.ended; });
    for (auto& f : fingers_) {
        f.began = f.moved = false;
        // The baseline for this frame's touch movement; it has to be taken before the new events
        // are applied.
        f.lastFramePos = f.pos;
    }
    if (mouseTouch_.ended) mouseTouch_ = {};
    mouseTouch_.began = false;
    mouseTouch_.lastFramePos = mousePos_;
    for (auto& p : pads_) {
        std::fill(std::begin(p.down), std::end(p.down), false);
        std::fill(std::begin(p.up), std::end(p.up), false);
        p.triggerDown[0] = p.triggerDown[1] = p.triggerUp[0] = p.triggerUp[1] = false;
    }
}

void InputSystem::apply(const InputEvent& e) {
    using T = InputEvent::Type;
    // Returns a usable pad for the index, treating a negative one as 0 and growing the list as
    // needed. The reference is good only until the list grows again.
    auto padAt = [&](int i) -> Pad& {
        i = std::max(0, i);
        if (static_cast<int>(pads_.size()) <= i) pads_.resize(i + 1);
        Pad& p = pads_[i];
        if (!p.connected) {
            // Scripts may use a pad without announcing it.
            p = Pad{};
            p.connected = true;
            p.name = "Gamepad";
        }
        return p;
    };
    // Turns held keys, mouse buttons and pad buttons into up edges, so code waiting for a release
    // gets one.
    auto releaseAll = [&] {
        for (int k = 0; k < kKeys; ++k)
            if (held_[k]) held_[k] = false, up_[k] = true;
        for (int b = 0; b < 3; ++b)
            if (mHeld_[b]) mHeld_[b] = false, mUp_[b] = true;
        for (auto& p : pads_)
            for (int b = 0; b < static_cast<int>(GamepadButton::Count); ++b)
                if (p.held[b]) p.held[b] = false, p.up[b] = true;
    };
    switch (e.type) {
        case T::KeyDown: {
            int k = static_cast<int>(e.key);
            // A repeated key-down for a held key is ignored, so holding a key gives one down edge.
            // A press and release within one frame leave both edges set and held false.
            if (e.key == Key::None || k >= kKeys || held_[k]) break;
            held_[k] = down_[k] = true;
            break;
        }
        case T::KeyUp: {
            int k = static_cast<int>(e.key);
            if (e.key == Key::None || k >= kKeys || !held_[k]) break;
            held_[k] = false;
            up_[k] = true;
            break;
        }
        case T::Text: text_ += e.text; break;
        case T::MouseMove: {
            Vector2 d = e.delta;
            if (captured_) {
                // A captured pointer has no meaningful position, so only the movement counts.
                // Otherwise the position leads, and a missing delta is worked out from it: from
                // (10, 10) to (14, 10) gives (4, 0).
                mousePos_ += d;
            } else {
                if (d == Vector2{}) d = e.position - mousePos_;
                mousePos_ = e.position;
            }
            mouseDelta_ += d;
            break;
        }
        case T::MouseDown:
        case T::MouseUp: {
            int b = static_cast<int>(e.mouseButton);
            if (b > 2) break;
            if (!captured_) {
                // A click may arrive at a place no move event reported; the jump is added to the
                // movement before the button changes.
                mouseDelta_ += e.position - mousePos_;
                mousePos_ = e.position;
            }
            bool down = e.type == T::MouseDown;
            if (down && !mHeld_[b]) mHeld_[b] = mDown_[b] = true;
            else if (!down && mHeld_[b]) mHeld_[b] = false, mUp_[b] = true;
            if (b == 0 && simulateTouchWithMouse) {
                // An ended mouse touch stays active until the next frame begins, so a second press
                // within the same frame does not start a new touch.
                if (down && !mouseTouch_.active) {
                    mouseTouch_ = {};
                    mouseTouch_.active = mouseTouch_.began = true;
                    mouseTouch_.start = mouseTouch_.lastFramePos = mousePos_;
                } else if (!down && mouseTouch_.active) {
                    mouseTouch_.ended = true;
                }
            }
            break;
        }
        case T::MouseWheel: scroll_ += e.delta; break;
        case T::TouchDown: {
            // Ended fingers are passed over, so an id lifted and put down again in one frame
            // starts a second entry, while a repeated down for a finger still touching is ignored.
            auto it = std::find_if(fingers_.begin(), fingers_.end(), [&](const Finger& f) { return f.id == e.finger && !f.ended; });
            if (it != fingers_.end()) break;
            Finger f{e.finger, e.position, e.position, e.position};
            f.began = true;
            fingers_.push_back(f);
            break;
        }
        case T::TouchMove:
        case T::TouchUp: {
            auto it = std::find_if(fingers_.begin(), fingers_.end(), [&](const Finger& f) { return f.id == e.finger && !f.ended; });
            if (it == fingers_.end()) break;
            it->pos = e.position;
            it->moved = true;
            if (e.type == T::TouchUp) it->ended = true;
            break;
        }
        case T::GamepadAdded: {
            Pad& p = padAt(e.gamepad);
            if (!e.text.empty()) p.name = e.text;
            p.lastUsed = frameForNow();
            break;
        }
        case T::GamepadRemoved:
            // The slot is reset rather than erased, so the indices of the other pads do not shift.
            if (e.gamepad >= 0 && e.gamepad < static_cast<int>(pads_.size())) pads_[e.gamepad] = Pad{};
            break;
        case T::GamepadDown:
        case T::GamepadUp: {
            Pad& p = padAt(e.gamepad);
            int b = static_cast<int>(e.gamepadButton);
            if (b >= static_cast<int>(GamepadButton::Count)) break;
            bool down = e.type == T::GamepadDown;
            if (down && !p.held[b]) p.held[b] = p.down[b] = true;
            else if (!down && p.held[b]) p.held[b] = false, p.up[b] = true;
            p.lastUsed = frameForNow();
            break;
        }
        case T::GamepadAxisMoved: {
            Pad& p = padAt(e.gamepad);
            int a = static_cast<int>(e.gamepadAxis);
            if (a >= static_cast<int>(GamepadAxis::Count)) break;
            bool trigger = e.gamepadAxis == GamepadAxis::LeftTrigger || e.gamepadAxis == GamepadAxis::RightTrigger;
            float v = trigger ? std::clamp(e.value, 0.f, 1.f) : std::clamp(e.value, -1.f, 1.f);
            p.axis[a] = v;
            if (trigger) {
                int t = e.gamepadAxis == GamepadAxis::LeftTrigger ? 0 : 1;
                // A trigger counts as pressed from half its travel: 0.7 sets triggerDown, and a
                // fall to 0.4 sets triggerUp. The analog value stays available in p.axis.
                bool now = v >= 0.5f;
                if (now && !p.triggerHeld[t]) p.triggerHeld[t] = p.triggerDown[t] = true;
                else if (!now && p.triggerHeld[t]) p.triggerHeld[t] = false, p.triggerUp[t] = true;
            }
            // Small values do not mark the pad as used, so a stick that rests slightly off centre
            // does not make its pad the current one.
            if (std::fabs(v) > 0.2f) p.lastUsed = frameForNow();
            break;
        }
        case T::WindowResized:
            break;  // the display keeps Screen's size
        case T::FocusLost:
            // Keys released while another window has focus never reach us.
            releaseAll();
            break;
        case T::FocusGained:
        case T::Quit:
        case T::AppBackground:
        case T::AppForeground:
        case T::AppLowMemory: break;
    }
}

// Built anew from the fingers on each call. Movement is measured from the start of the frame, not
// from the last event, so it grows as events are applied.
void InputSystem::rebuildTouches() {
    touchList_.clear();
    for (auto& f : fingers_) {
        Touch t;
        t.fingerId = f.id;
        t.position = f.pos;
        t.deltaPosition = f.pos - f.lastFramePos;
        t.startPosition = f.start;
        // Ended is tested before Began: a finger put down and lifted within one frame reads as
        // Ended after the last event, though listeners of `applied` can see Began in between.
        t.phase = f.ended ? Touch::Phase::Ended
                  : f.began ? Touch::Phase::Began
                  : (t.deltaPosition != Vector2{}) ? Touch::Phase::Moved
                                                    : Touch::Phase::Stationary;
        touchList_.push_back(t);
    }
    // The mouse stands in for a finger only while no real one is listed, so both are never
    // reported together.
    if (touchList_.empty() && simulateTouchWithMouse && mousePresent && mouseTouch_.active) {
        Touch t;
        t.fingerId = 0;
        t.fromMouse = true;
        t.position = mousePos_;
        t.deltaPosition = mousePos_ - mouseTouch_.lastFramePos;
        t.startPosition = mouseTouch_.start;
        t.phase = mouseTouch_.ended ? Touch::Phase::Ended
                  : mouseTouch_.began ? Touch::Phase::Began
                  : (t.deltaPosition != Vector2{}) ? Touch::Phase::Moved
                                                    : Touch::Phase::Stationary;
        touchList_.push_back(t);
    }
}

void InputSystem::frameBegin(World& w) {
    frame_ = w.clock().frameCount;
    inFrame_ = true;
    beginFrameState();
    // Taps fed before the previous frame are released in this one.
    std::vector<InputEvent> events;
    // Releases go ahead of the queued events. If the same key was tapped again, it is released
    // first and the new press then gives a fresh down edge; the other way round, the press would
    // be ignored as already held.
    for (Key k : tapUpsNext_) {
        InputEvent up;
        up.type = InputEvent::Type::KeyUp;
        up.key = k;
        events.push_back(up);
    }
    tapUpsNext_ = std::move(pendingTapUps_);
    pendingTapUps_.clear();
    // The queue is emptied into a local list before any listener runs, so an event fed by a
    // listener waits for the next frame and does not disturb the loop below.
    for (auto& e : queue_) events.push_back(std::move(e));
    queue_.clear();
    stateReset.invoke();
    // Brought up to date once before the events too, so a frame without events still clears last
    // frame's touch phases and refreshes the actions.
    rebuildTouches();
    refreshInputActions(*this);
    for (auto& e : events) {
        apply(e);
        applied.invoke(e);
        // Touch controls read the finger list, so it follows every event.
        rebuildTouches();
        refreshInputActions(*this);
    }
    // Uses unscaled time, so button axes keep moving while the game's time scale is 0. It comes
    // after the events because it reads the held state they leave.
    updateAxes(w.clock().unscaledDeltaTime);
    published.invoke(w);
}

void InputSystem::frameEnd(World&) { inFrame_ = false; }

// ------------------------------------------------------------------ devices

namespace {
InputSystem* sys() { return InputSystem::current(); }
Keyboard g_keyboard;
Mouse g_mouse;
}  // namespace

// Null means the system reports no keyboard. Without a system the object is still returned, and
// its keys read as not pressed.
Keyboard* Keyboard::current() {
    auto* s = sys();
    return !s || s->keyboardPresent ? &g_keyboard : nullptr;
}
ButtonControl Keyboard::key(Key k) const {
    auto* s = sys();
    if (!s) return {};
    bool held = s->keyHeld(k);
    return {held, s->keyDown(k), s->keyUp(k), held ? 1.f : 0.f};
}
bool Keyboard::anyKeyPressed() const { return Input::anyKey(); }

Mouse* Mouse::current() {
    auto* s = sys();
    return !s || s->mousePresent ? &g_mouse : nullptr;
}
Vector2 Mouse::position() const { return sys() ? sys()->mousePosition() : Vector2{}; }
Vector2 Mouse::delta() const { return sys() ? sys()->mouseDelta() : Vector2{}; }
Vector2 Mouse::scroll() const { return sys() ? sys()->mouseScroll() : Vector2{}; }
ButtonControl Mouse::button(MouseButton b) const {
    auto* s = sys();
    if (!s) return {};
    bool held = s->mouseHeld(b);
    return {held, s->mouseDown(b), s->mouseUp(b), held ? 1.f : 0.f};
}

Gamepad* Gamepad::current() {
    auto* s = sys();
    if (!s) return nullptr;
    int i = s->currentPad();
    return i < 0 ? nullptr : s->gamepadHandle(i);
}
std::vector<Gamepad*> Gamepad::all() {
    std::vector<Gamepad*> v;
    auto* s = sys();
    if (!s) return v;
    // Looks at the first 16 slots; an empty slot is skipped, so a position in the result need not
    // equal the pad's index.
    for (int i = 0; i < 16; ++i)
        if (s->pad(i)) v.push_back(s->gamepadHandle(i));
    return v;
}
const std::string& Gamepad::name() const {
    // The function returns a reference, so the answer for a missing pad has to outlive the call.
    static const std::string none;
    auto* s = sys();
    auto* p = s ? s->pad(index_) : nullptr;
    return p ? p->name : none;
}
ButtonControl Gamepad::button(GamepadButton b) const {
    auto* s = sys();
    auto* p = s ? s->pad(index_) : nullptr;
    if (!p) return {};
    int i = static_cast<int>(b);
    return {p->held[i], p->down[i], p->up[i], p->held[i] ? 1.f : 0.f};
}
ButtonControl Gamepad::leftTrigger() const {
    auto* s = sys();
    auto* p = s ? s->pad(index_) : nullptr;
    if (!p) return {};
    // The pressed state and edges come from the half-travel threshold in apply, while the last
    // field is the analog value, so 0.3 reads as not pressed with value 0.3.
    return {p->triggerHeld[0], p->triggerDown[0], p->triggerUp[0], p->axis[static_cast<int>(GamepadAxis::LeftTrigger)]};
}
ButtonControl Gamepad::rightTrigger() const {
    auto* s = sys();
    auto* p = s ? s->pad(index_) : nullptr;
    if (!p) return {};
    return {p->triggerHeld[1], p->triggerDown[1], p->triggerUp[1], p->axis[static_cast<int>(GamepadAxis::RightTrigger)]};
}
float Gamepad::rawAxis(GamepadAxis a) const {
    auto* s = sys();
    auto* p = s ? s->pad(index_) : nullptr;
    return p ? p->axis[static_cast<int>(a)] : 0.f;
}
namespace {
// Works on the length so that the direction is kept. A length of 0.525 becomes (0.525 - 0.125) /
// 0.8 = 0.5, and 0.925 or more becomes 1. Lengths under the lower bound return early, which also
// keeps 0 out of the division.
Vector2 radialDeadZone(Vector2 v) {
    constexpr float lo = 0.125f, hi = 0.925f;
    float m = v.magnitude();
    if (m < lo) return {};
    float scaled = std::min(1.f, (m - lo) / (hi - lo));
    return v * (scaled / m);
}
}  // namespace
Vector2 Gamepad::leftStick() const {
    // The device's y axis points down; negating it makes up positive, whereas rawAxis gives the
    // device's own sign.
    return radialDeadZone({rawAxis(GamepadAxis::LeftX), -rawAxis(GamepadAxis::LeftY)});
}
Vector2 Gamepad::rightStick() const {
    return radialDeadZone({rawAxis(GamepadAxis::RightX), -rawAxis(GamepadAxis::RightY)});
}
Vector2 Gamepad::dpad() const {
    // Digital on each side: opposite directions cancel to 0, and a diagonal gives (1, 1), which is
    // not scaled to length 1.
    auto held = [&](GamepadButton b) { return button(b).isPressed ? 1.f : 0.f; };
    return {held(GamepadButton::DpadRight) - held(GamepadButton::DpadLeft),
            held(GamepadButton::DpadUp) - held(GamepadButton::DpadDown)};
}

// ------------------------------------------------------------------ Input

bool Input::getKey(Key k) { return sys() && sys()->keyHeld(k); }
bool Input::getKeyDown(Key k) { return sys() && sys()->keyDown(k); }
bool Input::getKeyUp(Key k) { return sys() && sys()->keyUp(k); }
bool Input::anyKey() {
    auto* s = sys();
    if (!s) return false;
    // Starts at 1 to leave out Key::None. Keys and the three mouse buttons are looked at; pad
    // buttons and touches do not count.
    for (int k = 1; k < static_cast<int>(Key::Count); ++k)
        if (s->keyHeld(static_cast<Key>(k))) return true;
    for (int b = 0; b < 3; ++b)
        if (s->mouseHeld(static_cast<MouseButton>(b))) return true;
    return false;
}
bool Input::anyKeyDown() {
    auto* s = sys();
    if (!s) return false;
    for (int k = 1; k < static_cast<int>(Key::Count); ++k)
        if (s->keyDown(static_cast<Key>(k))) return true;
    for (int b = 0; b < 3; ++b)
        if (s->mouseDown(static_cast<MouseButton>(b))) return true;
    return false;
}
// The range is tested before the cast because the number indexes an array of three.
bool Input::getMouseButton(int b) { return b >= 0 && b < 3 && sys() && sys()->mouseHeld(static_cast<MouseButton>(b)); }
bool Input::getMouseButtonDown(int b) { return b >= 0 && b < 3 && sys() && sys()->mouseDown(static_cast<MouseButton>(b)); }
bool Input::getMouseButtonUp(int b) { return b >= 0 && b < 3 && sys() && sys()->mouseUp(static_cast<MouseButton>(b)); }
Vector2 Input::mousePosition() { return sys() ? sys()->mousePosition() : Vector2{}; }
Vector2 Input::mouseScrollDelta() { return sys() && sys()->mousePresent ? sys()->mouseScroll() : Vector2{}; }
bool Input::mousePresent() { return !sys() || sys()->mousePresent; }
// Reads the smoothed value, while getAxisRaw reads the target before smoothing; the two differ
// only for button axes.
float Input::getAxis(std::string_view n) { return sys() ? sys()->axis(n, false) : 0.f; }
float Input::getAxisRaw(std::string_view n) { return sys() ? sys()->axis(n, true) : 0.f; }
bool Input::getButton(std::string_view n) { return sys() && sys()->namedButton(n, 0); }
bool Input::getButtonDown(std::string_view n) { return sys() && sys()->namedButton(n, 1); }
bool Input::getButtonUp(std::string_view n) { return sys() && sys()->namedButton(n, 2); }
int Input::touchCount() { return sys() ? static_cast<int>(sys()->touches().size()) : 0; }
Touch Input::touch(int i) {
    auto* s = sys();
    // An index out of range gives a default Touch, so a loop whose touch count has gone stale does
    // not read past the list.
    if (!s || i < 0 || i >= static_cast<int>(s->touches().size())) return {};
    return s->touches()[i];
}
bool Input::touchSupported() { return true; }
const std::string& Input::inputString() {
    static const std::string none;
    return sys() ? sys()->text() : none;
}
Vector2 Input::screenSize() {
    return {static_cast<float>(Screen::width()), static_cast<float>(Screen::height())};
}

}  // namespace engine
