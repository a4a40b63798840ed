#pragma once
// Practice targets: `TrainingTarget` falls when emptied and stands up again after a
// delay; `CircularTargetEnemy` slides back and forth and hides its parts while down.
#include "engine/math/Vector.h"
#include "game/creatures/EnemyHealth.h"

namespace holvane {

class TrainingTarget : public EnemyHealth {
    NL_CLASS(TrainingTarget, EnemyHealth)
public:
    float timeToRevive = 3;  // s
    bool isDead = false;     // its own flag: the base one stays false, so the target is never destroyed

    void Damage(float damage) override;
    void Die() override;
    void Revive();
};

class CircularTargetEnemy : public EnemyHealth {
    NL_CLASS(CircularTargetEnemy, EnemyHealth)
public:
    engine::Vector3 movementDirection{1, 0, 0};  // local space, at start
    float directionDuration = 2;                 // s before the direction flips
    float speed = 1;                             // m/s
    float timeToRevive = 3;                      // s
    engine::Vector3 movementDir;
    float movementTimer = 0;
    bool isDead = false;

    void onFirstFrame() override;
    void onFrame() override;
    void Damage(float damage) override;
    void Die() override;
    void Revive();
};

}  // namespace holvane
