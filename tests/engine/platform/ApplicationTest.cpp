// Application control without a display: values are recorded, addresses are checked.
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>

#include "engine/platform/Application.h"
#include "engine/platform/LoadingScreen.h"
#include "tests/support/TestWorld.h"

using namespace engine;
using engine::test::TestWorld;

TEST(PlatformApplication, OpensOnlyWebAddressesAndNeverInHeadlessRuns) {
    TestWorld tw;
    ASSERT_TRUE(Application::isHeadless());
    struct Case {
        const char* url;
        bool ok;
    } cases[] = {
        {"https://example.org/channel", true},
        {"HTTP://example.org", true},
        {"http://example.org/a?b=c#d", true},
        {"file:///etc/passwd", false},
        {"javascript:alert(1)", false},
        {"https://", false},
        {"https:///path", false},
        {"https://-n.example.org", false},        // would read as an option
        {"https://example.org/a b", false},       // spaces and quotes never reach the opener
        {"https://example.org/\"; rm -rf ~", false},
        {"https://example.org/$(reboot)", true},  // harmless: no shell ever sees it
        {"mailto:someone@example.org", false},
        {"", false},
    };
    for (auto& c : cases) EXPECT_EQ(Application::isValidWebUrl(c.url), c.ok) << c.url;

    // A headless run still accepts and records a valid address, so game code sees success although
    // nothing is started.
    EXPECT_TRUE(Application::openUrl("https://example.org/store"));
    EXPECT_EQ(Application::lastOpenedUrl(), "https://example.org/store");
    EXPECT_TRUE(tw.log().contains("https://example.org/store (headless: not opened)"));
    EXPECT_FALSE(Application::openUrl("ftp://example.org"));
    // A refused address does not overwrite the last one that was opened.
    EXPECT_EQ(Application::lastOpenedUrl(), "https://example.org/store");
    EXPECT_TRUE(tw.log().contains("refused \"ftp://example.org\""));
}

TEST(PlatformApplication, QuitStopsTheCurrentWorld) {
    TestWorld tw;
    EXPECT_FALSE(tw.world().quitRequested());
    Application::quit();
    EXPECT_TRUE(tw.world().quitRequested());
}

TEST(PlatformApplication, ScreenFrameRateAndQualityAreRecorded) {
    // Screen and quality state outlives a single test, so each value is saved before it is changed
    // and put back afterwards.
    int w = Screen::width(), h = Screen::height();
    bool fs = Screen::fullScreen();
    Screen::setResolution(854, 480, true);
    EXPECT_EQ(Screen::width(), 854);
    EXPECT_EQ(Screen::height(), 480);
    EXPECT_TRUE(Screen::fullScreen());
    Screen::setResolution(0, 480, false);  // refused, nothing changes
    // One bad dimension refuses the whole call: full screen stays on although false was passed
    // with it.
    EXPECT_EQ(Screen::width(), 854);
    EXPECT_TRUE(Screen::fullScreen());
    Screen::setFullScreen(false);
    EXPECT_FALSE(Screen::fullScreen());
    EXPECT_EQ(Screen::width(), 854);
    EXPECT_FALSE(Screen::resolutions().empty());
    Screen::setResolution(w, h, fs);

    int vs = Screen::vSync();
    Screen::setVSync(0);
    EXPECT_EQ(Screen::vSync(), 0);
    Screen::setVSync(vs);

    Application::setTargetFrameRate(230);
    EXPECT_EQ(Application::targetFrameRate(), 230);
    Application::setTargetFrameRate(0);  // no cap
    // Zero reads back as -1, the value that stands for no cap.
    EXPECT_EQ(Application::targetFrameRate(), -1);

    int q = QualitySettings::qualityLevel();
    auto names = QualitySettings::names();
    // Stops the test here if there are fewer than three levels, since names[2] is read below.
    ASSERT_GE(names.size(), 3u);
    QualitySettings::setQualityLevel(0);
    EXPECT_FALSE(QualitySettings::current().shadows);
    EXPECT_LT(QualitySettings::current().resolutionScale, 1.f);
    QualitySettings::setQualityLevel(2);
    EXPECT_TRUE(QualitySettings::current().shadows);
    EXPECT_EQ(QualitySettings::current().name, names[2]);
    // Out-of-range levels go to the nearest end: with three names, 99 becomes 2, and -3 becomes 0.
    QualitySettings::setQualityLevel(99);  // clamped
    EXPECT_EQ(QualitySettings::qualityLevel(), static_cast<int>(names.size()) - 1);
    QualitySettings::setQualityLevel(-3);
    EXPECT_EQ(QualitySettings::qualityLevel(), 0);
    QualitySettings::setQualityLevel(q);
}

TEST(PlatformLoadingScreen, TracksALoadWithoutADisplay) {
    EXPECT_FALSE(loading::active());
    loading::begin("Level1");
    EXPECT_TRUE(loading::active());
    loading::progress(0.5f);  // no display: nothing to draw, nothing breaks
    EXPECT_GE(loading::elapsed(), 0.f);
    loading::end();
    EXPECT_FALSE(loading::active());
    // After the end the elapsed time is exactly zero, not the length of the finished load.
    EXPECT_EQ(loading::elapsed(), 0.f);
}

// With a desktop, the address goes to the opener found on PATH; no opener is a failure.
TEST(PlatformApplication, OpeningReportsWhetherTheOpenerStarted) {
    TestWorld tw;
    const auto dir = tw.dataDir() / "bin";
    std::filesystem::create_directories(dir);
    const std::string path = std::getenv("PATH") ? std::getenv("PATH") : "";
    // PATH now names just this empty folder, so an opener installed on the machine cannot be found
    // and no browser appears during the test.
    setenv("PATH", dir.c_str(), 1);
    // Takes openUrl off its headless path, so that it really tries to start a program.
    platform::screenState().displayOpen = true;

    EXPECT_FALSE(Application::openUrl("https://example.org/nowhere"));
    EXPECT_TRUE(tw.log().contains("cannot start xdg-open for https://example.org/nowhere"));
    // An address whose opener failed to start is not recorded as opened.
    EXPECT_NE(Application::lastOpenedUrl(), "https://example.org/nowhere");

    // The script takes the opener's place and exits at once with success. Its stream is closed
    // before the file is run.
    const auto opener = dir / "xdg-open";
    { std::ofstream(opener) << "#!/bin/sh\nexit 0\n"; }
    // A newly written file has no execute permission, and without it the script could not be
    // started.
    std::filesystem::permissions(opener, std::filesystem::perms::owner_all);
    EXPECT_TRUE(Application::openUrl("https://example.org/somewhere"));
    EXPECT_EQ(Application::lastOpenedUrl(), "https://example.org/somewhere");

    // Both changes reach the whole process, so later tests would try to start an opener, or miss
    // programs on PATH, if they stayed.
    platform::screenState().displayOpen = false;
    setenv("PATH", path.c_str(), 1);
}
