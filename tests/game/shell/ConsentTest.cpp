/*
 * Plays the shipped consent scene from the agreement form through the splash to the scene at build
 * index 2. Agreeing stores a flag in the SDK's settings, and a later start reads it to choose
 * between form and splash. That store is apart from the game's preferences, so wiping the game
 * data does not bring the form back. A restart is imitated by reopening both stores from the same
 * directory and loading the scene again.
 */
#include <gtest/gtest.h>

#include "engine/prefs/PreferenceStore.h"
#include "engine/ui/Strings.h"
#include "engine/ui/Text.h"
#include "game/sdk/GameEntry.h"
#include "game/sdk/SdkCanvas.h"
#include "game/shell/ConstantData.h"
#include "game/shell/StartUiManage.h"
#include "tests/game/shell/ShellTestSupport.h"
#include "tests/support/TestWorld.h"

using namespace engine;
using shelltest::activeScene;
using shelltest::click;
using shelltest::shown;

namespace {
class Consent : public ::testing::Test {
protected:
    void SetUp() override {
        sdk::resetStandIn();
        assets.shipped("Consent");
        // A one-object scene stands in for the real Boot, so the tests end on arrival there and do
        // not run what Boot would do next.
        assets.scene("Boot", R"({"name": "Booted"})");
        tw = std::make_unique<test::TestWorld>();
    }
    StartUiManage* start() { return tw->get<StartUiManage>("Start UI"); }
    // A new start of the game on the same device: stores reopened, the first scene again.
    void relaunch() {
        openPreferenceStores(tw->dataDir());
        ASSERT_TRUE(tw->loadScene("Consent"));
    }
    shelltest::ScratchAssets assets;
    // A pointer, so that SetUp can create the world after the scratch assets are in place.
    // Declared after them, it is also destroyed before them.
    std::unique_ptr<test::TestWorld> tw;
};
}  // namespace

TEST_F(Consent, FirstLaunchAsksAndAgreeingShowsTheSplashThenBuildIndexTwo) {
    ASSERT_TRUE(tw->loadScene("Consent"));
    World& w = tw->world();
    EXPECT_TRUE(shown(w, "Start UI/AgreeForm"));
    EXPECT_FALSE(shown(w, "Start UI/SplashForm"));
    ASSERT_NE(start()->AgreeContent.get(), nullptr);
    // in the game's language: the translation here, the publisher's Chinese text in Chinese
    EXPECT_EQ(start()->AgreeContent->text, strings::language() == "zh" ? ConstantData::AgreeString : ConstantData::AgreeStringEnglish);

    // Time spent reading the form must not count towards the splash: agreeing at 1 s, the scene is
    // still Consent at 3.9 s and has changed by 4.1 s.
    tw->advance(1, 0.02f);
    start()->OnClickAgree();
    EXPECT_FALSE(shown(w, "Start UI/AgreeForm"));
    EXPECT_TRUE(shown(w, "Start UI/SplashForm"));
    EXPECT_TRUE(sdkSettings().getBool("Agree", false));

    tw->advance(2.9f, 0.02f);
    EXPECT_EQ(activeScene(w), "Consent") << "the splash stays 3 s";
    tw->advance(0.2f, 0.02f);
    EXPECT_EQ(activeScene(w), "Boot");
    EXPECT_EQ(w.activeScene().buildIndex, 2);
}

TEST_F(Consent, LaterLaunchesShowOnlyTheSplash) {
    ASSERT_TRUE(tw->loadScene("Consent"));
    start()->OnClickAgree();
    tw->advance(3.2f, 0.02f);
    ASSERT_EQ(activeScene(tw->world()), "Boot");

    relaunch();
    EXPECT_FALSE(shown(tw->world(), "Start UI/AgreeForm"));
    EXPECT_TRUE(shown(tw->world(), "Start UI/SplashForm"));
    // Nothing is clicked on this start; the stored flag alone sets the splash going, with the same
    // 3 s limit between 2.9 and 3.1.
    tw->advance(2.9f, 0.02f);
    EXPECT_EQ(activeScene(tw->world()), "Consent");
    tw->advance(0.2f, 0.02f);
    EXPECT_EQ(activeScene(tw->world()), "Boot");
}

TEST_F(Consent, RefusingKeepsTheConsentOnScreen) {
    ASSERT_TRUE(tw->loadScene("Consent"));
    for (int i = 0; i < 3; ++i) {
        start()->OnClickRefuse();
        // Three waits of 10 s are far longer than the splash, so a refusal that started its timer
        // would end up in Boot.
        tw->advance(10, 0.1f);
    }
    EXPECT_EQ(activeScene(tw->world()), "Consent");
    EXPECT_TRUE(shown(tw->world(), "Start UI/AgreeForm"));
    EXPECT_FALSE(sdkSettings().getBool("Agree", false));
}

TEST_F(Consent, TheLanguageButtonSetsTheGamesLanguageAndThePolicyFollows) {
    struct English {
        // The language is shared by the whole process. A destructor restores it even when a failed
        // ASSERT returns early from the test.
        ~English() { strings::setLanguage("en"); }
    } leaveInEnglish;
    strings::setLanguage("en");
    ASSERT_TRUE(tw->loadScene("Consent"));
    EXPECT_EQ(start()->AgreeContent->text, ConstantData::AgreeStringEnglish);
    click(*tw, "Start UI/AgreeForm/Panel/Language");
    EXPECT_EQ(strings::language(), "zh");
    EXPECT_EQ(prefs().getString("Language"), "zh");
    // The scene is not reloaded between click and check, so the text already on screen has to be
    // replaced.
    EXPECT_EQ(start()->AgreeContent->text, ConstantData::AgreeString);
    click(*tw, "Start UI/AgreeForm/Panel/Language");
    EXPECT_EQ(strings::language(), "en");
    EXPECT_EQ(start()->AgreeContent->text, ConstantData::AgreeStringEnglish);
    // the agreement itself stays bilingual, whatever the language
    auto* agree = tw->get<Text>("Start UI/AgreeForm/Panel/Agree/Label");
    ASSERT_NE(agree, nullptr);
    EXPECT_EQ(agree->shownText(), "同意  Agree");
}

TEST_F(Consent, WipingTheGameDataKeepsTheConsent) {
    ASSERT_TRUE(tw->loadScene("Consent"));
    start()->OnClickAgree();
    prefs().setInt("Ending1Achieved", 1);
    prefs().deleteAll();
    prefs().save();
    relaunch();
    EXPECT_TRUE(shown(tw->world(), "Start UI/SplashForm"));
}

TEST(ConsentText, SaysWhatTheGameKeepsAndSends) {
    // The policy must stay true to the game: what is stored, the one request, nothing else.
    for (const char* must : {"设置", "进度", "结局", "IP", "一次请求", "不会发送任何其他网络请求"})
        EXPECT_NE(ConstantData::AgreeString.find(must), std::string::npos) << must;
    for (const char* must : {"Settings", "Endings", "IP-geolocation", "sends nothing over the network"})
        EXPECT_NE(ConstantData::AgreeStringEnglish.find(must), std::string::npos) << must;
}
