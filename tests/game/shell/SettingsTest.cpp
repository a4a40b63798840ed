/*
 * Checks how settings travel from the preference store to the screen, the frame rate, the mixer
 * and the widgets, and back again. The fixture builds a panel whose manager is switched off; a
 * test writes preferences, and start() then lets the manager load them. From there widgets change
 * the manager's fields, SaveSettings() stores them and LoadSettings() applies what is stored.
 * Screen, frame rate and preferences are global, so tests set known values before they compare.
 * The other tests cover the conversion tables, the single-slider behaviours and the frame rate
 * counter.
 */
#include <gtest/gtest.h>

#include <cmath>

#include "engine/audio/AudioListener.h"
#include "engine/audio/AudioMixer.h"
#include "engine/input/VirtualInput.h"
#include "engine/platform/Application.h"
#include "engine/prefs/PreferenceStore.h"
#include "engine/render/PostEffects.h"
#include "engine/ui/Dropdown.h"
#include "engine/ui/Slider.h"
#include "engine/ui/Text.h"
#include "engine/ui/Toggle.h"
#include "game/shell/Brightness.h"
#include "game/shell/FOVscript.h"
#include "game/shell/GameSettingsManager.h"
#include "game/shell/GetGameInformation.h"
#include "game/shell/MusicManager.h"
#include "game/shell/ScreenManager.h"
#include "game/shell/SliderController.h"
#include "game/shell/UICompatibility.h"
#include "game/shell/VolumeController.h"
#include "tests/support/TestWorld.h"

using namespace engine;

namespace {
// Each call parses a new mixer, so a volume set by one test cannot reach another. A parameter is
// addressed by its exposed name, not by its group: "Volume" moves Master. The check is an EXPECT
// because a fatal assertion cannot be used in a function that returns a value.
std::shared_ptr<AudioMixer> testMixer() {
    std::string error;
    auto m = AudioMixer::parse(R"({"groups": [{"name": "Master", "volume": 0}, {"name": "Music", "parent": "Master"}],
        "exposed": [{"name": "Volume", "group": "Master"}, {"name": "MusicVolume", "group": "Music"}]})",
                               "test mixer", error);
    EXPECT_TRUE(m) << error;
    return m;
}

// The value starts at 999, far from any level expected here, so a failed read also fails the
// caller's comparison.
float mixerDb(const AudioMixer& m, const char* name) {
    float v = 999;
    EXPECT_TRUE(m.getFloat(name, v));
    return v;
}

// The settings panel's widgets and a manager that is switched on once the test has given
// it a mixer of its own (the shipped one is shared by the whole run).
const char* kPanel = R"({"objects": [
    {"name": "Manager", "active": false, "components": [{"type": "GameSettingsManager",
        "frameRateDropdown": {"ref": "fps"}, "resolutionRateDropdown": {"ref": "res"}, "graphicsDropdown": {"ref": "quality"},
        "fullScreenToggle": {"ref": "full"}, "vsyncToggle": {"ref": "vsync"}, "masterVolumeSlider": {"ref": "master"}}]},
    {"name": "FPS", "id": "fps", "components": [{"type": "Dropdown", "options": ["60", "120", "230", "300"]}]},
    {"name": "Res", "id": "res", "components": [{"type": "Dropdown", "options": ["1920x1080", "1920x720", "854x480"]}]},
    {"name": "Quality", "id": "quality", "components": [{"type": "Dropdown", "options": ["Low", "Medium", "High", "Ultra"]}]},
    {"name": "Full", "id": "full", "components": [{"type": "Toggle", "isOn": false}]},
    {"name": "Vsync", "id": "vsync", "components": [{"type": "Toggle", "isOn": false}]},
    {"name": "Master", "id": "master", "components": [{"type": "Slider", "minValue": 0, "maxValue": 1, "value": 0.5}]}]})";

