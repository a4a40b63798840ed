#include "game/effects/AmbientLightFader.h"

#include "engine/core/Log.h"
#include "engine/core/Time.h"
#include "engine/math/Mathf.h"
#include "engine/render/RenderSettings.h"

using namespace engine;

namespace effects {
Routine blendAmbient(Color endColor, float duration) {
    Color start = RenderSettings::ambientLight();
    log::info("ambient light fading from " + start.toHex() + " to " + endColor.toHex() + " over " +
              std::to_string(duration).substr(0, 4) + " s");
    float elapsed = 0;
    while (elapsed < duration) {
        RenderSettings::setAmbientLight(Color::lerp(start, endColor, mathf::clamp01(elapsed / duration)));
        co_await nextFrame();
        elapsed += Time::deltaTime();
    }
    RenderSettings::setAmbientLight(endColor);
    log::info("ambient light now " + endColor.toHex());
}
}  // namespace effects

NL_REGISTER(AmbientLightFader) {
    c.field("targetColor", &AmbientLightFader::targetColor)
        .field("fadeDuration", &AmbientLightFader::fadeDuration)
        .field("delayBeforeFade", &AmbientLightFader::delayBeforeFade);
}

void AmbientLightFader::onFirstFrame() { startRoutine(StartFadeAfterDelay(targetColor, fadeDuration, delayBeforeFade)); }

Routine AmbientLightFader::StartFadeAfterDelay(Color endColor, float duration, float delay) {
    co_await seconds(delay);
    co_await FadeAmbientLight(endColor, duration);
}

Routine AmbientLightFader::FadeAmbientLight(Color endColor, float duration) { return effects::blendAmbient(endColor, duration); }

NL_REGISTER(AmbientColorChange) {
    c.field("targetColor", &AmbientColorChange::targetColor)
        .field("transitionDuration", &AmbientColorChange::transitionDuration);
}

void AmbientColorChange::onTriggerEnter(Collider&) { startRoutine(ChangeAmbientColor()); }

Routine AmbientColorChange::ChangeAmbientColor() { return effects::blendAmbient(targetColor, transitionDuration); }
