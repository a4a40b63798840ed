/*
 * Fades a light's intensity linearly, with one fade in charge of a light at a time. Each run of
 * FadeToIntensity takes a ticket from a counter shared by all faders and records it under its
 * light, so the newest fade wins even between different LightFader objects. An overtaken fade
 * notices after its next wait and ends without writing.
 */
#include "game/effects/LightFader.h"

#include <unordered_map>

#include "engine/core/Log.h"
#include "engine/core/Time.h"
#include "engine/math/Mathf.h"

using namespace engine;

namespace {
// The newest fade per light; an entry lives only while that fade runs.
std::unordered_map<const Light*, unsigned> latestFade;
unsigned fadeCounter = 0;
}  // namespace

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
    // Must come before StartFadeToTarget, which uses it as the starting value.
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
    // Used only as a map key and for comparison, never dereferenced, so the entry can still be
    // erased once the light is gone.
    const Light* light = pointLight.get();
    const unsigned ticket = ++fadeCounter;
    fadeTicket_ = ticket;
    if (light) latestFade[light] = ticket;
    auto owns = [&] {
        auto it = latestFade.find(light);
        return pointLight && pointLight.get() == light && it != latestFade.end() && it->second == ticket;
    };
    // An overtaken fade must leave the newer one's state alone, so the flag and the map entry are
    // each cleared only if they still carry this ticket.
    auto finish = [&] {
        if (fadeTicket_ == ticket) isFading = false;
        if (auto it = latestFade.find(light); it != latestFade.end() && it->second == ticket) latestFade.erase(it);
    };
    float elapsed = 0;
    while (elapsed < fadeDuration) {
        if (!owns()) {
            finish();
            co_return;
        }
        // From 2 to 0 over 4 s, an elapsed time of 1 gives 1.5.
        pointLight->intensity = startIntensity + mathf::clamp01(elapsed / fadeDuration) * (endIntensity - startIntensity);
        co_await nextFrame();
        elapsed += Time::deltaTime();
    }
    if (owns()) pointLight->intensity = endIntensity;
    finish();
}
