/*
 * Walks at the player and strikes when they are near and in front. onFrame chooses between
 * striking, standing and walking, while AttackRoutine runs a strike over half a second beside it.
 * The two share isAttacking, which blocks a second strike, and the agent's speed, which holds the
 * figure still.
 */
#include "game/creatures/Mannequin.h"

#include "engine/anim/Animator.h"
#include "engine/core/Log.h"
#include "engine/core/SceneObject.h"
#include "engine/core/Time.h"
#include "engine/nav/NavMeshAgent.h"

using namespace engine;

namespace holvane {

NL_REGISTER(Mannequin) {
    c.field("player", &Mannequin::player)
        .field("navAgent", &Mannequin::navAgent)
        .field("animator", &Mannequin::animator)
        .field("agentSpeed", &Mannequin::agentSpeed)
        .field("attackDistance", &Mannequin::attackDistance)
        .field("isAttacking", &Mannequin::isAttacking)
        .field("attackAngleCosine", &Mannequin::attackAngleCosine)
        .op("Attack", &Mannequin::Attack)
        .op("FreezeObject", &Mannequin::FreezeObject)
        .op("UnfreezeObject", &Mannequin::UnfreezeObject);
}

void Mannequin::onFirstFrame() {
    if (!animator) animator = Ref<Animator>(getComponent<Animator>());
    if (!navAgent) navAgent = Ref<NavMeshAgent>(getComponent<NavMeshAgent>());
    if (!player) log::error("Player reference not set in EnemyFollow script!");
    if (navAgent) navAgent->speed = agentSpeed;
}

void Mannequin::onFrame() {
    if (!player || !nav_.ready(*this, navAgent.get(), Time::deltaTime())) return;
    NavMeshAgent& agent = *navAgent;
    Vector3 own = transform().position();
    Vector3 target = player->position();
    float dist = Vector3::distance(own, target);
    // The dot product of two unit vectors is the cosine of the angle between them: 1 is straight
    // ahead, 0 is directly to the side.
    float c = Vector3::dot(transform().forward(), (target - own).normalized());
    // The separate test against 0 limits strikes to the front half even if attackAngleCosine is
    // set negative.
    if (c > 0 && c >= attackAngleCosine && dist <= attackDistance && !isAttacking) {
        startRoutine(AttackRoutine());
    } else if (dist <= agent.stoppingDistance) {
        agent.setStopped(true);
    } else {
        nav_.go(*this, &agent, target);
        agent.setStopped(false);
    }
}

Routine Mannequin::AttackRoutine() {
    isAttacking = true;
    // Holds it by speed, not by stopping the agent, because onFrame keeps running during the wait
    // and may call setStopped(false).
    FreezeObject();
    if (animator) animator->setTrigger("Attack");
    co_await seconds(0.5f);
    UnfreezeObject();
    Attack();
    // Cleared last, so a player still in reach can be struck again from the next onFrame on.
    isAttacking = false;
}

void Mannequin::Attack() { log::info("Attacking the player!"); }

void Mannequin::FreezeObject() {
    // Zeroes the field as well, so onFirstFrame copies 0 to the agent if the freeze comes first.
    agentSpeed = 0;
    if (navAgent) navAgent->speed = 0;
}

// Always the default pace, whatever the scene set.
void Mannequin::UnfreezeObject() {
    agentSpeed = 3.5f;
    if (navAgent) navAgent->speed = 3.5f;
}

}  // namespace holvane
