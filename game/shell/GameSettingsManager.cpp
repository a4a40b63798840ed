/*
 * Moves settings between the preference store, the fields, the engine and the panel's widgets.
 * LoadSettings reads the store into the fields, applies them and then sets the widgets; widget
 * listeners write changes back into the fields, and SaveSettings stores them. Since LoadSettings
 * starts from the store, an edited field must be saved before the next load or it is lost. On a
 * first start a timed warm-up replaces the default quality level.
 */
#include "game/shell/GameSettingsManager.h"

#include <algorithm>
#include <cmath>

#include "engine/audio/AudioMixer.h"
#include "engine/core/Log.h"
#include "engine/core/World.h"
#include "engine/physics/Physics.h"
#include "engine/platform/Application.h"
#include "engine/prefs/PreferenceStore.h"
#include "engine/render/Renderer.h"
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
        .field("smoothMotion", &GameSettingsManager::smoothMotion)
        .field("smoothMotionToggle", &GameSettingsManager::smoothMotionToggle)
        .field("masterMixer", &GameSettingsManager::masterMixer)
        .field("width", &GameSettingsManager::width)
        .field("height", &GameSettingsManager::height)
        .op("SaveSettings", &GameSettingsManager::SaveSettings)
        .op("ResetSettings", &GameSettingsManager::ResetSettings)
        .op("SetFullScreen", &GameSettingsManager::SetFullScreen)
        .op("SetWindowedScreen", &GameSettingsManager::SetWindowedScreen)
        .op("LoadSettings", &GameSettingsManager::LoadSettings)
        .op("SetSmoothMotion", &GameSettingsManager::SetSmoothMotion);
}

int GameSettingsManager::frameRateOption(int index) {
    // 230, not 240: the shipped option list says so.
    static const int fps[] = {60, 120, 230, 300};
    // The -1 makes LoadSettings leave the current frame rate alone, which can happen when the
    // dropdown offers more options than this table.
    return index >= 0 && index < 4 ? fps[index] : -1;
}

bool GameSettingsManager::resolutionOption(int index, int& w, int& h) {
    // Option 1 keeps the full width at 720 lines.
    static const int sizes[][2] = {{1920, 1080}, {1920, 720}, {854, 480}};
    // Callers also use the false result to end their loops over the table: index 3 stops them.
    if (index < 0 || index > 2) return false;
    w = sizes[index][0];
    h = sizes[index][1];
    return true;
}

int GameSettingsManager::pickQuality(double ms, int measured, double budgetMs) {
    const auto& levels = QualitySettings::levels();
    // Written as a negated comparison so that a NaN time is refused along with zero and negative
    // ones.
    if (levels.empty() || !(ms > 0)) return 0;
    measured = std::clamp(measured, 0, static_cast<int>(levels.size()) - 1);
    // Under software drawing nearly all of a frame is per-pixel work: a level costs the
    // pixels it shades, a little more with shadows, more with filtered ones.
    auto cost = [](const QualityLevel& l) {
        // The scale applies to both axes, so the pixel count goes with its square: scale 0.5 costs
        // 0.25, and scale 1 with both kinds of shadows costs 1 * 1.1 * 1.3 = 1.43.
        double c = static_cast<double>(l.resolutionScale) * l.resolutionScale;
        if (l.shadows) c *= 1.1;
        if (l.softShadows) c *= 1.3;
        return c;
    };
    // The time for one unit of cost on this machine. If a level of cost 0.25 took 5 ms, a unit
    // takes 20 ms, and a level of cost 1.43 is predicted at 28.6 ms, too slow for a 14 ms budget.
    double perCost = ms / cost(levels[static_cast<std::size_t>(measured)]);
    int best = 0;
    // The loop doesn't stop at the first level that is too slow, so the highest fitting index wins
    // even if the costs don't rise steadily. When none fits, best stays 0.
    for (int i = 0; i < static_cast<int>(levels.size()); ++i)
        if (perCost * cost(levels[static_cast<std::size_t>(i)]) <= budgetMs) best = i;
    return best;
}

