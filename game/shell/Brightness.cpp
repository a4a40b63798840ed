/*
 * Passes a brightness value to the post effects' exposure key value and stores it under
 * brightnessKey. AdjustBrightness applies and saves, while restoreSceneValue applies the value
 * noted in onCreate and leaves the store alone.
 */
#include "game/shell/Brightness.h"

#include "engine/core/SceneObject.h"
#include "engine/prefs/PreferenceStore.h"
#include "engine/render/Camera.h"
#include "engine/render/PostEffects.h"
#include "engine/ui/Slider.h"

using namespace engine;

NL_REGISTER(Brightness) {
    c.field("brightnessSlider", &Brightness::brightnessSlider)
        .field("brightness", &Brightness::brightness)
        .field("layer", &Brightness::layer)
        .field("exposure", &Brightness::exposure)
        .field("brightnessKey", &Brightness::brightnessKey)
        .op("AdjustBrightness", &Brightness::AdjustBrightness);
}

PostEffects* Brightness::target() const {
    if (exposure) return exposure.get();
    if (brightness) return brightness.get();
    return layer ? layer->sceneObject().getComponent<PostEffects>() : nullptr;
}

void Brightness::onCreate() {
    // Noted at creation, before the slider is moved, because restoreSceneValue has no other source
    // for the scene's value.
    if (brightnessSlider) sceneValue_ = brightnessSlider->value;
}

void Brightness::apply(float value) {
    // A key value of 0 would leave the picture black.
    if (PostEffects* fx = target()) fx->exposureKeyValue = value == 0 ? 0.05f : value;
}

void Brightness::restoreSceneValue() {
    if (!brightnessSlider) return;
    // Set without notifying, so no listener on the slider stores this value; the picture is
    // therefore updated by the direct apply call.
    brightnessSlider->setValueWithoutNotify(sceneValue_);
    apply(brightnessSlider->value);
}

void Brightness::AdjustBrightness(float value) {
    apply(value);
    prefs().setFloat(brightnessKey, value);
    prefs().save();
}
