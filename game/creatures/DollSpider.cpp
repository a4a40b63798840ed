/*
 * Runs a creature that chases the player within detectionDistance, strikes when close and facing,
 * and walks back to its start once the player is out of range. onFrame picks one branch per frame,
 * while AttackRoutine spans several frames and holds isAttacking, which keeps the in-range
 * branches from steering or striking meanwhile. Destinations go through nav_, whose ready check
 * comes first each frame.
 */
#include "game/creatures/DollSpider.h"

#include "engine/anim/Animator.h"
#include "engine/core/Log.h"
#include "engine/core/SceneObject.h"
#include "engine/core/Time.h"
#include "engine/math/Random.h"
#include "engine/nav/NavMeshAgent.h"

using namespace engine;

namespace holvane {

NL_REGISTER(DollSpider) {
    c.field("player", &DollSpider::player)
        .field("navAgent", &DollSpider::navAgent)
        .field("animator", &DollSpider::animator)
        .field("agentSpeed", &DollSpider::agentSpeed)
        .field("attackDistance", &DollSpider::attackDistance)
        .field("detectionDistance", &DollSpider::detectionDistance)
        .field("isAttacking", &DollSpider::isAttacking)
        .field("attackAngleCosine", &DollSpider::attackAngleCosine)
        .field("startPosition", &DollSpider::startPosition)
        .field("returnDistanceThreshold", &DollSpider::returnDistanceThreshold)
        .op("Attack", &DollSpider::Attack);
}

void DollSpider::trigger(const char* name) {
    if (animator) animator->setTrigger(name);
}

void DollSpider::onFirstFrame() {
    if (!animator) animator = Ref<Animator>(getComponent<Animator>());
    if (!navAgent) navAgent = Ref<NavMeshAgent>(getComponent<NavMeshAgent>());
    if (!player) log::error("Player reference not set in EnemyFollow script!");
    if (navAgent) navAgent->speed = agentSpeed;
    trigger("Idle");
    // Overwrites any value loaded from the scene data: home is where the creature stands on its
    // first frame.
    startPosition = transform().position();
}

void DollSpider::onFrame() {
    if (!player || !nav_.ready(*this, navAgent.get(), Time::deltaTime())) return;
    // Safe to dereference because ready returns false for a null agent.
    NavMeshAgent& agent = *navAgent;
    Vector3 own = transform().position();
    Vector3 target = player->position();
    float dist = Vector3::distance(own, target);
    // Cosine of the angle to the player: 1 straight ahead, 0 beside, negative behind. A threshold
    // of 0.5 allows 60 degrees to either side.
    float c = Vector3::dot(transform().forward(), (target - own).normalized());
    if (dist <= detectionDistance) {
        if (c > 0 && c >= attackAngleCosine && dist <= attackDistance && !isAttacking) {
            startRoutine(AttackRoutine());
        } else if (dist <= agent.stoppingDistance && !isAttacking) {
            agent.setStopped(true);
            trigger("Idle");
        } else if (!isAttacking) {
            nav_.go(*this, &agent, target);
            agent.setStopped(false);
            trigger("Run");
        }
    } else if (Vector3::distance(own, startPosition) > returnDistanceThreshold) {
        // The stopped flag is left as it is.
        nav_.go(*this, &agent, startPosition);
        trigger("Run");
    } else {
        agent.setStopped(true);
        trigger("Idle");
    }
}

Routine DollSpider::AttackRoutine() {
    // 1. Strike.
    isAttacking = true;
    trigger("Attack");
    co_await seconds(0.05f);
    // 2. Scuttle off to a random spot up to 10 m away, on its own height.
    Vector3 r = engine::random().insideUnitSphere();
    // With r.x = 0.5 and r.z = -0.3 the goal lies 5 m along x and -3 m along z.
    nav_.go(*this, navAgent.get(), transform().position() + Vector3(r.x * 10, 0, r.z * 10));
    trigger("Run");
    co_await seconds(1.2f);
    // 3. Back at the player.
    if (player) nav_.go(*this, navAgent.get(), player->position());
    // Cleared after both waits, so strikes start at least 0.05 + 1.2 = 1.25 s apart.
    isAttacking = false;
}

void DollSpider::Attack() { log::info("Attacking the player!"); }

}  // namespace holvane
