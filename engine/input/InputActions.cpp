/*
 * Loads named input actions and their bindings from JSON, compiles binding paths into controls,
 * and turns the controls' values into started, performed and canceled callbacks frame by frame. A
 * map joins a global registry when one of its actions is first enabled; refreshInputActions walks
 * that registry with g_input pointing at the system being read. Rebinding swaps the compiled
 * control in place and keeps the shipped path beside the override, so overrides can be removed,
 * saved as JSON or kept in the preference store. InputRebindOperation disables the asset, waits
 * for a press and hands it to rebindWithSwap. The registry, g_input and the overrides version are
 * unlocked globals.
 */
#include "engine/platform/Files.h"
#include "engine/input/InputActions.h"

#include <algorithm>
#include <cmath>
#include <fstream>
#include <nlohmann/json.hpp>
#include <sstream>
#include <stdexcept>

#include "engine/core/Log.h"
#include "engine/core/World.h"
#include "engine/input/Input.h"
#include "engine/prefs/PreferenceStore.h"
#include "engine/scene/Project.h"

namespace engine {

using json = nlohmann::json;

namespace {

constexpr float kPressPoint = 0.5f;
// Works out at 0.5 * 0.75 = 0.375. The gap below the press point keeps an analog value that
// wobbles around 0.5 from pressing and releasing over and over: a trigger pressed at 0.52 stays
// pressed at 0.45 and lets go at 0.37.
constexpr float kReleasePoint = kPressPoint * 0.75f;

// ------------------------------------------------------------------ controls

enum class Dev { Keyboard, Mouse, Gamepad, Touch, Pointer };
enum class Ctl { Key, AnyKey, MouseButton, Scroll, Delta, Position, Press, PadButton, Trigger, Stick, Dpad };
// The order matters: controlDisplayName indexes its table of suffixes by this value.
enum class Part { Whole, X, Y, Up, Down, Left, Right };

// A parsed binding path. Reading it needs no string work, which is why bindings are compiled once
// at load and again only when they are overridden.
struct Control {
    Dev dev{};
    Ctl ctl{};
    // Its meaning depends on ctl: a Key, MouseButton or GamepadButton value, or 0 for left and 1
    // for right with triggers and sticks. It stays 0 for the other kinds.
    int code = 0;
    Part part = Part::Whole;
    bool vector() const {
        bool v = ctl == Ctl::Scroll || ctl == Ctl::Delta || ctl == Ctl::Position || ctl == Ctl::Stick || ctl == Ctl::Dpad;
        return v && part == Part::Whole;
    }
};

// Leaves p as it was when the name is no part, so the caller must look at the result.
bool parsePart(std::string_view s, Part& p) {
    static const std::pair<const char*, Part> parts[] = {{"x", Part::X},       {"y", Part::Y},       {"up", Part::Up},
                                                         {"down", Part::Down}, {"left", Part::Left}, {"right", Part::Right}};
    for (auto& [n, v] : parts)
        if (s == n) {
            p = v;
            return true;
        }
    return false;
}

// "<Gamepad>/leftStick/up" -> Control; false when the path names nothing we have.
bool parseControl(std::string_view path, Control& c) {
    // The caller passes a fresh Control: a path without a part leaves c.part untouched, and a
    // failed parse may already have filled in some fields.
    if (path.size() < 3 || path[0] != '<') return false;
    auto close = path.find('>');
    // For "<Gamepad>/leftStick/up" the bracket closes at 8, so dev is "Gamepad" and the rest is
    // "leftStick/up", which splits into first "leftStick" and second "up". A bare "<Gamepad>"
    // fails here, since a slash must follow the bracket.
    if (close == std::string_view::npos || close + 1 >= path.size() || path[close + 1] != '/') return false;
    std::string_view dev = path.substr(1, close - 1);
    std::string_view rest = path.substr(close + 2);
    std::string_view first = rest, second;
    if (auto slash = rest.find('/'); slash != std::string_view::npos) {
        first = rest.substr(0, slash);
        second = rest.substr(slash + 1);
    }
    // Finishes a parse: stores the control, then accepts either no second segment (the whole
    // control) or a known part name. An unknown part such as "leftStick/foo" makes the whole path
    // fail.
    auto withPart = [&](Ctl ctl, int code = 0) {
        c.ctl = ctl;
        c.code = code;
        if (second.empty()) return true;
        return parsePart(second, c.part);
    };
    if (dev == "Keyboard") {
        c.dev = Dev::Keyboard;
        // Keys have no parts, so "<Keyboard>/w/up" is refused before the key name is looked up.
        if (!second.empty()) return false;
        if (first == "anyKey") return withPart(Ctl::AnyKey);
        Key k = keyFromName(first);
        if (k == Key::None) return false;
        return withPart(Ctl::Key, static_cast<int>(k));
    }
    if (dev == "Mouse") {
        c.dev = Dev::Mouse;
        if (first == "leftButton" && second.empty()) return withPart(Ctl::MouseButton, 0);
        if (first == "rightButton" && second.empty()) return withPart(Ctl::MouseButton, 1);
        if (first == "middleButton" && second.empty()) return withPart(Ctl::MouseButton, 2);
        if (first == "scroll") return withPart(Ctl::Scroll);
        if (first == "delta") return withPart(Ctl::Delta);
        if (first == "position") return withPart(Ctl::Position);
        // Gives the same Control as "leftButton", so a mouse binding written as a press reads the
        // left button.
        if (first == "press" && second.empty()) return withPart(Ctl::MouseButton, 0);
        return false;
    }
    if (dev == "Gamepad") {
        c.dev = Dev::Gamepad;
        static const std::pair<const char*, GamepadButton> buttons[] = {
            {"buttonSouth", GamepadButton::South},       {"buttonEast", GamepadButton::East},
            {"buttonWest", GamepadButton::West},         {"buttonNorth", GamepadButton::North},
            {"leftShoulder", GamepadButton::LeftShoulder}, {"rightShoulder", GamepadButton::RightShoulder},
            {"select", GamepadButton::Back},             {"start", GamepadButton::Start},
            {"leftStickPress", GamepadButton::LeftStick}, {"rightStickPress", GamepadButton::RightStick}};
        // A matching button name settles the answer: with a part behind it the path fails at once
        // instead of being tried against the triggers and sticks below.
        for (auto& [n, b] : buttons)
            if (first == n) return second.empty() && withPart(Ctl::PadButton, static_cast<int>(b));
        if (first == "leftTrigger" && second.empty()) return withPart(Ctl::Trigger, 0);
        if (first == "rightTrigger" && second.empty()) return withPart(Ctl::Trigger, 1);
        if (first == "leftStick") return withPart(Ctl::Stick, 0);
        if (first == "rightStick") return withPart(Ctl::Stick, 1);
        if (first == "dpad") return withPart(Ctl::Dpad);
        return false;
    }
    if (dev == "Touchscreen" || dev == "Pointer") {
        c.dev = dev == "Touchscreen" ? Dev::Touch : Dev::Pointer;
        if (dev == "Touchscreen") {
            // <Touchscreen>/primaryTouch/delta, or the short <Touchscreen>/delta.
            if (first == "primaryTouch" || first == "touch0") {
                // Drops the touch segment by moving the split one step on: "primaryTouch/delta/x"
                // arrives as first "primaryTouch", second "delta/x" and leaves as first "delta",
                // second "x". Both spellings then share the checks below.
                first = second;
                second = {};
                if (auto slash = first.find('/'); slash != std::string_view::npos) {
                    second = first.substr(slash + 1);
                    first = first.substr(0, slash);
                }
            }
        }
        if (first == "delta") return withPart(Ctl::Delta);
        if (first == "position") return withPart(Ctl::Position);
        if (first == "press" && second.empty()) return withPart(Ctl::Press);
        return false;
    }
    return false;
}

InputSystem* g_input = nullptr;  // set while controls are read

// Reads a control without regard to its part. Scalars come back in x with y at 0, and isVector
// tells the caller which shape it got. With g_input unset, everything reads as zero, so callers
// must set it around the read.
Vector2 readWhole(const Control& c, bool& isVector) {
    InputSystem* s = g_input;
    isVector = false;
    if (!s) return {};
    switch (c.dev) {
        case Dev::Keyboard:
            if (c.ctl == Ctl::AnyKey) return {Input::anyKey() ? 1.f : 0.f, 0};
            return {s->keyHeld(static_cast<Key>(c.code)) ? 1.f : 0.f, 0};
        case Dev::Mouse:
            if (!s->mousePresent) return {};
            switch (c.ctl) {
                case Ctl::MouseButton: return {s->mouseHeld(static_cast<MouseButton>(c.code)) ? 1.f : 0.f, 0};
                case Ctl::Scroll: isVector = true; return s->mouseScroll();
                case Ctl::Delta: isVector = true; return s->mouseDelta();
                case Ctl::Position: isVector = true; return s->mousePosition();
                default: return {};
            }
        case Dev::Gamepad: {
            // Gamepad bindings name no particular pad; they read whichever one the system calls
            // current. currentPad gives -1 when there is none, and the control then reads as zero.
            int i = s->currentPad();
            Gamepad* g = i >= 0 ? s->gamepadHandle(i) : nullptr;
            if (!g) return {};
            switch (c.ctl) {
                case Ctl::PadButton: return {g->button(static_cast<GamepadButton>(c.code)).isPressed ? 1.f : 0.f, 0};
                case Ctl::Trigger: return {(c.code == 0 ? g->leftTrigger() : g->rightTrigger()).value, 0};
                case Ctl::Stick: isVector = true; return c.code == 0 ? g->leftStick() : g->rightStick();
                case Ctl::Dpad: isVector = true; return g->dpad();
                default: return {};
            }
        }
        case Dev::Touch:
        case Dev::Pointer: {
            const auto& touches = s->touches();
            const Touch* t = nullptr;
            // Takes the first touch in the list that qualifies. A Touchscreen binding skips
            // touches the mouse stands in for, while a Pointer binding accepts them.
            for (auto& x : touches)
                if (!x.fromMouse || c.dev == Dev::Pointer) {
                    t = &x;
                    break;
                }
            if (c.dev == Dev::Pointer && !t) {
                // The mouse is the pointer when no finger is down.
                if (!s->mousePresent) return {};
                if (c.ctl == Ctl::Press) return {s->mouseHeld(MouseButton::Left) ? 1.f : 0.f, 0};
                // What is left here is Delta or Position, the other controls parseControl accepts
                // for a pointer, so both are vectors.
                isVector = true;
                return c.ctl == Ctl::Delta ? s->mouseDelta() : s->mousePosition();
            }
            if (!t) {
                // Keeps the shape of the control even without a finger, so a delta or position
                // binding still reports a vector, of zero.
                isVector = c.ctl != Ctl::Press;
                return {};
            }
            // An ended touch is still listed for the frame it ended in, so its phase has to be
            // checked; otherwise the press would read as held one frame too long.
            if (c.ctl == Ctl::Press) return {t->phase == Touch::Phase::Ended || t->phase == Touch::Phase::Canceled ? 0.f : 1.f, 0};
            isVector = true;
            return c.ctl == Ctl::Delta ? t->deltaPosition : t->position;
        }
    }
    return {};
}

// Reduces a vector control to one number when the path names a part. The directions keep only
// their own half: a stick at y = 0.8 gives 0.8 for "up" and 0 for "down", so two opposite parts
// are not positive together.
Vector2 readControl(const Control& c, bool& isVector) {
    Vector2 v = readWhole(c, isVector);
    if (c.part == Part::Whole) return v;
    isVector = false;
    switch (c.part) {
        case Part::X: return {v.x, 0};
        case Part::Y: return {v.y, 0};
        case Part::Up: return {std::max(0.f, v.y), 0};
        case Part::Down: return {std::max(0.f, -v.y), 0};
        case Part::Left: return {std::max(0.f, -v.x), 0};
        case Part::Right: return {std::max(0.f, v.x), 0};
        default: return v;
    }
}

// ------------------------------------------------------------------ processors

struct Processor {
    enum Kind { Invert, Scale, InvertVector2, ScaleVector2, NormalizeVector2 } kind;
    // Parameters by kind: Scale uses a as its factor, the two Vector2 kinds with parameters use a
    // for x and b for y, and Invert and NormalizeVector2 use neither.
    float a = 1, b = 1;
};

// Splits the text at semicolons and appends to out in the order written, which is the order
// process applies them. Empty items are skipped, so a trailing semicolon does no harm. On an
// unknown name it fails with the reason in why, and out may already hold the earlier items.
bool parseProcessors(std::string_view text, std::vector<Processor>& out, std::string& why) {
    std::string s(text);
    std::size_t i = 0;
    while (i < s.size()) {
        std::size_t end = s.find(';', i);
        if (end == std::string::npos) end = s.size();
        std::string item = s.substr(i, end - i);
        i = end + 1;
        if (item.empty()) continue;
        std::string name = item, params;
        if (auto open = item.find('('); open != std::string::npos) {
            name = item.substr(0, open);
            // Takes what lies between the parentheses, counting the last character as the closing
            // one: "scale(factor=2)" has 15 characters with the opening at 5, so 15 - 5 - 2 = 8
            // characters, "factor=2", are kept.
            params = item.substr(open + 1, item.size() - open - 2);
        }
        auto param = [&](const char* key, float def) {
            std::string k = std::string(key) + "=";
            auto p = params.find(k);
            // strtof stops at the first character that is not part of a number, so the text after
            // a value, such as a comma and the next parameter, needs no trimming.
            return p == std::string::npos ? def : std::strtof(params.c_str() + p + k.size(), nullptr);
        };
        if (name == "invert") out.push_back({Processor::Invert});
        else if (name == "scale") out.push_back({Processor::Scale, param("factor", 1)});
        else if (name == "invertVector2") out.push_back({Processor::InvertVector2, param("invertX", 1), param("invertY", 1)});
        else if (name == "scaleVector2") out.push_back({Processor::ScaleVector2, param("x", 1), param("y", 1)});
        else if (name == "normalizeVector2") out.push_back({Processor::NormalizeVector2});
        else {
            why = "unknown processor \"" + name + "\"";
            return false;
        }
    }
    return true;
}

// Applies the processors from first to last, and the order counts: for a nonzero vector,
// normalizing and then scaling by 2 gives length 2, while scaling first and normalizing last gives
// length 1.
Vector2 process(const std::vector<Processor>& ps, Vector2 v) {
    for (auto& p : ps) switch (p.kind) {
            case Processor::Invert: v = -v; break;
            case Processor::Scale: v *= p.a; break;
            case Processor::InvertVector2: v = {p.a != 0 ? -v.x : v.x, p.b != 0 ? -v.y : v.y}; break;
            case Processor::ScaleVector2: v = {v.x * p.a, v.y * p.b}; break;
            case Processor::NormalizeVector2: v = v.normalized(); break;
        }
    return v;
}

// Looks for mask as a whole entry of a semicolon-separated list: "Gamepad" is found in
// "Keyboard;Gamepad", but "pad" is not. An empty mask means no filter and matches any list.
bool inGroup(const std::string& groups, const std::string& mask) {
    if (mask.empty()) return true;
    std::size_t i = 0;
    // The bound includes size() itself, where compare sees an empty entry. The loop still ends,
    // because the last entry sets end to size() and i moves one past it.
    while (i <= groups.size()) {
        std::size_t end = groups.find(';', i);
        if (end == std::string::npos) end = groups.size();
        if (groups.compare(i, end - i, mask) == 0) return true;
        i = end + 1;
    }
    return false;
}

// Keeps the angle brackets: "<Gamepad>/dpad" gives "<Gamepad>". Entries of an asset's devices list
// must be spelled that way to match in InputActionRuntime::read.
std::string deviceOf(std::string_view path) {
    auto close = path.find('>');
    return close == std::string_view::npos ? std::string() : std::string(path.substr(0, close + 1));
}

// Goes up when an override is applied or removed and when a map joins or leaves the registry. It
// starts at 1, so a reader whose remembered version starts at 0 sees a change on its first look.
std::uint64_t g_overridesVersion = 1;

// Maps that have had an action enabled, as plain pointers that own nothing; InputActionMap's
// destructor takes itself out. The static inside the function is built on first use, so it does
// not depend on the order in which other globals are set up.
std::vector<InputActionMap*>& registry() {
    static std::vector<InputActionMap*> r;
    return r;
}
// Compares addresses without touching the map, so it can be asked about a pointer whose map may
// have been destroyed.
bool registered(const InputActionMap* m) {
    auto& r = registry();
    return std::find(r.begin(), r.end(), m) != r.end();
}

// Uses the unscaled clock, so callback times do not follow the game's time scale. Without a world
// it gives 0.
double nowTime() {
    World* w = World::currentOrNull();
    return w ? w->clock().unscaledTime : 0.0;
}
// The frame number the wasPressedThisFrame family compares its stamps with. It comes from the
// current world's input system and is 0 when there is none.
std::uint64_t nowFrame() {
    auto* s = InputSystem::current();
    return s ? s->frame() : 0;
}

}  // namespace

// ------------------------------------------------------------------ compiled bindings

struct InputActionMap::Compiled {
    // A composite's part, such as "up". It has a binding index of its own because groups, devices
    // and overrides are looked up per part and not on the composite.
    struct Part {
        std::string name;
        Control control;
        int binding;
    };
    // One source of an action's value: either a plain control, held in control, or a composite,
    // held in parts. binding indexes the map's bindings_, where the text fields and any override
    // live.
    struct Entry {
        bool composite = false;
        std::string compositeKind;  // "1DAxis" or "2DVector"
        int mode = 1;               // 2DVector: 0 analog, 1 digital normalised, 2 digital
        Control control;
        std::vector<Part> parts;
        std::vector<Processor> processors;
        int binding = 0;
    };
    // Per action (same order as actions_): its entries.
    std::vector<std::vector<Entry>> perAction;
};

// Holds the steps that need the insides of both the action and its map, so the per-frame
// evaluation can reach them from one place.
struct InputActionRuntime {
    static void evaluate(InputAction& a, std::uint64_t frame, double time) { a.evaluate(frame, time); }
    // Best value over the action's bindings; the driving binding's path in `control`.
    static void read(InputAction& a, Vector2& value, bool& vector, float& magnitude, std::string& control) {
        // An action is read through its map and the map's asset, so all three must be alive here.
        InputActionMap& m = *a.map_;
        const std::string& mask = m.asset_->bindingMask;
        const auto& devices = m.asset_->devices;
        // An empty device list means no restriction; otherwise the binding's current path decides,
        // so an override that moves a binding to another device also moves it in or out of the
        // filter.
        auto deviceAllowed = [&](const std::string& path) {
            if (devices.empty()) return true;
            return std::find(devices.begin(), devices.end(), deviceOf(path)) != devices.end();
        };
        // perAction runs parallel to actions_, so the action's position in its map is also the
        // index of its compiled entries.
        std::size_t ai = 0;
        while (ai < m.actions_.size() && m.actions_[ai].get() != &a) ++ai;
        value = {};
        // An action declared as "Vector2" reports a vector even while none of its bindings is
        // allowed to contribute.
        vector = a.expectedControlType_ == "Vector2";
        magnitude = 0;
        control.clear();
        // Starts below any magnitude, so a binding at rest still wins once and supplies a control
        // name. The comparison further down is strict, so on a tie the earlier binding keeps the
        // action.
        float best = -1;
        for (auto& e : m.compiled_->perAction[ai]) {
            const InputBinding& b = m.bindings_[e.binding];
            Vector2 v;
            bool isVec = false;
            if (e.composite) {
                auto partValue = [&](const char* name) {
                    float sum = 0;
                    for (auto& p : e.parts) {
                        if (p.name != name) continue;
                        const InputBinding& pb = m.bindings_[p.binding];
                        if (!inGroup(pb.groups, mask) || !deviceAllowed(pb.effectivePath())) continue;
                        bool pv = false;
                        // Only the size of a part counts; the part's name gives the direction. A
                        // part bound to a control that reads -1 therefore pushes as hard as one
                        // that reads 1.
                        float x = std::fabs(readControl(p.control, pv).x);
                        // Despite the variable's name this takes the largest value: with two keys
                        // bound to "up" and both held, the result is 1 and not 2.
                        sum = std::max(sum, x);
                    }
                    return sum;
                };
                if (e.compositeKind == "1DAxis") {
                    // Opposite directions cancel out: with both sides fully held the axis reads 1
                    // - 1 = 0.
                    v = {partValue("positive") - partValue("negative"), 0};
                } else {
                    float up = partValue("up"), down = partValue("down"), left = partValue("left"), right = partValue("right");
                    if (e.mode != 0) {
                        // In the digital modes a part counts as fully on from 0.5 and as off below
                        // that, so a stick at 0.6 acts like a held key.
                        auto digital = [](float f) { return f >= kPressPoint ? 1.f : 0.f; };
                        up = digital(up), down = digital(down), left = digital(left), right = digital(right);
                    }
                    v = {right - left, up - down};
                    // Mode 1 keeps diagonals from being faster: up and right give (1, 1), which
                    // becomes about (0.71, 0.71). Mode 2 leaves (1, 1), and mode 0 passes the
                    // analog values through.
                    if (e.mode == 1) v = v.normalized();
                    isVec = true;
                }
            } else {
                // Plain bindings are filtered here; a composite is filtered part by part above, so
                // one composite may mix devices and keep just its allowed parts.
                if (!inGroup(b.groups, mask) || !deviceAllowed(b.effectivePath())) continue;
                v = readControl(e.control, isVec);
            }
            // Processors run before the magnitude is taken, so a scale can decide which binding
            // wins and whether the press point is reached.
            v = process(e.processors, v);
            float mag = isVec ? v.magnitude() : std::fabs(v.x);
            if (mag > best) {
                best = mag;
                value = v;
                // Once a vector binding has led, the result stays a vector even if a scalar one
                // then beats it. A key that overtakes a stick so keeps the action's shape, with
                // its value in x.
                vector = vector || isVec;
                magnitude = mag;
                // A composite reports its own name, since several of its parts may be contributing
                // at once.
                control = e.composite ? b.name : b.effectivePath();
            }
        }
    }
};

// ------------------------------------------------------------------ actions

template <> float InputAction::readValue<float>() const { return vector_ ? magnitude_ : value_.x; }
// The float form gives a vector's length, so (0.6, 0.8) reads 1, while a scalar keeps its sign and
// can be negative. This form returns the pair as it is, with y at 0 for scalars.
template <> Vector2 InputAction::readValue<Vector2>() const { return value_; }
// Compares with the press point alone. It can therefore turn false at 0.45 while pressed_, which
// waits for 0.375, still holds.
template <> bool InputAction::readValue<bool>() const { return magnitude_ >= kPressPoint; }
// The context carries a copy of the value but not the magnitude, so the length is worked out again
// here.
template <> float InputActionContext::readValue<float>() const { return vector_ ? value_.magnitude() : value_.x; }
template <> Vector2 InputActionContext::readValue<Vector2>() const { return value_; }
template <> bool InputActionContext::readValue<bool>() const {
    return (vector_ ? value_.magnitude() : std::fabs(value_.x)) >= kPressPoint;
}

// The stamp is compared with the current frame instead of being cleared, so it goes out of date by
// itself when the frame number moves on. A disabled action answers false even in the frame it was
// pressed.
bool InputAction::wasPressedThisFrame() const { return enabled_ && pressedFrame_ == nowFrame(); }
bool InputAction::wasReleasedThisFrame() const { return enabled_ && releasedFrame_ == nowFrame(); }
bool InputAction::triggered() const { return enabled_ && performedFrame_ == nowFrame(); }

// Clears the value and the press, but leaves phase_ and the frame stamps alone; enable() and
// disable() set the phase themselves.
void InputAction::resetState() {
    value_ = {};
    magnitude_ = 0;
    pressed_ = false;
    waitForRelease_ = false;
    control_.clear();
}

// Builds the context from the action's present state, so the caller must have stored the new value
// and phase before firing. The invoke comes last: a callback may destroy the action, and nothing
// of it is touched here afterwards.
void InputAction::fire(Callback& cb, InputActionPhase phase, double time) {
    InputActionContext ctx;
    ctx.action_ = this;
    ctx.phase_ = phase;
    ctx.value_ = value_;
    ctx.vector_ = vector_;
    ctx.time_ = time;
    // A pointer into the action, not a copy: the control name is good during the callback and may
    // change or go away later.
    ctx.control_ = &control_;
    // Stamped before the callback runs, so triggered() is already true inside it.
    if (phase == InputActionPhase::Performed) performedFrame_ = nowFrame();
    cb.invoke(ctx);
}

void InputAction::enable() {
    if (enabled_) return;
    enabled_ = true;
    // Tells the next evaluate to decide whether a control that is already held should count.
    freshlyEnabled_ = true;
    phase_ = InputActionPhase::Waiting;
    resetState();
    // disable() leaves the map registered, so this runs once in a map's life, and the destructor
    // takes it out again. The version goes up because the lookups that walk the registry can now
    // find this map's bindings.
    if (!map_->registered_) {
        registry().push_back(map_);
        map_->registered_ = true;
        ++g_overridesVersion;
    }
}

void InputAction::disable() {
    if (!enabled_) return;
    // Noted before the phase is overwritten. An action that was waiting has nothing to cancel and
    // goes quiet without a callback.
    bool inProgress = phase_ == InputActionPhase::Started || phase_ == InputActionPhase::Performed;
    enabled_ = false;
    phase_ = InputActionPhase::Disabled;
    if (inProgress) {
        // Cleared before firing, so a canceled callback reads zero and not the last held value.
        // enabled_ is already false at this point, so a callback that calls disable() again
        // returns at once.
        value_ = {};
        magnitude_ = 0;
        control_.clear();
        fire(canceled, InputActionPhase::Canceled, nowTime());
    }
    resetState();
}

// Reads the bindings, updates the press state with its two thresholds, then moves the phase and
// fires. refreshInputActions sets g_input before calling this; without it the controls would read
// as zero.
void InputAction::evaluate(std::uint64_t frame, double time) {
    Vector2 v;
    bool vec;
    float mag;
    std::string control;
    InputActionRuntime::read(*this, v, vec, mag, control);
    if (freshlyEnabled_) {
        freshlyEnabled_ = false;
        // Value actions follow a control that is already held when they are enabled, so a stick
        // pushed beforehand moves at once. Button and PassThrough do so only when the asset asks
        // for the initial check.
        bool check = type_ == InputActionType::Value || initialStateCheck_;
        // A held button does not count until it is let go and pressed again.
        if (!check && mag > 0) waitForRelease_ = true;
    }
    if (waitForRelease_) {
        // Returns before the value is stored, so the action reads zero for as long as the old
        // press is held. Any nonzero magnitude counts as held here, not just one past the press
        // point.
        if (mag > 0) return;
        waitForRelease_ = false;
    }
    // Must be worked out before value_ is overwritten. Value and PassThrough use it to fire on
    // changes only.
    bool changed = v != value_;
    value_ = v;
    vector_ = vec;
    magnitude_ = mag;
    // When the mask or device list lets no binding through, the name comes back empty and the last
    // control is kept, so a canceled callback can still say what drove the action.
    if (!control.empty()) control_ = control;

    // Button needs the state from before this frame to tell a release from a control that was not
    // pressed at all.
    bool wasPressed = pressed_;
    if (!pressed_ && mag >= kPressPoint) {
        pressed_ = true;
        pressedFrame_ = frame;
    } else if (pressed_ && mag < kReleasePoint) {
        pressed_ = false;
        releasedFrame_ = frame;
    }

    // Callbacks may destroy the asset or disable this action. The map pointer is copied to a local
    // and the registry is asked first, so enabled_ is read only while the map that owns the action
    // still exists.
    InputActionMap* map = map_;
    auto alive = [&] { return registered(map) && enabled_; };
    switch (type_) {
        case InputActionType::Button:
            // A trigger pulled to 0.3 fires started, at 0.6 performed, stays performed at 0.4, and
            // at 0.3 falls under 0.375 and fires canceled. A key goes from 0 to 1 and so fires
            // started and performed in the same frame.
            if (phase_ == InputActionPhase::Waiting) {
                if (mag > 0) {
                    phase_ = InputActionPhase::Started;
                    fire(started, InputActionPhase::Started, time);
                    if (!alive()) return;
                }
                // The phase is checked again because the started callback may have disabled and
                // re-enabled the action, which puts it back to Waiting with the press cleared.
                if (phase_ == InputActionPhase::Started && pressed_) {
                    phase_ = InputActionPhase::Performed;
                    fire(performed, InputActionPhase::Performed, time);
                }
            } else if (phase_ == InputActionPhase::Started) {
                // Here the control was touched but had not reached the press point. It either gets
                // there, or goes back to exactly 0 and cancels without having performed.
                if (pressed_) {
                    phase_ = InputActionPhase::Performed;
                    fire(performed, InputActionPhase::Performed, time);
                } else if (mag == 0) {
                    phase_ = InputActionPhase::Waiting;
                    fire(canceled, InputActionPhase::Canceled, time);
                }
            } else if (phase_ == InputActionPhase::Performed) {
                if (wasPressed && !pressed_) {
                    phase_ = InputActionPhase::Waiting;
                    fire(canceled, InputActionPhase::Canceled, time);
                }
            }
            break;
        case InputActionType::Value:
            if (phase_ == InputActionPhase::Waiting) {
                // Value has no press point: any movement away from zero starts and performs in one
                // go, so a stick at 0.1 already reports.
                if (mag > 0) {
                    phase_ = InputActionPhase::Started;
                    fire(started, InputActionPhase::Started, time);
                    if (!alive()) return;
                    phase_ = InputActionPhase::Performed;
                    fire(performed, InputActionPhase::Performed, time);
                }
            } else if (mag == 0) {
                phase_ = InputActionPhase::Waiting;
                fire(canceled, InputActionPhase::Canceled, time);
            } else if (changed) {
                // Fires once per frame in which the value differs; a stick held still sends
                // nothing more until it moves or returns to zero.
                phase_ = InputActionPhase::Performed;
                fire(performed, InputActionPhase::Performed, time);
            }
            break;
        case InputActionType::PassThrough:
            if (changed) {
                // Passes each change on as performed, the return to zero included, and sends no
                // started or canceled from here. Going back to Waiting at zero keeps a later
                // disable() from sending a canceled for an action at rest.
                phase_ = mag > 0 ? InputActionPhase::Performed : InputActionPhase::Waiting;
                fire(performed, InputActionPhase::Performed, time);
            }
            break;
    }
}

// Reads the system passed in for device state and frame number. It evaluates the enabled actions
// of registered maps, in the order the maps were first enabled.
void refreshInputActions(InputSystem& input) {
    if (registry().empty()) return;
    // Saved and put back at the end, so that a call made while another read is under way leaves
    // the outer one its system.
    InputSystem* previous = g_input;
    g_input = &input;
    std::uint64_t frame = input.frame();
    double time = nowTime();
    // Callbacks can enable actions in a new map, which grows the registry, or destroy a map, which
    // shrinks it. Walking a copy keeps the loop valid, and each map is looked up again before use.
    auto snapshot = registry();
    for (InputActionMap* m : snapshot) {
        if (!registered(m)) continue;
        for (std::size_t i = 0; i < m->actions().size(); ++i) {
            if (!registered(m)) break;
            InputAction& a = *m->actions()[i];
            if (a.enabled()) InputActionRuntime::evaluate(a, frame, time);
        }
    }
    g_input = previous;
}

// Disabling fires canceled callbacks, and these may change the registry, so this walks a copy and
// rechecks each map as refreshInputActions does.
void disableAllInputActions() {
    auto snapshot = registry();
    for (InputActionMap* m : snapshot)
        if (registered(m)) m->disable();
}

// ------------------------------------------------------------------ maps

InputActionMap::~InputActionMap() {
    // Only a registered map could be seen by the lookups, so only then does its going away count
    // as a change. The erase does nothing for a map that was not in the list.
    if (registered_) ++g_overridesVersion;
    std::erase(registry(), this);
}

void InputActionMap::enable() {
    for (auto& a : actions_) a->enable();
}
void InputActionMap::disable() {
    for (std::size_t i = 0; i < actions_.size(); ++i) actions_[i]->disable();
}
bool InputActionMap::enabled() const {
    return std::any_of(actions_.begin(), actions_.end(), [](auto& a) { return a->enabled(); });
}

// The quiet form, which returns null for an unknown name. action() is for names that must exist:
// it logs and throws.
InputAction* InputActionMap::findAction(std::string_view name) const {
    for (auto& a : actions_)
        if (a->name() == name) return a.get();
    return nullptr;
}

InputAction& InputActionMap::action(std::string_view name) const {
    if (auto* a = findAction(name)) return *a;
    std::string msg = "input actions \"" + asset_->name() + "\": map \"" + name_ + "\" has no action \"" +
                      std::string(name) + "\"";
    log::error(msg);
    throw std::runtime_error(msg);
}

// ------------------------------------------------------------------ asset

InputActionAsset::InputActionAsset() = default;
InputActionAsset::~InputActionAsset() {
    // Maps unregister themselves; nothing fires for an asset that is going away.
    maps_.clear();
}

void InputActionAsset::enable() {
    for (auto& m : maps_) m->enable();
}
void InputActionAsset::disable() {
    for (auto& m : maps_) m->disable();
}
bool InputActionAsset::enabled() const {
    return std::any_of(maps_.begin(), maps_.end(), [](auto& m) { return m->enabled(); });
}

InputActionMap* InputActionAsset::findActionMap(std::string_view name) const {
    for (auto& m : maps_)
        if (m->name() == name) return m.get();
    return nullptr;
}

// Like InputActionMap::action, an unknown name is logged and thrown, so the reference returned is
// valid.
InputActionMap& InputActionAsset::actionMap(std::string_view name) const {
    if (auto* m = findActionMap(name)) return *m;
    std::string msg = "input actions \"" + name_ + "\" have no map \"" + std::string(name) + "\"";
    log::error(msg);
    throw std::runtime_error(msg);
}

// "Map/Action" looks in that map only. A bare name takes the first match in the asset's map order,
// so give the map when two maps share an action name.
InputAction* InputActionAsset::findAction(std::string_view nameOrPath) const {
    if (auto slash = nameOrPath.find('/'); slash != std::string_view::npos) {
        auto* m = findActionMap(nameOrPath.substr(0, slash));
        return m ? m->findAction(nameOrPath.substr(slash + 1)) : nullptr;
    }
    for (auto& m : maps_)
        if (auto* a = m->findAction(nameOrPath)) return a;
    return nullptr;
}

int InputActionAsset::findControlSchemeIndex(std::string_view name) const {
    for (std::size_t i = 0; i < schemes_.size(); ++i)
        if (schemes_[i].name == name) return static_cast<int>(i);
    return -1;
}

// ------------------------------------------------------------------ overrides

InputDeviceKind deviceKindOf(std::string_view path) {
    // The keyboard and the mouse count as one family, so a key can be rebound to a mouse button
    // and back. Touch and pointer paths, and composites such as "2DVector", fall under Other.
    if (path.starts_with("<Keyboard>") || path.starts_with("<Mouse>")) return InputDeviceKind::KeyboardMouse;
    if (path.starts_with("<Gamepad>")) return InputDeviceKind::Gamepad;
    return InputDeviceKind::Other;
}

bool isControlPath(std::string_view path) {
    Control c;
    return parseControl(path, c);
}

// Gives the text to show a player: "<Gamepad>/leftStick/up" becomes "Left stick up". A path that
// does not parse comes back unchanged.
std::string controlDisplayName(std::string_view path) {
    Control c;
    if (!parseControl(path, c)) return std::string(path);
    // In the order of the Part enum, with the leading space included, so a whole control adds
    // nothing.
    static const char* parts[] = {"", " x", " y", " up", " down", " left", " right"};
    std::string part = parts[static_cast<int>(c.part)];
    switch (c.dev) {
        case Dev::Keyboard: return c.ctl == Ctl::AnyKey ? "Any key" : keyDisplayName(static_cast<Key>(c.code));
        case Dev::Mouse: {
            static const char* buttons[] = {"Left mouse", "Right mouse", "Middle mouse"};
            if (c.ctl == Ctl::MouseButton) return buttons[c.code];
            if (c.ctl == Ctl::Scroll) return "Mouse wheel" + part;
            return "Mouse";
        }
        case Dev::Gamepad: {
            // Indexed by the GamepadButton value, so the order has to follow that enum. The d-pad
            // directions are not needed here, because they parse as parts of the Dpad control.
            static const char* buttons[] = {"A / south",      "B / east",      "X / west",         "Y / north",
                                            "Left bumper",    "Right bumper",  "Select",           "Start",
                                            "Left stick press", "Right stick press"};
            if (c.ctl == Ctl::PadButton) return buttons[c.code];
            if (c.ctl == Ctl::Trigger) return c.code == 0 ? "Left trigger" : "Right trigger";
            if (c.ctl == Ctl::Stick) return (c.code == 0 ? "Left stick" : "Right stick") + part;
            if (c.ctl == Ctl::Dpad) return "D-pad" + part;
            return "Gamepad";
        }
        case Dev::Touch:
        case Dev::Pointer: return "Touch";
    }
    return std::string(path);
}

// Points a binding at another control. Every check comes before the first change, so a refused
// path leaves the binding as it was, with the reason in error.
bool InputActionMap::applyBindingOverride(int binding, std::string_view path, std::string& error) {
    if (binding < 0 || binding >= static_cast<int>(bindings_.size())) {
        error = "no binding " + std::to_string(binding) + " in map \"" + name_ + "\"";
        return false;
    }
    InputBinding& b = bindings_[static_cast<std::size_t>(binding)];
    // A composite's path names its kind and not a control; its parts are what can be rebound.
    if (b.isComposite) {
        error = "binding " + std::to_string(binding) + " of \"" + b.action + "\" is a composite, not a control";
        return false;
    }
    Control c;
    if (!parseControl(path, c)) {
        error = "unknown control \"" + std::string(path) + "\"";
        return false;
    }
    // Choosing the shipped path again is stored as no override, so it is not saved and
    // hasBindingOverrides does not count it. removeBindingOverride relies on this.
    b.overridePath = path == b.path ? std::string() : std::string(path);
    ++g_overridesVersion;
    // The compiled controls are what the frame reads, so they must change together with the path.
    // A binding is either a plain entry or a part within a composite, hence the two places to
    // look.
    for (auto& entries : compiled_->perAction)
        for (auto& e : entries) {
            if (!e.composite && e.binding == binding) e.control = c;
            for (auto& part : e.parts)
                if (part.binding == binding) part.control = c;
        }
    return true;
}

// Goes through applyBindingOverride with the shipped path, which clears the override and restores
// the compiled control in one step. An index out of range or a binding without an override is left
// alone.
void InputActionMap::removeBindingOverride(int binding) {
    if (binding < 0 || binding >= static_cast<int>(bindings_.size())) return;
    InputBinding& b = bindings_[static_cast<std::size_t>(binding)];
    if (b.overridePath.empty()) return;
    std::string error;
    applyBindingOverride(binding, b.path, error);  // the shipped path parsed when the asset loaded
}

// Gives the action's first binding that fits the scheme and device family, or -1. The effective
// path decides the family, so a rebound binding is found under the device it is on now.
int InputActionMap::findBinding(const InputAction& action, std::string_view group, InputDeviceKind kind,
                                std::string_view part) const {
    for (int i : action.bindingIndexes()) {
        const InputBinding& b = bindings_[static_cast<std::size_t>(i)];
        // Without a part name only standalone bindings qualify, and with one only composite parts
        // do. The composite itself is skipped in both cases.
        if (b.isComposite || b.isPartOfComposite != !part.empty()) continue;
        if (!part.empty() && b.name != part) continue;
        if (!b.groups.empty() && !inGroup(b.groups, std::string(group))) continue;
        if (deviceKindOf(b.effectivePath()) != kind) continue;
        return i;
    }
    return -1;
}

InputAction* InputActionMap::actionOfBinding(int binding) const {
    for (auto& a : actions_)
        for (int i : a->bindingIndexes())
            if (i == binding) return a.get();
    return nullptr;
}

void InputActionAsset::removeAllBindingOverrides() {
    for (auto& m : maps_)
        for (int i = 0; i < static_cast<int>(m->bindings().size()); ++i) m->removeBindingOverride(i);
}

bool InputActionAsset::hasBindingOverrides() const {
    for (auto& m : maps_)
        for (auto& b : m->bindings())
            if (!b.overridePath.empty()) return true;
    return false;
}

// Lists only the bindings that differ from the shipped ones. Each entry names "Map/Action" and the
// new path, so a later change to a shipped binding still reaches players who did not rebind it.
std::string InputActionAsset::saveBindingOverridesAsJson() const {
    json out = json::array();
    for (auto& m : maps_)
        for (std::size_t i = 0; i < m->bindings().size(); ++i) {
            const InputBinding& b = m->bindings()[i];
            if (b.overridePath.empty()) continue;
            json e = {{"action", m->name() + "/" + b.action}, {"path", b.overridePath}};
            // An id still finds the binding after the list has been reordered; the index is a
            // fallback for bindings without one and holds only while the order stays the same.
            if (!b.id.empty()) e["id"] = b.id;
            else e["index"] = i;
            out.push_back(std::move(e));
        }
    return out.dump();
}

// Applies what it can and returns how many entries took effect. A bad entry is logged and skipped,
// so it does not cost the player the others. Overrides already in place that the list does not
// mention stay as they are.
int InputActionAsset::loadBindingOverridesFromJson(std::string_view text, std::string_view label) {
    std::string where = std::string(label) + ": binding overrides of \"" + name_ + "\"";
    json doc = json::parse(text, nullptr, false);
    if (doc.is_discarded() || !doc.is_array()) {
        log::error(where + ": expected a list of {\"action\", \"id\", \"path\"}; the shipped bindings are used");
        return 0;
    }
    int applied = 0;
    for (std::size_t n = 0; n < doc.size(); ++n) {
        const json& e = doc[n];
        std::string at = where + "[" + std::to_string(n) + "]";
        // The const operator[] of json needs the key to exist, so contains comes first. A missing
        // or wrongly typed field reads as empty and is then reported by the checks below.
        auto field = [&](const char* k) { return e.is_object() && e.contains(k) && e[k].is_string() ? e[k].get<std::string>() : ""; };
        std::string actionName = field("action"), id = field("id"), path = field("path");
        InputAction* action = e.is_object() ? findAction(actionName) : nullptr;
        if (!action) {
            log::error(at + ": \"action\": no action \"" + actionName + "\"; skipped");
            continue;
        }
        InputActionMap& map = action->actionMap();
        int binding = -1;
        for (int i : action->bindingIndexes()) {
            const InputBinding& b = map.bindings()[static_cast<std::size_t>(i)];
            // The id wins when the entry has one, and the index is looked at only without it.
            // Reading e["index"] is sound because action is null, and the entry skipped, unless e
            // is an object.
            if (!id.empty() ? b.id == id : (e.contains("index") && e["index"].is_number_integer() && e["index"].get<int>() == i))
                binding = i;
        }
        if (binding < 0) {
            log::error(at + " (\"" + actionName + "\"): no such binding (\"id\" \"" + id + "\"); skipped");
            continue;
        }
        std::string error;
        if (!map.applyBindingOverride(binding, path, error)) {
            log::error(at + " (\"" + actionName + "\"): \"path\": " + error + "; the shipped \"" +
                       map.bindings()[static_cast<std::size_t>(binding)].path + "\" is used");
            continue;
        }
        ++applied;
    }
    return applied;
}

namespace {
// Tells whether two bindings can be active in the same scheme: "Keyboard;Gamepad" and
// "Gamepad;Touch" share "Gamepad".
bool groupsShare(const std::string& a, const std::string& b) {
    if (a.empty() || b.empty()) return true;  // a binding of no group is in every scheme
    std::size_t i = 0;
    while (i <= a.size()) {
        std::size_t end = a.find(';', i);
        if (end == std::string::npos) end = a.size();
        // Empty entries are left out because inGroup takes an empty mask as a match; a stray
        // semicolon would otherwise make any two lists overlap.
        if (end > i && inGroup(b, a.substr(i, end - i))) return true;
        i = end + 1;
    }
    return false;
}
}  // namespace

// Rebinds without leaving two bindings of one scheme on the same control. With Jump on space and
// Fire on the left button, moving Jump to the left button gives Fire the space key. A bad index, a
// composite or an unknown path returns the result with its default outcome and changes nothing.
InputRebindResult rebindWithSwap(InputActionMap& map, int binding, std::string_view path) {
    InputRebindResult r;
    r.binding = binding;
    r.path = std::string(path);
    if (binding < 0 || binding >= static_cast<int>(map.bindings().size()) ||
        map.bindings()[static_cast<std::size_t>(binding)].isComposite || !isControlPath(path))
        return r;
    const InputBinding& b = map.bindings()[static_cast<std::size_t>(binding)];
    // A copy, taken before the override below changes the effective path; the swap needs the old
    // control afterwards.
    std::string old = b.effectivePath();
    if (old == path) {
        r.outcome = InputRebindResult::Outcome::Unchanged;
        return r;
    }
    std::pair<InputActionMap*, int> same{nullptr, -1}, reserved{nullptr, -1};
    // Searches the other maps of the asset too, since several can be enabled at once.
    for (auto& m : map.asset().actionMaps()) {
        const auto& bs = m->bindings();
        for (int i = 0; i < static_cast<int>(bs.size()); ++i) {
            const InputBinding& o = bs[static_cast<std::size_t>(i)];
            if ((m.get() == &map && i == binding) || o.isComposite || o.effectivePath() != path) continue;
            auto& slot = groupsShare(o.groups, b.groups) ? same : reserved;
            // Keeps the first hit of each kind in map and binding order, so that one is swapped or
            // reported if several match.
            if (!slot.first) slot = {m.get(), i};
        }
    }
    // The control belongs only to bindings of other schemes, which the player would not see
    // change, so nothing is altered and the holder is reported. A clash within the same scheme
    // takes precedence and leads to a swap.
    if (reserved.first && !same.first) {
        r.outcome = InputRebindResult::Outcome::Reserved;
        r.otherBinding = reserved.second;
        r.other = reserved.first->actionOfBinding(reserved.second);
        return r;
    }
    std::string error;
    map.applyBindingOverride(binding, path, error);
    r.outcome = InputRebindResult::Outcome::Bound;
    if (same.first) {
        same.first->applyBindingOverride(same.second, old, error);
        r.outcome = InputRebindResult::Outcome::Swapped;
        r.otherBinding = same.second;
        r.other = same.first->actionOfBinding(same.second);
    }
    return r;
}

// Lets callers that keep a control or its name poll cheaply: compare this number with the one seen
// last and look again only when it differs.
std::uint64_t bindingOverridesVersion() { return g_overridesVersion; }

namespace {
// The live bindings of `action` ("Map/Action", or "Action" in any map) until `found` says so.
template <class Found> void findLiveBinding(std::string_view action, Found found) {
    std::string_view mapName, actionName = action;
    if (auto slash = action.find('/'); slash != std::string_view::npos) {
        mapName = action.substr(0, slash);
        actionName = action.substr(slash + 1);
    }
    // Walks registered maps only, in the order they were first enabled. An asset that was loaded
    // but not enabled is not found.
    for (InputActionMap* m : registry()) {
        if (!mapName.empty() && m->name() != mapName) continue;
        InputAction* a = m->findAction(actionName);
        if (!a) continue;
        for (int i : a->bindingIndexes())
            if (found(m->bindings()[static_cast<std::size_t>(i)])) return;
    }
}
}  // namespace

// Gives the player's choice for the binding that shipped with this path, or an empty string when
// no live binding with that path is overridden. Callers can then keep using the shipped control.
std::string reboundControl(std::string_view action, std::string_view shippedPath) {
    std::string chosen;
    findLiveBinding(action, [&](const InputBinding& b) {
        if (b.path != shippedPath || b.overridePath.empty()) return false;
        chosen = b.overridePath;
        return true;
    });
    return chosen;
}

std::string keyboardControlName(std::string_view action) {
    // A composite's part is named after its action: "GameControls/Movement/up".
    std::string_view part;
    if (auto first = action.find('/'); first != std::string_view::npos) {
        // A part is taken only after two slashes, so naming one also requires the map:
        // "Movement/up" would be read as action "up" in map "Movement".
        if (auto second = action.find('/', first + 1); second != std::string_view::npos) {
            part = action.substr(second + 1);
            action = action.substr(0, second);
        }
    }
    std::string name;
    findLiveBinding(action, [&](const InputBinding& b) {
        // Follows the rule of findBinding: parts only when a part was asked for, standalone
        // bindings otherwise.
        if (b.isComposite || b.isPartOfComposite != !part.empty() || (!part.empty() && b.name != part)) return false;
        if (deviceKindOf(b.effectivePath()) != InputDeviceKind::KeyboardMouse) return false;
        name = controlDisplayName(b.effectivePath());
        return true;
    });
    return name;
}

// ------------------------------------------------------------------ listening

InputRebindOperation::~InputRebindOperation() {
    // Dropped first, so the cancel() below does not call back into an owner that may itself be
    // going away. release() then covers an operation that has finished but is still waiting for
    // its press to be let go.
    done_ = nullptr;
    cancel();
    release();
}

// Starts listening for the control that is to replace this binding. It returns false, without
// calling done, when there is no input system, the index is out of range or the binding is a
// composite. The map and its asset must stay alive until the operation has released them.
bool InputRebindOperation::start(InputActionMap& map, int binding, Done done) {
    // An earlier run must be wound up before the state is noted below: its release() re-enables
    // the asset. Otherwise the asset would be recorded as disabled and would not come back, and
    // the listeners would be added twice.
    cancel();
    release();
    InputSystem* sys = InputSystem::current();
    if (!sys || binding < 0 || binding >= static_cast<int>(map.bindings().size()) ||
        map.bindings()[static_cast<std::size_t>(binding)].isComposite)
        return false;
    map_ = &map;
    binding_ = binding;
    // The binding's present device decides what is listened for: a gamepad binding takes pad
    // presses only, a keyboard or mouse binding takes either of the two. For other kinds seen()
    // accepts nothing, so the operation waits until it is canceled.
    kind_ = deviceKindOf(map.bindings()[static_cast<std::size_t>(binding)].effectivePath());
    done_ = std::move(done);
    sys_ = sys;
    // A fresh token for each run. finish() watches it to learn whether the callback destroyed this
    // object or started a new run.
    alive_ = std::make_shared<int>(0);
    listening_ = true;
    assetWasEnabled_ = map.asset().enabled();
    // Disabled so that the press being chosen does not also set off a game action. Actions in
    // progress get their canceled callback here.
    map.asset().disable();
    sys->applied.add([this](const InputEvent& e) { seen(e); }, this);
    sys->published.add([this](World&) { frame(); }, this);
    return true;
}

void InputRebindOperation::cancel() {
    if (!listening_) return;
    InputRebindResult r;
    r.outcome = InputRebindResult::Outcome::Canceled;
    r.binding = binding_;
    finish(std::move(r));
}

// Called for each event as it is applied, ahead of the frame's published step. It looks for a
// press that suits kind_ and ignores releases and movement.
void InputRebindOperation::seen(const InputEvent& e) {
    if (!listening_) return;
    using T = InputEvent::Type;
    std::string path;
    if (kind_ == InputDeviceKind::KeyboardMouse) {
        // Key events made by the touch controls are passed over, so a tap on the screen does not
        // get bound as if a key had been pressed.
        if (e.type == T::KeyDown && !e.fromTouchControls) {
            if (e.key == Key::Escape) {
                // Noted so that frame() keeps the actions off until Escape is let go; the cancel
                // itself would otherwise bring them back with the key still down.
                pressed_ = "<Keyboard>/escape";
                cancel();
                return;
            }
            path = "<Keyboard>/" + keyControlName(e.key);
        } else if (e.type == T::MouseDown) {
            static const char* buttons[] = {"leftButton", "rightButton", "middleButton"};
            path = std::string("<Mouse>/") + buttons[static_cast<int>(e.mouseButton)];
        }
    } else if (kind_ == InputDeviceKind::Gamepad) {
        // The keyboard's Escape cancels here as well, since any pad button is a possible choice.
        if (e.type == T::KeyDown && e.key == Key::Escape && !e.fromTouchControls) {
            pressed_ = "<Keyboard>/escape";
            cancel();
            return;
        }
        // Indexed by the GamepadButton value, so the order has to follow that enum. The d-pad is
        // written as parts because parseControl knows it only as "dpad" with a direction. Triggers
        // arrive as axis events and count once they pass 0.5.
        static const char* buttons[] = {"buttonSouth", "buttonEast", "buttonWest", "buttonNorth", "leftShoulder",
                                        "rightShoulder", "select", "start", "leftStickPress", "rightStickPress",
                                        "dpad/up", "dpad/down", "dpad/left", "dpad/right"};
        if (e.type == T::GamepadDown && e.gamepadButton < GamepadButton::Count)
            path = std::string("<Gamepad>/") + buttons[static_cast<int>(e.gamepadButton)];
        else if (e.type == T::GamepadAxisMoved && e.value > kPressPoint &&
                 (e.gamepadAxis == GamepadAxis::LeftTrigger || e.gamepadAxis == GamepadAxis::RightTrigger))
            path = e.gamepadAxis == GamepadAxis::LeftTrigger ? "<Gamepad>/leftTrigger" : "<Gamepad>/rightTrigger";
    }
    if (path.empty()) return;
    pressed_ = path;
    // The rebind is done while the asset is still disabled, and its result, whatever the outcome,
    // ends the listening.
    finish(rebindWithSwap(*map_, binding_, path));
}

void InputRebindOperation::finish(InputRebindResult r) {
    listening_ = false;
    // The press is let go in a later frame; the actions come back then (frame()).
    Done done = std::move(done_);
    // A std::function that was moved from is left in an unspecified state, so it is cleared. The
    // callback runs from the local copy, which lets it call start() and set a new done_.
    done_ = nullptr;
    std::weak_ptr<int> alive = alive_;
    if (done) done(r);
    // Starting a new run from the callback also lands here, because start() replaces the token;
    // the new run must not be wound up by the old one.
    if (alive.expired()) return;  // the callback destroyed us
    frame();
}

// Runs once from finish() and then from each published frame until the chosen control is let go.
// While still listening it does nothing. Bringing the actions back earlier would let the press
// that was just bound trigger its own action.
void InputRebindOperation::frame() {
    if (!sys_ || listening_) return;
    if (!InputSystem::alive(sys_)) {
        sys_ = nullptr;
        return;
    }
    if (!pressed_.empty()) {
        Control c;
        // This can run outside refreshInputActions, so the read needs g_input pointed at the
        // system and then restored.
        InputSystem* previous = g_input;
        g_input = sys_;
        bool vec = false;
        // The paths seen() records are keys, buttons, triggers or d-pad directions, and these read
        // as a single number in x, so looking at x is enough.
        bool held = parseControl(pressed_, c) && std::fabs(readControl(c, vec).x) > 0;
        g_input = previous;
        if (held) return;
    }
    release();
}

// Stops listening and gives the asset back its actions. sys_ marks whether there is anything to
// undo, so calling this twice is harmless.
void InputRebindOperation::release() {
    if (!sys_) return;
    // The delegates belong to the input system, so they can be touched only while it exists.
    if (InputSystem::alive(sys_)) {
        sys_->applied.removeOwner(this);
        sys_->published.removeOwner(this);
    }
    sys_ = nullptr;
    pressed_.clear();
    if (assetWasEnabled_ && map_) map_->asset().enable();
    assetWasEnabled_ = false;
}

// ------------------------------------------------------------------ the preference store

int loadStoredBindingOverrides(InputActionAsset& asset) {
    // One preference holds an object with the override lists of several assets under their names,
    // so the asset's name must stay the same for its bindings to be found again.
    std::string stored = prefs().getString(kBindingOverridesKey);
    if (stored.empty()) return 0;
    json doc = json::parse(stored, nullptr, false);
    std::string label = std::string("preference \"") + kBindingOverridesKey + "\"";
    if (doc.is_discarded() || !doc.is_object()) {
        log::error(label + ": expected an object {\"<asset>\": [...]}; the shipped bindings are used");
        return 0;
    }
    auto it = doc.find(asset.name());
    if (it == doc.end()) return 0;
    // Turned back into text so the same reader, with its entry-by-entry messages, serves both
    // sources.
    return asset.loadBindingOverridesFromJson(it->dump(), label);
}

void storeBindingOverrides(const InputActionAsset& asset) {
    // Starts from what is stored, so the entries of other assets survive. Text that does not parse
    // to an object is replaced by a new one.
    json doc = json::parse(prefs().getString(kBindingOverridesKey), nullptr, false);
    if (doc.is_discarded() || !doc.is_object()) doc = json::object();
    // An asset back on its shipped bindings has its entry taken out, and when no asset is left the
    // preference itself is deleted instead of being kept as an empty object.
    if (asset.hasBindingOverrides()) doc[asset.name()] = json::parse(asset.saveBindingOverridesAsJson());
    else doc.erase(asset.name());
    if (doc.empty()) prefs().deleteKey(kBindingOverridesKey);
    else prefs().setString(kBindingOverridesKey, doc.dump());
    prefs().save();
}

// Parses with exceptions off: bad JSON gives a discarded value, which fromJsonDoc reports in its
// own words. On failure the result is null and error says where.
std::shared_ptr<InputActionAsset> InputActionAsset::fromJson(std::string_view text, std::string_view label, std::string& error) {
    json doc = json::parse(text, nullptr, false);
    std::string file(label);
    try {
        return fromJsonDoc(doc, file, error);
    } catch (const json::exception& e) {
        // Each field's type is checked before it is read; this keeps a missed one a load error.
        error = file + ": " + e.what();
        return nullptr;
    }
}

// Builds the asset map by map: actions first, then the bindings that refer to them by name. The
// first problem ends the load, and the half-built asset is dropped with its shared_ptr.
std::shared_ptr<InputActionAsset> InputActionAsset::fromJsonDoc(const json& doc, const std::string& file, std::string& error) {
    if (doc.is_discarded()) {
        error = file + ": not valid JSON";
        return nullptr;
    }
    if (!doc.is_object()) {
        error = file + ": expected an object with \"maps\"";
        return nullptr;
    }
    // A field of the wrong type is remembered and reported where its object is checked.
    std::string typeProblem;
    // A missing or null field reads as empty. One of the wrong type also reads as empty but is
    // remembered, so an object's fields can be read in a row and checked once with typed(). Only
    // the first problem is kept.
    auto str = [&](const json& o, const char* k) {
        if (!o.is_object() || !o.contains(k) || o[k].is_null()) return std::string();
        if (o[k].is_string()) return o[k].get<std::string>();
        if (typeProblem.empty()) typeProblem = std::string("\"") + k + "\": expected a string, got " + o[k].dump();
        return std::string();
    };
    auto flag = [&](const json& o, const char* k) {
        if (!o.is_object() || !o.contains(k) || o[k].is_null()) return false;
        if (o[k].is_boolean()) return o[k].get<bool>();
        if (typeProblem.empty()) typeProblem = std::string("\"") + k + "\": expected true or false, got " + o[k].dump();
        return false;
    };
    // A missing list counts as an empty one, so a map may have no actions or bindings; a value of
    // another type is an error.
    auto list = [&](const json& o, const char* k, const std::string& where, json& out) {
        out = json::array();
        if (!o.contains(k)) return true;
        if (!o[k].is_array()) {
            error = where + ": \"" + k + "\" must be a list";
            return false;
        }
        out = o[k];
        return true;
    };
    auto typed = [&](const std::string& where) {
        if (typeProblem.empty()) return true;
        error = where + ": " + typeProblem;
        return false;
    };
    auto asset = std::make_shared<InputActionAsset>();
    asset->name_ = str(doc, "name");
    if (!typed(file)) return nullptr;
    if (!doc.contains("maps") || !doc["maps"].is_array()) {
        error = file + ": needs a list \"maps\"";
        return nullptr;
    }
    for (std::size_t mi = 0; mi < doc["maps"].size(); ++mi) {
        const json& jm = doc["maps"][mi];
        auto map = std::make_unique<InputActionMap>();
        // A plain pointer back to the owner. It stays good because the asset lives on the heap and
        // owns its maps.
        map->asset_ = asset.get();
        map->name_ = jm.is_object() ? str(jm, "name") : "";
        map->id_ = jm.is_object() ? str(jm, "id") : "";
        std::string where = file + ": map \"" + (map->name_.empty() ? std::to_string(mi) : map->name_) + "\"";
        if (!typed(where)) return nullptr;
        if (!jm.is_object() || map->name_.empty()) {
            error = where + ": needs a \"name\"";
            return nullptr;
        }
        json actions;
        if (!list(jm, "actions", where, actions)) return nullptr;
        for (std::size_t ai = 0; ai < actions.size(); ++ai) {
            const json& ja = actions[ai];
            auto a = std::make_unique<InputAction>();
            a->map_ = map.get();
            a->name_ = ja.is_object() ? str(ja, "name") : "";
            std::string aw = where + ": actions[" + std::to_string(ai) + "]";
            if (a->name_.empty()) {
                error = aw + ": needs a \"name\"";
                return nullptr;
            }
            // Bindings find their action by name, so a second action of the same name in a map
            // would be ambiguous.
            if (map->findAction(a->name_)) {
                error = aw + ": action \"" + a->name_ + "\" appears twice";
                return nullptr;
            }
            a->id_ = str(ja, "id");
            std::string type = ja.contains("type") ? str(ja, "type") : "Value";
            // Must come before the comparison: a "type" that is not a string reads as empty and
            // would otherwise be reported as an unknown type.
            if (!typed(aw)) return nullptr;
            if (type == "Value") a->type_ = InputActionType::Value;
            else if (type == "Button") a->type_ = InputActionType::Button;
            else if (type == "PassThrough") a->type_ = InputActionType::PassThrough;
            else {
                error = aw + " (\"" + a->name_ + "\"): \"type\" must be Value, Button or PassThrough, not \"" + type + "\"";
                return nullptr;
            }
            a->expectedControlType_ = str(ja, "expectedControlType");
            a->initialStateCheck_ = flag(ja, "initialStateCheck");
            if (!typed(aw)) return nullptr;
            map->actions_.push_back(std::move(a));
        }
        json bindings;
        if (!list(jm, "bindings", where, bindings)) return nullptr;
        auto compiled = std::make_shared<InputActionMap::Compiled>();
        // Sized after the actions are complete, so that perAction and actions_ share their
        // indexes.
        compiled->perAction.resize(map->actions_.size());
        // The composite that the next parts belong to. It points into a vector, which is sound
        // because the only later additions to that vector either reset it first or point it at the
        // new entry.
        InputActionMap::Compiled::Entry* composite = nullptr;
        int compositeAction = -1;
        for (std::size_t bi = 0; bi < bindings.size(); ++bi) {
            const json& jb = bindings[bi];
            std::string bw = where + ": bindings[" + std::to_string(bi) + "]";
            if (!jb.is_object()) {
                error = bw + ": expected an object";
                return nullptr;
            }
            InputBinding b;
            b.name = str(jb, "name");
            b.id = str(jb, "id");
            b.path = str(jb, "path");
            b.interactions = str(jb, "interactions");
            b.processors = str(jb, "processors");
            b.groups = str(jb, "groups");
            b.action = str(jb, "action");
            b.isComposite = flag(jb, "isComposite");
            b.isPartOfComposite = flag(jb, "isPartOfComposite");
            if (!typed(bw)) return nullptr;
            int actionIndex = -1;
            for (std::size_t i = 0; i < map->actions_.size(); ++i)
                if (map->actions_[i]->name_ == b.action) actionIndex = static_cast<int>(i);
            if (actionIndex < 0) {
                error = bw + ": \"action\": no action \"" + b.action + "\" in this map";
                return nullptr;
            }
            // A warning and not an error: the binding still works, as a plain press or value.
            if (!b.interactions.empty())
                log::warning(bw + ": interactions (\"" + b.interactions + "\") are not supported and are ignored");
            std::vector<Processor> procs;
            std::string why;
            if (!parseProcessors(b.processors, procs, why)) {
                error = bw + ": \"processors\": " + why;
                return nullptr;
            }
            // The index the binding will have once it is added at the end of the loop; compiled
            // entries, actions and overrides refer to it by this number.
            int index = static_cast<int>(map->bindings_.size());
            if (b.isComposite) {
                std::string kind = b.path, params;
                if (auto open = kind.find('('); open != std::string::npos) {
                    // Splits the kind from its settings: "2DVector(mode=2)" gives kind "2DVector"
                    // and params "(mode=2)".
                    params = kind.substr(open);
                    kind = kind.substr(0, open);
                }
                // Both spellings are accepted and stored under one name, so the checks below and
                // the per-frame read compare with two names only.
                if (kind == "Axis") kind = "1DAxis";
                if (kind == "Dpad") kind = "2DVector";
                if (kind != "1DAxis" && kind != "2DVector") {
                    error = bw + ": \"path\": unknown composite \"" + b.path + "\" (1DAxis or 2DVector)";
                    return nullptr;
                }
                InputActionMap::Compiled::Entry e;
                e.composite = true;
                e.compositeKind = kind;
                e.binding = index;
                e.processors = procs;
                // The 5 skips "mode=", and atoi stops at the closing parenthesis, so "(mode=2)"
                // gives 2. Without the setting the mode stays at 1, the normalised one.
                if (auto m = params.find("mode="); m != std::string::npos) e.mode = std::atoi(params.c_str() + m + 5);
                if (e.mode < 0 || e.mode > 2) {
                    error = bw + ": \"path\": 2DVector mode must be 0, 1 or 2";
                    return nullptr;
                }
                compiled->perAction[actionIndex].push_back(std::move(e));
                composite = &compiled->perAction[actionIndex].back();
                compositeAction = actionIndex;
            } else {
                Control c;
                if (!parseControl(b.path, c)) {
                    error = bw + ": \"path\": unknown control \"" + b.path + "\"";
                    return nullptr;
                }
                if (b.isPartOfComposite) {
                    // Parts are tied to their composite by position alone, so they must come right
                    // after it. Checking the action as well catches a part that follows another
                    // action's composite.
                    if (!composite || compositeAction != actionIndex) {
                        error = bw + ": a composite part (\"" + b.name + "\") must follow its composite of the same action";
                        return nullptr;
                    }
                    static const char* oneD[] = {"negative", "positive"};
                    static const char* twoD[] = {"up", "down", "left", "right"};
                    bool known = false;
                    if (composite->compositeKind == "1DAxis")
                        for (auto* n : oneD) known = known || b.name == n;
                    else
                        for (auto* n : twoD) known = known || b.name == n;
                    if (!known) {
                        error = bw + ": \"name\": \"" + b.name + "\" is not a part of a " + composite->compositeKind;
                        return nullptr;
                    }
                    composite->parts.push_back({b.name, c, index});
                } else {
                    // A plain binding ends the composite, so a part that comes after it is
                    // refused. Clearing the pointer before the push_back also keeps it from
                    // outliving a move of the vector's elements.
                    composite = nullptr;
                    InputActionMap::Compiled::Entry e;
                    e.control = c;
                    e.binding = index;
                    e.processors = procs;
                    compiled->perAction[actionIndex].push_back(std::move(e));
                }
            }
            map->bindings_.push_back(std::move(b));
            // The action's list holds composites and parts too, which is why the lookups over
            // bindingIndexes() test for them.
            map->actions_[actionIndex]->bindings_.push_back(index);
        }
        map->compiled_ = std::move(compiled);
        asset->maps_.push_back(std::move(map));
    }
    if (doc.contains("controlSchemes")) {
        const json& js = doc["controlSchemes"];
        if (!js.is_array()) {
            error = file + ": \"controlSchemes\" must be a list";
            return nullptr;
        }
        for (std::size_t i = 0; i < js.size(); ++i) {
            if (!js[i].is_object() || str(js[i], "name").empty()) {
                error = file + ": controlSchemes[" + std::to_string(i) + "]: needs a \"name\"";
                return nullptr;
            }
            InputControlScheme s;
            s.name = str(js[i], "name");
            s.bindingGroup = str(js[i], "bindingGroup");
            json devices;
            std::string sw = file + ": controlSchemes[" + std::to_string(i) + "]";
            if (!list(js[i], "devices", sw, devices)) return nullptr;
            // A device may be given as an object with "devicePath" or as a plain string; entries
            // of another type are passed over.
            for (auto& d : devices)
                if (d.is_object()) s.devices.push_back(str(d, "devicePath"));
                else if (d.is_string()) s.devices.push_back(d.get<std::string>());
            if (!typed(sw)) return nullptr;
            asset->schemes_.push_back(std::move(s));
        }
    }
    return asset;
}

// Reads the asset from disk again for each call and gives the caller an object of its own. A path
// that does not resolve to a file inside the assets folder is refused before anything is read.
std::shared_ptr<InputActionAsset> InputActionAsset::loadNew(std::string_view path, std::string& error) {
    auto file = assets::resolve(path);
    if (file.empty()) {
        error = "asset path '" + std::string(path) + "' must be relative to the assets folder and stay inside it";
        return nullptr;
    }
    std::string text;
    if (!files::read(file, text, error)) return nullptr;
    auto a = fromJson(text, path, error);
    if (a) a->path = std::string(path);
    return a;
}

// Loads every file in the input folder whose name ends in ".inputactions.json" and collects the
// messages of those that fail. An empty list means they all loaded.
std::vector<std::string> InputActionAsset::checkShipped() {
    std::vector<std::string> problems;
    // Through the file layer, so a packed archive's actions are checked as the folder's are.
    for (auto& file : files::listFolder(assetsDir() / "input")) {
        auto name = file.filename().string();
        if (!name.ends_with(".inputactions.json")) continue;
        std::string error;
        if (!loadNew("input/" + name, error)) problems.push_back(error);
    }
    return problems;
}

NL_REGISTER(InputActionAsset) {}

namespace {
// Registers the loader while globals are being set up. The bool exists only to give that call a
// place to run, hence the maybe_unused.
[[maybe_unused]] const bool g_loader = [] {
    assets::registerLoader(InputActionAsset::staticClass(), [](const std::filesystem::path& file, std::string& error) -> std::shared_ptr<Asset> {
        std::string text;
        if (!files::read(file, text, error)) return nullptr;
        return InputActionAsset::fromJson(text, file.string(), error);
    });
    return true;
}();
}  // namespace

}  // namespace engine
