#include "game/effects/LightFader.h"

#include "engine/core/Log.h"
#include "engine/core/Time.h"
#include "engine/math/Mathf.h"

using namespace engine;

NL_REGISTER(LightFader) {
    c.field("pointLight", &LightFader::pointLight)
        .field("fadeDuration", &LightFader::fadeDuration)
        .field("targetIntensity", &LightFader::targetIntensity)
        .field("initialIntensity", &LightFader::initialIntensity)
        .field("isFading", &LightFader::isFading)
        .op("StartFadeToTarget", &LightFader::StartFadeToTarget)
        .op("StartFadeBackToInitial", &LightFader::StartFadeBackToInitial);
}

void LightFader::onFirstFrame() {
    if (!pointLight) {
        log::error("Point Light not assigned.");
        return;
    }
    initialIntensity = pointLight->intensity;
    StartFadeToTarget();
}

void LightFader::StartFadeToTarget() {
    if (!pointLight) return;
    isFading = true;
    startRoutine(FadeToIntensity(initialIntensity, targetIntensity));
}

void LightFader::StartFadeBackToInitial() {
    if (!pointLight) return;
    isFading = true;
    startRoutine(FadeToIntensity(pointLight->intensity, initialIntensity));
}

Routine LightFader::FadeToIntensity(float startIntensity, float endIntensity) {
    float elapsed = 0;
    while (elapsed < fadeDuration) {
        if (pointLight) pointLight->intensity = startIntensity + mathf::clamp01(elapsed / fadeDuration) * (endIntensity - startIntensity);
        co_await nextFrame();
        elapsed += Time::deltaTime();
    }
    if (pointLight) pointLight->intensity = endIntensity;
    isFading = false;
}
