/*
 * Counts damage down from full health and breaks the object once. Damage only subtracts; the check
 * in onFrame calls Die, so several hits within one frame still cause a single break.
 */
#include "game/weapons/Destructible.h"

#include "engine/audio/AudioClip.h"
#include "engine/core/SceneObject.h"
#include "engine/core/World.h"
#include "engine/scene/Template.h"

using namespace engine;

namespace holvane {

NL_REGISTER(Destructible) {
    c.field("health", &Destructible::health)
        .field("maxHealth", &Destructible::maxHealth)
        .field("lootInside", &Destructible::lootInside)
        .field("destroyedSFX", &Destructible::destroyedSFX)
        .op("Die", &Destructible::Die);
}

// Overwrites any health value set in scene data.
void Destructible::onFirstFrame() { health = maxHealth; }

void Destructible::Damage(float damage) { health -= damage; }

void Destructible::onFrame() {
    if (health <= 0 && !broken_) Die();
}

void Destructible::Die() {
    // Also covers Die being called directly through its registered operation.
    if (broken_) return;
    broken_ = true;
    if (lootInside) instantiate(*lootInside, transform().position(), transform().rotation());
    world().destroy(sceneObject());
}

}  // namespace holvane