// Loading is left to start() instead of SetUp(), so that each test can fill the store before the
// manager reads it.
class Settings : public ::testing::Test {
protected:
    // These values differ from the defaults of 60 frames and 1920x1080, so a test can tell an
    // applied default from a setting nobody touched.
    void SetUp() override {
        ASSERT_TRUE(tw.build(kPanel));
        Application::setTargetFrameRate(-1);
        Screen::setResolution(1280, 720, false);
    }
    // Walks the object list because the manager is still inactive and a search by name would miss
    // it. The mixer must be set before the object is switched on: activation loads the settings
    // and applies the volume at once, and the tests read the results without a step.
    GameSettingsManager* start() {
        SceneObject* o = nullptr;
        for (auto& each : tw.world().objects())
            if (each->name() == "Manager") o = each.get();
        auto* m = o->getComponent<GameSettingsManager>();
        m->masterMixer = mixer;
        o->setActive(true);
        return m;
    }
    template <class T> T* widget(const char* name) { return tw.get<T>(name); }
    test::TestWorld tw;
    std::shared_ptr<AudioMixer> mixer = testMixer();
};
}  // namespace

TEST(SettingsTables, FrameRatesResolutionsAndDecibels) {
    // An index outside the table, above or below, gives -1 instead of the nearest entry.
    const int fps[][2] = {{0, 60}, {1, 120}, {2, 230}, {3, 300}, {4, -1}, {-1, -1}};
    for (auto& c : fps) EXPECT_EQ(GameSettingsManager::frameRateOption(c[0]), c[1]) << c[0];

    const int res[][3] = {{0, 1920, 1080}, {1, 1920, 720}, {2, 854, 480}};
    for (auto& c : res) {
        int w = 0, h = 0;
        EXPECT_TRUE(GameSettingsManager::resolutionOption(c[0], w, h));
        EXPECT_EQ(w, c[1]);
        EXPECT_EQ(h, c[2]);
    }
    // A failed lookup must leave both outputs alone, so a caller can fill in a fallback first. 7
    // and 9 are there to show any write.
    int w = 7, h = 9;
    EXPECT_FALSE(GameSettingsManager::resolutionOption(3, w, h));
    EXPECT_EQ(w, 7);
    EXPECT_EQ(h, 9);

    // The level is 20 * log10(volume), so 0.5 gives about -6.02 dB and 0.1 gives -20 dB. It is
    // held at -80 dB from below: 0.00001 would come to -100, and 0 and negative values have no
    // logarithm at all.
    const float db[][2] = {{1, 0}, {0.5f, -6.0206f}, {0.1f, -20}, {0, -80}, {-1, -80}, {0.00001f, -80}};
    for (auto& c : db) EXPECT_NEAR(GameSettingsManager::volumeToDecibels(c[0]), c[1], 1e-3) << c[0];
    // By the plain formula -80 dB would still be a gain of 0.0001, so dbToGain() has to treat the
    // bottom level as exactly zero.
    EXPECT_EQ(AudioMixer::dbToGain(GameSettingsManager::volumeToDecibels(0)), 0) << "0 is silence";
}

TEST(SettingsTables, WarmUpPicksTheLevelThatFitsAndTheDisplayPicksTheResolution) {
    // Measured at Medium (0.7 of each side, shadows) against a 14 ms budget.
    struct Case {
        double ms;
        int want;
    } cases[] = {{40, 0}, {14.5, 0}, {12, 1}, {8, 1}, {6.5, 2}, {5, 3}, {0, 0}, {-1, 0}};
    // Level 1 is Medium, which draws 0.7 * 0.7 = 0.49 of the pixels. By pixel count, 6.5 ms there
    // is about 13.3 ms at full size, within the 14 ms budget, while 8 ms becomes about 16.3 ms and
    // stays at Medium. 14.5 ms is over the budget already and drops to 0. A time of zero or less
    // is no measurement and also gives the lowest level.
    for (auto& c : cases) EXPECT_EQ(GameSettingsManager::pickQuality(c.ms, 1, 14), c.want) << c.ms << " ms";
    // A level above the table counts as the highest one, 3.
    EXPECT_EQ(GameSettingsManager::pickQuality(10, 99, 14), GameSettingsManager::pickQuality(10, 3, 14)) << "clamped level";

    // The first entry that fits the display in both directions wins: 1920x800 is too low for 1080
    // lines but holds 720. 1280x720 is too narrow for either 1920 entry and gets 854x480. 800x600
    // gets it too, although 854 is wider than the display, because the smallest entry is the last
    // resort.
    const int displays[][3] = {{2560, 1440, 0}, {1920, 1080, 0}, {1920, 800, 1}, {1280, 720, 2}, {800, 600, 2}};
    for (auto& d : displays) EXPECT_EQ(GameSettingsManager::resolutionFor(d[0], d[1]), d[2]) << d[0] << "x" << d[1];
}

