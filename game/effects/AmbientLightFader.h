#pragma once
#include "engine/core/Behaviour.h"
#include "engine/math/Color.h"

// Fades the scene's ambient light to `targetColor` over `fadeDuration`, starting
// `delayBeforeFade` after its first frame.
class AmbientLightFader : public engine::Behaviour {
    NL_CLASS(AmbientLightFader, engine::Behaviour)
public:
    engine::Color targetColor = engine::Color::black();
    float fadeDuration = 5;
    float delayBeforeFade = 10;

    void onFirstFrame() override;
    engine::Routine StartFadeAfterDelay(engine::Color endColor, float duration, float delay);
    engine::Routine FadeAmbientLight(engine::Color endColor, float duration);
};

// A trigger volume: every entry blends the ambient light from its colour of that moment
// to `targetColor` over `transitionDuration`.
class AmbientColorChange : public engine::Behaviour {
    NL_CLASS(AmbientColorChange, engine::Behaviour)
public:
    engine::Color targetColor = engine::Color::black();
    float transitionDuration = 1;

    void onTriggerEnter(engine::Collider& other) override;
    engine::Routine ChangeAmbientColor();
};

namespace effects {
// The linear ambient blend both faders share: set every frame from clamp(elapsed ÷
// duration), the frame time added after each frame, the end colour set exactly at the end.
engine::Routine blendAmbient(engine::Color endColor, float duration);
}  // namespace effects
