/*
 * Sends the agent to the player's current position every frame and triggers a swing once the
 * player is within reach. The player is looked up by tag on the first frame only. The isAttacking
 * flag links the two halves of a swing: onFrame raises it, and AttackAnimationEnd has to be called
 * from outside to lower it.
 */
#include "game/creatures/Infected.h"

#include "engine/anim/Animator.h"
#include "engine/core/Log.h"
#include "engine/core/SceneObject.h"
#include "engine/core/Time.h"
#include "engine/nav/NavMeshAgent.h"

using namespace engine;

namespace holvane {

NL_REGISTER(Infected) {
    c.field("navAgent", &Infected::navAgent)
        .field("animator", &Infected::animator)
        .field("moveSpeed", &Infected::moveSpeed)
        .field("playerTag", &Infected::playerTag)
        .field("playerTransform", &Infected::playerTransform)
        .field("objectsWithBody", &Infected::objectsWithBody)
        .field("attackDistance", &Infected::attackDistance)
        .field("isAttacking", &Infected::isAttacking)
        .op("AttackAnimationEnd", &Infected::AttackAnimationEnd)
        .op("Ragdoll", &Infected::Ragdoll);
}

void Infected::onFirstFrame() {
    if (!navAgent) navAgent = Ref<NavMeshAgent>(getComponent<NavMeshAgent>());
    if (!animator) animator = Ref<Animator>(getComponent<Animator>());
    SceneObject* p = findTagged(*this, playerTag);
    if (!p) {
        log::warning("Player with tag " + playerTag + " not found!");
        return;
    }
    // A tagged player replaces whatever transform the scene had set.
    playerTransform = Ref<Transform>(&p->transform());
}

void Infected::onFrame() {
    if (!playerTransform || !nav_.ready(*this, navAgent.get(), Time::deltaTime())) return;
    Vector3 target = playerTransform->position();
    nav_.go(*this, navAgent.get(), target);
    // The goal above is renewed during a swing too, so attacking doesn't halt the walk. The flag
    // keeps the trigger from firing on every frame in range.
    if (Vector3::distance(transform().position(), target) <= attackDistance && !isAttacking) {
        if (animator) animator->setTrigger("Attack");
        isAttacking = true;
    }
}

// Without this call there is no second swing, however long the player stays close.
void Infected::AttackAnimationEnd() { isAttacking = false; }

// The agent and the animation go on unless the scene stops them.
void Infected::Ragdoll() { DeactivateKinematic(); }

void Infected::DeactivateKinematic() { releaseLimbs(*this, objectsWithBody, warnedLimbs_); }

}  // namespace holvane
