/*
 * Steers a creature that chases the player, strikes and goes home. The first frame gathers its
 * parts and remembers where it stands; each later frame compares the player's distance with two
 * limits to choose between following, keeping the last goal and returning. A strike spans several
 * calls: onFrame sets isAttacking and stops the agent, and AttackAnimationEnd undoes both. Ragdoll
 * halts this logic through isRagdoll, which nothing here clears.
 */
#include "game/creatures/armedInfected.h"

#include "engine/anim/Animator.h"
#include "engine/core/Log.h"
#include "engine/core/SceneObject.h"
#include "engine/core/Time.h"
#include "engine/nav/NavMeshAgent.h"

using namespace engine;

namespace holvane {

NL_REGISTER(armedInfected) {
    c.field("navAgent", &armedInfected::navAgent)
        .field("animator", &armedInfected::animator)
        .field("playerTransform", &armedInfected::playerTransform)
        .field("startPosition", &armedInfected::startPosition)
        .field("followDistance", &armedInfected::followDistance)
        .field("attackDistance", &armedInfected::attackDistance)
        .field("returnDistance", &armedInfected::returnDistance)
        .field("isAttacking", &armedInfected::isAttacking)
        .field("isRagdoll", &armedInfected::isRagdoll)
        .field("objectsWithBody", &armedInfected::objectsWithBody)
        .op("AttackAnimationEnd", &armedInfected::AttackAnimationEnd)
        .op("Ragdoll", &armedInfected::Ragdoll);
}

void armedInfected::onFirstFrame() {
    if (!navAgent) navAgent = Ref<NavMeshAgent>(getComponent<NavMeshAgent>());
    if (!animator) animator = Ref<Animator>(getComponent<Animator>());
    // A tagged player replaces any transform already assigned; if none is found, the assigned one
    // stays in use.
    if (SceneObject* p = findTagged(*this, "Player")) playerTransform = Ref<Transform>(&p->transform());
    startPosition = transform().position();
    if (!playerTransform) {
        log::warning("Player not found!");
        return;
    }
    if (animator) animator->setBool("Follow", false);
}

void armedInfected::onFrame() {
    if (isRagdoll || !playerTransform || !nav_.ready(*this, navAgent.get(), Time::deltaTime())) return;
    NavMeshAgent& agent = *navAgent;
    // 1. Where the player is, seen from here.
    Vector3 own = transform().position();
    Vector3 target = playerTransform->position();
    float dist = Vector3::distance(own, target);
    Vector3 dir = (target - own).normalized();
    Vector3 f = transform().forward();
    if (dist <= followDistance) {
        // 2. Follow; strike only at a player about straight ahead.
        if (animator) animator->setBool("Follow", true);
        nav_.go(*this, &agent, target);
        // The dot product of two unit vectors is the cosine of the angle between them, so 0.8
        // allows about 37 degrees to either side. The isAttacking test keeps the trigger from
        // being set again on each frame of a strike.
        if (Vector3::dot(dir, f) > 0.8f && dist <= attackDistance && !isAttacking) {
            agent.setStopped(true);
            if (animator) animator->setTrigger("Attack");
            isAttacking = true;
        }
    } else {
        // 3. Out of range: home once the player is far; in between, keep the last goal.
        if (animator) animator->setBool("Follow", false);
        // With the defaults, a player at 22 m gives no new goal and one at 25 m sends it home. The
        // gap keeps it from switching between chase and return at a single boundary.
        if (dist >= returnDistance) {
            nav_.go(*this, &agent, startPosition);
            // While a path is pending, the remaining distance may not describe the new goal yet,
            // so arrival is not judged.
            if (agent.remainingDistance() <= agent.stoppingDistance && !agent.pathPending() && animator)
                animator->setTrigger("Idle");
        }
    }
}

// Has to be called when the strike ends: until then isAttacking stays true and no further strike
// can start.
void armedInfected::AttackAnimationEnd() {
    isAttacking = false;
    if (navAgent) navAgent->setStopped(false);
}

void armedInfected::Ragdoll() {
    isRagdoll = true;
    if (navAgent) navAgent->setStopped(true);
    // Without limbs there is nothing to fall: it keeps its animation (and so its pose).
    bool limbs = releaseLimbs(*this, objectsWithBody, warnedLimbs_);
    // A running animator would go on posing the limbs that were just released.
    if (limbs && animator) animator->setEnabled(false);
}

void armedInfected::DeactivateKinematic() { releaseLimbs(*this, objectsWithBody, warnedLimbs_); }

}  // namespace holvane
