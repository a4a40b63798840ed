#pragma once
#include "engine/core/Behaviour.h"

namespace holvane {

// Collects shake strength ("trauma") from shots and explosions and turns it into a
// small, decaying wobble of the camera it sits on.
class CamShake : public engine::Behaviour {
    NL_CLASS(CamShake, engine::Behaviour)
public:
    static inline engine::Ref<CamShake> instance;  // the newest shaker

    float power = 16;
    float movementAmount = 0.8f;
    float rotationAmount = 17;
    float traumaDepthMag = 0.6f;
    float traumaDecay = 1.3f;
    float timeCounter = 0;

    float trauma() const { return trauma_; }
    void setTrauma(float t);

    void ShootShake(float amount);
    void ExplosionShake(float distance);
    void Shake(float amount, float _power, float _movementAmount, float _rotationAmount);

    void onCreate() override;
    void onFrame() override;

private:
    float trauma_ = 0;
    engine::Vector3 appliedPos_;
    engine::Vector3 appliedRot_;
};

}  // namespace holvane
