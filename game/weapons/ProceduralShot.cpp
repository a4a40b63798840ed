/*
 * Turns each shot into a short local kick: Shoot stores a pattern and rewinds the timer, then
 * onFrame samples six curves along a normalised time and writes the local position and rotation.
 * The pose is set outright rather than added to the last one, so a restart in the middle of a kick
 * does not pile up.
 */
#include "game/weapons/ProceduralShot.h"

#include "engine/core/SceneObject.h"
#include "engine/core/Time.h"
#include "game/weapons/WeaponController.h"

using namespace engine;

namespace holvane {

NL_REGISTER(ProceduralShot) {
    c.field("weapon", &ProceduralShot::weapon)
        .field("pattern", &ProceduralShot::pattern)
        .field("shoot", &ProceduralShot::shoot)
        .field("timer", &ProceduralShot::timer);
}

void ProceduralShot::onCreate() { instance = this; }

void ProceduralShot::Shoot(std::shared_ptr<ProceduralShot_SO> p) {
    pattern = std::move(p);
    timer = 0;
    shoot = true;
}

void ProceduralShot::onFrame() {
    // The timer runs from 0 to 1 at playSpeed per second: a playSpeed of 4 gives a kick of a
    // quarter second. The last step may sample slightly past 1, and that pose then stays until the
    // next Shoot.
    if (!shoot || timer >= 1 || !pattern) return;
    const ProceduralShot_SO& s = *pattern;
    // 1.
    timer += Time::deltaTime() * s.playSpeed;
    // 2.
    x = s.translation.xTranslation.evaluate(timer);
    y = s.translation.yTranslation.evaluate(timer);
    z = s.translation.zTranslation.evaluate(timer);
    xRot = s.rotation.xRotation.evaluate(timer);
    yRot = s.rotation.yRotation.evaluate(timer);
    zRot = s.rotation.zRotation.evaluate(timer);
    // 3.
    bool aiming = weapon && weapon->isAiming;
    float tm = aiming ? s.aimingTranslationMultiplier : 1.f;
    float rm = aiming ? s.aimingRotationMultiplier : 1.f;
    // 4.
    transform().setLocalPosition(
        Vector3(x * s.translationDistance.x, y * s.translationDistance.y, z * s.translationDistance.z) * tm);
    transform().setLocalRotation(Quaternion::euler(Vector3(xRot * s.rotationDistance.x, yRot * s.rotationDistance.y,
                                                           zRot * s.rotationDistance.z) *
                                                   rm));
}

}  // namespace holvane
