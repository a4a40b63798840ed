#pragma once
// A chaser that alternates walking and sprinting at the player; only chasing time counts
// towards the phases.
#include "engine/core/Behaviour.h"
#include "engine/core/Transform.h"
#include "game/creatures/CreatureSupport.h"

namespace engine {
class Animator;
class NavMeshAgent;
}  // namespace engine

class HoleFace : public engine::Behaviour {
    NL_CLASS(HoleFace, engine::Behaviour)
public:
    engine::Ref<engine::Transform> player;
    engine::Ref<engine::NavMeshAgent> navAgent;
    float agentSpeed = 3.5f;      // m/s
    engine::Ref<engine::Animator> animator;
    float sprintTimer = 5;        // s left in this phase
    float sprintspeed = 5;        // m/s
    float sprintduration = 5;     // s
    bool isSprinting = false;

    void onFirstFrame() override;
    void onFrame() override;
    void FreezeObject();

private:
    holvane::CreatureNav nav_;
};
