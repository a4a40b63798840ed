#pragma once
#include "engine/core/Behaviour.h"
#include "engine/core/SceneObject.h"

// The elevator ride at the start of the day shift: after 8 s the doors open on the
// scientist, and the script's own object goes away.
class StartScript : public engine::Behaviour {
    NL_CLASS(StartScript, engine::Behaviour)
public:
    engine::Ref<engine::SceneObject> Door4;
    engine::Ref<engine::SceneObject> Scientist;

    void StartElevator();

private:
    engine::Routine Elevator();
};
