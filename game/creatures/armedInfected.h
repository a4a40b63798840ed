#pragma once
// An infected worker with a weapon: it follows the player only within `followDistance`,
// strikes when the player stands close in front of it, and walks back to where it started
// once the player is `returnDistance` away. The strike is an animation only.
#include <vector>

#include "engine/core/Behaviour.h"
#include "engine/core/Transform.h"
#include "game/creatures/CreatureSupport.h"

namespace engine {
class Animator;
class NavMeshAgent;
}  // namespace engine

namespace holvane {

class armedInfected : public engine::Behaviour {
    NL_CLASS(armedInfected, engine::Behaviour)
public:
    engine::Ref<engine::NavMeshAgent> navAgent;
    engine::Ref<engine::Animator> animator;
    engine::Ref<engine::Transform> playerTransform;
    engine::Vector3 startPosition;
    float followDistance = 20;  // m
    float attackDistance = 2;   // m
    float returnDistance = 25;  // m
    bool isAttacking = false;
    bool isRagdoll = false;
    std::vector<engine::Ref<engine::SceneObject>> objectsWithBody;

    void onFirstFrame() override;
    void onFrame() override;
    void AttackAnimationEnd();
    void Ragdoll();

private:
    void DeactivateKinematic();
    CreatureNav nav_;
    bool warnedLimbs_ = false;
};

}  // namespace holvane
