#pragma once
#include <string>

#include "engine/core/Behaviour.h"
#include "engine/core/SceneObject.h"

namespace engine {
class Animator;
}

// Ending 3: the intercom. The supervisor's verdict, the text, the credits.
class FiredEnding : public engine::Behaviour {
    NL_CLASS(FiredEnding, engine::Behaviour)
public:
    engine::Ref<engine::Animator> targetAnimator;
    std::string animationTriggerName;
    engine::Ref<engine::SceneObject> FiredEndingText;

    void Fired();
    engine::Routine TriggerAnimationAfterDelay(float delay = 8);
};
