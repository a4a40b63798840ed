#pragma once
#include <string>

#include "engine/core/Behaviour.h"

// A trigger volume (or button) that moves the player on to the named scene.
class SceneTriggerManager : public engine::Behaviour {
    NL_CLASS(SceneTriggerManager, engine::Behaviour)
public:
    std::string nextSceneName;  // empty: not set

    void onTriggerEnter(engine::Collider& other) override;
    void ChangeScene();
};