// With an empty store every index reads as 0, which means 60 frames, 1920x1080 and the lowest
// quality. The master volume is the exception and defaults to 1, since 0 would mean silence.
TEST_F(Settings, FirstStartIsWindowed1080pAt60AndNotSilent) {
    GameSettingsManager* m = start();
    EXPECT_EQ(Application::targetFrameRate(), 60);
    EXPECT_EQ(Screen::width(), 1920);
    EXPECT_EQ(Screen::height(), 1080);
    EXPECT_FALSE(Screen::fullScreen());
    EXPECT_EQ(Screen::vSync(), 0);
    EXPECT_EQ(QualitySettings::qualityLevel(), 0);
    EXPECT_EQ(m->masterVolume, 1);
    EXPECT_NEAR(mixerDb(*mixer, "Volume"), 0, 1e-4) << "a missing master volume is full volume";
    // The slider was built at 0.5, so a 1 here shows that loading also moves the widgets.
    EXPECT_EQ(widget<Slider>("Master")->value, 1);
    EXPECT_EQ(widget<Dropdown>("FPS")->value, 0);
    EXPECT_FALSE(widget<Toggle>("Full")->isOn);
}

TEST_F(Settings, StoredSettingsAreAppliedAndShown) {
    // The store holds drop-down indexes, not sizes or rates: 2 stands for 854x480, and the frame
    // rate index 1 below stands for 120.
    prefs().setInt("res", 2);
    prefs().setInt("fullScreen", 1);
    prefs().setInt("maxFrameRate", 1);
    prefs().setInt("vsync", 1);
    prefs().setInt("graphicsQuality", 3);
    prefs().setFloat("masterVolume", 0.25f);
    start();
    EXPECT_EQ(Application::targetFrameRate(), 120);
    EXPECT_EQ(Screen::width(), 854);
    EXPECT_EQ(Screen::height(), 480);
    EXPECT_TRUE(Screen::fullScreen());
    EXPECT_EQ(Screen::vSync(), 1);
    EXPECT_EQ(QualitySettings::qualityLevel(), 3);
    // 20 * log10(0.25) is about -12.04 dB.
    EXPECT_NEAR(mixerDb(*mixer, "Volume"), -12.041f, 1e-3);
    EXPECT_EQ(widget<Dropdown>("Res")->value, 2);
    EXPECT_EQ(widget<Dropdown>("Quality")->value, 3);
    EXPECT_TRUE(widget<Toggle>("Full")->isOn);
    EXPECT_TRUE(widget<Toggle>("Vsync")->isOn);
    EXPECT_EQ(widget<Slider>("Master")->value, 0.25f);
}

