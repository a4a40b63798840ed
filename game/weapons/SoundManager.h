#pragma once
// The kit's one sound player for one-shot clips with a delay and a pitch variation.
#include <memory>

#include "engine/core/Behaviour.h"
#include "engine/core/Routine.h"

namespace engine {
class AudioSource;
class AudioClip;
}  // namespace engine

namespace holvane {

class SoundManager : public engine::Behaviour {
    NL_CLASS(SoundManager, engine::Behaviour)
public:
    static inline engine::Ref<SoundManager> Instance;
    engine::Ref<engine::AudioSource> src;

    void onCreate() override;

    // The caller starts the returned routine on the sound manager.
    engine::Routine Play(std::shared_ptr<engine::AudioClip> clip, float delay, float pitch, bool randomPitch,
                         float spatialBlend);
    void PlaySound(std::shared_ptr<engine::AudioClip> clip, float delay, float pitchAdded, bool randomPitch,
                   float spatialBlend);
};

}  // namespace holvane
