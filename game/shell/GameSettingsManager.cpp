#include "game/shell/GameSettingsManager.h"

#include <algorithm>
#include <cmath>

#include "engine/audio/AudioMixer.h"
#include "engine/core/World.h"
#include "engine/platform/Application.h"
#include "engine/prefs/PreferenceStore.h"
#include "engine/ui/Dropdown.h"
#include "engine/ui/Slider.h"
#include "engine/ui/Toggle.h"

using namespace engine;

engine::Ref<GameSettingsManager> GameSettingsManager::instance;

NL_REGISTER(GameSettingsManager) {
    c.field("fullScreen", &GameSettingsManager::fullScreen)
        .field("res", &GameSettingsManager::res)
        .field("maxFrameRate", &GameSettingsManager::maxFrameRate)
        .field("vsync", &GameSettingsManager::vsync)
        .field("graphicsQuality", &GameSettingsManager::graphicsQuality)
        .field("masterVolume", &GameSettingsManager::masterVolume)
        .field("frameRateDropdown", &GameSettingsManager::frameRateDropdown)
        .field("resolutionRateDropdown", &GameSettingsManager::resolutionRateDropdown)
        .field("graphicsDropdown", &GameSettingsManager::graphicsDropdown)
        .field("fullScreenToggle", &GameSettingsManager::fullScreenToggle)
        .field("vsyncToggle", &GameSettingsManager::vsyncToggle)
        .field("masterVolumeSlider", &GameSettingsManager::masterVolumeSlider)
        .field("masterMixer", &GameSettingsManager::masterMixer)
        .field("width", &GameSettingsManager::width)
        .field("height", &GameSettingsManager::height)
        .op("SaveSettings", &GameSettingsManager::SaveSettings)
        .op("ResetSettings", &GameSettingsManager::ResetSettings)
        .op("SetFullScreen", &GameSettingsManager::SetFullScreen)
        .op("SetWindowedScreen", &GameSettingsManager::SetWindowedScreen)
        .op("LoadSettings", &GameSettingsManager::LoadSettings);
}

int GameSettingsManager::frameRateOption(int index) {
    // 230, not 240: the shipped option list says so.
    static const int fps[] = {60, 120, 230, 300};
    return index >= 0 && index < 4 ? fps[index] : -1;
}

bool GameSettingsManager::resolutionOption(int index, int& w, int& h) {
    // Option 1 keeps the full width at 720 lines.
    static const int sizes[][2] = {{1920, 1080}, {1920, 720}, {854, 480}};
    if (index < 0 || index > 2) return false;
    w = sizes[index][0];
    h = sizes[index][1];
    return true;
}

float GameSettingsManager::volumeToDecibels(float v) {
    if (!(v > 0)) return -80.f;
    return std::max(-80.f, 20.f * std::log10(v));
}

void GameSettingsManager::onCreate() {
    // The newest manager takes over: an older one left running would keep pushing its own
    // master volume into the shared mixer every frame and undo the panel's slider.
    if (GameSettingsManager* old = instance.get(); old && old != this) world().destroy(old->sceneObject());
    instance = this;
    // 1.
    world().dontDestroyOnLoad(sceneObject());
    // 2.
    LoadSettings();
    // 3.
    hook();
}

void GameSettingsManager::onDestroy() {
    for (auto& h : hooks_) {
        Object* w = h.widget.get();
        if (auto* d = dynamic_cast<Dropdown*>(w)) d->onValueChanged.removeListener(h.id);
        else if (auto* t = dynamic_cast<Toggle*>(w)) t->onValueChanged.removeListener(h.id);
        else if (auto* s = dynamic_cast<Slider*>(w)) s->onValueChanged.removeListener(h.id);
    }
    hooks_.clear();
    if (instance == this) instance.reset();
}

void GameSettingsManager::hook() {
    // The hooks only change the fields; apart from the master volume nothing takes effect
    // before the next LoadSettings().
    if (frameRateDropdown)
        hooks_.push_back({frameRateDropdown.get(), frameRateDropdown->onValueChanged.addListener([this](int) {
                              maxFrameRate = OnDropDownChanged(frameRateDropdown.get());
                          })});
    if (resolutionRateDropdown)
        hooks_.push_back({resolutionRateDropdown.get(),
                          resolutionRateDropdown->onValueChanged.addListener(
                              [this](int) { res = OnDropDownChanged(resolutionRateDropdown.get()); })});
    if (graphicsDropdown)
        hooks_.push_back({graphicsDropdown.get(), graphicsDropdown->onValueChanged.addListener([this](int) {
                              graphicsQuality = OnDropDownChanged(graphicsDropdown.get());
                          })});
    if (fullScreenToggle)
        hooks_.push_back({fullScreenToggle.get(), fullScreenToggle->onValueChanged.addListener([this](bool) {
                              fullScreen = OnDropDownChanged(fullScreenToggle.get()) ? 1 : 0;
                          })});
    if (vsyncToggle)
        hooks_.push_back({vsyncToggle.get(), vsyncToggle->onValueChanged.addListener([this](bool) {
                              vsync = OnDropDownChanged(vsyncToggle.get()) ? 1 : 0;
                          })});
    if (masterVolumeSlider)
        hooks_.push_back({masterVolumeSlider.get(), masterVolumeSlider->onValueChanged.addListener([this](float) {
                              masterVolume = OnDropDownChanged(masterVolumeSlider.get());
                              applyVolume();
                          })});
}

