#pragma once
// What a story weapon's ray does where it lands: dust on walls and floors, damage and
// blood on creatures. Shared by the knife and the pistol.
#include <memory>
#include <string>

#include "engine/physics/Physics.h"

namespace engine {
class Template;
}

namespace holvane {

class Enemy;
class EnemyHealth;

struct StoryHit {
    bool surface = false;  // a wall, floor or prop: no damage
    Enemy* enemy = nullptr;
    float damage = 0;      // with the "Crit" doubling
};

// Looks at a ray hit: on a surface layer ("Ground", "Default", "Metal", "Wood",
// "Interactable") it is a surface; elsewhere the damage is doubled under a "Crit" tag and
// the creature is the `Enemy` on the hit object or its ancestors.
StoryHit classifyHit(const engine::RaycastHit& hit, float damage);
// "Enemy hit with damage: 12.5": whole amounts without decimals.
std::string damageLine(float d);

// The simpler hand guns' rule: "Ground" gets dust (and "groundhit"), anything tagged
// "Player" is spared ("Player hit - ignoring"), anything else loses `damage` from the
// creature health on the hit object itself ("enemyhit"): the body's object when the
// collider is part of a body, else the collider's.
struct PlainHit {
    bool ground = false;
    EnemyHealth* health = nullptr;  // damaged already
};
PlainHit plainHit(const engine::RaycastHit& hit, float damage);
void spawnAt(const std::shared_ptr<engine::Template>& t, const engine::Vector3& at);

}  // namespace holvane
