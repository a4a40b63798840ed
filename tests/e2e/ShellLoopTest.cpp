// The whole shell loop as a new player meets it, from a clean data folder: consent,
// splash, menu (settings changed and saved), new game, intro, the day shift played through
// to the night, the staff exit's ending, credits, and the menu again with that ending's indicator lit; then a restart
// that keeps the settings and skips the consent.
#include <gtest/gtest.h>

#include "engine/input/Input.h"
#include "engine/platform/Application.h"
#include "engine/prefs/PreferenceStore.h"
#include "engine/ui/Dropdown.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Slider.h"
#include "engine/ui/UiSystem.h"
#include "game/sdk/GameEntry.h"
#include "game/sdk/SdkCanvas.h"
#include "game/shell/GameSettingsManager.h"
#include "game/story/EndingsContoller.h"
#include "game/interaction/InteractManager.h"
#include "tests/e2e/PlayerWalk.h"
#include "tests/support/TestWorld.h"

using namespace engine;

namespace {
class ShellLoop : public e2e::PlayerWalk {
protected:
    World& w() { return tw.world(); }

    // A left click in the middle of a widget, as the mouse would make it.
    void click(const char* path) {
        SceneObject* o = w().find(path);
        ASSERT_NE(o, nullptr) << path << " is not on screen";
        UiSystem::of(w()).layout();
        auto* rt = o->getComponent<RectTransform>();
        ASSERT_NE(rt, nullptr) << path;
        clickAt(rt->rect().center());
    }
    void clickAt(Vector2 p) {
        auto& input = InputSystem::of(w());
        auto event = [&](InputEvent::Type type) {
            InputEvent e;
            e.type = type;
            e.position = p;
            input.feed(e);
        };
        event(InputEvent::Type::MouseMove);
        event(InputEvent::Type::MouseDown);
        tw.step(0.02f);
        event(InputEvent::Type::MouseUp);
        tw.step(0.02f);
    }
    // A click on a slider's track at `at` (0 left .. 1 right).
    void slide(const char* path, float at) {
        auto* slider = w().find(path)->getComponent<Slider>();
        ASSERT_NE(slider, nullptr) << path;
        UiSystem::of(w()).layout();
        Rect r = slider->handleRect->transform().parent()->sceneObject().getComponent<RectTransform>()->rect();
        clickAt({r.x + at * r.width, r.center().y});
    }
    // Opens a drop-down with a click and clicks its `item`th line.
    void choose(const char* path, int item) {
        ASSERT_NO_FATAL_FAILURE(click(path));
        auto* d = w().find(path)->getComponent<Dropdown>();
        ASSERT_TRUE(d->expanded()) << path << " did not open";
        clickAt(d->itemRect(item).center());
    }
    void run(float seconds) { tw.advance(seconds, 0.02f); }
};
}  // namespace

