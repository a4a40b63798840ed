/*
 * Keeps the field-of-view slider and the stored "FOVvalue" in step. The first frame hooks the
 * slider and loads the stored value into it; after that each change is stored and saved at once,
 * and the text is refreshed every frame.
 */
#include "game/shell/FOVscript.h"

#include <cstdio>

#include "engine/prefs/PreferenceStore.h"
#include "engine/ui/Slider.h"
#include "engine/ui/Text.h"
#include "game/player/CameraEffects.h"

using namespace engine;

NL_REGISTER(FOVscript) {
    c.field("Slider", &FOVscript::Slider)
        .field("sliderText", &FOVscript::sliderText)
        .field("exampleScript", &FOVscript::exampleScript)
        .op("OnSliderValueChanged", &FOVscript::OnSliderValueChanged)
        .op("UpdateFOV", &FOVscript::UpdateFOV);
}

std::string FOVscript::numberText(float v) {
    char buf[32];
    // The %g format drops trailing zeros and keeps six significant digits, so 80.0 gives "80".
    std::snprintf(buf, sizeof buf, "%g", static_cast<double>(v));
    return buf;
}

void FOVscript::onFirstFrame() {
    if (!Slider) return;
    // Remembers which slider got the listener, so onDestroy removes it from that one even if the
    // Slider field is later pointed elsewhere.
    hooked_ = Slider;
    hook_ = Slider->onValueChanged.addListener([this](float v) { OnSliderValueChanged(v); });
    load();
}

void FOVscript::load() {
    if (!Slider) return;
    // The slider's range bounds what the camera may get: a tampered 1e30 is stored back as
    // the widest the slider allows, before any camera reads it.
    Slider->setValueWithoutNotify(prefs().getFloat("FOVvalue", 80));
    // The silent set above calls no listener, so the bounded value has to be stored here.
    UpdateFOV(Slider->value);
}

void FOVscript::onDestroy() {
    if (hooked_) hooked_->onValueChanged.removeListener(hook_);
}

void FOVscript::onFrame() {
    if (Slider && sliderText) sliderText->setText(numberText(Slider->value));
}

void FOVscript::OnSliderValueChanged(float value) { UpdateFOV(value); }

void FOVscript::UpdateFOV(float value) {
    prefs().setFloat("FOVvalue", value);
    prefs().save();
}
