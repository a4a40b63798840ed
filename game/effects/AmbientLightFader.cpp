/*
 * Blends the scene's ambient light to a new colour, with the latest request winning. claimAmbient
 * hands out rising tickets from one shared counter, and a blend compares its ticket with that
 * counter before each write, so an overtaken fade ends by itself without being cancelled. The
 * delayed fader claims before it waits and hands its ticket on to the blend.
 */
#include "game/effects/AmbientLightFader.h"

#include "engine/core/Log.h"
#include "engine/core/Time.h"
#include "engine/math/Mathf.h"
#include "engine/render/RenderSettings.h"

using namespace engine;

namespace effects {
namespace {
unsigned latestAmbient = 0;
}

unsigned claimAmbient() { return ++latestAmbient; }
bool ownsAmbient(unsigned ticket) { return ticket == latestAmbient; }

// Not a coroutine itself, so the ticket is claimed during this call, not when the returned routine
// first runs.
Routine blendAmbient(Color endColor, float duration) { return blendAmbient(endColor, duration, claimAmbient()); }

Routine blendAmbient(Color endColor, float duration, unsigned ticket) {
    if (!ownsAmbient(ticket)) co_return;
    // Read when the blend begins, after any delay, so it starts from the colour then showing.
    Color start = RenderSettings::ambientLight();
    log::info("ambient light fading from " + start.toHex() + " to " + endColor.toHex() + " over " +
              std::to_string(duration).substr(0, 4) + " s");
    float elapsed = 0;
    while (elapsed < duration) {
        if (!ownsAmbient(ticket)) {
            log::info("ambient fade to " + endColor.toHex() + " stopped: a later fade took over");
            co_return;
        }
        RenderSettings::setAmbientLight(Color::lerp(start, endColor, mathf::clamp01(elapsed / duration)));
        co_await nextFrame();
        elapsed += Time::deltaTime();
    }
    // A later fade may have claimed the light during the last wait. A duration of 0 skips the loop
    // and sets the end colour at once, with no division.
    if (!ownsAmbient(ticket)) co_return;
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
    // For example, this fade holds ticket 1 with a 10 s delay and a trigger claims ticket 2 after
    // 4 s: on waking, 1 no longer matches and the fade is dropped.
    const unsigned ticket = effects::claimAmbient();
    co_await seconds(delay);
    if (!effects::ownsAmbient(ticket)) {
        log::info("ambient fade to " + endColor.toHex() + " dropped: a later fade took over");
        co_return;
    }
    co_await effects::blendAmbient(endColor, duration, ticket);
}

Routine AmbientLightFader::FadeAmbientLight(Color endColor, float duration) { return effects::blendAmbient(endColor, duration); }

NL_REGISTER(AmbientColorChange) {
    c.field("targetColor", &AmbientColorChange::targetColor)
        .field("transitionDuration", &AmbientColorChange::transitionDuration);
}

void AmbientColorChange::onTriggerEnter(Collider&) { startRoutine(ChangeAmbientColor()); }

Routine AmbientColorChange::ChangeAmbientColor() { return effects::blendAmbient(targetColor, transitionDuration); }
