/*
 * Gives the light on its own object a fresh random intensity each frame, with no smoothing between
 * values; without a light it logs an error once and does nothing more.
 */
#include "game/effects/FlickeringLight.h"

#include "engine/core/Log.h"
#include "engine/core/SceneObject.h"
#include "engine/math/Random.h"

using namespace engine;

NL_REGISTER(FlickeringLight) {
    c.field("minIntensity", &FlickeringLight::minIntensity)
        .field("maxIntensity", &FlickeringLight::maxIntensity)
        .field("lightSource", &FlickeringLight::lightSource);
}

void FlickeringLight::onFirstFrame() {
    lightSource = getComponent<Light>();
    // std::to_string writes six decimals, so four characters turn 0.500000 into 0.50.
    if (!lightSource) log::error("FlickeringLight: " + sceneObject().path() + " has no light.");
    else
        log::info(sceneObject().path() + ": light flickering between " + std::to_string(minIntensity).substr(0, 4) +
                  " and " + std::to_string(maxIntensity).substr(0, 4));
}

void FlickeringLight::onFrame() {
    if (lightSource) lightSource->intensity = engine::random().range(minIntensity, maxIntensity);
}