int GameSettingsManager::resolutionFor(int dw, int dh) {
    // A 1366x768 display is too narrow for both 1920-wide options, so it gets option 2, 854x480. A
    // 1920x1080 display fits all three and gets option 0, which has the largest area.
    int best = -1, bestArea = -1;
    for (int i = 0, w = 0, h = 0; resolutionOption(i, w, h); ++i)
        if (w <= dw && h <= dh && w * h > bestArea) best = i, bestArea = w * h;
    if (best >= 0) return best;
    // Reached when even 854x480 is too big, as on an 800x600 display. The starting area of 1 << 30
    // is above every area in the table, so the first option always replaces it.
    int smallest = 0, area = 1 << 30;
    for (int i = 0, w = 0, h = 0; resolutionOption(i, w, h); ++i)
        if (w * h < area) smallest = i, area = w * h;
    return smallest;
}

float GameSettingsManager::volumeToDecibels(float v) {
    // The negated test sends NaN to silence as well. For the rest, 1 gives 0 dB, 0.5 about -6 dB,
    // and anything below 0.0001 is held at -80 dB.
    if (!(v > 0)) return -80.f;
    return std::max(-80.f, 20.f * std::log10(v));
}

void GameSettingsManager::onCreate() {
    // The newest manager takes over: an older one left running would keep pushing its own
    // master volume into the shared mixer every frame and undo the panel's slider.
    if (GameSettingsManager* old = instance.get(); old && old != this) world().destroy(old->sceneObject());
    // Taken over before the load and the hooks. The listeners are added last, so the widget values
    // set by this first LoadSettings don't run them.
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
        // A widget that is already gone reads as null here; all three casts then give null and
        // there is nothing to remove. The listeners capture this, so those on surviving widgets
        // must not outlive the manager.
        Object* w = h.widget.get();
        if (auto* d = dynamic_cast<Dropdown*>(w)) d->onValueChanged.removeListener(h.id);
        else if (auto* t = dynamic_cast<Toggle*>(w)) t->onValueChanged.removeListener(h.id);
        else if (auto* s = dynamic_cast<Slider*>(w)) s->onValueChanged.removeListener(h.id);
    }
    hooks_.clear();
    // Cleared only if it still points here: when a newer manager has replaced this one, instance
    // already holds the newer one and must stay.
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
                              // Applied at once so the player hears the slider move; the value
                              // still reaches the store only through SaveSettings.
                              applyVolume();
                          })});
    if (smoothMotionToggle)
        hooks_.push_back({smoothMotionToggle.get(), smoothMotionToggle->onValueChanged.addListener([this](bool on) {
                              // LoadSettings and SetSmoothMotion set the field before the toggle,
                              // so their own updates match here and stop. Only a change made on
                              // the toggle itself goes on to be stored and applied.
                              if (on != (smoothMotion == 1)) SetSmoothMotion(on);
                          })});
}

int GameSettingsManager::OnDropDownChanged(Dropdown* dropDown) { return dropDown ? dropDown->value : 0; }
bool GameSettingsManager::OnDropDownChanged(Toggle* toggle) { return toggle && toggle->isOn; }
float GameSettingsManager::OnDropDownChanged(Slider* slider) { return slider ? slider->value : 0.f; }

void GameSettingsManager::applyVolume() {
    if (masterMixer) masterMixer->setFloat("Volume", volumeToDecibels(masterVolume));
}

// Repeated every frame, so a direct change to the masterVolume field, or another write to the
// mixer's "Volume", lasts no longer than the next frame.
void GameSettingsManager::onFrame() { applyVolume(); }

namespace {
// A stored option index outside the widget's options (or the table, without a widget) is
// not a choice the player made: it reads as the default, 0.
int storedIndex(const char* key, int count) {
    // With count 3, a stored 2 is kept, while 3 or -1 becomes 0.
    int v = prefs().getInt(key, 0);
    return v >= 0 && v < count ? v : 0;
}
int optionCount(const Ref<Dropdown>& d, int table) {
    // A dropdown without options counts as absent; otherwise a count of 0 would reject every
    // stored index.
    return d && !d->options.empty() ? static_cast<int>(d->options.size()) : table;
}
}  // namespace

