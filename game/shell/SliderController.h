#pragma once
#include "engine/core/Behaviour.h"

namespace engine {
class Slider;
}
namespace holvane {
class PlayerMovement;
}

// The look-sensitivity slider: kept under "currentSensitivity" and handed to the player.
class SliderController : public engine::Behaviour {
    NL_CLASS(SliderController, engine::Behaviour)
public:
    engine::Ref<engine::Slider> sensitivitySlider;
    engine::Ref<holvane::PlayerMovement> exampleScript;  // unset: the running level's player, if any (the menus only store)

    void onFirstFrame() override;
    void onDestroy() override;
    void OnSliderValueChanged(float value);

private:
    engine::Ref<engine::Slider> hooked_;
    int hook_ = 0;
};
