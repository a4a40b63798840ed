/*
 * Plays one-shot clips through a single shared audio source, each from its own routine so that a
 * delay does not hold up the caller. The first instance becomes the global one; later ones destroy
 * their object.
 */
#include "game/weapons/SoundManager.h"

#include "engine/audio/AudioClip.h"
#include "engine/audio/AudioSource.h"
#include "engine/core/SceneObject.h"
#include "engine/core/World.h"
#include "engine/math/Random.h"

using namespace engine;

namespace holvane {

NL_REGISTER(SoundManager) { c.field("src", &SoundManager::src); }

void SoundManager::onCreate() {
    if (!Instance) {
        Instance = this;
        transform().setParent(nullptr);
    } else {
        world().destroy(sceneObject());
    }
    src = getComponent<AudioSource>();
}

Routine SoundManager::Play(std::shared_ptr<AudioClip> clip, float delay, float pitch, bool randomPitch,
                           float spatialBlend) {
    if (!clip) co_await nextFrame();
    co_await seconds(delay);
    // The source is checked and set up after the delay, as it may have gone or been changed by
    // another sound meanwhile.
    if (!src) co_return;
    src->spatialBlend = spatialBlend;
    // An added pitch of 0.05 gives exactly 1.05, or 0.95 to 1.05 when random.
    float p = randomPitch ? engine::random().range(-pitch, pitch) : pitch;
    src->pitch = 1 + p;
    if (clip) src->playOneShot(clip);
}

void SoundManager::PlaySound(std::shared_ptr<AudioClip> clip, float delay, float pitchAdded, bool randomPitch,
                             float spatialBlend) {
    startRoutine(Play(std::move(clip), delay, pitchAdded, randomPitch, spatialBlend));
}

}  // namespace holvane
