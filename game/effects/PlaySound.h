/*
 * Two behaviours that start the audio sources set in their fields: the first handles one source,
 * the second handles two and stops both with a single call.
 */
#pragma once
#include "engine/audio/AudioSource.h"
#include "engine/core/Behaviour.h"

// Play and stop operations for buttons and events to bind.
class PlaySound : public engine::Behaviour {
    NL_CLASS(PlaySound, engine::Behaviour)
public:
    engine::Ref<engine::AudioSource> soundSource;

    void PlaySoundOne();
};

class PlaySoundTwo : public engine::Behaviour {
    NL_CLASS(PlaySoundTwo, engine::Behaviour)
public:
    engine::Ref<engine::AudioSource> soundSource;
    engine::Ref<engine::AudioSource> soundSourceTwo;

    void PlaySound1();
    void PlaySound2();
    void StopAudio();
};
