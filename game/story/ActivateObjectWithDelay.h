#pragma once
#include "engine/core/Behaviour.h"
#include "engine/core/SceneObject.h"

// A trigger volume that shows an object a while after anything enters it; every entry
// starts its own wait.
class ActivateObjectWithDelay : public engine::Behaviour {
    NL_CLASS(ActivateObjectWithDelay, engine::Behaviour)
public:
    engine::Ref<engine::SceneObject> TheObject;
    float delay = 2;

    void onTriggerEnter(engine::Collider& other) override;
    engine::Routine ActivateObjectAfterDelay();
};

// Shows one object and hides another from 20 s to 25 s after its first frame, once.
class ToggleObjects : public engine::Behaviour {
    NL_CLASS(ToggleObjects, engine::Behaviour)
public:
    engine::Ref<engine::SceneObject> objectToActivate;
    engine::Ref<engine::SceneObject> objectToDeactivate;

    void onFirstFrame() override;
    engine::Routine ToggleObjectsRoutine();
};
