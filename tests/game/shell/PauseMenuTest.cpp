/*
 * Checks that pausing stops the game and that each way out of the pause starts it again.
 * TogglePause() changes the paused flag and the HUD within the call, while the time scale and the
 * menu panel are read only after a further step. The panel then fades through its CanvasGroup on
 * real time, since scaled time stands still. The paused flag, the current instance and the time
 * scale are static, so they are not tied to one scene. The last test adds an advertisement that
 * keeps the game paused until it closes.
 */
#include <gtest/gtest.h>

#include "engine/core/Time.h"
#include "engine/input/Input.h"
#include "engine/ui/Canvas.h"
#include "game/player/PlayerStats.h"
#include "game/sdk/GameEntry.h"
#include "game/sdk/SdkCanvas.h"
#include "game/shell/PauseMenu.h"
#include "tests/game/shell/ShellTestSupport.h"
#include "tests/support/TestWorld.h"

using namespace engine;
using shelltest::activeScene;
using shelltest::shown;

namespace {
// Main starts inactive and the other four panels active, the reverse of what Escape must leave, so
// the Escape test cannot pass by doing nothing. A fadeSpeed of 2 makes a full fade last half a
// second.
const char* kLevel = R"({"objects": [
    {"name": "Pause", "components": [{"type": "PauseMenu", "playerUI": {"ref": "hud"}, "Weapons": {"ref": "weapons"},
        "disablePlayerUIWhilePaused": true, "disableWeapons": false, "stats": {"ref": "player"},
        "menu": {"ref": "panel"}, "fadeSpeed": 2, "options": {"ref": "options"}, "Controls": {"ref": "controls"},
        "main": {"ref": "main"}, "QuitMenu": {"ref": "quit"}, "MenuMenu": {"ref": "menuMenu"}}]},
    {"name": "Panel", "id": "panel", "components": [{"type": "CanvasGroup"}], "children": [
        {"name": "Main", "id": "main", "active": false},
        {"name": "Options", "id": "options"},
        {"name": "Controls", "id": "controls"},
        {"name": "QuitMenu", "id": "quit"},
        {"name": "MenuMenu", "id": "menuMenu"}]},
    {"name": "HUD", "id": "hud"},
    {"name": "Weapons", "id": "weapons"},
    {"name": "Player", "id": "player", "components": [{"type": "PlayerStats", "maxHealth": 100}]}]})";

class Pause : public ::testing::Test {
protected:
    void SetUp() override {
        assets.scene("MainMenu", R"({"name": "Menu"})");
        assets.scene("Level1", kLevel);
        tw = std::make_unique<test::TestWorld>();
        ASSERT_TRUE(tw->loadScene("Level1"));
        tw->step(0.02f);
        pause = tw->get<PauseMenu>("Pause");
        stats = tw->get<holvane::PlayerStats>("Player");
        // Taken from the component's own reference: the step above has already hidden Panel, and a
        // search by name passes over inactive objects.
        group = tw->world().find("Pause")->getComponent<PauseMenu>()->menu.get();
    }
    bool on(const char* path) { return shown(tw->world(), path); }
    shelltest::ScratchAssets assets;
    std::unique_ptr<test::TestWorld> tw;
    PauseMenu* pause = nullptr;
    holvane::PlayerStats* stats = nullptr;
    CanvasGroup* group = nullptr;
};
}  // namespace

TEST_F(Pause, StartsRunningWithTheMenuHidden) {
    EXPECT_EQ(PauseMenu::Instance.get(), pause);
    EXPECT_FALSE(PauseMenu::isPaused);
    EXPECT_FALSE(on("Panel"));
    EXPECT_EQ(group->alpha, 0);
}

TEST_F(Pause, PausingStopsTimeTakesControlAndFadesTheMenuInOnRealTime) {
    pause->TogglePause();
    EXPECT_TRUE(PauseMenu::isPaused);
    EXPECT_FALSE(on("HUD"));
    EXPECT_TRUE(on("Weapons")) << "weapons stay: disableWeapons is off";
    tw->step(0.02f);
    EXPECT_EQ(Time::timeScale(), 0);
    EXPECT_FALSE(stats->controllable);
    EXPECT_TRUE(on("Panel"));
    // Scaled frame time is 0 from here on; the fade still goes on.
    tw->advance(0.24f, 0.02f);
    // One step of 0.02 s and then 0.24 s make 0.26 s of real time; times the fadeSpeed of 2 that
    // is 0.52.
    EXPECT_NEAR(group->alpha, 0.52f, 0.01f);
    tw->advance(1, 0.02f);
    // Another second would add 2, so the alpha has to stop at exactly 1.
    EXPECT_EQ(group->alpha, 1);

    pause->TogglePause();
    EXPECT_FALSE(PauseMenu::isPaused);
    EXPECT_TRUE(stats->controllable);
    EXPECT_TRUE(on("HUD"));
    tw->step(0.02f);
    EXPECT_EQ(Time::timeScale(), 1);
    // Fading out from 1 at speed 2 takes 0.5 s; 0.62 s have passed since the toggle, so the panel
    // is hidden by now.
    tw->advance(0.6f, 0.02f);
    EXPECT_FALSE(on("Panel")) << "faded out, then hidden";
}

