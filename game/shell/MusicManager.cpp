#include "game/shell/MusicManager.h"

#include "engine/audio/AudioMixer.h"
#include "engine/prefs/PreferenceStore.h"
#include "engine/ui/Slider.h"
#include "game/shell/GameSettingsManager.h"

using namespace engine;

NL_REGISTER(MusicManager) {
    c.field("audioMixer", &MusicManager::audioMixer)
        .field("slider", &MusicManager::slider)
        .field("parameterName", &MusicManager::parameterName)
        .op("OnSliderValueChanged", &MusicManager::OnSliderValueChanged);
}

void MusicManager::onFirstFrame() {
    if (!slider) return;
    hooked_ = slider;
    hook_ = slider->onValueChanged.addListener([this](float) { OnSliderValueChanged(); });
    load();
}

void MusicManager::load() {
    if (!slider) return;
    float x = prefs().getFloat(parameterName, 5);
    // The hook runs once even when the slider already shows this value; the mixer follows
    // what the slider can show (a stored 5 on a 0..1 slider would otherwise play at +14 dB).
    slider->setValueWithoutNotify(x);
    OnSliderValueChanged();
}

void MusicManager::onDestroy() {
    if (hooked_) hooked_->onValueChanged.removeListener(hook_);
}

void MusicManager::OnSliderValueChanged() {
    if (!slider) return;
    if (audioMixer) audioMixer->setFloat(parameterName, GameSettingsManager::volumeToDecibels(slider->value));
    prefs().setFloat(parameterName, slider->value);
}