Routine GameSettingsManager::warmUp() {
    Renderer* r = Renderer::find(world());
    if (!r) co_return;
    const int measured = 1;  // Medium
    // The level must be the one passed to pickQuality as measured, since the prediction for the
    // other levels scales from its cost.
    QualitySettings::setQualityLevel(measured);
    // 1. A few frames to settle (the first ones compile shaders and upload textures).
    for (int i = 0; i < 5; ++i) co_await nextFrame();
    // 2. Frames timed from the cameras to the finished picture, without the display's wait.
    std::vector<double> ms;
    r->setTiming(true);
    for (int i = 0; i < 20; ++i) {
        co_await nextFrame();
        // The renderer is looked up again after each wait, because the pointer from before may no
        // longer be valid. Frames without a positive time are left out.
        if ((r = Renderer::find(world())) && r->lastFrameMs() > 0) ms.push_back(r->lastFrameMs());
    }
    if (r) r->setTiming(false);
    // Without a single timing nothing is stored, so a later start measures again unless
    // SaveSettings has stored a level by then.
    if (ms.empty()) co_return;
    // Sorted to take the median, index 10 of 20 samples, so a few stalled frames don't pull the
    // choice down. The budget is 1000 / 60 * 0.85, about 14.2 ms.
    std::sort(ms.begin(), ms.end());
    // 3. The level that leaves headroom at 60 frames a second, kept and shown in the panel.
    graphicsQuality = pickQuality(ms[ms.size() / 2], measured, 1000.0 / 60.0 * 0.85);
    log::info("quality warm-up: " + std::to_string(ms[ms.size() / 2]) + " ms a frame at " +
              QualitySettings::levels()[measured].name + ": " + QualitySettings::levels()[static_cast<std::size_t>(graphicsQuality)].name);
    QualitySettings::setQualityLevel(graphicsQuality);
    if (graphicsDropdown) graphicsDropdown->setValue(graphicsQuality);
    // Storing this key ends the first-start state. The resolution has to be stored with it: on the
    // next load the display is no longer consulted, and a missing "res" would read as option 0.
    prefs().setInt("graphicsQuality", graphicsQuality);
    prefs().setInt("res", res);
    prefs().save();
}

