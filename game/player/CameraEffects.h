#pragma once
// The camera rig's feel: the holder follows the head point, the camera tilts with the
// movement input, bobs while walking and breathes while standing, the weapon side leans
// while crouching, and the field of view widens while running or wall running.
#include "engine/core/Behaviour.h"
#include "engine/math/Quaternion.h"
#include "engine/math/Vector.h"

namespace engine {
class Rigidbody;
class Camera;
}  // namespace engine

namespace holvane {

class PlayerMovement;
class WeaponController;

class CameraEffects : public engine::Behaviour {
    NL_CLASS(CameraEffects, engine::Behaviour)
public:
    engine::Ref<PlayerMovement> player;
    engine::Ref<engine::Rigidbody> playerBody;
    float tiltSpeed = 0;
    float tiltAmount = 0;  // degrees
    float headBobAmplitude = 0.2f;
    float headBobFrequency = 2;  // radians per second of level time
    float breathingAmplitude = 0.2f;
    float breathingFrequency = 2;
    bool applyBreathingRotation = false;
    engine::Vector3 origPos;
    engine::Quaternion origRot;

    void onCreate() override;
    void onFrame() override;
};

class CrouchTilt : public engine::Behaviour {
    NL_CLASS(CrouchTilt, engine::Behaviour)
public:
    engine::Vector3 tiltRot;        // Euler degrees of the crouch lean
    engine::Vector3 tiltPosOffset;  // local offset while crouching
    float tiltSpeed = 0;
    engine::Ref<PlayerMovement> player;
    engine::Ref<WeaponController> wp;
    bool crouching = false;
    engine::Quaternion origRot;
    engine::Vector3 origPos;

    void onFirstFrame() override;
    void onFrame() override;
};

class CameraFOVManager : public engine::Behaviour {
    NL_CLASS(CameraFOVManager, engine::Behaviour)
public:
    engine::Ref<engine::Rigidbody> player;
    float baseFOV = 0;
    engine::Ref<engine::Camera> cam;
    engine::Ref<PlayerMovement> movement;
    engine::Ref<WeaponController> weapon;

    void onEnable() override;
    void onFirstFrame() override;
    void onFrame() override;

private:
    void setUp();
};

// Keeps the camera holder on the head point. The holder is not under the body, so it is
// also drawn where the body's drawn head is: without that the view would step at the
// physics rate while the world around it moves smoothly.
class MoveCamera : public engine::Behaviour {
    NL_CLASS(MoveCamera, engine::Behaviour)
public:
    engine::Ref<engine::Transform> head;
    void onFrame() override;
    void onAfterFrame() override;

private:
    engine::Ref<engine::Rigidbody> body_;  // the body the head moves with
};

}  // namespace holvane