TEST_F(Settings, TamperedValuesAreBroughtIntoTheWidgetsRangeAndNeverWrittenBack) {
    // Unknown indexes read as the default; the volume is clamped to its slider.
    prefs().setInt("res", 5);
    prefs().setInt("maxFrameRate", 7);
    prefs().setInt("graphicsQuality", -3);
    // Only 1 counts as on. The 9 here and the 2 for vsync read as off, not as "anything but zero".
    prefs().setInt("fullScreen", 9);
    prefs().setInt("vsync", 2);
    prefs().setFloat("masterVolume", 1e30f);
    // 75 is neither the default nor a table entry, so the 60 below must come from the manager. It
    // also shows that the index 7 is corrected before the lookup: frameRateOption(7) would give
    // -1.
    Application::setTargetFrameRate(75);
    GameSettingsManager* m = start();
    EXPECT_EQ(Application::targetFrameRate(), 60);
    EXPECT_EQ(Screen::width(), 1920);
    EXPECT_FALSE(Screen::fullScreen());
    EXPECT_EQ(QualitySettings::qualityLevel(), 0);
    EXPECT_EQ(m->masterVolume, 1);
    EXPECT_EQ(widget<Dropdown>("FPS")->value, 0);
    // Saving writes the corrected fields over the bad entries. The reads below use -1 as their
    // fallback, so a key that was not written fails too.
    m->SaveSettings();
    for (const char* key : {"res", "maxFrameRate", "graphicsQuality", "fullScreen", "vsync"})
        EXPECT_EQ(prefs().getInt(key, -1), 0) << key;
    EXPECT_EQ(prefs().getFloat("masterVolume", -1), 1);

    // The lower end of the slider's range: -4 becomes 0, where 1e30 became 1 above.
    prefs().setFloat("masterVolume", -4);
    m->LoadSettings();
    EXPECT_EQ(m->masterVolume, 0);
}

TEST(SettingsBehaviours, TamperedSliderValuesStayWithinTheirSliders) {
    test::TestWorld tw;
    prefs().setFloat("FOVvalue", 1e30f);
    prefs().setFloat("mainVolume", 1e30f);
    // This slider's minimum is 0.0001 and not 0. The value is raised to it, which as a level is
    // exactly the -80 dB floor.
    prefs().setFloat("MusicVolume", -7);
    ASSERT_TRUE(tw.build(R"({"objects": [
        {"name": "Behaviours", "components": [{"type": "FOVscript", "Slider": {"ref": "fov"}},
            {"type": "VolumeController", "volumeSlider": {"ref": "main"}},
            {"type": "MusicManager", "slider": {"ref": "music"}, "parameterName": "MusicVolume"}]},
        {"name": "FOV", "id": "fov", "components": [{"type": "Slider", "minValue": 60, "maxValue": 110, "value": 80}]},
        {"name": "Main", "id": "main", "components": [{"type": "Slider", "minValue": 0, "maxValue": 1, "value": 0.5}]},
        {"name": "Music", "id": "music", "components": [{"type": "Slider", "minValue": 0.0001, "maxValue": 1, "value": 1}]}]})"));
    tw.step();
    EXPECT_EQ(tw.get<Slider>("FOV")->value, 110);
    // The corrected value has to go back into the store as well, because other readers take it
    // from there and not from the slider.
    EXPECT_EQ(prefs().getFloat("FOVvalue", 0), 110) << "what the camera reads next";
    EXPECT_EQ(AudioListener::volume(), 1);
    EXPECT_EQ(tw.get<Slider>("Music")->value, 0.0001f);
    EXPECT_EQ(prefs().getFloat("MusicVolume", 0), 0.0001f);
}

TEST_F(Settings, WidgetsChangeNothingButTheVolumeUntilSavedAndLoaded) {
    GameSettingsManager* m = start();
    // setValue() notifies the manager, which only notes the index in its field. The frame rate and
    // the resolution stay as loaded.
    widget<Dropdown>("FPS")->setValue(2);
    widget<Dropdown>("Res")->setValue(1);
    widget<Toggle>("Full")->setIsOn(true);
    EXPECT_EQ(m->maxFrameRate, 2);
    EXPECT_EQ(Application::targetFrameRate(), 60);
    EXPECT_EQ(Screen::height(), 1080);

    widget<Slider>("Master")->setValue(0);
    EXPECT_EQ(AudioMixer::dbToGain(mixerDb(*mixer, "Volume")), 0) << "the master volume applies at once";

    // Saving stores without applying, and LoadSettings() then applies what is stored. The order
    // matters: loading first would read the old entries and drop the changes made in the widgets.
    m->SaveSettings();
    EXPECT_EQ(Application::targetFrameRate(), 60);
    m->LoadSettings();
    EXPECT_EQ(Application::targetFrameRate(), 230);
    EXPECT_EQ(Screen::height(), 720);
    EXPECT_TRUE(Screen::fullScreen());

    // Kept for the next start.
    openPreferenceStores(tw.dataDir());
    EXPECT_EQ(prefs().getInt("maxFrameRate", -1), 2);
    EXPECT_EQ(prefs().getFloat("masterVolume", -1), 0);
}

