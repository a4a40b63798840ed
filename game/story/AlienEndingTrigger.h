#pragma once
#include <string>

#include "engine/core/Behaviour.h"
#include "engine/core/SceneObject.h"

namespace engine {
class Animator;
class Rigidbody;
}

// Ending 6: the grown alien in the containment core comes for the camera.
class AlienEndingTrigger : public engine::Behaviour {
    NL_CLASS(AlienEndingTrigger, engine::Behaviour)
public:
    engine::Ref<engine::Animator> targetAnimator;
    std::string animationTriggerName;
    engine::Ref<engine::SceneObject> MutateEndingText;
    engine::Ref<engine::Rigidbody> Player;  // may be unset
    engine::Ref<engine::SceneObject> AlienCreature;
    engine::Ref<engine::Transform> CameraTransform;
    float moveSpeed = 5;  // m/s
    bool startMoving = false;
    engine::Ref<engine::SceneObject> FlickerLight;

    void onFrame() override;
    void Mutate();
    engine::Routine TriggerMutate();
};
