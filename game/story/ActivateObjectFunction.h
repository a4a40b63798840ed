#pragma once
#include <string>

#include "engine/core/Behaviour.h"
#include "engine/core/SceneObject.h"

// Shows one object when the scene data calls Activate().
class ActivateObjectFunction : public engine::Behaviour {
    NL_CLASS(ActivateObjectFunction, engine::Behaviour)
public:
    engine::Ref<engine::SceneObject> objectToActivate;

    void Activate();
};

// Sets active whatever the search by tag returns. That search only sees objects that are
// already active, so this re-asserts rather than reveals; kept so for the scene data that
// relies on it.
class ActivateAllObjectsWithTag : public engine::Behaviour {
    NL_CLASS(ActivateAllObjectsWithTag, engine::Behaviour)
public:
    std::string tagToActivate;

    void ActivateObjectsWithTag();
};
