/*
 * Declares the scene references of one ending, the operation that starts it and the timed routine
 * behind it.
 */
#pragma once
#include <string>

#include "engine/core/Behaviour.h"
#include "engine/core/SceneObject.h"

namespace engine {
class Animator;
}

// Ending 4: the hazmat route across the factory floor, and the shot.
class ShotEnding : public engine::Behaviour {
    NL_CLASS(ShotEnding, engine::Behaviour)
public:
    engine::Ref<engine::Animator> targetAnimator;
    std::string animationTriggerName;
    engine::Ref<engine::SceneObject> ShotEndingText;
    engine::Ref<engine::SceneObject> Factory;
    engine::Ref<engine::SceneObject> Hallway;
    engine::Ref<engine::SceneObject> Hazmat;

    void Shot();
    // The delay covers only the first wait; the later ones are fixed in the routine.
    engine::Routine TriggerAnimationAfterDelay(float delay = 3);
};
