#pragma once
#include <string>

#include "engine/core/Behaviour.h"
#include "engine/core/SceneObject.h"

namespace engine {
class Animator;
}

// Ending 1: the staff exit. The lift doors close, the text, the credits.
class GoHomeEnding : public engine::Behaviour {
    NL_CLASS(GoHomeEnding, engine::Behaviour)
public:
    engine::Ref<engine::Animator> targetAnimator;
    std::string animationTriggerName;
    engine::Ref<engine::SceneObject> GoHomeEndingText;

    void GoHome();
    engine::Routine TriggerAnimationAfterDelay(float delay = 5);
};