// The reset values are not those of a first start: full screen instead of windowed, index 3 (300
// frames) instead of 0, and quality 2 instead of 0. The reset both applies and stores them, with
// no SaveSettings() call.
TEST_F(Settings, ResetIsFullScreen1080pFastestHighAndFullVolume) {
    prefs().setFloat("masterVolume", 0.1f);
    GameSettingsManager* m = start();
    m->ResetSettings();
    EXPECT_TRUE(Screen::fullScreen());
    EXPECT_EQ(Screen::width(), 1920);
    EXPECT_EQ(Screen::height(), 1080);
    EXPECT_EQ(Application::targetFrameRate(), 300);
    EXPECT_EQ(QualitySettings::qualityLevel(), 2);
    EXPECT_NEAR(mixerDb(*mixer, "Volume"), 0, 1e-4);
    EXPECT_EQ(prefs().getInt("maxFrameRate", -1), 3);
    EXPECT_EQ(prefs().getFloat("masterVolume", -1), 1);
}

TEST_F(Settings, ANewerManagerTakesOverTheMixer) {
    GameSettingsManager* first = start();
    ASSERT_TRUE(tw.build(R"({"name": "Second", "components": [{"type": "GameSettingsManager"}]})"));
    auto* second = tw.get<GameSettingsManager>("Second");
    second->masterMixer = mixer;
    // Set after the build but before the first step, which is when the new manager brings its
    // volume to the mixer.
    second->masterVolume = 0.5f;
    tw.step();
    tw.step();
    EXPECT_EQ(GameSettingsManager::instance.get(), second);
    EXPECT_EQ(tw.find("Manager"), nullptr) << first << " gave way";
    // The first manager left this mixer at 0 dB, so -6.02 dB, the level for 0.5, can only come
    // from the second.
    EXPECT_NEAR(mixerDb(*mixer, "Volume"), -6.0206f, 1e-3);
}

