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
    if (!agent->pathPending() && agent->pathStatus() == NavMeshPathStatus::Invalid && asked_) {
        if (!warnedTarget_) log::warning(who(owner) + ": its destination is off the navigation mesh; it stays idle");
        warnedTarget_ = true;
        agent->setStopped(true);
        asked_ = false;
    }
    return true;
}

void CreatureNav::go(Behaviour& owner, NavMeshAgent* agent, const Vector3& to) {
    (void)owner;
    if (!agent || !agent->isOnNavMesh()) return;
    // The same goal again keeps the path being walked (and its remaining distance).
    if ((agent->hasPath() || agent->pathPending()) && (agent->destination() - to).sqrMagnitude() < 0.0025f) return;
    // Remembered so that an unreachable destination is noticed once its path is planned.
    asked_ = agent->setDestination(to);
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
