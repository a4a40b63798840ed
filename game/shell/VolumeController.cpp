/*
 * Keeps the slider, the listener volume and the stored "mainVolume" in step. On the first frame
 * Load carries the stored value to the slider and the listener; later ChangeVolume carries the
 * slider's value to the listener and the store.
 */
#include "game/shell/VolumeController.h"

#include "engine/audio/AudioListener.h"
#include "engine/prefs/PreferenceStore.h"
#include "engine/ui/Slider.h"

using namespace engine;

NL_REGISTER(VolumeController) {
    c.field("volumeSlider", &VolumeController::volumeSlider)
        .op("ChangeVolume", &VolumeController::ChangeVolume)
        .op("Save", &VolumeController::Save)
        .op("Load", &VolumeController::Load);
}

void VolumeController::onFirstFrame() {
    // Seeds the key with 5, the same default Load falls back on.
    if (!prefs().hasKey("mainVolume")) prefs().setFloat("mainVolume", 5);
    Load();
}

void VolumeController::ChangeVolume() {
    if (!volumeSlider) return;
    AudioListener::setVolume(volumeSlider->value);
    Save();
}

void VolumeController::Save() {
    if (volumeSlider) prefs().setFloat("mainVolume", volumeSlider->value);
}

void VolumeController::Load() {
    if (!volumeSlider) return;
    // Applied even when the slider already shows the stored value (a slider raises no change then).
    volumeSlider->setValueWithoutNotify(prefs().getFloat("mainVolume", 5));
    // Taken from the slider, so the volume heard matches the one shown.
    AudioListener::setVolume(volumeSlider->value);
}
