#pragma once
// Two simple chasers that walk straight at the player on the navigation mesh and stand
// when they reach them. They only move; their looks come from the scene.
#include "engine/core/Behaviour.h"
#include "engine/core/Transform.h"
#include "game/creatures/CreatureSupport.h"

namespace engine {
class NavMeshAgent;
}

// One chase step for the chasers: false when the chaser stands next to the player.
bool chasePlayer(engine::Behaviour& self, holvane::CreatureNav& nav, engine::NavMeshAgent& agent,
                 const engine::Transform& player);

class ExplosiveEnemy : public engine::Behaviour {
    NL_CLASS(ExplosiveEnemy, engine::Behaviour)
public:
    engine::Ref<engine::Transform> player;
    engine::Ref<engine::NavMeshAgent> navAgent;
    float agentSpeed = 3.5f;  // m/s

    void onFirstFrame() override;
    void onFrame() override;
    void FreezeObject();

private:
    holvane::CreatureNav nav_;
};

class TurretEnemy : public engine::Behaviour {
    NL_CLASS(TurretEnemy, engine::Behaviour)
public:
    engine::Ref<engine::Transform> player;
    engine::Ref<engine::NavMeshAgent> navAgent;
    float agentSpeed = 3.5f;  // m/s

    void onFirstFrame() override;
    void onFrame() override;
    void FreezeObject();

private:
    holvane::CreatureNav nav_;
};
