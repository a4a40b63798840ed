/*
 * Sways the held weapon by changing its object's local pose each frame the player is on a surface.
 * The first frame finds the player's body and picks one of two methods through a member pointer,
 * so a later change of bobMethod has no effect. Both methods build a target from a running phase
 * and the movement input, then ease the transform part of the way toward it. In the air neither
 * runs and the weapon keeps its last local pose.
 */
#include "game/weapons/WeaponBob.h"

#include <cmath>

#include "engine/core/SceneObject.h"
#include "engine/core/Time.h"
#include "engine/math/Mathf.h"
#include "engine/physics/Rigidbody.h"
#include "game/player/InputManager.h"
#include "game/player/PlayerMovement.h"
#include "game/weapons/WeaponController.h"

using namespace engine;

namespace holvane {

using IM = InputManager;

NL_REGISTER(WeaponBob) {
    using W = WeaponBob;
    registerEnum<W::BobMethod>("BobMethod", {{"Original", 0}, {"Detailed", 1}});
    c.field("bobMethod", &W::bobMethod)
        .field("PlayerMovement", &W::PlayerMovement)
        .field("speed", &W::speed)
        .field("distance", &W::distance)
        .field("_distance", &W::_distance)
        .field("timer", &W::timer)
        .field("movement", &W::movement)
        .field("midPoint", &W::midPoint)
        .field("lerpSpeed", &W::lerpSpeed)
        .field("rotationMultiplier", &W::rotationMultiplier)
        .field("translationSpeed", &W::translationSpeed)
        .field("rotationSpeed", &W::rotationSpeed)
        .field("movementLimit", &W::movementLimit)
        .field("bobLimit", &W::bobLimit)
        .field("aimingMultiplier", &W::aimingMultiplier)
        .field("bobSpeed", &W::bobSpeed);
}

float WeaponBob::bobSin() const { return std::sin(bobSpeed); }
float WeaponBob::bobCos() const { return std::cos(bobSpeed); }

float WeaponBob::playerSpeed() const { return rb ? rb->velocity().magnitude() : 0.f; }

void WeaponBob::onFirstFrame() {
    if (PlayerMovement) rb = PlayerMovement->getComponent<Rigidbody>();
    if (bobMethod == BobMethod::Detailed) {
        bob_ = &WeaponBob::DetailedBob;
        return;
    }
    // Only the original method swings about the placed position; the detailed one works out an
    // absolute local position around zero.
    midPoint = transform().localPosition();
    startRot = transform().localRotation();
    bob_ = &WeaponBob::OriginalBob;
}

void WeaponBob::onFrame() {
    if (!PlayerMovement || !bob_) return;
    if (PlayerMovement->grounded || PlayerMovement->wallRunning) (this->*bob_)();
}

void WeaponBob::OriginalBob() {
    float dt = Time::deltaTime();
    // 1.
    speed = playerSpeed() / 1.5f * dt;
    // 2.
    if (IM::x != 0 || IM::y != 0) {
        movement = std::sin(timer);
        // speed is a phase step in radians: at 6 units per second and a 0.02 s frame it is 6 / 1.5
        // * 0.02 = 0.08.
        timer += speed;
        if (timer > 2 * mathf::PI) timer -= 2 * mathf::PI;
    } else {
        timer += (0 - timer) * mathf::clamp01(dt);
    }
    // 3.
    Transform& t = transform();
    Vector3 target;
    if (movement != 0) {
        // The input is capped at 1, so a diagonal swings no further than one axis. Without input b
        // is 0 and the target is midPoint. At a sine of 1, a distance of 1 and full input, b is
        // 0.01 and the offset (0.02, 0.03, 0.02).
        float b = movement * distance / 100 * std::min(std::fabs(IM::x) + std::fabs(IM::y), 1.f);
        target = midPoint + Vector3(2 * b, 3 * b, 2 * b);
    } else {
        target = Vector3(midPoint.x, midPoint.y, t.localPosition().z);
    }
    // 4.
    t.setLocalPosition(Vector3::lerp(t.localPosition(), target, mathf::clamp01(dt * 10)));
}

void WeaponBob::DetailedBob() {
    float dt = Time::deltaTime();
    // Qualified because the field PlayerMovement hides the type of the same name here.
    holvane::PlayerMovement& pm = *PlayerMovement;
    Vector3 v = rb ? rb->velocity() : Vector3();
    // 1.
    bobSpeed += dt * (pm.grounded ? v.magnitude() * 0.5f : 1.f) + 0.01f;
    // 2.
    WeaponController* wc = pm.getComponent<WeaponController>();
    float g = wc && wc->isAiming ? aimingMultiplier : 1.f;
    // 3.
    float onSurface = pm.grounded || pm.wallRunning ? 1.f : 0.f;
    // Input and vertical speed push the weapon against the movement: a bobLimit.x of 0.02 at a
    // cosine of 1, with a movementLimit.x of 0.03 and an x input of 1, gives 0.02 - 0.03 = -0.01.
    bobPos = Vector3(bobLimit.x * bobCos() * onSurface - IM::x * movementLimit.x,
                     bobLimit.y * bobSin() - v.y * movementLimit.y, -IM::y * movementLimit.z);
    // 4.
    Transform& t = transform();
    t.setLocalPosition(Vector3::lerp(t.localPosition(), bobPos * g, mathf::clamp01(dt * translationSpeed)));
    // 5.
    bobRot.x = rotationMultiplier.x * std::sin(2 * bobSpeed) * (IM::x == 0 ? 0.5f : 1.f);
    // Yaw and roll need sideways input; without it only a half-strength pitch is left.
    bobRot.y = IM::x != 0 ? rotationMultiplier.y * bobCos() : 0.f;
    bobRot.z = IM::x != 0 ? rotationMultiplier.z * bobCos() * IM::x : 0.f;
    // 6.
    t.setLocalRotation(Quaternion::slerp(t.localRotation(), Quaternion::euler(bobRot * g), dt * rotationSpeed));
}

}  // namespace holvane
