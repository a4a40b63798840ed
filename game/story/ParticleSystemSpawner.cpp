/*
 * Makes a copy of a particle template at a spawn point each time the registered operation runs,
 * and starts it playing. No reference to the copy is kept.
 */
#include "game/story/ParticleSystemSpawner.h"

#include "engine/core/Log.h"
#include "engine/core/SceneObject.h"
#include "engine/render/ParticleSystem.h"

using namespace engine;

NL_REGISTER(ParticleSystemSpawner) {
    c.field("particleSystemTemplate", &ParticleSystemSpawner::particleSystemTemplate)
        .field("spawnPoint", &ParticleSystemSpawner::spawnPoint)
        .op("InstantiateParticleSystem", &ParticleSystemSpawner::InstantiateParticleSystem);
}

void ParticleSystemSpawner::InstantiateParticleSystem() {
    // Both are needed: the spawn point gives the position and then becomes the parent.
    if (!particleSystemTemplate || !spawnPoint) {
        log::warning("ParticleSystemSpawner on " + sceneObject().path() +
                     ": the particle system template or the spawn point is not assigned.");
        return;
    }
    // Placed at the spawn point with no rotation, then parented keeping that world pose.
    SceneObject* copy = instantiate(*particleSystemTemplate, spawnPoint->position(), Quaternion::identity());
    if (!copy) return;
    copy->transform().setParent(spawnPoint.get(), true);
    // A template without a ParticleSystem is still spawned and parented; there is just nothing to
    // play.
    if (auto* ps = copy->getComponent<ParticleSystem>()) ps->play();
}
