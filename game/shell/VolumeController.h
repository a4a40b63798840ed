#pragma once
#include "engine/core/Behaviour.h"

namespace engine {
class Slider;
}

// The main volume slider: the global listener volume, kept under "mainVolume".
class VolumeController : public engine::Behaviour {
    NL_CLASS(VolumeController, engine::Behaviour)
public:
    engine::Ref<engine::Slider> volumeSlider;

    void onFirstFrame() override;
    void ChangeVolume();
    void Save();
    void Load();
};
