#pragma once
// Where sounds are heard from: put one on the main camera. The global listener volume
// (0 silences everything) and the listener pause belong to the running world.
#include "engine/core/Behaviour.h"

namespace engine {

class AudioListener final : public Behaviour {
    NL_CLASS(AudioListener, Behaviour)
public:
    static void setVolume(float v);
    static float volume();
    // Holds every sound but those flagged ignoreListenerPause, like a time scale of 0.
    static void setPause(bool paused);
    static bool pause();

    void onEnable() override;
    void onDisable() override;
};

}  // namespace engine
