/*
 * Dims a light and an optional glowing mesh together by one shared level per frame. The first
 * frame records the base values and picks a random noise offset, so lamps do not waver in step;
 * later frames scale those bases, not the previous result, so the brightness cannot drift.
 */
#include "engine/render/LightFlicker.h"

#include "engine/core/SceneObject.h"
#include "engine/core/Time.h"
#include "engine/math/Mathf.h"
#include "engine/math/Noise.h"
#include "engine/math/Random.h"
#include "engine/render/Light.h"
#include "engine/render/Renderable.h"

namespace engine {

NL_REGISTER(LightFlicker) {
    c.field("baseIntensity", &LightFlicker::baseIntensity)
        .field("flicker", &LightFlicker::flicker)
        .field("speed", &LightFlicker::speed)
        .field("dropoutsPerMinute", &LightFlicker::dropoutsPerMinute)
        .field("dropoutDuration", &LightFlicker::dropoutDuration)
        .field("glow", &LightFlicker::glow);
}

void LightFlicker::onFirstFrame() {
    light_ = getComponent<Light>();
    if (light_ && baseIntensity < 0) baseIntensity = light_->intensity;
    if (Renderable* g = glow.get()) glowBase_ = g->getFloat("_Emission");
    seed_ = random().range(0.f, 1000.f);
}

void LightFlicker::onFrame() {
    float dt = Time::deltaTime();
    t_ += dt;
    // A new dropout can start only after the last has run out. At 6 per minute and a 0.02 s frame
    // the chance is 0.002.
    if (dropout_ > 0) dropout_ -= dt;
    else if (random().value() < dropoutsPerMinute / 60.f * dt) dropout_ = dropoutDuration;
    float n = perlinNoise(seed_, t_ * speed);  // about 0..1
    // Flicker 0.25 with noise 0.6 gives 0.85; a dropout leaves 8%.
    float level = dropout_ > 0 ? 0.08f : 1.f - mathf::clamp01(flicker) * mathf::clamp01(n);
    if (light_) light_->intensity = std::max(0.f, baseIntensity) * level;
    if (Renderable* g = glow.get()) g->setFloat("_Emission", glowBase_ * level);
}

}  // namespace engine
