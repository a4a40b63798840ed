#pragma once
#include "engine/core/Behaviour.h"
#include "engine/render/Light.h"

// Fades a light to `targetIntensity` from its first frame on; can fade back on request.
// The fade started last on a light wins: an earlier one on the same light (from this fader
// or another) stops where it is.
class LightFader : public engine::Behaviour {
    NL_CLASS(LightFader, engine::Behaviour)
public:
    engine::Ref<engine::Light> pointLight;
    float fadeDuration = 5;
    float targetIntensity = 0;
    float initialIntensity = 0;
    bool isFading = false;

    void onFirstFrame() override;
    void StartFadeToTarget();
    void StartFadeBackToInitial();
    engine::Routine FadeToIntensity(float startIntensity, float endIntensity);

private:
    unsigned fadeTicket_ = 0;  // this fader's newest fade
};
