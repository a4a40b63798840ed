#pragma once
// The doll spider of the nursery: it notices the player only within `detectionDistance`,
// strikes a player close in front of it, scuttles off to a random spot and comes back;
// otherwise it idles at home or walks back there. The strike is an animation only.
#include "engine/core/Behaviour.h"
#include "engine/core/Routine.h"
#include "engine/core/Transform.h"
#include "game/creatures/CreatureSupport.h"

namespace engine {
class Animator;
class NavMeshAgent;
}  // namespace engine

namespace holvane {

class DollSpider : public engine::Behaviour {
    NL_CLASS(DollSpider, engine::Behaviour)
public:
    engine::Ref<engine::Transform> player;
    engine::Ref<engine::NavMeshAgent> navAgent;
    engine::Ref<engine::Animator> animator;
    float agentSpeed = 3.5f;         // m/s
    float attackDistance = 2;        // m
    float detectionDistance = 5;     // m
    bool isAttacking = false;
    float attackAngleCosine = 0.8f;  // about 37° either side of straight ahead
    engine::Vector3 startPosition;
    float returnDistanceThreshold = 10;  // m from home

    void onFirstFrame() override;
    void onFrame() override;
    engine::Routine AttackRoutine();
    void Attack();  // nothing calls it

private:
    void trigger(const char* name);
    CreatureNav nav_;
};

}  // namespace holvane
