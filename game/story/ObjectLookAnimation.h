#pragma once
#include <string>

#include "engine/core/Behaviour.h"
#include "engine/core/SceneObject.h"

namespace engine {
class Animator;
class Camera;
}

// The head in the specimen jar: looking at it opens the hazmat route (ending 4) and
// closes the exits of endings 1 and 3. Its object needs a collider.
class ObjectLookAnimation : public engine::Behaviour {
    NL_CLASS(ObjectLookAnimation, engine::Behaviour)
public:
    engine::Ref<engine::Camera> mainCamera;  // the scene's main camera when unset
    float detectionRange = 10;                // m
    engine::Ref<engine::Animator> animator;
    std::string animationTrigger = "LookedAt";
    engine::Ref<engine::SceneObject> ShotEnding;
    engine::Ref<engine::SceneObject> FiredEnding;
    engine::Ref<engine::SceneObject> GoHomeEnding;
    engine::Ref<engine::SceneObject> HeadInHandSound;

    void onFirstFrame() override;
    void onFrame() override;
    void OnObjectLookedAt();
};
