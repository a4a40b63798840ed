#pragma once
#include "engine/core/Behaviour.h"
#include "engine/core/SceneObject.h"

// Arms the alien scare of ending 6: the worker goes, the thing that starts it appears.
class AlienEnding : public engine::Behaviour {
    NL_CLASS(AlienEnding, engine::Behaviour)
public:
    engine::Ref<engine::SceneObject> Worker;
    engine::Ref<engine::SceneObject> AlienScareTrigger;

    void AlienTriggerActive();
};
