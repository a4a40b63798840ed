#include "game/shell/SliderController.h"

#include "engine/prefs/PreferenceStore.h"
#include "engine/ui/Slider.h"
#include "game/player/PlayerMovement.h"
#include "game/player/PlayerStates.h"

using namespace engine;

NL_REGISTER(SliderController) {
    c.field("sensitivitySlider", &SliderController::sensitivitySlider)
        .field("exampleScript", &SliderController::exampleScript)
        .op("OnSliderValueChanged", &SliderController::OnSliderValueChanged);
}

void SliderController::onFirstFrame() {
    if (!sensitivitySlider) return;
    hooked_ = sensitivitySlider;
    hook_ = sensitivitySlider->onValueChanged.addListener([this](float v) { OnSliderValueChanged(v); });
    // The hook runs once even when the slider already shows the stored value, so the player
    // always gets it.
    sensitivitySlider->setValueWithoutNotify(prefs().getFloat("currentSensitivity", 7));
    OnSliderValueChanged(sensitivitySlider->value);
}

void SliderController::onDestroy() {
    if (hooked_) hooked_->onValueChanged.removeListener(hook_);
}

void SliderController::OnSliderValueChanged(float value) {
    // A pause menu comes from its own template and cannot name the level's player: it
    // takes the player of the running level.
    if (!exampleScript)
        if (holvane::PlayerStates* ps = holvane::PlayerStates::instance())
            exampleScript = ps->getComponent<holvane::PlayerMovement>();
    if (exampleScript) exampleScript->sensitivity(value);
    prefs().setFloat("currentSensitivity", value);
    prefs().save();
}
