#include "game/weapons/CamShake.h"

#include "engine/core/SceneObject.h"
#include "engine/core/Time.h"
#include "engine/math/Mathf.h"
#include "engine/math/Noise.h"

using namespace engine;

namespace holvane {

NL_REGISTER(CamShake) {
    c.field("power", &CamShake::power)
        .field("movementAmount", &CamShake::movementAmount)
        .field("rotationAmount", &CamShake::rotationAmount)
        .field("traumaDepthMag", &CamShake::traumaDepthMag)
        .field("traumaDecay", &CamShake::traumaDecay)
        .field("timeCounter", &CamShake::timeCounter)
        .op("ShootShake", &CamShake::ShootShake)
        .op("ExplosionShake", &CamShake::ExplosionShake);
}

void CamShake::setTrauma(float t) { trauma_ = mathf::clamp01(t); }

void CamShake::onCreate() { instance = this; }

void CamShake::ShootShake(float amount) {
    setTrauma(trauma_ + amount);
    power = 16;
    movementAmount = 0.8f;
    rotationAmount = 17;
}

void CamShake::ExplosionShake(float distance) {
    // A zero distance means the blast is at the camera: full trauma, not a division fault.
    setTrauma(distance > 0 ? trauma_ + 10.f / distance : 1.f);
    power = 30;
    movementAmount = 1;
    rotationAmount = 30;
}

void CamShake::Shake(float amount, float _power, float _movementAmount, float _rotationAmount) {
    setTrauma(amount);
    power = _power;
    movementAmount = _movementAmount;
    rotationAmount = _rotationAmount;
}

// The wobble is added on top of whatever else moved the camera this frame (head bob,
// breathing), and last frame's wobble is taken off first, so the two never fight.
void CamShake::onFrame() {
    Transform& t = transform();
    float dt = Time::deltaTime();
    float shake = trauma_ * trauma_;
    timeCounter += dt * power * (0.25f + trauma_);
    auto n = [this](float seed) { return (perlinNoise(seed, timeCounter) - 0.5f) * 2.f; };
    Vector3 pos = Vector3(n(1), n(10), n(100) * traumaDepthMag) * (movementAmount * shake * 0.1f);
    Vector3 rot = Vector3(n(1), n(10), n(100) * traumaDepthMag) * (rotationAmount * shake * 0.1f);

    t.setLocalPosition(t.localPosition() - appliedPos_ + pos);
    t.setLocalRotation(t.localRotation() * Quaternion::euler(appliedRot_).inverse() * Quaternion::euler(rot));
    appliedPos_ = pos;
    appliedRot_ = rot;
    setTrauma(trauma_ - traumaDecay * dt);
}

}  // namespace holvane
