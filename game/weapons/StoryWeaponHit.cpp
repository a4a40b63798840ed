#include "game/weapons/StoryWeaponHit.h"

#include <cstdio>

#include "engine/core/Log.h"
#include "engine/core/SceneObject.h"
#include "engine/physics/Collider.h"
#include "engine/scene/Template.h"
#include "game/creatures/EnemyHealth.h"

using namespace engine;

namespace holvane {

StoryHit classifyHit(const RaycastHit& hit, float damage) {
    StoryHit r;
    // The collider's own object: a head collider under a creature's body keeps its tag.
    SceneObject* o = hit.collider ? &hit.collider->sceneObject() : hit.transform ? &hit.transform->sceneObject() : nullptr;
    if (!o) return r;
    static const int surfaces = LayerMask::getMask({"Ground", "Default", "Metal", "Wood", "Interactable"});
    if (surfaces & (1 << o->layer())) {
        r.surface = true;
        return r;
    }
    r.damage = damage;
    for (Transform* t = &o->transform(); t; t = t->parent())
        if (t->sceneObject().compareTag("Crit")) {
            r.damage *= 2;
            break;
        }
    r.enemy = o->getComponentInParent<Enemy>();
    return r;
}

std::string damageLine(float d) {
    char buf[48];
    std::snprintf(buf, sizeof buf, "Enemy hit with damage: %g", d);
    return buf;
}

PlainHit plainHit(const RaycastHit& hit, float damage) {
    PlainHit r;
    // The hit object: the body's, when the collider belongs to one (a creature's parts
    // under its body count as the creature).
    SceneObject* o = hit.transform ? &hit.transform->sceneObject() : hit.collider ? &hit.collider->sceneObject() : nullptr;
    if (!o) return r;
    static const int ground = LayerMask::nameToLayer("Ground");
    if (o->layer() == ground) {
        log::info("groundhit");
        r.ground = true;
    } else if (o->compareTag("Player")) {
        log::info("Player hit - ignoring");
    } else if (auto* h = o->getComponent<EnemyHealth>()) {
        h->Damage(damage);
        log::info("enemyhit");
        r.health = h;
    }
    return r;
}

void spawnAt(const std::shared_ptr<Template>& t, const Vector3& at) {
    if (t) instantiate(*t, at, Quaternion::identity());
}

}  // namespace holvane
