#pragma once
// Swings the held weapon while the player walks: a sine step on the rest pose (Original)
// or a fuller swing from speed, input and vertical speed (Detailed). Runs only while the
// player is on the ground or on a wall.
#include "engine/core/Behaviour.h"
#include "engine/math/Quaternion.h"
#include "engine/math/Vector.h"

namespace engine {
class Rigidbody;
}

namespace holvane {

class PlayerMovement;

class WeaponBob : public engine::Behaviour {
    NL_CLASS(WeaponBob, engine::Behaviour)
public:
    enum class BobMethod { Original = 0, Detailed = 1 };

    BobMethod bobMethod = BobMethod::Original;
    engine::Ref<holvane::PlayerMovement> PlayerMovement;
    float speed = 1;
    float distance = 1;
    float _distance = 1;
    float timer = 0;  // radians
    float movement = 0;
    engine::Vector3 midPoint;
    engine::Quaternion startRot;
    engine::Ref<engine::Rigidbody> rb;
    float lerpSpeed = 0;
    engine::Vector3 rotationMultiplier;  // degrees
    float translationSpeed = 0, rotationSpeed = 0;
    engine::Vector3 movementLimit;
    engine::Vector3 bobLimit;
    float aimingMultiplier = 1;
    float bobSpeed = 0;
    engine::Vector3 bobPos, bobRot;

    float bobSin() const;
    float bobCos() const;

    void onFirstFrame() override;
    void onFrame() override;
    void OriginalBob();
    void DetailedBob();

private:
    void (WeaponBob::*bob_)() = nullptr;
    float playerSpeed() const;
};

}  // namespace holvane
