#pragma once
#include <vector>

#include "engine/audio/AudioSource.h"
#include "engine/core/Behaviour.h"
#include "engine/core/SceneObject.h"

// Ambience: plays one of `audioObjects`' sound sources, picked at random, at random
// intervals of `minDelay` to `maxDelay` seconds, from its first frame on.
class RandomAudioPlayer : public engine::Behaviour {
    NL_CLASS(RandomAudioPlayer, engine::Behaviour)
public:
    std::vector<engine::Ref<engine::SceneObject>> audioObjects;
    float minDelay = 20;
    float maxDelay = 60;

    void onFirstFrame() override;
    engine::Routine PlayRandomSound();
};

// Plays its object's sound at a random pitch each time it is asked to.
class RandomPitchSound : public engine::Behaviour {
    NL_CLASS(RandomPitchSound, engine::Behaviour)
public:
    engine::Ref<engine::AudioSource> soundSource;
    float minPitch = 0.7f;
    float maxPitch = 1.2f;

    void onFirstFrame() override;
    void PlaySound();
};