int GameSettingsManager::OnDropDownChanged(Dropdown* dropDown) { return dropDown ? dropDown->value : 0; }
bool GameSettingsManager::OnDropDownChanged(Toggle* toggle) { return toggle && toggle->isOn; }
float GameSettingsManager::OnDropDownChanged(Slider* slider) { return slider ? slider->value : 0.f; }

void GameSettingsManager::applyVolume() {
    if (masterMixer) masterMixer->setFloat("Volume", volumeToDecibels(masterVolume));
}

void GameSettingsManager::onFrame() { applyVolume(); }

namespace {
// A stored option index outside the widget's options (or the table, without a widget) is
// not a choice the player made: it reads as the default, 0.
int storedIndex(const char* key, int count) {
    int v = prefs().getInt(key, 0);
    return v >= 0 && v < count ? v : 0;
}
int optionCount(const Ref<Dropdown>& d, int table) {
    return d && !d->options.empty() ? static_cast<int>(d->options.size()) : table;
}
}  // namespace

void GameSettingsManager::LoadSettings() {
    // 1. Every value is brought into its widget's range, so a tampered or stale store can
    // neither reach the window nor be written back by the next save. A first start is not
    // silent: a missing master volume is full volume.
    res = storedIndex("res", optionCount(resolutionRateDropdown, 3));
    fullScreen = storedIndex("fullScreen", 2);
    maxFrameRate = storedIndex("maxFrameRate", optionCount(frameRateDropdown, 4));
    vsync = storedIndex("vsync", 2);
    graphicsQuality =
        storedIndex("graphicsQuality", optionCount(graphicsDropdown, static_cast<int>(QualitySettings::levels().size())));
    float lo = 0, hi = 1;
    if (masterVolumeSlider) {
        lo = std::min(masterVolumeSlider->minValue, masterVolumeSlider->maxValue);
        hi = std::max(masterVolumeSlider->minValue, masterVolumeSlider->maxValue);
    }
    masterVolume = prefs().getFloat("masterVolume", 1.f);
    masterVolume = std::isfinite(masterVolume) ? std::clamp(masterVolume, lo, hi) : std::clamp(1.f, lo, hi);
    // 2.
    if (int fps = frameRateOption(maxFrameRate); fps > 0) Application::setTargetFrameRate(fps);
    // 3.
    resolutionOption(res, width, height);
    Screen::setResolution(width, height, fullScreen == 1);
    // 4.
    Screen::setVSync(vsync);
    QualitySettings::setQualityLevel(graphicsQuality);
    // 5.
    applyVolume();
    // 6.
    if (frameRateDropdown) frameRateDropdown->setValue(maxFrameRate);
    if (resolutionRateDropdown) resolutionRateDropdown->setValue(res);
    if (graphicsDropdown) graphicsDropdown->setValue(graphicsQuality);
    if (fullScreenToggle) fullScreenToggle->setIsOn(fullScreen == 1);
    if (vsyncToggle) vsyncToggle->setIsOn(vsync == 1);
    if (masterVolumeSlider) masterVolumeSlider->setValue(masterVolume);
}

void GameSettingsManager::SaveSettings() {
    prefs().setInt("res", res);
    prefs().setInt("fullScreen", fullScreen);
    prefs().setInt("maxFrameRate", maxFrameRate);
    prefs().setInt("vsync", vsync);
    prefs().setInt("graphicsQuality", graphicsQuality);
    prefs().setFloat("masterVolume", masterVolume);
    prefs().save();
}

void GameSettingsManager::ResetSettings() {
    fullScreen = 1;
    res = 0;
    if (!frameRateDropdown) return;
    maxFrameRate = static_cast<int>(frameRateDropdown->options.size()) - 1;
    vsync = 0;
    graphicsQuality = 2;
    masterVolume = 1;
    SaveSettings();
    LoadSettings();
}

void GameSettingsManager::SetFullScreen() { fullScreen = 1; }
void GameSettingsManager::SetWindowedScreen() { fullScreen = 0; }
