#pragma once
// Input in scripted runs (--script) and recorded sessions (--record). One event is a JSON
// object with "at" (seconds) or "frame" and one of:
//   {"key": "w", "down": true}            key down / up; without "down": a tap (up next frame)
//   {"pointer": [x, y], "press": true}    mouse to a screen point, then left button down / up
//   {"mouse": [x, y], "delta": [dx, dy]}  mouse motion (delta alone moves relative: mouse look)
//   {"mouseButton": "right", "down": true, "mouse": [x, y]}
//   {"scroll": 1} or {"scroll": [x, y]}   wheel notches, y > 0 away from the player
//   {"touch": [x, y], "finger": 0, "phase": "down" | "move" | "up"}
//   {"gamepad": "south", "down": true, "pad": 0}   south east west north leftShoulder
//        rightShoulder back start leftStick rightStick dpadUp dpadDown dpadLeft dpadRight
//   {"gamepadAxis": "leftX", "value": 0.5}   leftX leftY rightX rightY (y down, as devices
//        report) leftTrigger rightTrigger (0..1)
//   {"gamepadConnected": true, "pad": 0}
//   {"joystick": [x, y]}                  the on-screen joystick's axes; [0, 0] hands it back
//   {"button": "Jump", "down": true}      a named virtual button
//   {"axis": "Horizontal", "value": 1}    a named virtual axis
//   {"text": "abc"}, {"focus": false}, {"resize": [w, h]}
//   {"app": "background" | "foreground" | "lowMemory"}   the app's lifecycle: the game pauses
//        and commits the settings and the level save; it comes back under the pause menu
// Positions are screen pixels, top-left origin, y down.
#include <nlohmann/json_fwd.hpp>

#include <cstdint>
#include <filesystem>
#include <string>
#include <vector>

namespace engine {

class World;
struct InputEvent;

namespace input {
// Whether a script event carries input.
bool hasScriptInput(const nlohmann::json& e);
// Checks its input fields; false with `error` naming the field.
bool checkScriptInput(const nlohmann::json& e, std::string& error);
// Feeds its input to the world's input system (and the virtual controls).
void applyScriptInput(const nlohmann::json& e, World& world);
// The script event for one device event (what the recorder writes), without a time.
nlohmann::json scriptEventFor(const InputEvent& e);
}  // namespace input

// Writes what a person did in a run as a script: every device event the platform fed
// between frames, stamped with the frame it was applied in. Replaying the file with the
// same frame times gives the same input, frame by frame.
class InputRecorder {
public:
    InputRecorder();
    ~InputRecorder();  // writes the file, if recording
    InputRecorder(const InputRecorder&) = delete;
    InputRecorder& operator=(const InputRecorder&) = delete;

    // False with `error` when the file cannot be written.
    bool start(World& world, const std::filesystem::path& file, std::string& error);
    // Writes the file and stops; false with `error` on a write failure.
    bool stop(std::string& error);
    bool recording() const { return recording_; }
    std::size_t eventCount() const;
    // The script so far (a JSON list, one event per line).
    std::string text() const;

private:
    struct State;
    std::unique_ptr<State> state_;
    bool recording_ = false;
};

}  // namespace engine