TEST(SettingsBehaviours, VolumeMusicBrightnessSensitivityAndFieldOfView) {
    test::TestWorld tw;
    auto mixer = testMixer();
    prefs().setFloat("MusicVolume", 0.5f);
    ASSERT_TRUE(tw.build(R"({"objects": [
        {"name": "Sliders", "components": [
            {"type": "VolumeController", "volumeSlider": {"ref": "main"}},
            {"type": "MusicManager", "slider": {"ref": "music"}, "parameterName": "MusicVolume"},
            {"type": "Brightness", "brightnessSlider": {"ref": "bright"}, "exposure": {"ref": "cam"}},
            {"type": "SliderController", "sensitivitySlider": {"ref": "sens"}},
            {"type": "FOVscript", "Slider": {"ref": "fov"}, "sliderText": {"ref": "fovText"}}]},
        {"name": "Main", "id": "main", "components": [{"type": "Slider", "minValue": 0, "maxValue": 1, "value": 0.8}]},
        {"name": "Music", "id": "music", "components": [{"type": "Slider", "minValue": 0, "maxValue": 1, "value": 0.5}]},
        {"name": "Bright", "id": "bright", "components": [{"type": "Slider", "minValue": 0, "maxValue": 2}]},
        {"name": "Sens", "id": "sens", "components": [{"type": "Slider", "minValue": 1, "maxValue": 20, "value": 7}]},
        {"name": "Fov", "id": "fov", "components": [{"type": "Slider", "minValue": 60, "maxValue": 110, "value": 80}]},
        {"name": "FovText", "id": "fovText", "components": [{"type": "Text"}]},
        {"name": "Camera", "id": "cam", "components": [{"type": "PostEffects"}]}]})"));
    // The mixer has to be in place before the first step, because MusicManager applies the stored
    // volume in that frame.
    tw.get<MusicManager>("Sliders")->audioMixer = mixer;
    tw.step();

    // Main volume: 5 is stored on a first start; the slider shows what it can.
    EXPECT_EQ(prefs().getFloat("mainVolume", 0), 5);
    // The stored 5 lies beyond the slider's maximum of 1. The slider and the listener get 1, while
    // the store keeps 5 until the volume is changed.
    EXPECT_EQ(tw.get<Slider>("Main")->value, 1);
    EXPECT_EQ(AudioListener::volume(), 1);
    tw.get<Slider>("Main")->setValue(0.3f);
    // ChangeVolume() takes no argument and reads the slider, so the slider has to be moved first.
    tw.get<VolumeController>("Sliders")->ChangeVolume();
    EXPECT_FLOAT_EQ(AudioListener::volume(), 0.3f);
    EXPECT_FLOAT_EQ(prefs().getFloat("mainVolume", 0), 0.3f);

    // Music: the stored value drives the mixer from the first frame, even unchanged.
    EXPECT_NEAR(mixerDb(*mixer, "MusicVolume"), -6.0206f, 1e-3);
    // Moving this slider works without a step: the mixer falls silent and the store gets a plain
    // 0, not the level in decibels.
    tw.get<Slider>("Music")->setValue(0);
    EXPECT_EQ(AudioMixer::dbToGain(mixerDb(*mixer, "MusicVolume")), 0);
    EXPECT_EQ(prefs().getFloat("MusicVolume", -1), 0);

    // Brightness 0 would be black: the exposure gets 0.05, the store keeps 0.
    auto* bright = tw.get<Brightness>("Sliders");
    bright->AdjustBrightness(0);
    EXPECT_FLOAT_EQ(tw.get<PostEffects>("Camera")->exposureKeyValue, 0.05f);
    EXPECT_EQ(prefs().getFloat("Brightness", -1), 0);
    // Above the lower limit the value passes through unchanged.
    bright->AdjustBrightness(1.4f);
    EXPECT_FLOAT_EQ(tw.get<PostEffects>("Camera")->exposureKeyValue, 1.4f);

    // Sensitivity: 7 stored on a first start (without a player in the menu).
    EXPECT_EQ(prefs().getFloat("currentSensitivity", 0), 7);
    tw.get<Slider>("Sens")->setValue(12);
    EXPECT_EQ(prefs().getFloat("currentSensitivity", 0), 12);

    // Field of view: 80 by default, kept and shown as plain text.
    EXPECT_EQ(prefs().getFloat("FOVvalue", 0), 80);
    // The label is refreshed during a frame, so a step is needed before its text is read.
    tw.step();
    EXPECT_EQ(tw.get<Text>("FovText")->text, "80");
    tw.get<Slider>("Fov")->setValue(72.5f);
    tw.step();
    EXPECT_EQ(prefs().getFloat("FOVvalue", 0), 72.5f);
    // The number is written without padding zeros: "72.5" here and "80" above.
    EXPECT_EQ(tw.get<Text>("FovText")->text, "72.5");

    // Saved as they change: a reopened store has them.
    openPreferenceStores(tw.dataDir());
    EXPECT_EQ(prefs().getFloat("FOVvalue", 0), 72.5f);
    EXPECT_EQ(prefs().getFloat("currentSensitivity", 0), 12);
}

