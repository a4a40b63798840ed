#pragma once
#include <memory>
#include <string>

#include "engine/core/Behaviour.h"

namespace engine {
class AudioMixer;
class Slider;
}

// A mixer-parameter slider (music, effects...): the parameter and its preference key
// share one name.
class MusicManager : public engine::Behaviour {
    NL_CLASS(MusicManager, engine::Behaviour)
public:
    std::shared_ptr<engine::AudioMixer> audioMixer;
    engine::Ref<engine::Slider> slider;
    std::string parameterName;

    void onFirstFrame() override;
    void onDestroy() override;
    void OnSliderValueChanged();
    // The stored value (within the slider's range) into the slider and the mixer.
    void load();

private:
    engine::Ref<engine::Slider> hooked_;
    int hook_ = 0;
};
