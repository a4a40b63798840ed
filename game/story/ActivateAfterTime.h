#pragma once
#include "engine/core/Behaviour.h"
#include "engine/core/SceneObject.h"

// Hides an object on its first frame and shows it again after a delay.
class ActivateAfterTime : public engine::Behaviour {
    NL_CLASS(ActivateAfterTime, engine::Behaviour)
public:
    engine::Ref<engine::SceneObject> objectToActivate;
    float activateTime = 5;

    void onFirstFrame() override;
    void ActivateObject();
};

// Hides an object after a delay.
class DeactivateAfterTime : public engine::Behaviour {
    NL_CLASS(DeactivateAfterTime, engine::Behaviour)
public:
    engine::Ref<engine::SceneObject> objectToDeactivate;
    float deactivateTime = 5;

    void onFirstFrame() override;
    void DeactivateObject();
};
