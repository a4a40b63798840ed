/*
 * Drives two chasers with identical behaviour through shared helpers. The start helper finds the
 * agent and gives it its speed, and each frame chasePlayer either renews the goal or makes the
 * agent stand. chasePlayer is also open to other creatures, which can use its result to tell
 * chasing from standing.
 */
#include "game/creatures/ExplosiveEnemy.h"

#include "engine/core/Log.h"
#include "engine/core/SceneObject.h"
#include "engine/core/Time.h"
#include "engine/nav/NavMeshAgent.h"

using namespace engine;

// The caller must have had nav.ready accept the agent in this frame. The distance is a straight
// line, not the length of the path, and a chaser exactly at stoppingDistance already stands.
bool chasePlayer(Behaviour& self, holvane::CreatureNav& nav, NavMeshAgent& agent, const Transform& player) {
    // 1.
    float distance = Vector3::distance(self.transform().position(), player.position());
    // 2. Next to the player: stand, keeping the path.
    if (agent.stoppingDistance >= distance) {
        agent.setStopped(true);
        return false;
    }
    // 3.
    nav.go(self, &agent, player.position());
    // Undoes an earlier stand; without it a chaser that had once reached the player would stay put
    // when the player moved off.
    agent.setStopped(false);
    return true;
}

namespace {
// A template because the two classes share no base that holds these fields; any class used here
// needs player, navAgent and agentSpeed.
template <class C> void chaserStart(C& c) {
    if (!c.navAgent) c.navAgent = Ref<NavMeshAgent>(c.template getComponent<NavMeshAgent>());
    if (!c.player) log::error(std::string(c.classInfo().name) + " on " + c.sceneObject().path() + ": player is not set");
    if (c.navAgent) c.navAgent->speed = c.agentSpeed;
}
template <class C> void chaserFreeze(C& c) {
    // The field is zeroed along with the agent because chaserStart copies it over: a freeze that
    // comes before the first frame still holds.
    c.agentSpeed = 0;
    if (c.navAgent) c.navAgent->speed = 0;
}
}  // namespace

NL_REGISTER(ExplosiveEnemy) {
    c.field("player", &ExplosiveEnemy::player)
        .field("navAgent", &ExplosiveEnemy::navAgent)
        .field("agentSpeed", &ExplosiveEnemy::agentSpeed)
        .op("FreezeObject", &ExplosiveEnemy::FreezeObject);
}

void ExplosiveEnemy::onFirstFrame() { chaserStart(*this); }
void ExplosiveEnemy::FreezeObject() { chaserFreeze(*this); }
void ExplosiveEnemy::onFrame() {
    // The order matters: both dereferences on the right rely on the player test and on ready
    // having passed.
    if (player && nav_.ready(*this, navAgent.get(), Time::deltaTime())) chasePlayer(*this, nav_, *navAgent, *player);
}

NL_REGISTER(TurretEnemy) {
    c.field("player", &TurretEnemy::player)
        .field("navAgent", &TurretEnemy::navAgent)
        .field("agentSpeed", &TurretEnemy::agentSpeed)
        .op("FreezeObject", &TurretEnemy::FreezeObject);
}

void TurretEnemy::onFirstFrame() { chaserStart(*this); }
void TurretEnemy::FreezeObject() { chaserFreeze(*this); }
void TurretEnemy::onFrame() {
    if (player && nav_.ready(*this, navAgent.get(), Time::deltaTime())) chasePlayer(*this, nav_, *navAgent, *player);
}
