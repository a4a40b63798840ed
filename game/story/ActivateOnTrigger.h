#pragma once
#include <vector>

#include "engine/core/Behaviour.h"
#include "engine/core/SceneObject.h"

// Trigger volumes that react to any collider entering them, every time.

// Shows an object on entry (a missing object is ignored).
class ActivateOnTrigger : public engine::Behaviour {
    NL_CLASS(ActivateOnTrigger, engine::Behaviour)
public:
    engine::Ref<engine::SceneObject> objectToActivate;

    void onTriggerEnter(engine::Collider& other) override;
};

// Shows an object on entry.
class ActivateObject : public engine::Behaviour {
    NL_CLASS(ActivateObject, engine::Behaviour)
public:
    engine::Ref<engine::SceneObject> Theobject;

    void onTriggerEnter(engine::Collider& other) override;
};

// Hides a list of objects, in list order, on entry.
class DeactivateObjects : public engine::Behaviour {
    NL_CLASS(DeactivateObjects, engine::Behaviour)
public:
    std::vector<engine::Ref<engine::SceneObject>> objectsToDeactivate;

    void onTriggerEnter(engine::Collider& other) override;
};
