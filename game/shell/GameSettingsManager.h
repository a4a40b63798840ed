#pragma once
#include <memory>

#include "engine/core/Behaviour.h"
#include "engine/core/Routine.h"

namespace engine {
class AudioMixer;
class Dropdown;
class Slider;
class Toggle;
}

// Graphics and master volume: kept in the preference store, applied on load, edited by
// the settings panel's widgets and applied again on save and reset.
class GameSettingsManager : public engine::Behaviour {
    NL_CLASS(GameSettingsManager, engine::Behaviour)
public:
    int fullScreen = 0;
    int res = 0;
    int maxFrameRate = 0;
    int vsync = 0;
    int graphicsQuality = 0;
    float masterVolume = 0;
    // Bodies and the view drawn between physics steps (1) or at the steps only (0): kept
    // under "SmoothMotion", applied at once when changed.
    int smoothMotion = 1;

    engine::Ref<engine::Dropdown> frameRateDropdown;
    engine::Ref<engine::Dropdown> resolutionRateDropdown;
    engine::Ref<engine::Dropdown> graphicsDropdown;
    engine::Ref<engine::Toggle> fullScreenToggle;
    engine::Ref<engine::Toggle> vsyncToggle;
    engine::Ref<engine::Slider> masterVolumeSlider;
    engine::Ref<engine::Toggle> smoothMotionToggle;  // optional: shows and sets smoothMotion
    std::shared_ptr<engine::AudioMixer> masterMixer;  // exposes "Volume" in decibels

    int width = 1920;
    int height = 1080;

    // The newest manager: the one whose widgets are on screen.
    static engine::Ref<GameSettingsManager> instance;

    void onCreate() override;
    void onFrame() override;
    void onDestroy() override;

    void SaveSettings();
    void ResetSettings();
    void SetFullScreen();
    void SetWindowedScreen();
    void LoadSettings();
    // Stores the choice, saves the store and applies it at once.
    void SetSmoothMotion(bool on);

    int OnDropDownChanged(engine::Dropdown* dropDown);
    bool OnDropDownChanged(engine::Toggle* toggle);
    float OnDropDownChanged(engine::Slider* slider);

    // Frame-rate option → frames per second; -1 for an index outside the table.
    static int frameRateOption(int index);
    // Resolution option → size; false (size untouched) for an index outside the table.
    static bool resolutionOption(int index, int& width, int& height);
    // 20 log10(v) dB; 0 (or less) is silence rather than minus infinity.
    static float volumeToDecibels(float v);
    // The highest quality level whose frames should fit `budgetMs`, from frames of `ms`
    // measured at level `measured` (the levels cost by the pixels they shade); Low when
    // none fits.
    static int pickQuality(double ms, int measured, double budgetMs);
    // The largest resolution option that fits a display of this size; the smallest when
    // none does.
    static int resolutionFor(int displayWidth, int displayHeight);

private:
    void applyVolume();
    // First start: a few frames drawn at Medium are timed, then the level that fits the
    // machine is chosen, kept and shown.
    engine::Routine warmUp();
    void hook();
    struct Hook {
        engine::Ref<engine::Object> widget;
        int id = 0;
    };
    std::vector<Hook> hooks_;
    bool warmedUp_ = false;  // the first-start warm-up runs once
};
