/*
 * Starts and stops referenced audio sources through operations registered by name; an operation
 * whose source is unset does nothing.
 */
#include "game/effects/PlaySound.h"

using namespace engine;

NL_REGISTER(PlaySound) { c.field("soundSource", &PlaySound::soundSource).op("PlaySoundOne", &PlaySound::PlaySoundOne); }

void PlaySound::PlaySoundOne() {
    if (soundSource) soundSource->play();
}

NL_REGISTER(PlaySoundTwo) {
    c.field("soundSource", &PlaySoundTwo::soundSource)
        .field("soundSourceTwo", &PlaySoundTwo::soundSourceTwo)
        .op("PlaySound1", &PlaySoundTwo::PlaySound1)
        .op("PlaySound2", &PlaySoundTwo::PlaySound2)
        .op("StopAudio", &PlaySoundTwo::StopAudio);
}

void PlaySoundTwo::PlaySound1() {
    if (soundSource) soundSource->play();
}

void PlaySoundTwo::PlaySound2() {
    if (soundSourceTwo) soundSourceTwo->play();
}

// Each source is tested on its own, so an unset or silent first one does not keep the second from
// being stopped.
void PlaySoundTwo::StopAudio() {
    if (soundSource && soundSource->isPlaying()) soundSource->stop();
    if (soundSourceTwo && soundSourceTwo->isPlaying()) soundSourceTwo->stop();
}
