/*
 * Presses the main menu's buttons by calling their methods and checks what shows, loads or opens,
 * and when. Each menu test builds a small scene from JSON, runs one frame, then moves simulated
 * time to just before and just past the expected delay. Panels, scene loads and the quit request
 * are read from the world, while publisher pages and opened addresses come from static functions.
 * The last test needs no menu: it points the global asset directory at a links file of its own and
 * restores it at the end.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <functional>

#include "engine/platform/Application.h"
#include "engine/prefs/PreferenceStore.h"
#include "game/sdk/GameEntry.h"
#include "game/sdk/SdkCanvas.h"
#include "game/shell/ExternalLinks.h"
#include "game/shell/MenuController.h"
#include "tests/game/shell/ShellTestSupport.h"
#include "tests/support/TestWorld.h"

using namespace engine;
using shelltest::activeScene;
using shelltest::shown;

namespace {
// Both panels start inactive while the title and the button panel show, which is the state
// BackButton() has to bring back.
const char* kMenu = R"({"objects": [
    {"name": "Menu UI", "components": [{"type": "MenuController", "Settings": {"ref": "settings"},
        "Controls": {"ref": "controls"}, "Menu": {"ref": "menu"}, "TITLE": {"ref": "title"},
        "youtubeUrl": "https://example.com/videos"}]},
    {"name": "TITLE", "id": "title"},
    {"name": "Menu", "id": "menu"},
    {"name": "Settings", "id": "settings", "active": false},
    {"name": "Controls", "id": "controls", "active": false}]})";

class Menu : public ::testing::Test {
protected:
    // The Intro scene is written first so that a later load by name finds it. The step gives the
    // components their first frame before a test presses a button.
    void SetUp() override {
        assets.scene("Intro", R"({"name": "Card"})");
        tw = std::make_unique<test::TestWorld>();
        ASSERT_TRUE(tw->build(kMenu));
        tw->step(0.02f);
        menu = tw->get<MenuController>("Menu UI");
    }
    bool on(const char* path) { return shown(tw->world(), path); }
    // Members are destroyed in reverse order, so the world goes before the scratch assets it loads
    // from.
    shelltest::ScratchAssets assets;
    std::unique_ptr<test::TestWorld> tw;
    MenuController* menu = nullptr;
};
}  // namespace

TEST_F(Menu, EachButtonHidesTheTitleAtOnceAndActsAfterItsDelay) {
    struct Case {
        void (MenuController::*press)();
        const char* shownAfter;
        const char* hiddenAfter;
    };
    const Case cases[] = {
        {&MenuController::SettingsButton, "Settings", "Menu"},
        {&MenuController::ControlsButton, "Controls", "Menu"},
    };
    // Both cases run in one world. The Back part must restore the title and the button panel, or
    // the second case would start from the wrong state.
    for (const Case& c : cases) {
        std::invoke(c.press, menu);  // GCC 12's vptr sanitizer misreads `(menu->*c.press)()`
        EXPECT_FALSE(on("TITLE"));
        // The delay is bracketed: 2.9 s must be too early and 2.9 + 0.2 = 3.1 s late enough, which
        // leaves five frames of 0.02 s on each side of 3 s.
        tw->advance(2.9f, 0.02f);
        EXPECT_FALSE(on(c.shownAfter)) << c.shownAfter << " waits 3 s";
        EXPECT_TRUE(on(c.hiddenAfter));
        tw->advance(0.2f, 0.02f);
        EXPECT_TRUE(on(c.shownAfter));
        EXPECT_FALSE(on(c.hiddenAfter));

        // Back: the title at once, the button panel after 1 s; both panels closed.
        menu->BackButton();
        EXPECT_TRUE(on("TITLE"));
        tw->advance(0.9f, 0.02f);
        EXPECT_FALSE(on("Menu"));
        tw->advance(0.2f, 0.02f);
        EXPECT_TRUE(on("Menu"));
        EXPECT_FALSE(on("Settings"));
        EXPECT_FALSE(on("Controls"));
    }
}

TEST_F(Menu, NewGameLoadsTheIntroAfterThreeSeconds) {
    menu->NewGameButton();
    tw->advance(2.9f, 0.02f);
    EXPECT_NE(activeScene(tw->world()), "Intro");
    tw->advance(0.2f, 0.02f);
    EXPECT_EQ(activeScene(tw->world()), "Intro");
}

TEST_F(Menu, QuitWaitsThreeSeconds) {
    menu->QuitGameButton();
    tw->advance(2.9f, 0.02f);
    EXPECT_FALSE(tw->world().quitRequested());
    tw->advance(0.2f, 0.02f);
    EXPECT_TRUE(tw->world().quitRequested());
}

TEST_F(Menu, ButtonsAreNotLockedSoASecondPressActsTwice) {
    menu->SettingsButton();
    tw->advance(1, 0.02f);
    menu->SettingsButton();
    // The clock is now at 3.1 s. The press at 0 s was due at 3 s and has acted; the one at 1 s is
    // due at 4 s.
    tw->advance(2.1f, 0.02f);
    ASSERT_TRUE(on("Settings"));
    // Put the panels back by hand: the second routine, still waiting, opens settings again.
    tw->find("Settings")->setActive(false);
    // Reached through the controller's reference because the first routine has hidden this panel,
    // and a search by name passes over inactive objects.
    menu->Menu->setActive(true);
    tw->advance(1, 0.02f);
    EXPECT_TRUE(on("Settings"));
    EXPECT_FALSE(on("Menu"));
}

TEST_F(Menu, AMissingPanelStopsTheRoutineThere) {
    // The routine opens Settings before it hides Menu, so without Settings it ends with the button
    // panel still up.
    menu->Settings.reset();
    menu->SettingsButton();
    tw->advance(3.5f, 0.02f);
    EXPECT_TRUE(tw->log().contains("Settings is not set"));
    EXPECT_TRUE(on("Menu")) << "the step after the missing one did not run";
}

TEST_F(Menu, PublisherAndExternalLinks) {
    int pages = AdComponent::pagesShown();
    menu->OnClickYinsi();
    EXPECT_EQ(AdComponent::lastPage(), "PrivacyPolicy");
    menu->OnClickKefu();
    EXPECT_EQ(AdComponent::lastPage(), "ContactCustomerService");
    menu->OnClickmore();
    EXPECT_EQ(AdComponent::lastPage(), "MoreWonderful");
    EXPECT_EQ(AdComponent::pagesShown(), pages + 3);
    // This button opens no page: the count stays at the three from above.
    menu->OnClickAdd();
    EXPECT_EQ(AdComponent::pagesShown(), pages + 3);

    menu->Youtube();
    EXPECT_EQ(Application::lastOpenedUrl(), "https://example.com/videos");
    menu->Twitter();  // no address in this menu: the shipped one
    EXPECT_EQ(Application::lastOpenedUrl(), ExternalLinks::url("news"));
    // Searching backwards from position 0 can only match at the very start, so this is a prefix
    // test.
    EXPECT_EQ(ExternalLinks::url("news").rfind("https://", 0), 0u);
}

TEST_F(Menu, DeletingAllDataWipesTheStoreButNotTheConsent) {
    prefs().setInt("Ending3Achieved", 1);
    prefs().setFloat("masterVolume", 0.4f);
    // The consent lives in sdkSettings(), a store apart from prefs(), which is why wiping the
    // preferences leaves it in place.
    sdkSettings().setBool("Agree", true);
    menu->DeleteAllPreferenceData();
    EXPECT_FALSE(prefs().hasKey("Ending3Achieved"));
    EXPECT_FALSE(prefs().hasKey("masterVolume"));
    EXPECT_TRUE(sdkSettings().getBool("Agree", false));
    EXPECT_TRUE(tw->log().contains("All preference data deleted."));
    // Saved: a reopened store is empty too.
    openPreferenceStores(tw->dataDir());
    EXPECT_FALSE(prefs().hasKey("Ending3Achieved"));
}

TEST(ExternalLinksFile, BadEntriesAreNamed) {
    test::TestWorld tw;
    const auto dir = tw.dataDir() / "assets";
    std::filesystem::create_directories(dir);
    // The temporary stream closes at the end of the statement, so the text is on disk before url()
    // reads it.
    std::ofstream(dir / "links.json") << R"({"videos": 7, "news": "https://example.org/news"})";
    const auto previous = assetsDir();
    setAssetsDir(dir);
    EXPECT_EQ(ExternalLinks::url("news"), "https://example.org/news");
    // A value of the wrong type gives an empty address and a log line naming its key, while the
    // valid entry beside it still works.
    EXPECT_EQ(ExternalLinks::url("videos"), "");
    EXPECT_TRUE(tw.log().contains("links.json: videos: expected an address"));
    EXPECT_EQ(ExternalLinks::url("gallery"), "");
    // Nothing is told to reload after this rewrite, so url() has to notice the new content by
    // itself.
    std::ofstream(dir / "links.json") << "not json";
    EXPECT_EQ(ExternalLinks::url("news"), "");
    EXPECT_TRUE(tw.log().contains("links.json: not a JSON object"));
    setAssetsDir(previous);
}
