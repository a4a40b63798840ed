// The app's lifecycle in a scripted run: a script sends the game to the background and back,
// as a phone's system does, so a headless run can check the pause, the commit and the return.
#include <gtest/gtest.h>

#include <nlohmann/json.hpp>

#include "engine/core/Time.h"
#include "engine/input/InputEvent.h"
#include "engine/input/ScriptInput.h"
#include "engine/platform/Application.h"
#include "engine/prefs/PreferenceStore.h"
#include "engine/scene/Script.h"
#include "engine/ui/Canvas.h"
#include "game/interaction/UIEvents.h"
#include "game/player/InputManager.h"
#include "game/shell/PauseMenu.h"
#include "tests/support/TestWorld.h"

using namespace engine;

TEST(LifecycleScript, BackgroundPausesAndCommitsForegroundResumesUnderThePauseMenu) {
    holvane::InputManager::resetClassValues();
    holvane::UIEvents::clearAll();
    test::TestWorld tw;
    ASSERT_TRUE(tw.loadScene("Level0"));
    Script script;
    std::string error;
    ASSERT_TRUE(script.parse(R"([{"frame": 30, "app": "background"}, {"frame": 60, "app": "foreground"},
                                 {"frame": 70, "app": "lowMemory"}])",
                             "lifecycle", error))
        << error;
    double time = 0;
    std::uint64_t frame = 0;
    auto play = [&](int frames) {
        for (int i = 0; i < frames; ++i, ++frame, time += 0.02) {
            script.apply(tw.world(), time, frame);
            tw.step(0.02f);
        }
    };
    play(20);
    ASSERT_FALSE(PauseMenu::isPaused);
    // Changed and not yet committed: a second reader of the store does not see them.
    prefs().setFloat("masterVolume", 0.25f);
    prefs().setString("CurrentScene", "Level0");
    auto onDisk = [&] { return std::make_unique<PreferenceStore>(prefs().file()); };
    EXPECT_FALSE(onDisk()->hasKey("masterVolume"));

    play(11);
    EXPECT_TRUE(Application::inBackground());
    EXPECT_TRUE(tw.log().contains("Application: in the background; settings and progress committed"));
    {
        auto disk = onDisk();
        EXPECT_FLOAT_EQ(disk->getFloat("masterVolume"), 0.25f);
        EXPECT_EQ(disk->getString("CurrentScene"), "Level0");
    }
    EXPECT_TRUE(PauseMenu::isPaused);
    play(10);
    EXPECT_EQ(Time::timeScale(), 0.f);

    play(40);
    EXPECT_FALSE(Application::inBackground());
    EXPECT_TRUE(tw.log().contains("Application: back in the foreground"));
    EXPECT_TRUE(tw.log().contains("Application: low memory; cached assets and navigation bakes dropped"));
    EXPECT_TRUE(PauseMenu::isPaused) << "back under the pause menu";
    ASSERT_TRUE(PauseMenu::Instance && PauseMenu::Instance->menu);
    EXPECT_TRUE(PauseMenu::Instance->menu->sceneObject().activeInHierarchy());
    EXPECT_TRUE(script.finished());

    // What a recorded phone session writes for these events replays as the same events.
    for (auto [type, name] : {std::pair{InputEvent::Type::AppBackground, "background"},
                              std::pair{InputEvent::Type::AppForeground, "foreground"},
                              std::pair{InputEvent::Type::AppLowMemory, "lowMemory"}}) {
        InputEvent e;
        e.type = type;
        EXPECT_EQ(input::scriptEventFor(e), nlohmann::json({{"app", name}}));
    }

    PauseMenu::isPaused = false;
    Time::setTimeScale(1);
    holvane::InputManager::resetClassValues();
}
