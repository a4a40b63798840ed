#include "game/weapons/ExplosiveBarrel.h"

#include <algorithm>

#include "engine/core/Log.h"
#include "engine/core/SceneObject.h"
#include "engine/physics/Collider.h"
#include "engine/physics/Physics.h"
#include "engine/physics/Rigidbody.h"
#include "engine/scene/Template.h"
#include "game/player/PlayerMovement.h"
#include "game/weapons/CamShake.h"
#include "game/weapons/HolvaneUtilities.h"
#include "game/weapons/SoundManager.h"

using namespace engine;

namespace holvane {

NL_REGISTER(ExplosiveBarrel) {
    c.field("explosionRadius", &ExplosiveBarrel::explosionRadius)
        .field("explosionForce", &ExplosiveBarrel::explosionForce)
        .field("damage", &ExplosiveBarrel::damage)
        .field("destroyedObject", &ExplosiveBarrel::destroyedObject)
        .field("explosionVFX", &ExplosiveBarrel::explosionVFX);
}

namespace {
IDamageable* ownDamageable(const SceneObject& so) {
    for (const auto& c : so.components())
        if (auto* d = dynamic_cast<IDamageable*>(c.get())) return d;
    return nullptr;
}
bool within(const Transform& t, const Transform& root) {
    for (const Transform* p = &t; p; p = p->parent())
        if (p == &root) return true;
    return false;
}
}  // namespace

void ExplosiveBarrel::Die() {
    if (broken_) return;
    Vector3 at = transform().position();
    // 1.
    if (destroyedSFX)
        if (SoundManager* sm = SoundManager::Instance.get()) sm->PlaySound(destroyedSFX, 0, 0.1f, true, 0);
    // 2. A blast without reach would divide the push by nothing: it only breaks the barrel.
    std::vector<Collider*> near;
    if (explosionRadius > 0) near = physics::overlapSphere(at, explosionRadius, physics::AllLayers);
    else log::warning(sceneObject().path() + ": ExplosiveBarrel.explosionRadius: " + std::to_string(explosionRadius) +
                      " is not above 0; the barrel breaks without a blast");
    // 3.
    if (destroyedObject) instantiate(*destroyedObject, at, transform().rotation());
    if (explosionVFX) instantiate(*explosionVFX, at, Quaternion::identity());
    // 4. Its own colliders are skipped: the barrel is gone, and at distance 0 it would
    // take an infinite share.
    std::vector<Rigidbody*> pushed;
    std::vector<IDamageable*> hurt;  // one share per target, however many colliders it has
    bool shaken = false;
    for (Collider* c : near) {
        if (!c || within(c->transform(), transform())) continue;
        SceneObject& so = c->sceneObject();
        // Damage grows without a cap as the distance shrinks; a collider at the very
        // centre counts as 1 cm away rather than taking an infinite share.
        float dist = std::max((so.transform().position() - at).magnitude(), 0.01f);
        if (auto* rb = so.getComponent<Rigidbody>();
            rb && std::find(pushed.begin(), pushed.end(), rb) == pushed.end()) {
            pushed.push_back(rb);  // a body with several colliders is pushed once
            rb->addExplosionForce(explosionForce / (dist + 0.1f), at, explosionRadius, 5, ForceMode::Impulse);
        }
        float d = damage / dist;
        IDamageable* t = so.compareTag("BodyShot") ? HolvaneUtilities::GatherDamageableParent(c->transform())
                                                   : ownDamageable(so);
        if (t && std::find(hurt.begin(), hurt.end(), t) == hurt.end()) {
            hurt.push_back(t);
            t->Damage(d);
        }
        // The player's body is itself damageable, so the shake is not kept for bodies
        // that take no damage: a player in the blast both hurts and feels it.
        if (so.getComponent<PlayerMovement>() && !shaken) {
            shaken = true;
            if (CamShake* cs = CamShake::instance.get())
                cs->ExplosionShake((cs->transform().position() - at).magnitude());
        }
    }
    // 5.
    Destructible::Die();
}

}  // namespace holvane
