#include <gtest/gtest.h>

#include "engine/platform/LoadingScreen.h"
#include "engine/prefs/PreferenceStore.h"
#include "engine/ui/Button.h"
#include "engine/ui/Text.h"
#include "game/sdk/GameEntry.h"
#include "game/sdk/SdkCanvas.h"
#include "tests/support/TestWorld.h"

using namespace engine;

namespace {
class Sdk : public ::testing::Test {
protected:
    void SetUp() override { sdk::resetStandIn(); }
    test::TestWorld tw;
};

// A panel with a positive autoCloseSeconds adds 0 and the others add 1, so an advertisement that
// closes itself does not count as a page.
int pagesOnScreen(World& w) {
    int n = 0;
    for (auto* p : w.findObjectsOfType<SdkPanel>()) n += p->autoCloseSeconds > 0 ? 0 : 1;
    return n;
}
}  // namespace

TEST_F(Sdk, EntryPointsAreAlwaysThere) {
    EXPECT_NE(GameEntry::Ad, nullptr);
    EXPECT_NE(GameEntry::Setting, nullptr);
    EXPECT_NE(GameEntry::Antiaddiction, nullptr);
}

TEST_F(Sdk, SettingsPersistApartFromTheGameStore) {
    EXPECT_FALSE(GameEntry::Setting->GetBool("Agree", false));
    // The first read had false as its default; getting true here shows that reading a missing key
    // does not store the default.
    EXPECT_TRUE(GameEntry::Setting->GetBool("Agree", true)) << "the default when missing";
    GameEntry::Setting->SetBool("Agree", true);
    prefs().deleteAll();
    prefs().save();
    // A restart: both stores reopened from disk.
    openPreferenceStores(tw.dataDir());
    EXPECT_TRUE(GameEntry::Setting->GetBool("Agree", false));
    EXPECT_FALSE(prefs().hasKey("Agree"));
}

TEST_F(Sdk, PagesOpenFullScreenWithTitleTextAndClose) {
    GameEntry::Ad->PrivacyPolicy();
    ASSERT_EQ(pagesOnScreen(tw.world()), 1);
    auto* page = tw.world().findObjectOfType<SdkPanel>();
    ASSERT_TRUE(page->title && page->body);
    EXPECT_NE(page->title->text.find("Privacy"), std::string::npos);
    EXPECT_NE(page->body->text.find("IP"), std::string::npos);

    GameEntry::Ad->ContactCustomerService();
    GameEntry::Ad->MoreWonderful();
    EXPECT_EQ(pagesOnScreen(tw.world()), 3);
    // Pages stack: the privacy page is still open, so 1 + 2 gives 3 on screen as well as 3 in the
    // counter.
    EXPECT_EQ(AdComponent::pagesShown(), 3);
    EXPECT_EQ(AdComponent::lastPage(), "MoreWonderful");

    // The close button closes its page only.
    Button* close = page->sceneObject().transform().find("Close")->sceneObject().getComponent<Button>();
    ASSERT_NE(close, nullptr);
    close->Press();
    tw.step();
    EXPECT_EQ(pagesOnScreen(tw.world()), 2);
}

TEST_F(Sdk, InterstitialsAreCountedAndCloseThemselvesOnRealTime) {
    GameEntry::Ad->ShowInterstitialAd();
    EXPECT_EQ(AdComponent::interstitialsShown(), 1);
    EXPECT_TRUE(tw.log().contains("interstitial"));
    ASSERT_NE(tw.world().findObjectOfType<SdkPanel>(), nullptr);
    tw.world().clock().timeScale = 0;  // a paused game does not hold the advertisement
    // Stops half a second before the closing time, then 0.6 s more ends 0.1 s past it. With
    // timeScale at 0, scaled time would not move at all.
    tw.advance(AdComponent::interstitialSeconds - 0.5f, 0.05f);
    EXPECT_NE(tw.world().findObjectOfType<SdkPanel>(), nullptr);
    tw.advance(0.6f, 0.05f);
    EXPECT_EQ(tw.world().findObjectOfType<SdkPanel>(), nullptr);
}

// Uses no fixture, because a TestWorld member would provide the current world this case must do
// without. With no reset either, the counter is compared with its value from before.
TEST(SdkWithoutWorld, AnInterstitialRequestIsStillRecorded) {
    ASSERT_EQ(World::currentOrNull(), nullptr);
    int before = AdComponent::interstitialsShown();
    GameEntry::Ad->ShowInterstitialAd();
    GameEntry::Antiaddiction->ShowLoadingPanel(false);
    EXPECT_EQ(AdComponent::interstitialsShown(), before + 1);
}

TEST_F(Sdk, TheLoadingPanelShowsOnlyDuringLoadsAndTheLogOnlyWhenAskedFor) {
    // Built inactive, so that GameScene does not act on the SDK's panels until the object is
    // switched on further down.
    ASSERT_TRUE(tw.build(R"({"name": "Game", "active": false, "components": [{"type": "GameScene"}]})"));
    GameEntry::Setting->GetBool("Agree", false);  // the SDK comes up with its first call (the consent screen)
    tw.step();
    SdkCanvas* canvas = SdkCanvas::existing();
    ASSERT_NE(canvas, nullptr);
    EXPECT_FALSE(canvas->loadingPanel->activeInHierarchy()) << "nothing is loading";
    EXPECT_FALSE(canvas->canvasLog->activeInHierarchy()) << "a diagnostic, off by default";
    EXPECT_NE(canvas->logText->text.find("Setting.GetBool Agree = false"), std::string::npos);

    loading::begin("Boot");
    tw.step();
    EXPECT_TRUE(canvas->loadingPanel->activeInHierarchy());
    loading::end();
    tw.step();
    EXPECT_FALSE(canvas->loadingPanel->activeInHierarchy());

    sdk::setLogOverlay(true);  // --log-overlay
    tw.step();
    EXPECT_TRUE(canvas->canvasLog->activeInHierarchy());

    for (auto& o : tw.world().objects())
        if (o->name() == "Game") o->setActive(true);
    tw.step();
    EXPECT_FALSE(GameEntry::Antiaddiction->loadingPanelShown());
    EXPECT_FALSE(GameEntry::Antiaddiction->canvasLogShown());
    loading::begin("Level0");
    tw.step();
    loading::end();
    // No step follows end(), so this sees what the step during the load left; a panel still
    // following loads would be on here.
    EXPECT_FALSE(canvas->loadingPanel->activeSelf()) << "hidden by the game for good";
    EXPECT_TRUE(canvas->canvasLog->activeSelf()) << "the overlay was asked for";
    sdk::setLogOverlay(false);
    tw.step();
    EXPECT_FALSE(canvas->canvasLog->activeSelf());
    EXPECT_EQ(canvas->sceneObject().scene(), 0) << "the SDK's canvas lives for the whole run";
}
