#pragma once
#include <memory>

#include "engine/core/Behaviour.h"
#include "engine/render/Material.h"
#include "engine/render/Texture.h"

// Bakes a vignette into a copy of a picture on its first frame and shows it on the
// object's sprite renderer. Done pixel by pixel, once: meant for small pictures.
class VignetteEffect : public engine::Behaviour {
    NL_CLASS(VignetteEffect, engine::Behaviour)
public:
    std::shared_ptr<engine::Texture> sourceTexture;
    engine::Color vignetteColor = engine::Color::black();
    float vignetteIntensity = 1;
    std::shared_ptr<engine::Texture> vignetteTexture;

    void onFirstFrame() override;
    void ApplyVignetteEffect();
};

// Animates "_VignetteIntensity" of a shared material from `startIntensity` to
// `targetIntensity` over `animationDuration`, then switches itself off. `Pulse(peak)` runs
// it again from `peak`: the player's camera flares its vignette that way when hurt.
class VignetteAnimator : public engine::Behaviour {
    NL_CLASS(VignetteAnimator, engine::Behaviour)
public:
    std::shared_ptr<engine::Material> vignetteMaterial;
    float animationDuration = 5;
    float elapsedTime = 0;
    float startIntensity = -3;
    float targetIntensity = 2;

    void onFirstFrame() override;
    void onFrame() override;
    void Pulse(float peak);
};
