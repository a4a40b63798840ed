#pragma once
#include "engine/audio/AudioSource.h"
#include "engine/core/Behaviour.h"

// Fades out a sound that is playing when its object starts (or when asked), linearly over
// `fadeDuration`, then stops it. The volume is not restored.
class AudioFadeOut : public engine::Behaviour {
    NL_CLASS(AudioFadeOut, engine::Behaviour)
public:
    engine::Ref<engine::AudioSource> soundSource;
    float fadeDuration = 2;
    bool isFadingOut = false;
    float startVolume = 0;

    void onFirstFrame() override;
    void onFrame() override;
    void StartFadeOut();
};
