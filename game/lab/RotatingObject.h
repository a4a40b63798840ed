#pragma once
#include "engine/core/Behaviour.h"
#include "engine/core/Transform.h"

// A turntable top: spins about its own up axis while rotating is on and allowed.
class RotatingObject : public engine::Behaviour {
    NL_CLASS(RotatingObject, engine::Behaviour)
public:
    float rotationSpeed = 100;  // degrees per second
    bool isRotating = false;
    bool canRotate = true;

    void onFrame() override;
    void StartRotation(engine::Transform* player);  // the argument is not used
    void StopRotation(engine::Transform* player);
    void DisableRotation();
    void EnableRotation();
    void ResetRotation();
};
