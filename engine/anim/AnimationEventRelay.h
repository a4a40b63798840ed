#pragma once
// Animation events reach only the behaviours of the animated object. A relay on that
// object passes named events on to anything in the scene through editor-bound events
// ("openDoor" → the door's Animator.SetTrigger("Open")), and logs lines for scripted runs.
//
//   {"type": "AnimationEventRelay", "hooks": [{"name": "openDoor",
//     "onEvent": [{"target": {"ref": "door"}, "component": "Animator", "op": "SetTrigger", "arg": "Open"}]}]}
//   clip event: {"time": 1, "op": "Fire", "arg": "openDoor"}
#include <string>
#include <vector>

#include "engine/core/Behaviour.h"
#include "engine/core/Event.h"

namespace engine {

struct AnimationEventHook {
    NL_RECORD(AnimationEventHook)
public:
    std::string name;
    Event onEvent;
};

class AnimationEventRelay final : public Behaviour {
    NL_CLASS(AnimationEventRelay, Behaviour)
public:
    std::vector<AnimationEventHook> hooks;

    // Invokes every hook of that name; an unknown name logs one warning.
    void Fire(std::string name);
    // Writes "<object path>: <text>" to the log.
    void Log(std::string text);

private:
    std::vector<std::string> warned_;
};

}  // namespace engine
