/*
 * Translates between JSON input entries and the engine's device events, in both directions, and
 * records live input as such entries. An entry is first tested by checkScriptInput and then
 * carried out by applyScriptInput, which reads fields without checking them again and feeds the
 * world's InputSystem, or sets virtual controls and the joystick override directly. scriptEventFor
 * goes the other way, from an event to an entry. The recorder listens to the events fed to the
 * system, converts each with scriptEventFor, stamps it with the frame number and writes the whole
 * list out when it stops. Both directions share the name tables below, so a spelling written by
 * one is understood by the other.
 */
#include "engine/input/ScriptInput.h"

#include <fstream>
#include <nlohmann/json.hpp>

#include "engine/core/JsonValues.h"
#include "engine/core/Log.h"
#include "engine/core/World.h"
#include "engine/input/Input.h"
#include "engine/input/VirtualInput.h"
#include "engine/platform/Application.h"

namespace engine {

using json = nlohmann::json;

namespace {

// The order has to match GamepadButton, because a name's index is cast straight to the enum and
// back: "leftShoulder" is at 4, as is GamepadButton::LeftShoulder. kPadAxes and kMouseButtons
// follow GamepadAxis and MouseButton in the same way.
const char* const kPadButtons[] = {"south",      "east",        "west",      "north",    "leftShoulder",
                                   "rightShoulder", "back",     "start",     "leftStick", "rightStick",
                                   "dpadUp",     "dpadDown",    "dpadLeft",  "dpadRight"};
const char* const kPadAxes[] = {"leftX", "leftY", "rightX", "rightY", "leftTrigger", "rightTrigger"};
const char* const kMouseButtons[] = {"left", "right", "middle"};
// Fields that make an entry an input entry by themselves. Those that only qualify another field,
// such as "down", "press", "phase", "finger", "pad" and "value", are left out, since alone they
// cause nothing.
const char* const kInputFields[] = {"key",   "pointer", "mouse",  "mouseButton", "scroll", "touch",  "gamepad",
                                    "gamepadAxis", "gamepadConnected", "joystick", "button", "axis",
                                    "text",  "focus",   "resize", "delta", "app"};
// The app's lifecycle, as a phone's system sends it.
const char* const kAppEvents[] = {"background", "foreground", "lowMemory"};

// Exact, case-sensitive match; -1 when the name is not in the table. The array's size is deduced,
// so a table can grow without a change here.
template <std::size_t N> int indexOf(const char* const (&names)[N], const std::string& s) {
    for (std::size_t i = 0; i < N; ++i)
        if (s == names[i]) return static_cast<int>(i);
    return -1;
}

// The size is tested before the elements are indexed, so an empty or one-element array is refused
// rather than read out of bounds.
bool isPoint(const json& v) {
    float x, y;
    return v.is_array() && v.size() == 2 && jsonv::toFloat(v[0], x) && jsonv::toFloat(v[1], y);
}
bool isFloat(const json& v) {
    float f;
    return jsonv::toFloat(v, f);
}
// Only for a value isPoint has accepted; nothing is checked here.
Vector2 point(const json& v) { return {v[0].get<float>(), v[1].get<float>()}; }

}  // namespace

namespace input {

// Looks only at which fields are present, not whether their values make sense: {"key": 5} counts
// as input and is then refused by checkScriptInput, while {"down": true} does not count.
bool hasScriptInput(const json& e) {
    if (!e.is_object()) return false;
    for (const char* f : kInputFields)
        if (e.contains(f)) return true;
    return false;
}

// Has to pass before applyScriptInput gets the entry. It feeds nothing and stops at the first
// problem, which it describes in error; on success error is left as it was. An entry may hold
// several input fields, and each one present is checked. Fields it does not know are ignored.
bool checkScriptInput(const json& e, std::string& error) {
    auto bad = [&](const std::string& what) {
        error = what;
        return false;
    };
    // A missing field passes only when it is not required; one that is present has to be a real
    // JSON boolean, so 1 or "true" fails.
    auto boolField = [&](const char* f, bool required) {
        if (!e.contains(f)) return !required;
        return e[f].is_boolean();
    };
    if (e.contains("key")) {
        // The type test comes first because get<std::string>() throws on anything but a string.
        // The name "none" is refused along with unknown ones.
        if (!e["key"].is_string() || keyFromName(e["key"].get<std::string>()) == Key::None)
            return bad("unknown key " + e["key"].dump());
        if (!boolField("down", false)) return bad("\"down\" must be true or false");
    }
    if (e.contains("pointer")) {
        if (!isPoint(e["pointer"])) return bad("\"pointer\" must be [x, y] in pixels");
        if (!boolField("press", false)) return bad("\"press\" must be true or false");
    }
    if (e.contains("mouse") && !isPoint(e["mouse"])) return bad("\"mouse\" must be [x, y] in pixels");
    if (e.contains("delta") && !isPoint(e["delta"])) return bad("\"delta\" must be [dx, dy] in pixels");
    if (e.contains("mouseButton")) {
        if (!e["mouseButton"].is_string() || indexOf(kMouseButtons, e["mouseButton"].get<std::string>()) < 0)
            return bad("\"mouseButton\" must be \"left\", \"right\" or \"middle\"");
        // Required here, unlike for "key", because there is no tap form for a mouse button; the
        // same goes for "gamepad" below.
        if (!boolField("down", true)) return bad("\"mouseButton\" needs \"down\": true or false");
    }
    if (e.contains("scroll") && !isFloat(e["scroll"]) && !isPoint(e["scroll"]))
        return bad("\"scroll\" must be notches (a number) or [x, y]");
    if (e.contains("touch")) {
        if (!isPoint(e["touch"])) return bad("\"touch\" must be [x, y] in pixels");
        int finger = 0;
        if (e.contains("finger") && (!e["finger"].is_number_integer() || !jsonv::toInt(e["finger"], finger) || finger < 0 || finger > 31))
            return bad("\"finger\" must be a whole number 0..31");
        const std::string* phase = jsonv::stringAt(e, "phase");
        // Tells a missing phase, which is allowed and later means "move", from one that is present
        // but not a string, which is an error.
        if ((e.contains("phase") && !phase) || (phase && *phase != "down" && *phase != "move" && *phase != "up"))
            return bad("\"phase\" must be \"down\", \"move\" or \"up\"");
    }
    // Checked even without a gamepad field beside it, since applyScriptInput reads "pad" for every
    // entry that has one.
    if (e.contains("pad") && (!e["pad"].is_number_integer() || e["pad"].get<int>() < 0 || e["pad"].get<int>() > 15))
        return bad("\"pad\" must be a gamepad index 0..15");
    if (e.contains("gamepad")) {
        if (!e["gamepad"].is_string() || indexOf(kPadButtons, e["gamepad"].get<std::string>()) < 0)
            return bad("unknown gamepad button " + e["gamepad"].dump());
        if (!boolField("down", true)) return bad("\"gamepad\" needs \"down\": true or false");
    }
    if (e.contains("gamepadAxis")) {
        if (!e["gamepadAxis"].is_string() || indexOf(kPadAxes, e["gamepadAxis"].get<std::string>()) < 0)
            return bad("unknown gamepad axis " + e["gamepadAxis"].dump());
        if (!e.contains("value") || !isFloat(e["value"])) return bad("\"gamepadAxis\" needs a number \"value\"");
    }
    if (e.contains("gamepadConnected") && !e["gamepadConnected"].is_boolean()) return bad("\"gamepadConnected\" must be true or false");
    if (e.contains("joystick") && !isPoint(e["joystick"])) return bad("\"joystick\" must be [x, y], each -1..1");
    if (e.contains("button")) {
        if (!e["button"].is_string()) return bad("\"button\" must be a virtual button name");
        if (!boolField("down", false)) return bad("\"down\" must be true or false");
    }
    if (e.contains("axis")) {
        if (!e["axis"].is_string()) return bad("\"axis\" must be a virtual axis name");
        if (e.contains("value") && !isFloat(e["value"])) return bad("\"value\" must be a number");
    }
    if (e.contains("text") && !e["text"].is_string()) return bad("\"text\" must be a string");
    if (e.contains("focus") && !e["focus"].is_boolean()) return bad("\"focus\" must be true or false");
    if (e.contains("app") && (!e["app"].is_string() || indexOf(kAppEvents, e["app"].get<std::string>()) < 0))
        return bad("\"app\" must be \"background\", \"foreground\" or \"lowMemory\"");
    if (e.contains("resize")) {
        // Checked before the pixel sizes become ints: a huge float has no int value.
        const json& r = e["resize"];
        // Both bounds are inside the negation, so a value that fails to compare is refused as
        // well. Fractions are accepted and cut off later: 800.6 becomes 800.
        if (!isPoint(r) || !(r[0].get<double>() >= 1 && r[0].get<double>() <= 16384) ||
            !(r[1].get<double>() >= 1 && r[1].get<double>() <= 16384))
            return bad("\"resize\" must be [width, height], each 1..16384 pixels");
    }
    return true;
}

// Carries out an entry that checkScriptInput has accepted. The order is fixed by this code and not
// by the order of fields in the JSON: motion comes before mouse buttons, and connecting a gamepad
// before its buttons and axes, so a single entry can move and click, or add a pad and press on it.
void applyScriptInput(const json& e, World& world) {
    InputSystem& in = InputSystem::of(world);
    int pad = e.contains("pad") ? e["pad"].get<int>() : 0;
    auto feed = [&](InputEvent ev) { in.feed(ev); };
    using T = InputEvent::Type;
    if (e.contains("key")) {
        Key k = keyFromName(e["key"].get<std::string>());
        // Without "down" the key is tapped; with it only that one edge is fed, so a held key needs
        // a second entry to let it go.
        if (!e.contains("down")) {
            in.tapKey(k);
        } else {
            InputEvent ev;
            ev.type = e["down"].get<bool>() ? T::KeyDown : T::KeyUp;
            ev.key = k;
            feed(ev);
        }
    }
    if (e.contains("pointer")) {
        InputEvent ev;
        ev.type = T::MouseMove;
        ev.position = point(e["pointer"]);
        feed(ev);
        // Reuses the motion event with a new type, so the press lands at the same position, and
        // with the default button, the left one.
        if (e.contains("press")) {
            ev.type = e["press"].get<bool>() ? T::MouseDown : T::MouseUp;
            feed(ev);
        }
    }
    // Where the mouse is once this event's motion is fed (buttons happen there).
    Vector2 at = in.mousePosition();
    // "delta" alone moves relative to the current position: from (100, 50), [5, -3] leads to (105,
    // 47). With "mouse" as well, the position is taken from there and the delta is passed on as
    // given. A "delta" beside "touch" does not move the mouse unless "mouse" is there too.
    if (e.contains("mouse") || (e.contains("delta") && !e.contains("touch"))) {
        InputEvent ev;
        ev.type = T::MouseMove;
        if (e.contains("delta")) ev.delta = point(e["delta"]);
        ev.position = e.contains("mouse") ? point(e["mouse"]) : at + ev.delta;
        // Keeps a button in the same entry at the position just fed.
        at = ev.position;
        feed(ev);
    }
    if (e.contains("mouseButton")) {
        InputEvent ev;
        ev.type = e["down"].get<bool>() ? T::MouseDown : T::MouseUp;
        ev.mouseButton = static_cast<MouseButton>(indexOf(kMouseButtons, e["mouseButton"].get<std::string>()));
        ev.position = at;
        feed(ev);
    }
    if (e.contains("scroll")) {
        InputEvent ev;
        ev.type = T::MouseWheel;
        // A plain number is vertical: 2 becomes (0, 2).
        ev.delta = e["scroll"].is_number() ? Vector2(0, e["scroll"].get<float>()) : point(e["scroll"]);
        feed(ev);
    }
    if (e.contains("touch")) {
        InputEvent ev;
        std::string phase = e.value("phase", std::string("move"));
        ev.type = phase == "down" ? T::TouchDown : phase == "up" ? T::TouchUp : T::TouchMove;
        ev.finger = e.value("finger", 0);
        ev.position = point(e["touch"]);
        feed(ev);
    }
    if (e.contains("gamepadConnected")) {
        InputEvent ev;
        ev.type = e["gamepadConnected"].get<bool>() ? T::GamepadAdded : T::GamepadRemoved;
        ev.gamepad = pad;
        feed(ev);
    }
    if (e.contains("gamepad")) {
        InputEvent ev;
        ev.type = e["down"].get<bool>() ? T::GamepadDown : T::GamepadUp;
        ev.gamepad = pad;
        // The index cannot be -1 here, because checkScriptInput refuses names outside the table.
        ev.gamepadButton = static_cast<GamepadButton>(indexOf(kPadButtons, e["gamepad"].get<std::string>()));
        feed(ev);
    }
    if (e.contains("gamepadAxis")) {
        InputEvent ev;
        ev.type = T::GamepadAxisMoved;
        ev.gamepad = pad;
        ev.gamepadAxis = static_cast<GamepadAxis>(indexOf(kPadAxes, e["gamepadAxis"].get<std::string>()));
        ev.value = e["value"].get<float>();
        feed(ev);
    }
    if (e.contains("joystick")) {
        Vector2 v = point(e["joystick"]);
        // A zero vector ends the override rather than holding the stick at the centre.
        in.joystickOverride = v != Vector2{};
        in.joystickValue = v;
    }
    // A missing "down" means pressed here, not a tap as it does for "key". A missing axis "value"
    // sets the axis to 0.
    if (e.contains("button")) VirtualInput::setButton(e["button"].get<std::string>(), e.value("down", true));
    if (e.contains("axis")) VirtualInput::setAxis(e["axis"].get<std::string>(), e.value("value", 0.f));
    if (e.contains("text")) {
        InputEvent ev;
        ev.type = T::Text;
        ev.text = e["text"].get<std::string>();
        feed(ev);
    }
    if (e.contains("focus")) {
        InputEvent ev;
        ev.type = e["focus"].get<bool>() ? T::FocusGained : T::FocusLost;
        feed(ev);
    }
    if (e.contains("resize")) {
        Vector2 s = point(e["resize"]);
        // Screen is told the size before the event is fed; the full-screen setting is passed back
        // as it is.
        Screen::setResolution(static_cast<int>(s.x), static_cast<int>(s.y), Screen::fullScreen());
        InputEvent ev;
        ev.type = T::WindowResized;
        ev.width = static_cast<int>(s.x);
        ev.height = static_cast<int>(s.y);
        feed(ev);
    }
    // Acted on at once, as the platform does with the system's own events.
    if (e.contains("app")) {
        InputEvent ev;
        // The cases are indexes into kAppEvents, so the two have to stay in step; default stands
        // for "lowMemory", the only name left after the check. The Application call runs before
        // the event is fed.
        switch (indexOf(kAppEvents, e["app"].get<std::string>())) {
            case 0: ev.type = T::AppBackground, Application::enterBackground(); break;
            case 1: ev.type = T::AppForeground, Application::enterForeground(); break;
            default: ev.type = T::AppLowMemory, Application::lowMemory(); break;
        }
        feed(ev);
    }
}

// The reverse of applyScriptInput for one event. Returns a null JSON value when the event has no
// script form, which callers have to test for: a key event without a key, and Quit.
json scriptEventFor(const InputEvent& e) {
    using T = InputEvent::Type;
    auto pt = [](Vector2 v) { return json::array({v.x, v.y}); };
    json j = json::object();
    switch (e.type) {
        case T::KeyDown:
        case T::KeyUp:
            if (e.key == Key::None) return json();
            j["key"] = std::string(keyName(e.key));
            // Written for releases and presses alike, since an entry without "down" would be
            // replayed as a tap.
            j["down"] = e.type == T::KeyDown;
            break;
        case T::Text: j["text"] = e.text; break;
        case T::MouseMove:
            j["mouse"] = pt(e.position);
            // A zero delta can be left out because applyScriptInput starts from a zero delta
            // anyway.
            if (e.delta != Vector2{}) j["delta"] = pt(e.delta);
            break;
        case T::MouseDown:
        case T::MouseUp:
            // The remainder keeps an out-of-range enum value inside the table, so 3 gives "left".
            // The divisor has to equal the table's length, here and for the gamepad tables below.
            j["mouseButton"] = kMouseButtons[static_cast<int>(e.mouseButton) % 3];
            j["down"] = e.type == T::MouseDown;
            // On replay this feeds a motion to the spot first, and the button event then takes its
            // position from it.
            j["mouse"] = pt(e.position);
            break;
        // Written as a pair even when x is zero, so horizontal scrolling is kept.
        case T::MouseWheel: j["scroll"] = pt(e.delta); break;
        case T::TouchDown:
        case T::TouchMove:
        case T::TouchUp:
            j["touch"] = pt(e.position);
            j["finger"] = e.finger;
            j["phase"] = e.type == T::TouchDown ? "down" : e.type == T::TouchUp ? "up" : "move";
            break;
        case T::GamepadAdded:
        case T::GamepadRemoved:
            j["gamepadConnected"] = e.type == T::GamepadAdded;
            j["pad"] = e.gamepad;
            break;
        case T::GamepadDown:
        case T::GamepadUp:
            j["gamepad"] = kPadButtons[static_cast<int>(e.gamepadButton) % 14];
            j["down"] = e.type == T::GamepadDown;
            j["pad"] = e.gamepad;
            break;
        case T::GamepadAxisMoved:
            j["gamepadAxis"] = kPadAxes[static_cast<int>(e.gamepadAxis) % 6];
            j["value"] = e.value;
            j["pad"] = e.gamepad;
            break;
        case T::WindowResized: j["resize"] = json::array({e.width, e.height}); break;
        case T::FocusLost: j["focus"] = false; break;
        case T::FocusGained: j["focus"] = true; break;
        case T::AppBackground: j["app"] = kAppEvents[0]; break;
        case T::AppForeground: j["app"] = kAppEvents[1]; break;
        case T::AppLowMemory: j["app"] = kAppEvents[2]; break;
        case T::Quit: return json();
    }
    return j;
}

}  // namespace input

// ------------------------------------------------------------------ recorder

struct InputRecorder::State {
    // Not owned, and it may be gone before the recorder is, so InputSystem::alive is asked before
    // it is used.
    InputSystem* system = nullptr;
    int subscription = 0;
    std::filesystem::path file;
    std::vector<json> events;
    std::uint64_t frameCount = 0;
    const Clock* clock = nullptr;
};

InputRecorder::InputRecorder() : state_(std::make_unique<State>()) {}

// Saves a recording that is still running. A destructor has no way to return the error, so it is
// logged.
InputRecorder::~InputRecorder() {
    if (recording_) {
        std::string error;
        if (!stop(error)) log::error(error);
    }
}

// Opens the file at once, so a bad path fails here and not after a whole session has been played.
// This empties an existing file. On failure no subscription is made and earlier events are kept.
bool InputRecorder::start(World& world, const std::filesystem::path& file, std::string& error) {
    std::ofstream probe(file);
    if (!probe) {
        error = file.string() + ": cannot be written";
        return false;
    }
    InputSystem& in = InputSystem::of(world);
    state_->system = &in;
    state_->file = file;
    state_->events.clear();
    state_->clock = &world.clock();
    // The callback keeps this raw pointer, so the subscription has to be removed before the State
    // is destroyed; stop does that, and the destructor calls it.
    State* st = state_.get();
    state_->subscription = in.fed.add([st](const InputEvent& e) {
        // Only what came from outside a frame: events the game makes itself (an on-screen
        // button holding a key) come back by themselves on replay.
        if (!InputSystem::alive(st->system) || st->system->inFrame()) return;
        // Events with no script form come back null and are left out of the recording.
        json j = input::scriptEventFor(e);
        if (j.is_null()) return;
        json stamped = json::object();
        // The clock's count at the moment the event is fed, not when the file is written.
        stamped["frame"] = st->clock->frameCount;
        stamped.update(j);
        st->events.push_back(std::move(stamped));
    });
    recording_ = true;
    return true;
}

std::size_t InputRecorder::eventCount() const { return state_->events.size(); }

// One event per line, with a comma after each but the last. With no events the result is still a
// valid, empty array.
std::string InputRecorder::text() const {
    std::string out = "[\n";
    for (std::size_t i = 0; i < state_->events.size(); ++i) {
        out += "  " + state_->events[i].dump();
        out += i + 1 < state_->events.size() ? ",\n" : "\n";
    }
    out += "]\n";
    return out;
}

// Does nothing and succeeds when not recording, so a second call is harmless. The flag is cleared
// before writing, so the destructor does not try again after a failed write. The events stay in
// memory, and text and eventCount still answer until the next start clears them.
bool InputRecorder::stop(std::string& error) {
    if (!recording_) return true;
    recording_ = false;
    if (InputSystem::alive(state_->system)) state_->system->fed.remove(state_->subscription);
    std::ofstream out(state_->file);
    out << text();
    // A failed open leaves the stream in a failed state too, so this one test reports both that
    // and a write error seen so far.
    if (!out) {
        error = state_->file.string() + ": the recorded input could not be written";
        return false;
    }
    return true;
}

}  // namespace engine
