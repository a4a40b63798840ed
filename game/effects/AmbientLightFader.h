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
// The ambient light is one colour for the whole scene, so the fade asked for last owns it:
// an earlier fade still waiting out its delay or still running gives up (a mood fade due
// late must not undo the alarm red that came first). A fade takes its ticket when it is
// asked for, before any delay.
unsigned claimAmbient();
bool ownsAmbient(unsigned ticket);

// The linear ambient blend both faders share: set every frame from clamp(elapsed ÷
// duration), the frame time added after each frame, the end colour set exactly at the end.
// Stops where it is once a later fade has claimed the light.
engine::Routine blendAmbient(engine::Color endColor, float duration, unsigned ticket);
engine::Routine blendAmbient(engine::Color endColor, float duration);
}  // namespace effects
