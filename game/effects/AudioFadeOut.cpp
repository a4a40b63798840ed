/*
 * Lowers a playing sound to silence and then stops it. The first frame finds the source, records
 * its volume and asks for the fade; StartFadeOut only raises a flag, and only if the source is
 * playing, while onFrame does the lowering.
 */
#include "game/effects/AudioFadeOut.h"

#include <algorithm>

#include "engine/core/Log.h"
#include "engine/core/SceneObject.h"
#include "engine/core/Time.h"

using namespace engine;

NL_REGISTER(AudioFadeOut) {
    c.field("soundSource", &AudioFadeOut::soundSource)
        .field("fadeDuration", &AudioFadeOut::fadeDuration)
        .field("isFadingOut", &AudioFadeOut::isFadingOut)
        .field("startVolume", &AudioFadeOut::startVolume)
        .op("StartFadeOut", &AudioFadeOut::StartFadeOut);
}

void AudioFadeOut::onFirstFrame() {
    if (!soundSource) soundSource = getComponent<AudioSource>();
    if (soundSource) startVolume = soundSource->volume;
    else log::error("AudioFadeOut: " + sceneObject().path() + " has no sound source to fade.");
    StartFadeOut();
}

void AudioFadeOut::StartFadeOut() {
    if (soundSource && soundSource->isPlaying()) isFadingOut = true;
}

void AudioFadeOut::onFrame() {
    if (!isFadingOut || !soundSource) return;
    // The step is a share of startVolume, which makes the fade linear: from 0.8 over 2 s, a 0.02 s
    // frame takes off 0.008.
    if (soundSource->volume > 0) {
        // A source's volume never goes below 0; the frame after it reaches 0 the sound stops.
        soundSource->volume = std::max(0.f, soundSource->volume - startVolume * Time::deltaTime() / fadeDuration);
    } else {
        soundSource->volume = 0;
        soundSource->stop();
        isFadingOut = false;
    }
}