void GameSettingsManager::LoadSettings() {
    // A first start has nothing stored: the resolution follows the display and the quality
    // comes from a warm-up on this machine.
    bool firstStart = !prefs().hasKey("graphicsQuality");
    // 1. Every value is brought into its widget's range, so a tampered or stale store can
    // neither reach the window nor be written back by the next save. A first start is not
    // silent: a missing master volume is full volume.
    res = storedIndex("res", optionCount(resolutionRateDropdown, 3));
    // The resolution has its own key test, so one already stored is kept even while the quality is
    // still missing. The result is also held to the dropdown's last option: option 2 with a
    // two-entry dropdown becomes 1.
    if (firstStart && !prefs().hasKey("res")) {
        auto modes = Screen::resolutions();
        if (!modes.empty()) res = std::min(resolutionFor(modes.front().width, modes.front().height),
                                           optionCount(resolutionRateDropdown, 3) - 1);
    }
    // A count of 2 admits just 0 and 1, so the switches can be compared with 1 further down.
    fullScreen = storedIndex("fullScreen", 2);
    maxFrameRate = storedIndex("maxFrameRate", optionCount(frameRateDropdown, 4));
    vsync = storedIndex("vsync", 2);
    graphicsQuality =
        storedIndex("graphicsQuality", optionCount(graphicsDropdown, static_cast<int>(QualitySettings::levels().size())));
    float lo = 0, hi = 1;
    if (masterVolumeSlider) {
        // The ends are put in order first, because std::clamp needs its lower bound not to exceed
        // the upper one, and a slider may run from high to low.
        lo = std::min(masterVolumeSlider->minValue, masterVolumeSlider->maxValue);
        hi = std::max(masterVolumeSlider->minValue, masterVolumeSlider->maxValue);
    }
    masterVolume = prefs().getFloat("masterVolume", 1.f);
    // NaN would pass through std::clamp unchanged, so values that aren't finite are replaced by
    // full volume before clamping.
    masterVolume = std::isfinite(masterVolume) ? std::clamp(masterVolume, lo, hi) : std::clamp(1.f, lo, hi);
    // 2.
    if (int fps = frameRateOption(maxFrameRate); fps > 0) Application::setTargetFrameRate(fps);
    // 3.
    resolutionOption(res, width, height);
    // If res lies outside the table, the lookup above leaves width and height as they were, and
    // the window gets that size.
    Screen::setResolution(width, height, fullScreen == 1);
    // 4.
    Screen::setVSync(vsync);
    QualitySettings::setQualityLevel(graphicsQuality);
    // 5.
    applyVolume();
    // Anything but a stored 0 is the default, on.
    smoothMotion = prefs().getInt("SmoothMotion", 1) == 0 ? 0 : 1;
    physics::setSmoothMotion(smoothMotion == 1);
    // 6.
    if (frameRateDropdown) frameRateDropdown->setValue(maxFrameRate);
    // The widgets come after all fields are read. Once hooked, they write their values back into
    // the fields, which by now hold the same settings.
    if (resolutionRateDropdown) resolutionRateDropdown->setValue(res);
    if (graphicsDropdown) graphicsDropdown->setValue(graphicsQuality);
    if (fullScreenToggle) fullScreenToggle->setIsOn(fullScreen == 1);
    if (vsyncToggle) vsyncToggle->setIsOn(vsync == 1);
    if (masterVolumeSlider) masterVolumeSlider->setValue(masterVolume);
    if (smoothMotionToggle) smoothMotionToggle->setIsOn(smoothMotion == 1);
    // The first-start state lasts until a quality is stored, so a second load during the warm-up
    // would start another one without the warmedUp_ flag.
    if (firstStart && !warmedUp_ && Renderer::find(world()) && sceneObject().activeInHierarchy()) {
        warmedUp_ = true;
        startRoutine(warmUp());
    }
}

void GameSettingsManager::SaveSettings() {
    // Only these six settings are written; smooth motion is left out because SetSmoothMotion
    // stores it itself. Nothing is applied here.
    prefs().setInt("res", res);
    prefs().setInt("fullScreen", fullScreen);
    prefs().setInt("maxFrameRate", maxFrameRate);
    prefs().setInt("vsync", vsync);
    prefs().setInt("graphicsQuality", graphicsQuality);
    prefs().setFloat("masterVolume", masterVolume);
    prefs().save();
}

void GameSettingsManager::SetSmoothMotion(bool on) {
    // The field changes before the toggle is touched, so the toggle's listener sees no difference
    // and doesn't call back into this method.
    smoothMotion = on ? 1 : 0;
    prefs().setInt("SmoothMotion", smoothMotion);
    prefs().save();
    physics::setSmoothMotion(on);
    if (smoothMotionToggle && smoothMotionToggle->isOn != on) smoothMotionToggle->setIsOn(on);
}

void GameSettingsManager::ResetSettings() {
    fullScreen = 1;
    res = 0;
    if (!frameRateDropdown) return;
    // The last option in the list: with four entries this is index 3, which the table maps to 300
    // frames a second.
    maxFrameRate = static_cast<int>(frameRateDropdown->options.size()) - 1;
    vsync = 0;
    graphicsQuality = 2;
    masterVolume = 1;
    // Saved before loading, because LoadSettings overwrites the fields from the store and would
    // bring the old values back. Smooth motion keeps its setting.
    SaveSettings();
    LoadSettings();
}

// This and the next method change only the field; the window follows after SaveSettings and then
// LoadSettings.
void GameSettingsManager::SetFullScreen() { fullScreen = 1; }
void GameSettingsManager::SetWindowedScreen() { fullScreen = 0; }
