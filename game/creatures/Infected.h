#pragma once
// An infected worker that walks at the player wherever they are and swings when close.
// The swing is an animation; what it does to the player is the scene's (animation events,
// hurt volumes). `Ragdoll` lets the limbs fall.
#include <string>
#include <vector>

#include "engine/core/Behaviour.h"
#include "engine/core/Transform.h"
#include "game/creatures/CreatureSupport.h"

namespace engine {
class Animator;
class NavMeshAgent;
}  // namespace engine

namespace holvane {

class Infected : public engine::Behaviour {
    NL_CLASS(Infected, engine::Behaviour)
public:
    engine::Ref<engine::NavMeshAgent> navAgent;
    engine::Ref<engine::Animator> animator;
    float moveSpeed = 3.5f;  // stored, not read
    std::string playerTag = "Player";
    engine::Ref<engine::Transform> playerTransform;
    std::vector<engine::Ref<engine::SceneObject>> objectsWithBody;
    float attackDistance = 2;  // m
    bool isAttacking = false;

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
