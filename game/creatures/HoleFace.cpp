/*
 * Chases the player while switching between a walking and a sprinting pace. chasePlayer does the
 * steering, and its result decides whether this frame's time counts towards the current phase.
 * When the timer runs out, the agent's speed, the flag, the timer and the animation trigger change
 * together.
 */
#include "game/creatures/HoleFace.h"

#include "engine/anim/Animator.h"
#include "engine/core/Log.h"
#include "engine/core/SceneObject.h"
#include "engine/core/Time.h"
#include "engine/nav/NavMeshAgent.h"
#include "game/creatures/ExplosiveEnemy.h"

using namespace engine;

NL_REGISTER(HoleFace) {
    c.field("player", &HoleFace::player)
        .field("navAgent", &HoleFace::navAgent)
        .field("agentSpeed", &HoleFace::agentSpeed)
        .field("animator", &HoleFace::animator)
        .field("sprintTimer", &HoleFace::sprintTimer)
        .field("sprintspeed", &HoleFace::sprintspeed)
        .field("sprintduration", &HoleFace::sprintduration)
        .field("isSprinting", &HoleFace::isSprinting)
        .op("FreezeObject", &HoleFace::FreezeObject);
}

void HoleFace::onFirstFrame() {
    if (!navAgent) navAgent = Ref<NavMeshAgent>(getComponent<NavMeshAgent>());
    if (!animator) animator = Ref<Animator>(getComponent<Animator>());
    if (!player) log::error("HoleFace on " + sceneObject().path() + ": player is not set");
    if (navAgent) navAgent->speed = agentSpeed;
}

void HoleFace::onFrame() {
    if (!player || !nav_.ready(*this, navAgent.get(), Time::deltaTime())) return;
    // A false result means it stands next to the player, so the phase is paused there, not
    // restarted.
    if (!chasePlayer(*this, nav_, *navAgent, *player)) return;
    // 4. Only chasing time counts.
    sprintTimer -= Time::deltaTime();
    // With the defaults it walks 5 s at 3.5 m/s, then sprints 5 s at 5 m/s. Time past zero is
    // dropped, since each switch sets the timer afresh.
    if (sprintTimer > 0) return;
    if (isSprinting) {
        navAgent->speed = agentSpeed;
        isSprinting = false;
        sprintTimer = 5;  // the walk phase is fixed
        if (animator) animator->setTrigger("Walk");
    } else {
        navAgent->speed = sprintspeed;
        isSprinting = true;
        sprintTimer = sprintduration;
        if (animator) animator->setTrigger("Sprint");
    }
}

void HoleFace::FreezeObject() {
    agentSpeed = 0;
    if (navAgent) navAgent->speed = 0;
}
