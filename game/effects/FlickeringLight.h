#pragma once
#include "engine/core/Behaviour.h"
#include "engine/render/Light.h"

// Sets its light's intensity to a random value every frame: a faulty tube.
class FlickeringLight : public engine::Behaviour {
    NL_CLASS(FlickeringLight, engine::Behaviour)
public:
    float minIntensity = 0.5f;
    float maxIntensity = 1.5f;
    engine::Ref<engine::Light> lightSource;

    void onFirstFrame() override;
    void onFrame() override;
};
