#pragma once
// Timed events for scripted play (the runner's --script, end-to-end tests): operations
// called by name on behaviours found by object path, and input events.
//
//   [{"at": 1.5, "object": "Menu/Panel", "component": "MenuController", "op": "NewGameButton"},
//    {"at": 2.0, "op": "SetActive", "object": "Door", "arg": false},
//    {"frame": 30, "key": "escape"}]                        // key pressed this frame, released next frame
//    {"at": 3, "key": "w", "down": true}, {"at": 4, "key": "w", "down": false}
//    {"at": 5, "pointer": [640, 360], "press": true}       // pointer down (and up with "press": false)
//    {"at": 6, "button": "Jump", "down": true}             // a named virtual button
//    {"at": 7, "axis": "Horizontal", "value": 1}           // a named virtual axis
//    {"at": 8, "log": "checkpoint"}                        // writes a log line
//    {"at": 9, "delta": [dx, dy]}                          // relative mouse motion (mouse look)
// Every input event of engine/input/ScriptInput.h is accepted. Fields are checked when the
// script is read: a wrong type or an out-of-range number names the event and the field.
// "at" counts seconds of the runner's clock (real frame time) from the start; "frame"
// counts frames. Events are applied at the start of the first frame that reaches them.
#include <filesystem>
#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

namespace engine {

class World;
struct InputEvent;

class Script {
public:
    // Parses a script; false with `error` naming the file and the event on a problem.
    bool load(const std::filesystem::path& file, std::string& error);
    bool parse(std::string_view json, std::string_view label, std::string& error);

    // Applies every event due at this run time / frame. Call before each world step.
    void apply(World& world, double runTime, std::uint64_t frame);
    bool finished() const;

    struct Event;

private:
    std::vector<std::shared_ptr<Event>> events_;
};

}  // namespace engine
