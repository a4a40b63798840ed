#pragma once
#include <string>

#include "engine/core/Behaviour.h"

namespace engine {
class Camera;
class PostEffects;
class Slider;
}

// The brightness slider: drives the exposure key value of the camera's post effects.
class Brightness : public engine::Behaviour {
    NL_CLASS(Brightness, engine::Behaviour)
public:
    engine::Ref<engine::Slider> brightnessSlider;
    engine::Ref<engine::PostEffects> brightness;  // the effects profile
    engine::Ref<engine::Camera> layer;            // the camera carrying them
    engine::Ref<engine::PostEffects> exposure;    // where the exposure is set; `brightness`, then `layer`'s, when unset
    std::string brightnessKey = "Brightness";

    void onCreate() override;
    void AdjustBrightness(float value);
    // Back to the slider's value in the scene data (the stored brightness is never read
    // back, so this is what a fresh start shows); nothing is stored.
    void restoreSceneValue();

private:
    engine::PostEffects* target() const;
    void apply(float value);
    float sceneValue_ = 1;
};
