#pragma once
#include "engine/core/Behaviour.h"
#include "engine/physics/Rigidbody.h"

// Throws the player up: a push that grows over `jumpDuration`, after which the upward
// speed is fixed at the speed on entry plus `jumpForce` metres per second.
class JumpPad : public engine::Behaviour {
    NL_CLASS(JumpPad, engine::Behaviour)
public:
    float jumpForce = 500;
    float jumpDuration = 0.5f;

    void onTriggerEnter(engine::Collider& other) override;
    engine::Routine ApplyJumpForce(engine::Ref<engine::Rigidbody> body);
};
