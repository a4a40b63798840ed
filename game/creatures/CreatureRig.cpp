/*
 * Feeds the agent's speed to the animator each frame until Collapse shuts the creature down.
 * Collapse disables the behaviours that steer it, then the agent, and leaves the animator for
 * last, stopped at once or by a delayed StopAnimator. The frame step and Collapse share
 * collapsed_, which nothing here sets back to false.
 */
#include "game/creatures/CreatureRig.h"

#include "engine/anim/Animator.h"
#include "engine/core/SceneObject.h"
#include "engine/nav/NavMeshAgent.h"
#include "engine/physics/Collider.h"
#include "game/creatures/DollSpider.h"
#include "game/creatures/EnemyFollow.h"
#include "game/creatures/ExplosiveEnemy.h"
#include "game/creatures/HoleFace.h"
#include "game/creatures/Infected.h"
#include "game/creatures/Mannequin.h"
#include "game/creatures/armedInfected.h"

using namespace engine;

namespace holvane {

NL_REGISTER(CreatureRig) {
    c.field("navAgent", &CreatureRig::navAgent)
        .field("animator", &CreatureRig::animator)
        .field("poseHold", &CreatureRig::poseHold)
        .field("enableLimbColliders", &CreatureRig::enableLimbColliders)
        .op("Collapse", &CreatureRig::Collapse)
        .op("StopAnimator", &CreatureRig::StopAnimator);
}

void CreatureRig::onFirstFrame() {
    if (!navAgent) navAgent = Ref<NavMeshAgent>(getComponent<NavMeshAgent>());
    if (!animator) animator = Ref<Animator>(getComponent<Animator>());
}

void CreatureRig::onFrame() {
    // After a collapse the zero that Collapse wrote to "Speed" has to stand, so this step must not
    // write it again.
    if (collapsed_ || !animator || !navAgent) return;
    animator->setFloat("Speed", navAgent->isStopped() ? 0.f : navAgent->velocity().magnitude());
}

namespace {
// Expands to one lookup per listed type; a type the object lacks is skipped, so one list serves
// different creatures.
template <class... T> void stopBrains(SceneObject& o) {
    ((o.getComponent<T>() ? o.getComponent<T>()->setEnabled(false) : void()), ...);
}
}  // namespace

void CreatureRig::Collapse() {
    if (collapsed_) return;
    collapsed_ = true;
    stopBrains<Infected, armedInfected, DollSpider, Mannequin, EnemyFollow, HoleFace, ExplosiveEnemy, TurretEnemy>(
        sceneObject());
    if (navAgent) {
        navAgent->setStopped(true);
        navAgent->setEnabled(false);
    }
    if (animator) animator->setFloat("Speed", 0);
    if (enableLimbColliders) {
        std::vector<Collider*> colliders;
        sceneObject().getComponentsInChildren(colliders, true);
        // Triggers keep the state they had; only solid colliders are switched on.
        for (Collider* c : colliders)
            if (!c->isTrigger) c->setEnabled(true);
    }
    // The death clip plays out first; then nothing drives the limbs any more.
    if (poseHold <= 0) StopAnimator();
    else invoke("StopAnimator", poseHold);
}

void CreatureRig::StopAnimator() {
    if (animator) animator->setEnabled(false);
}

}  // namespace holvane
