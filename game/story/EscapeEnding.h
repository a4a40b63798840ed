/*
 * Declares a behaviour with two entry points, each of which starts one of the two routines once
 * the ending is claimed.
 */
#pragma once
#include <vector>

#include "engine/core/Behaviour.h"
#include "engine/core/SceneObject.h"

// Ending 5: the freight elevator goes down, a white fade, out.
class EscapeEnding : public engine::Behaviour {
    NL_CLASS(EscapeEnding, engine::Behaviour)
public:
    engine::Ref<engine::SceneObject> EscapeEndingText;
    engine::Ref<engine::SceneObject> WhiteFade;
    engine::Ref<engine::SceneObject> Hallway;
    // Switched off together when the ride ends; entries may be empty.
    std::vector<engine::Ref<engine::SceneObject>> objectsToDeactivate;

    void Escape();
    void ElevatorDown();

    engine::Routine TriggerEscape(float delay = 3);
    engine::Routine EleDown();
};
