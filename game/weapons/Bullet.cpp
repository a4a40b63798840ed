/*
 * Flies a projectile in a straight line and settles what it hits. Contacts come from the trigger
 * callback and from a ray cast along each frame's path, and both go through onTriggerEnter, which
 * picks the target and the damage. A hit, a solid surface or the lifetime timer ends in
 * DestroyProjectile, which sets off the optional blast and removes the object. The gone_ flag is
 * shared by these routes so that the ending runs once.
 */
#include "game/weapons/Bullet.h"

#include <set>
#include <string>

#include "engine/core/Log.h"
#include "engine/core/SceneObject.h"
#include "engine/core/Time.h"
#include "engine/core/World.h"
#include "engine/math/Mathf.h"
#include "engine/physics/Collider.h"
#include "engine/physics/Physics.h"
#include "engine/physics/Rigidbody.h"
#include "engine/scene/Template.h"
#include "game/player/PlayerMovement.h"
#include "game/weapons/CamShake.h"
#include "game/weapons/HolvaneUtilities.h"
#include "game/weapons/IDamageable.h"

using namespace engine;

namespace holvane {

NL_REGISTER(Bullet) {
    c.field("speed", &Bullet::speed)
        .field("damage", &Bullet::damage)
        .field("destination", &Bullet::destination)
        .field("gravity", &Bullet::gravity)
        .field("player", &Bullet::player)
        .field("hurtsPlayer", &Bullet::hurtsPlayer)
        .field("explosionOnHit", &Bullet::explosionOnHit)
        .field("explosionVFX", &Bullet::explosionVFX)
        .field("explosionRadius", &Bullet::explosionRadius)
        .field("explosionForce", &Bullet::explosionForce)
        .field("criticalMultiplier", &Bullet::criticalMultiplier)
        .field("duration", &Bullet::duration)
        .field("projectileHasAlreadyHit", &Bullet::projectileHasAlreadyHit)
        .op("DestroyProjectile", &Bullet::DestroyProjectile);
}

namespace {
// One line per kind of projectile, not one per shot.
void warnOnce(const SceneObject& so, std::string_view what) {
    // Shared by all projectiles and keyed by object name plus message, so projectiles of the same
    // name report a given problem once per run.
    static std::set<std::string> said;
    std::string key = so.name() + "|" + std::string(what);
    if (said.insert(key).second) log::warning(so.path() + ": Bullet." + std::string(what));
}

IDamageable* ownDamageable(const SceneObject& so) {
    // Looks at this object's components only, not its parents; the first damageable one wins.
    for (const auto& c : so.components())
        if (auto* d = dynamic_cast<IDamageable*>(c.get())) return d;
    return nullptr;
}
}  // namespace

void Bullet::onFirstFrame() {
    // 1.
    if ((destination - transform().position()).sqrMagnitude() > 1e-8f) transform().lookAt(destination);
    // Ends a flight that meets nothing. With explosionOnHit set, running out of time sets off the
    // blast too.
    invoke("DestroyProjectile", duration);
    // Without a body its trigger meets nothing; the per-frame path test below still finds
    // what it flies into, so it keeps working, but the template is wrong.
    if (!getComponent<Rigidbody>())
        warnOnce(sceneObject(), "no Rigidbody on the projectile; it cannot fall and its trigger meets nothing");
}

void Bullet::onFrame() {
    // 2. A fast projectile would step over a thin wall between two frames; what lies on
    // this frame's path is met as if it had entered the trigger.
    Vector3 from = transform().position();
    Vector3 dir = transform().forward();
    // At 200 m/s and a frame of 0.02 s the step is 4 m, far more than the thickness of most walls.
    float step = speed * Time::deltaTime();
    auto* own = getComponent<Collider>();
    for (auto& h : physics::raycastAll(from, dir, step, physics::DefaultRaycastLayers, QueryTriggers::Ignore)) {
        // The ray starts at the projectile's own position, so its own collider may be among the
        // hits.
        if (!h.collider || h.collider == own) continue;
        onTriggerEnter(*h.collider);
        // Once a hit has ended the projectile, the remaining hits and the move are skipped. A hit
        // it flies through leaves gone_ false, and the loop goes on to the next one.
        if (gone_) return;
    }
    transform().setPosition(from + dir * step);
}

void Bullet::onTriggerEnter(Collider& other) {
    // 3.
    if (projectileHasAlreadyHit || gone_ || other.isTrigger) return;
    SceneObject& so = other.sceneObject();
    IDamageable* target = nullptr;
    float d = damage;
    // The tag decides both where the damageable is sought and how much it takes: with damage 20
    // and criticalMultiplier 2, a "Critical" collider passes on 40 and a "BodyShot" one 20.
    // Objects tagged "Player" get no target here, so a direct hit never damages them.
    if (so.compareTag("Critical")) {
        target = HolvaneUtilities::GatherDamageableParent(other.transform());
        d = criticalMultiplier * damage;
    } else if (so.compareTag("BodyShot")) {
        target = HolvaneUtilities::GatherDamageableParent(other.transform());
    } else if (!so.compareTag("Player")) {
        target = ownDamageable(so);
    }
    if (!target) {
        // With nothing to damage, the object's layer decides: these layers stop the projectile,
        // any other lets it pass.
        static const int solid[] = {3, 7, 8, 10, 11, 12, 13};
        for (int l : solid)
            if (so.layer() == l) {
                DestroyProjectile();
                return;
            }
        return;  // flies on (the shooter itself, triggers, other layers)
    }
    // The direct hit is dealt before the blast, so a target inside the radius can take a share of
    // the explosion as well.
    target->Damage(d);
    DestroyProjectile();
    projectileHasAlreadyHit = true;
}

void Bullet::DestroyProjectile() {
    // The timer, the trigger and the path test can each lead here; only the first call does
    // anything.
    if (gone_) return;
    gone_ = true;
    Vector3 at = transform().position();
    // 4.
    if (explosionOnHit && explosionRadius <= 0) {
        warnOnce(sceneObject(), "explosionRadius: " + std::to_string(explosionRadius) +
                                    " is not above 0; the projectile is removed without a blast");
    } else if (explosionOnHit) {
        // 1.
        if (explosionVFX) {
            Vector3 p = at;
            if (auto* own = getComponent<Collider>()) p = own->closestPoint(at);
            Vector3 look = player ? player->position() : Vector3::forward();
            instantiate(*explosionVFX, p, Quaternion::lookRotation(look.sqrMagnitude() > 0 ? look : Vector3::forward()));
        }
        // 2.
        for (Collider* c : physics::overlapSphere(at, explosionRadius, physics::AllLayers)) {
            SceneObject& so = c->sceneObject();
            // Distance is measured to the object's origin, not to the nearest point of its
            // collider. With damage 100 and radius 5, an origin 2 m away takes 60; one beyond the
            // radius takes 0, even if its collider reaches into the sphere.
            float dist = (so.transform().position() - at).magnitude();
            if (IDamageable* dmg = ownDamageable(so)) {
                bool isPlayer = so.compareTag("Player");
                if (!isPlayer || hurtsPlayer)
                    dmg->Damage(damage * mathf::clamp01(1 - dist / explosionRadius));
            }
            if (so.getComponent<PlayerMovement>())
                if (CamShake* cs = CamShake::instance.get()) {
                    // The shake adds 10 / distance to the current trauma, capped at 1: a camera 40
                    // m away gains 0.25, one within 10 m gets the full amount.
                    float sd = (cs->transform().position() - at).magnitude();
                    cs->Shake(mathf::clamp01(cs->trauma() + (sd > 0 ? 10.f / sd : 1.f)), 30, 1, 30);
                }
            if (auto* rb = so.getComponent<Rigidbody>())
                rb->addExplosionForce(explosionForce, at, explosionRadius, 5, ForceMode::Force);
        }
    }
    // 3.
    world().destroy(sceneObject());
}

}  // namespace holvane
