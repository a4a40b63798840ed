#pragma once
#include "engine/core/Behaviour.h"

namespace engine {
class Slider;
class Text;
}
namespace holvane {
class CameraFOVManager;
}

// The field-of-view slider: kept under "FOVvalue"; the camera takes it up when enabled.
class FOVscript : public engine::Behaviour {
    NL_CLASS(FOVscript, engine::Behaviour)
public:
    engine::Ref<engine::Slider> Slider;
    engine::Ref<engine::Text> sliderText;
    engine::Ref<holvane::CameraFOVManager> exampleScript;

    void onFirstFrame() override;
    void onFrame() override;
    void onDestroy() override;
    void OnSliderValueChanged(float value);
    void UpdateFOV(float value);
    // Puts the stored value (within the slider's range) into the slider and stores it back.
    void load();

    // A slider value as plain number text: "80", "72.5".
    static std::string numberText(float v);

private:
    engine::Ref<engine::Slider> hooked_;
    int hook_ = 0;
};
