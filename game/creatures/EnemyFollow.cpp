/*
 * Each frame picks one goal for the navigation agent, in a fixed order of priority: the way back,
 * the player, then the patrol. onFrame does nothing until nav_ reports the agent ready, and sends
 * the first waypoint goal once at that point. IgnorePlayerAndReturnToStart raises a flag that no
 * code here lowers, so from then on returnStep has every ready frame to itself.
 */
#include "game/creatures/EnemyFollow.h"

#include "engine/core/Log.h"
#include "engine/core/SceneObject.h"
#include "engine/core/Time.h"
#include "engine/nav/NavMeshAgent.h"

using namespace engine;

NL_REGISTER(EnemyFollow) {
    c.field("player", &EnemyFollow::player)
        .field("Starting", &EnemyFollow::Starting)
        .field("stoppingDistance", &EnemyFollow::stoppingDistance)
        .field("followRange", &EnemyFollow::followRange)
        .field("waypoints", &EnemyFollow::waypoints)
        .field("currentWaypointIndex", &EnemyFollow::currentWaypointIndex)
        .field("navAgent", &EnemyFollow::navAgent)
        .field("isIgnoringPlayer", &EnemyFollow::isIgnoringPlayer)
        .op("IgnorePlayerAndReturnToStart", &EnemyFollow::IgnorePlayerAndReturnToStart);
}

Transform* EnemyFollow::waypoint(int index) const {
    if (index < 0 || index >= static_cast<int>(waypoints.size())) return nullptr;
    return waypoints[index].get();
}

void EnemyFollow::onFirstFrame() {
    if (!navAgent) navAgent = Ref<NavMeshAgent>(getComponent<NavMeshAgent>());
    if (waypoints.empty())
        log::warning("EnemyFollow on " + sceneObject().path() + ": no waypoints; it only follows the player");
}

void EnemyFollow::onFrame() {
    if (!nav_.ready(*this, navAgent.get(), Time::deltaTime())) return;
    NavMeshAgent& agent = *navAgent;
    // The first goal waits until the agent stands on the mesh.
    if (!started_) {
        started_ = true;
        if (Transform* w = waypoint(currentWaypointIndex)) nav_.go(*this, &agent, w->position());
    }
    // 1. Given up on the player: head back.
    if (isIgnoringPlayer) {
        returnStep();
        return;
    }
    // 2.
    if (!player) return;
    // 3., 4. Follow, or halt next to the player.
    float distance = Vector3::distance(transform().position(), player->position());
    // With the defaults of 10 and 2, a player 6 m away is followed, one at 2 m or nearer clears
    // the path, and one at 12 m leaves the frame to the patrol.
    if (followRange >= distance) {
        if (distance > stoppingDistance) nav_.go(*this, &agent, player->position());
        else agent.resetPath();
        return;
    }
    // 5. Patrol.
    if (waypoints.empty()) return;
    // The pending check keeps a goal that was just set from counting as reached before its path is
    // worked out.
    if (agent.remainingDistance() <= agent.stoppingDistance && !agent.pathPending()) {
        // Wraps at the end of the route: with 3 waypoints, index 2 is followed by 0. A missing
        // entry sends no goal, so the index moves on again once the agent still counts as arrived.
        currentWaypointIndex = (currentWaypointIndex + 1) % static_cast<int>(waypoints.size());
        if (Transform* w = waypoint(currentWaypointIndex)) nav_.go(*this, &agent, w->position());
    }
}

void EnemyFollow::returnStep() {
    if (!navAgent || waypoints.empty()) return;
    if (navAgent->remainingDistance() <= navAgent->stoppingDistance && !navAgent->pathPending()) {
        currentWaypointIndex = 0;
        if (Transform* w = waypoint(0)) nav_.go(*this, navAgent.get(), w->position());
    }
}

void EnemyFollow::IgnorePlayerAndReturnToStart() {
    // This goal goes out before returnStep, which replaces it with waypoint 0 only if the agent
    // already counts as arrived.
    if (Starting && navAgent) nav_.go(*this, navAgent.get(), Starting->position());
    isIgnoringPlayer = true;
    returnStep();
    followRange = 0;
}
