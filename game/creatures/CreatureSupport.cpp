#include "game/creatures/CreatureSupport.h"

#include "engine/core/Behaviour.h"
#include "engine/core/Log.h"
#include "engine/core/SceneObject.h"
#include "engine/core/World.h"
#include "engine/nav/NavMeshAgent.h"
#include "engine/nav/NavigationSystem.h"
#include "engine/physics/Rigidbody.h"

using namespace engine;

namespace holvane {

namespace {
// Placing happens in the navigation step; a creature waits this long before it gives up.
constexpr float kPlaceGrace = 0.25f;
// How high over the mesh a destination still counts as on it (m).
constexpr float kOverMesh = 3.5f;

std::string who(const Behaviour& b) { return std::string(b.classInfo().name) + " on " + b.sceneObject().path(); }
}  // namespace

bool CreatureNav::ready(Behaviour& owner, NavMeshAgent* agent, float dt) {
    if (!agent) {
        if (!warnedAgent_) log::warning(who(owner) + ": no navigation agent on the object; it stays idle");
        warnedAgent_ = true;
        return false;
    }
    if (!agent->isOnNavMesh()) {
        unplaced_ += dt;
        // With a mesh in the scene the agent itself reports that it stands off it.
        if (unplaced_ > kPlaceGrace && !warnedMesh_ && !NavigationSystem::of(owner.world()).mesh()) {
            log::warning(who(owner) + ": no navigation mesh under it; it stays idle");
            warnedMesh_ = true;
        }
        return false;
    }
    unplaced_ = 0;
    // No way at all towards the goal: stand rather than push at it.
    if (asked_ && !agent->pathPending() && agent->pathStatus() == NavMeshPathStatus::Invalid) {
        warnOffMesh(owner);
        agent->setStopped(true);
        asked_ = false;
    }
    return true;
}

void CreatureNav::go(Behaviour& owner, NavMeshAgent* agent, const Vector3& to) {
    if (!agent || !agent->isOnNavMesh()) return;
    // The same goal again keeps the path being walked (and its remaining distance).
    if ((agent->hasPath() || agent->pathPending()) && (agent->destination() - to).sqrMagnitude() < 0.0025f) return;
    // A goal off the mesh (a player up on a crate): the agent walks to the nearest point
    // it can reach and waits there. A player in mid-jump is still over the mesh.
    NavMeshHit hit;
    if (!NavMesh::samplePosition(to, kOverMesh, hit)) warnOffMesh(owner);
    // Remembered so that a goal with no way to it is noticed once its path is planned.
    asked_ = agent->setDestination(to);
}

void CreatureNav::warnOffMesh(Behaviour& owner) {
    if (!warnedTarget_)
        log::warning(who(owner) + ": its destination is off the navigation mesh; it waits at the nearest point");
    warnedTarget_ = true;
}

bool releaseLimbs(const Behaviour& owner, const std::vector<Ref<SceneObject>>& limbs, bool& warned) {
    bool any = false;
    for (const auto& limb : limbs) {
        if (!limb) continue;
        any = true;
        if (auto* body = limb->getComponent<Rigidbody>()) body->isKinematic = false;
        else log::warning(who(owner) + ": limb " + limb->path() + " has no rigid body; skipped");
    }
    if (!any && !warned) {
        log::warning(who(owner) + ": the ragdoll has no limbs; it stays idle");
        warned = true;
    }
    return any;
}

SceneObject* findTagged(Behaviour& owner, const std::string& tag) { return owner.world().findWithTag(tag); }

}  // namespace holvane
