#pragma once
#include "engine/core/Behaviour.h"
#include "engine/core/SceneObject.h"
#include "engine/physics/Physics.h"
#include "engine/render/Camera.h"

// Reveals an object for good once the player has looked at a target.
class LookAtActivator : public engine::Behaviour {
    NL_CLASS(LookAtActivator, engine::Behaviour)
public:
    engine::Ref<engine::Camera> playerCamera;
    engine::Ref<engine::SceneObject> targetObject;
    engine::Ref<engine::SceneObject> objectToActivate;
    float maxDistance = 10;
    int layerMask = engine::physics::DefaultRaycastLayers;

    void onFrame() override;
};

// On the object to be looked at (with a collider): shows and hides objects every frame in
// which the camera looks straight at it.
class ObjectLookAt : public engine::Behaviour {
    NL_CLASS(ObjectLookAt, engine::Behaviour)
public:
    engine::Ref<engine::Camera> mainCamera;
    float detectionRange = 10;
    engine::Ref<engine::SceneObject> ActivateObject;
    engine::Ref<engine::SceneObject> DeactivateObject;

    void onFirstFrame() override;
    void onFrame() override;
    void OnObjectLookedAt();
};
