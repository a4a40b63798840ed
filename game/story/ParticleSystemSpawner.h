#pragma once
#include <memory>

#include "engine/core/Behaviour.h"
#include "engine/core/Transform.h"
#include "engine/scene/Template.h"

// Spawns a particle effect under a spawn point when the scene data asks; the copy is left
// to remove itself.
class ParticleSystemSpawner : public engine::Behaviour {
    NL_CLASS(ParticleSystemSpawner, engine::Behaviour)
public:
    std::shared_ptr<engine::Template> particleSystemTemplate;
    engine::Ref<engine::Transform> spawnPoint;

    void InstantiateParticleSystem();
};
