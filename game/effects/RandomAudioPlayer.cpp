/*
 * Plays sounds with some chance in them. RandomAudioPlayer runs one endless routine, started on
 * the first frame, that waits and then picks an object; RandomPitchSound waits for calls and draws
 * a new pitch before each play.
 */
#include "game/effects/RandomAudioPlayer.h"

#include "engine/core/Log.h"
#include "engine/core/SceneObject.h"
#include "engine/math/Random.h"

using namespace engine;

NL_REGISTER(RandomAudioPlayer) {
    c.field("audioObjects", &RandomAudioPlayer::audioObjects)
        .field("minDelay", &RandomAudioPlayer::minDelay)
        .field("maxDelay", &RandomAudioPlayer::maxDelay);
}

void RandomAudioPlayer::onFirstFrame() { startRoutine(PlayRandomSound()); }

Routine RandomAudioPlayer::PlayRandomSound() {
    // The wait stands at the top of the loop, so each `continue` below leads back into a wait and
    // a skipped turn costs a full delay.
    for (;;) {
        // 1. the first sound only comes after the first wait
        co_await seconds(engine::random().range(minDelay, maxDelay));
        // 2. any of them, the last one included; an object without a source skips a turn
        if (audioObjects.empty()) continue;
        int i = engine::random().range(0, static_cast<int>(audioObjects.size()));
        auto& o = audioObjects[static_cast<std::size_t>(i)];
        if (!o) continue;
        if (auto* src = o->getComponent<AudioSource>()) src->play();
    }
}

NL_REGISTER(RandomPitchSound) {
    c.field("soundSource", &RandomPitchSound::soundSource)
        .field("minPitch", &RandomPitchSound::minPitch)
        .field("maxPitch", &RandomPitchSound::maxPitch)
        .op("PlaySound", &RandomPitchSound::PlaySound);
}

void RandomPitchSound::onFirstFrame() {
    // Replaces whatever was set in the field with the source on this same object.
    soundSource = getComponent<AudioSource>();
    if (!soundSource) log::error("RandomPitchSound: " + sceneObject().path() + " has no sound source.");
}

void RandomPitchSound::PlaySound() {
    if (!soundSource) return;
    soundSource->pitch = engine::random().range(minPitch, maxPitch);
    soundSource->play();
}