TEST(SettingsBehaviours, SwitchesForScreenFrameCapAndTouchCompatibility) {
    test::TestWorld tw;
    ASSERT_TRUE(tw.build(R"({"name": "S", "components": [{"type": "ScreenManager"}, {"type": "FPSlimit"},
        {"type": "UICompatibility"}]})"));
    // Set after the build and before the first step, so the 60 below shows that FPSlimit sets its
    // cap in its first frame.
    Application::setTargetFrameRate(-1);
    tw.step();
    EXPECT_EQ(Application::targetFrameRate(), 60);
    tw.get<ScreenManager>("S")->SetFullscreen(true);
    EXPECT_TRUE(Screen::fullScreen());
    tw.get<ScreenManager>("S")->SetFullscreen(false);
    EXPECT_FALSE(Screen::fullScreen());
    tw.get<UICompatibility>("S")->SetCompatibility(true);
    EXPECT_TRUE(VirtualInput::uiCompatibility());
    // The switch is static. Turning it off again checks the way back and also leaves it off for
    // the tests that follow.
    tw.get<UICompatibility>("S")->SetCompatibility(false);
    EXPECT_FALSE(VirtualInput::uiCompatibility());
}

// coloured() needs only the three colours and its argument, so the counter is used here without a
// world.
TEST(FrameRateCounter, ColoursByThresholds) {
    GetGameInformation g;
    g.badValueColor = Color(1, 0, 0);
    g.intermediateValueColor = Color(1, 1, 0);
    g.appropriateValueColor = Color(0, 1, 0);
    struct Case {
        float fps;
        const char* expected;
    };
    // The limits are 15 and 45, and each belongs to the better colour. The colour is chosen from
    // the exact value and the text is rounded afterwards, so 14.9 shows as a red 15 while 15
    // itself is yellow, and 44.9 is a yellow 45.
    const Case cases[] = {{14.9f, "<color=#FF0000>15</color>"}, {15, "<color=#FFFF00>15</color>"},
                          {44.9f, "<color=#FFFF00>45</color>"}, {45, "<color=#00FF00>45</color>"},
                          {120.4f, "<color=#00FF00>120</color>"}};
    for (const Case& c : cases) EXPECT_EQ(g.coloured(c.fps), c.expected) << c.fps;
}

TEST(FrameRateCounter, RefreshesOnItsTimerAndKeepsTheExtremes) {
    test::TestWorld tw;
    ASSERT_TRUE(tw.build(R"({"objects": [
        {"name": "Counter", "components": [{"type": "GetGameInformation", "fpsRefreshRate": 0.1,
            "showMinimumFrameRate": true, "showMaximumFrameRate": true, "fpsObject": {"ref": "label"},
            "appropriateValueColor": [0, 1, 0, 1], "intermediateValueColor": [1, 1, 0, 1], "badValueColor": [1, 0, 0, 1]}]},
        {"name": "Label", "id": "label", "components": [{"type": "Text"}]}]})"));
    tw.advance(0.2f, 0.02f);
    // The first run has frames of 0.02 s, or 50 per second, and this one frames of 0.1 s, or 10
    // per second. Each slow frame is as long as the refresh period, so the last reading holds none
    // of the fast ones, while the maximum still remembers 50.
    tw.advance(0.3f, 0.1f);
    auto* g = tw.get<GetGameInformation>("Counter");
    EXPECT_NEAR(g->fps, 10, 0.01f);
    EXPECT_NEAR(g->maxFps, 50, 0.01f);
    EXPECT_NEAR(g->minFps, 10, 0.01f);
    // Each number is coloured by its own value: 10 is below 15 and red on both lines, and the
    // maximum of 50 is green.
    EXPECT_EQ(tw.get<Text>("Label")->text,
              "Current FPS: <color=#FF0000>10</color>\nMin FPS: <color=#FF0000>10</color>\nMax FPS: "
              "<color=#00FF00>50</color>");
}

// Switching the display off must not leave an unused label on the screen, so the counter takes
// away the object that fpsObject refers to.
TEST(FrameRateCounter, HiddenCounterRemovesItsLabel) {
    test::TestWorld tw;
    ASSERT_TRUE(tw.build(R"({"objects": [
        {"name": "Counter", "components": [{"type": "GetGameInformation", "showFPS": false, "fpsObject": {"ref": "label"}}]},
        {"name": "Label", "id": "label", "components": [{"type": "Text"}]}]})"));
    tw.step();
    tw.step();
    EXPECT_EQ(tw.find("Label"), nullptr);
}
