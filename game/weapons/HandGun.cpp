/*
 * Two weapon behaviours poll the fire input each frame through one shared gate, each keeping its
 * own deadline. When the gate opens, one just triggers its animator, while the other first casts a
 * ray from the main camera and lets plainHit apply the damage.
 */
#include "game/weapons/HandGun.h"

#include "engine/anim/Animator.h"
#include "engine/core/SceneObject.h"
#include "engine/core/Time.h"
#include "engine/physics/Physics.h"
#include "engine/render/Camera.h"
#include "engine/scene/Template.h"
#include "game/weapons/StoryWeaponHit.h"
#include "game/weapons/StoryWeaponInput.h"

using namespace engine;

namespace holvane {

NL_REGISTER(HandGun) { c.field("fireRate", &HandGun::fireRate).field("nextFireTime", &HandGun::nextFireTime); }

namespace {
// A press of "Fire1" once the last shot is 1 / fireRate old.
bool pressed(float& nextFireTime, float fireRate) {
    float now = Time::time();
    if (!story_input::fireDown() || now < nextFireTime) return false;
    // The wait counts from this press, not from the old deadline, so idle time earns no extra
    // shots: at 0.5 shots per second, a press at 10 s blocks until 12 s.
    nextFireTime = now + 1 / fireRate;
    return true;
}
}  // namespace

void HandGun::onFrame() {
    if (!pressed(nextFireTime, fireRate)) return;
    if (auto* a = getComponent<Animator>()) a->setTrigger("Shoot");
}

NL_REGISTER(Gun) {
    c.field("damage", &Gun::damage)
        .field("range", &Gun::range)
        .field("fireRate", &Gun::fireRate)
        .field("groundImpactParticles", &Gun::groundImpactParticles)
        .field("nextFireTime", &Gun::nextFireTime);
}

void Gun::onFrame() {
    if (!pressed(nextFireTime, fireRate)) return;
    Shoot();
    if (auto* a = getComponent<Animator>()) a->setTrigger("Shoot");
}

// Without a main camera, or with nothing in range, the shot hits nothing, yet the interval is
// already spent.
void Gun::Shoot() {
    Camera* cam = Camera::main();
    if (!cam) return;
    const Transform& ct = cam->transform();
    RaycastHit hit;
    if (!physics::raycast(ct.position(), ct.forward(), hit, range)) return;
    if (plainHit(hit, damage).ground) spawnAt(groundImpactParticles, hit.point);
}

}  // namespace holvane
