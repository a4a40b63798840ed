/*
 * Deals a set damage to the player on entering a trigger volume, and restarts the active scene
 * while the reload input is held.
 */
#include "game/player/HurtTrigger.h"

#include "engine/core/SceneObject.h"
#include "engine/core/World.h"
#include "engine/physics/Collider.h"
#include "engine/physics/Rigidbody.h"
#include "game/player/InputManager.h"
#include "game/player/PlayerStats.h"

using namespace engine;

namespace holvane {

NL_REGISTER(HurtTrigger) { c.field("damage", &HurtTrigger::damage); }

void HurtTrigger::onTriggerEnter(Collider& other) {
    if (!other.compareTag("Player")) return;
    // The collider may sit below the object that carries the stats, so the parents are searched
    // too; without stats nothing is hurt.
    if (auto* stats = other.getComponentInParent<PlayerStats>()) stats->Damage(damage);
}

NL_REGISTER(DeathRestart) {}

void DeathRestart::onFrame() {
    if (!InputManager::reloading) return;
    const SceneInfo& s = world().activeScene();
    // A scene outside the build list (a test room) reloads by name.
    if (s.buildIndex >= 0) world().loadScene(s.buildIndex);
    else world().reloadScene();
}

}  // namespace holvane
