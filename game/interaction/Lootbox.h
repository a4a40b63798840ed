#pragma once
// A box the player opens through the interaction manager, free or for coins; after a
// short wait it throws one random item out of its lid and becomes an ordinary object.
#include <memory>
#include <string>
#include <vector>

#include "engine/core/Routine.h"
#include "engine/math/Vector.h"
#include "game/interaction/Interactable.h"

namespace engine {
class Animator;
class AudioSource;
class Template;
class SceneObject;
}  // namespace engine

namespace holvane {

class Lootbox : public Interactable {
    NL_CLASS(Lootbox, Interactable)
public:
    std::vector<std::shared_ptr<engine::Template>> loot;
    // Relative chances of the entries of `loot`; empty draws every entry alike.
    std::vector<float> lootWeights;
    int price = 0;                    // coins; 0 = free
    float delayToReceiveLoot = 0.5f;  // s
    float minSpawnAngle = -30, maxSpawnAngle = 30;  // degrees
    float spawnDistance = 1.5f;                     // m
    bool directionDependsOnPlayerPosition = false;
    float throwHeight = 0.8f;    // m above the straight line at the middle of the throw
    float throwDuration = 0.6f;  // s
    engine::Ref<engine::Animator> anim;
    std::string openState = "Open";  // the state of `anim` that opens the lid
    engine::Ref<engine::AudioSource> lootSound;
    std::string baseInteractText;

    void onFirstFrame() override;
    void Interact() override;
    void Highlight() override;

    engine::Routine GetLoot();
    engine::SceneObject* SpawnSelectedLoot(const std::shared_ptr<engine::Template>& item);

    // The entry a draw in [0, 1) picks, by `lootWeights`; -1 for a table that cannot give
    // anything (empty, or weights that are all zero or do not match the entries).
    int pickIndex(float draw) const;

private:
    bool usable();
    bool reported_ = false;
    bool delivering_ = false, delivered_ = false;
};

// Carries a thrown item from the box's lid to where it lands, high in the middle, so the
// player sees where it went; a body it has is held still during the flight.
class LootArc : public engine::Behaviour {
    NL_CLASS(LootArc, engine::Behaviour)
public:
    engine::Vector3 from, to;
    float height = 0.8f, duration = 0.6f;
    float elapsed = 0;

    void onFirstFrame() override;
    void onFrame() override;

private:
    bool wasKinematic_ = false;
};

}  // namespace holvane