TEST_F(Pause, UnPauseGivesEverythingBack) {
    pause->TogglePause();
    tw->advance(0.1f, 0.02f);
    pause->UnPause();
    EXPECT_FALSE(PauseMenu::isPaused);
    // No step comes between the call and this line: UnPause() sets the time scale itself, without
    // waiting for a frame.
    EXPECT_EQ(Time::timeScale(), 1);
    EXPECT_TRUE(stats->controllable);
    EXPECT_TRUE(on("HUD"));
}

TEST_F(Pause, EscapeGoesBackToTheTopPanel) {
    InputSystem::of(tw->world()).tapKey(Key::Escape);
    tw->step(0.02f);
    // activeSelf() reads the panel's own switch. The game is not paused here, so the parent Panel
    // is hidden whatever Escape does.
    EXPECT_TRUE(pause->main->activeSelf());
    for (auto* ref : {&pause->options, &pause->Controls, &pause->QuitMenu, &pause->MenuMenu})
        EXPECT_FALSE((*ref)->activeSelf());
}

// The time scale outlives the scene. Left at 0, it would freeze the main menu's three-second
// routines.
TEST_F(Pause, LeavingForTheMenuRestoresTheClock) {
    pause->TogglePause();
    tw->advance(0.5f, 0.02f);
    ASSERT_EQ(Time::timeScale(), 0);
    pause->MainMenu();
    tw->step(0.02f);
    EXPECT_EQ(activeScene(tw->world()), "MainMenu");
    EXPECT_EQ(Time::timeScale(), 1) << "the menu's delays must run";
}

// The first instance wins and the newcomer removes itself, the opposite of GameSettingsManager,
// where the newer one takes over.
TEST_F(Pause, ASecondPauseMenuGivesWay) {
    ASSERT_TRUE(tw->build(R"({"name": "Pause 2", "components": [{"type": "PauseMenu"}]})"));
    tw->step(0.02f);
    EXPECT_EQ(PauseMenu::Instance.get(), pause);
    EXPECT_EQ(tw->get<PauseMenu>("Pause 2"), nullptr);
}

TEST(PauseWithAdvertisement, TheGameStaysPausedUntilTheInterstitialIsClosed) {
    // Advertisement state is static, so it is reset before this test builds its world.
    sdk::resetStandIn();
    shelltest::ScratchAssets assets;
    assets.scene("Level1", R"({"objects": [
        {"name": "Pause", "components": [{"type": "PauseMenu", "menu": {"ref": "panel"}, "fadeSpeed": 4,
            "main": {"ref": "main"}, "options": {"ref": "options"}}]},
        {"name": "Panel", "id": "panel", "components": [{"type": "CanvasGroup"}, {"type": "ShowAdSrc"}], "children": [
            {"name": "Main", "id": "main"}, {"name": "Options", "id": "options", "active": false}]}]})");
    test::TestWorld tw;
    ASSERT_TRUE(tw.loadScene("Level1"));
    tw.step(0.02f);
    auto* pause = tw.get<PauseMenu>("Pause");
    pause->TogglePause();
    tw.step(0.02f);
    ASSERT_TRUE(AdComponent::interstitialShowing()) << "the pause panel opens one";
    // Read once the clock has stopped. Frames with a time scale of 0 add nothing, so the later
    // comparison can be exact.
    const double pausedAt = tw.world().clock().time;

    // The pause key and the panel's buttons do nothing while it is up; the clock stays stopped.
    pause->TogglePause();
    pause->UnPause();
    // Switched on by hand as a marker: if Escape reached the pause menu, it would go back to Main
    // and switch this panel off.
    pause->options->setActive(true);
    InputSystem::of(tw.world()).tapKey(Key::Escape);
    // Ends half a second before the advertisement closes; the 0.6 s further down then passes that
    // point by 0.1 s. Its timer must run on real time, as the scale is 0.
    tw.advance(AdComponent::interstitialSeconds - 0.5f, 0.02f);
    EXPECT_TRUE(PauseMenu::isPaused);
    EXPECT_EQ(Time::timeScale(), 0);
    EXPECT_EQ(tw.world().clock().time, pausedAt) << "no game time passed under the advertisement";
    EXPECT_TRUE(pause->options->activeSelf()) << "Escape went to the advertisement";

    tw.advance(0.6f, 0.02f);  // it closes itself
    ASSERT_FALSE(AdComponent::interstitialShowing());
    // The same call that was ignored above works again now that the advertisement is gone.
    pause->TogglePause();
    tw.step(0.02f);
    EXPECT_FALSE(PauseMenu::isPaused);
    EXPECT_EQ(Time::timeScale(), 1);
}
