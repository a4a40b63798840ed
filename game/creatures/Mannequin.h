#pragma once
// A store-room mannequin: always walks toward the player, freezes while it strikes a player
// close in front of it, then moves on. The strike is an animation and a log line only.
#include "engine/core/Behaviour.h"
#include "engine/core/Routine.h"
#include "engine/core/Transform.h"
#include "game/creatures/CreatureSupport.h"

namespace engine {
class Animator;
class NavMeshAgent;
}  // namespace engine

namespace holvane {

class Mannequin : public engine::Behaviour {
    NL_CLASS(Mannequin, engine::Behaviour)
public:
    engine::Ref<engine::Transform> player;
    engine::Ref<engine::NavMeshAgent> navAgent;
    engine::Ref<engine::Animator> animator;
    float agentSpeed = 3.5f;  // m/s
    float attackDistance = 2;  // m
    bool isAttacking = false;
    float attackAngleCosine = 0.8f;

    void onFirstFrame() override;
    void onFrame() override;
    engine::Routine AttackRoutine();
    void Attack();
    void FreezeObject();
    void UnfreezeObject();

private:
    CreatureNav nav_;
};

}  // namespace holvane
