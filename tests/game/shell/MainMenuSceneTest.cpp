// The shipped main menu, played with the mouse: what its data buttons leave in the store.
#include <gtest/gtest.h>

#include <sys/wait.h>
#include <unistd.h>

#include "engine/platform/Application.h"
#include "engine/prefs/PreferenceStore.h"
#include "engine/ui/Dropdown.h"
#include "engine/ui/Slider.h"
#include "game/shell/ExternalLinks.h"
#include "tests/game/shell/ShellTestSupport.h"
#include "tests/support/TestWorld.h"

using namespace engine;
using shelltest::click;
using shelltest::shown;

namespace {
// Serves as the root for widget() and is also tested itself to see whether the panel is open.
constexpr const char* kSettings = "Menu UI/Settings/Panel";

class MainMenuScene : public ::testing::Test {
protected:
    // Seeds values that differ from the defaults, such as 0.3 for a master volume of 1, so that a
    // reset is visible. This comes before the scene is loaded, which is when the menu gets to read
    // them.
    void SetUp() override {
        for (const char* key : {"Ending1Achieved", "Ending4Achieved"}) prefs().setInt(key, 1);
        prefs().setFloat("masterVolume", 0.3f);
        prefs().setFloat("FOVvalue", 100);
        prefs().setFloat("MusicVolume", 0.2f);
        prefs().setInt("res", 2);
        prefs().setInt("maxFrameRate", 1);
        // The endings must be on disk before the crash test starts; otherwise their absence
        // afterwards would prove nothing.
        ASSERT_TRUE(prefs().save());
        ASSERT_TRUE(tw.loadScene("MainMenu"));
        tw.frames(3, 0.02f);
    }
    bool on(const std::string& path) { return shown(tw.world(), path); }
    std::string indicator(int e) { return "Menu UI/Menu/Endings/Ending " + std::to_string(e) + "/Reached"; }
    template <class T> T* widget(const std::string& path) { return tw.get<T>(std::string(kSettings) + "/" + path); }

    test::TestWorld tw;
};
}  // namespace

TEST_F(MainMenuScene, ClearingTheEndingsSurvivesACrashRightAfter) {
    ASSERT_TRUE(on(indicator(1)));
    ASSERT_TRUE(on(indicator(4)));
    // The child clicks in its own copy of the process. The parent's memory stays as it was, so the
    // parent can learn of the change only from the disk.
    pid_t pid = fork();
    if (pid == 0) {
        click(tw, "Menu UI/Menu/Endings/Clear endings");
        // _exit skips destructors and exit handlers, which might still have written the store.
        // Code 0 reports that the indicator disappeared.
        _exit(on(indicator(1)) ? 1 : 0);  // no save, no close: the process dies here
    }
    int status = 0;
    ASSERT_EQ(waitpid(pid, &status, 0), pid);
    ASSERT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0) << "the click hid the indicators";
    openPreferenceStores(tw.dataDir());  // what the next start reads from disk
    EXPECT_FALSE(prefs().hasKey("Ending1Achieved"));
    EXPECT_FALSE(prefs().hasKey("Ending4Achieved"));
}

TEST_F(MainMenuScene, DeletingAllDataShowsDefaultsAndTheNextSaveKeepsThem) {
    click(tw, "Menu UI/Menu/Settings");
    tw.advance(3.1f, 0.02f);
    ASSERT_TRUE(on(kSettings));
    // Confirms that the seeded values reached the widgets, so the defaults seen after deleting are
    // a real change.
    ASSERT_EQ(widget<Slider>("Master volume/Slider")->value, 0.3f);
    ASSERT_EQ(widget<Dropdown>("Resolution/Dropdown")->value, 2);

    click(tw, std::string(kSettings) + "/Buttons/Delete data");
    EXPECT_EQ(widget<Slider>("Master volume/Slider")->value, 1);
    EXPECT_EQ(widget<Slider>("Field of view/Slider")->value, 80);
    EXPECT_EQ(widget<Slider>("Music/Slider")->value, 1) << "a missing music volume is 5, as far as the slider goes";
    EXPECT_EQ(widget<Dropdown>("Resolution/Dropdown")->value, 0);
    EXPECT_EQ(widget<Dropdown>("Frame rate/Dropdown")->value, 0);
    EXPECT_FALSE(on(indicator(1)));
    EXPECT_FALSE(on(indicator(4)));

    click(tw, std::string(kSettings) + "/Buttons/Save");
    // The default of -1 lies outside the stored values: a missing key would give -1, whereas 0 is
    // a valid choice for both drop-downs.
    EXPECT_EQ(prefs().getFloat("masterVolume", -1), 1);
    EXPECT_EQ(prefs().getInt("res", -1), 0);
    EXPECT_EQ(prefs().getInt("maxFrameRate", -1), 0);
    EXPECT_FALSE(prefs().hasKey("Ending1Achieved"));
}

TEST_F(MainMenuScene, TheExternalLinksOpenTheAddressesOfTheLinksFile) {
    // Pairs the name of each button object with its key in the links file.
    const std::pair<const char*, const char*> buttons[] = {
        {"Videos", "videos"}, {"News", "news"}, {"Store", "store"}, {"Gallery", "gallery"}};
    for (auto [button, key] : buttons) {
        click(tw, std::string("Menu UI/Menu/External links/") + button);
        EXPECT_EQ(Application::lastOpenedUrl(), ExternalLinks::url(key)) << button;
        // Two empty strings would pass the comparison above, so the address must also be shown to
        // exist.
        EXPECT_FALSE(ExternalLinks::url(key).empty()) << key;
    }
}