TEST_F(ShellLoop, FromConsentThroughAnEndingBackToTheMenu) {
    sdk::resetStandIn();
    Screen::setResolution(1280, 720, false);  // the slide pad where a finger finds it
    ASSERT_TRUE(tw.loadScene("Consent"));
    tw.step(0.02f);
    ASSERT_TRUE(shown("Start UI/AgreeForm"));
    EXPECT_FALSE(shown("Start UI/SplashForm"));

    // Consent, then the 3 s splash, the boot scene and the menu.
    click("Start UI/AgreeForm/Panel/Agree");
    ASSERT_TRUE(shown("Start UI/SplashForm")) << "the agree button was clicked";
    run(2.8f);
    EXPECT_EQ(scene(), "Consent");
    run(0.4f);
    EXPECT_EQ(scene(), "MainMenu");
    tw.step(0.02f);
    EXPECT_FALSE(GameEntry::Antiaddiction->loadingPanelShown()) << "the menu hid the SDK's loading panel";
    for (int e = 1; e <= 6; ++e)
        EXPECT_FALSE(shown(("Menu UI/Menu/Endings/Ending " + std::to_string(e) + "/Reached").c_str()));

    // Settings: a quieter master volume and 120 fps, saved; back to the buttons.
    click("Menu UI/Menu/Settings");
    EXPECT_FALSE(shown("Menu UI/TITLE"));
    run(3.1f);
    ASSERT_TRUE(shown("Menu UI/Settings"));
    auto* master = w().find("Menu UI/Settings/Panel/Master volume/Slider")->getComponent<Slider>();
    EXPECT_EQ(master->value, 1) << "a first start is not silent";
    slide("Menu UI/Settings/Panel/Master volume/Slider", 0.4f);
    EXPECT_NEAR(master->value, 0.4f, 0.01f);
    choose("Menu UI/Settings/Panel/Frame rate/Dropdown", 1);
    click("Menu UI/Settings/Panel/Buttons/Save");
    click("Menu UI/Settings/Panel/Buttons/Back");
    run(1.1f);
    ASSERT_TRUE(shown("Menu UI/Menu"));

    // New game: 3 s, the intro, 23 s, the day shift.
    click("Menu UI/Menu/New game");
    run(3.1f);
    EXPECT_EQ(scene(), "Intro");
    run(22.8f);
    EXPECT_EQ(scene(), "Intro");
    run(0.4f);
    EXPECT_EQ(scene(), "Level0");

    // The day shift on foot, the night, and out through the staff exit: the ending's text
    // 8 s after the exit is used, the credits at 18 s, the menu 3.5 s later.
    tw.step(0.02f);
    ASSERT_NO_FATAL_FAILURE(attach());
    tw.advance(0.3f, 0.02f);
    ASSERT_NO_FATAL_FAILURE(playTheDayShift());
    ASSERT_TRUE(route({{0, 7.5f}, {4.6f, 7.5f}, {7.3f, 7.5f}}));
    // The exit's panel through the interaction prompt: E held until its hold bar fills.
    Vector3 exitButton = tw.find("Other endings/Staff exit/Exit button")->transform().position();
    ASSERT_TRUE(face(bearing(exitButton.x, exitButton.z)));
    auto* im = tw.world().findWithTag("Player")->getComponent<holvane::InteractManager>();
    key(Key::E, true);
    for (int i = 0; i < 100 && !im->alreadyInteracted; ++i) run(0.02f);
    key(Key::E, false);
    ASSERT_TRUE(im->alreadyInteracted) << "the exit's prompt was not used";
    run(8.1f);
    EXPECT_TRUE(shown("Level UI/GoHomeEndingText"));
    run(10.1f);
    EXPECT_EQ(scene(), "Credits");
    run(3.6f);
    EXPECT_EQ(scene(), "MainMenu");
    tw.step(0.02f);
    EXPECT_TRUE(shown("Menu UI/Menu/Endings/Ending 1/Reached"));
    EXPECT_FALSE(shown("Menu UI/Menu/Endings/Ending 2/Reached"));
    EXPECT_EQ(Application::targetFrameRate(), 120);

    // A restart: the stores from disk, no consent panel, the settings kept.
    openPreferenceStores(tw.dataDir());
    ASSERT_TRUE(tw.loadScene("Consent"));
    tw.step(0.02f);
    EXPECT_FALSE(shown("Start UI/AgreeForm"));
    run(3.3f);
    ASSERT_EQ(scene(), "MainMenu");
    tw.step(0.02f);
    // The settings panel is closed: its widgets are read through the manager.
    GameSettingsManager* settings = GameSettingsManager::instance.get();
    ASSERT_NE(settings, nullptr);
    EXPECT_NEAR(settings->masterVolume, 0.4f, 0.01f);
    EXPECT_FLOAT_EQ(settings->masterVolumeSlider->value, settings->masterVolume);
    EXPECT_EQ(settings->frameRateDropdown->value, 1);
    EXPECT_TRUE(shown("Menu UI/Menu/Endings/Ending 1/Reached"));
}

