/*
 * Puts thin wrappers behind the SDK entry: they log the call, update counters or flags, and leave
 * the drawing to the sdk functions. The state for a run sits in file-level objects, and the
 * GameEntry pointers simply refer to them. Settings are the exception, as they go to a persistent
 * store.
 */
#include "game/sdk/GameEntry.h"

#include "engine/core/Log.h"
#include "engine/prefs/PreferenceStore.h"
#include "game/sdk/SdkCanvas.h"
#include "game/shell/ConstantData.h"

using namespace engine;

namespace {
AdComponent g_ad;
SettingComponent g_setting;
AntiaddictionComponent g_antiaddiction;

int g_interstitials = 0;
int g_pages = 0;
std::string g_lastPage;

// The name serves both lastPage and the log line, while the title and text go only to the screen.
void page(const char* name, std::string_view title, std::string_view text) {
    ++g_pages;
    g_lastPage = name;
    sdk::logLine(std::string("Ad.") + name);
    sdk::showPage(title, text);
}
}  // namespace

// Addresses of static objects are fixed before any dynamic initialisation, so these pointers are
// already valid for code that runs that early.
AdComponent* GameEntry::Ad = &g_ad;
SettingComponent* GameEntry::Setting = &g_setting;
AntiaddictionComponent* GameEntry::Antiaddiction = &g_antiaddiction;

void AdComponent::PrivacyPolicy() {
    page("PrivacyPolicy", "隐私政策 Privacy policy",
         ConstantData::AgreeString + "\n\n\n" + ConstantData::AgreeStringEnglish);
}

void AdComponent::ContactCustomerService() {
    page("ContactCustomerService", "客服 Customer service",
         "本版本没有在线客服。如有问题，请通过应用商店页面上的联系方式与我们联系。\n\n"
         "This build has no online customer service. For questions, use the contact given on the game's store "
         "page.");
}

void AdComponent::MoreWonderful() {
    page("MoreWonderful", "更多精彩 More games",
         "暂无更多游戏。\n\nNo other games to show yet.");
}

void AdComponent::ShowInterstitialAd() {
    // Counted before the message is built, so the first request reads "1 this run".
    ++g_interstitials;
    log::info("SDK: interstitial advertisement requested (" + std::to_string(g_interstitials) + " this run)");
    sdk::logLine("Ad.ShowInterstitialAd");
    sdk::showInterstitial();
}

int AdComponent::interstitialsShown() { return g_interstitials; }
// Asks about panels still open, since the counter only records requests and does not fall when one
// closes.
bool AdComponent::interstitialShowing() { return sdk::interstitialOpen(); }
int AdComponent::pagesShown() { return g_pages; }
const std::string& AdComponent::lastPage() { return g_lastPage; }

bool SettingComponent::GetBool(std::string_view key, bool defaultValue) {
    bool v = sdkSettings().getBool(key, defaultValue);
    // Logs the value handed back, so a default looks the same as a stored value.
    sdk::logLine("Setting.GetBool " + std::string(key) + " = " + (v ? "true" : "false"));
    return v;
}

void SettingComponent::SetBool(std::string_view key, bool value) {
    sdkSettings().setBool(key, value);
    // The caller relies on the value surviving a restart, so it is committed at once.
    sdkSettings().save();
    sdk::logLine("Setting.SetBool " + std::string(key) + " = " + (value ? "true" : "false"));
}

void AntiaddictionComponent::ShowLoadingPanel(bool show) {
    // Must be set before the refresh, which reads this flag back through GameEntry::Antiaddiction.
    loadingPanel_ = show;
    sdk::logLine(std::string("Antiaddiction.ShowLoadingPanel ") + (show ? "true" : "false"));
    sdk::refreshPanels();
}

void AntiaddictionComponent::CanvasLogEnable(bool enable) {
    // The log panel itself follows sdk::logOverlay; this flag is what canvasLogShown reports.
    canvasLog_ = enable;
    sdk::logLine(std::string("Antiaddiction.CanvasLogEnable ") + (enable ? "true" : "false"));
    sdk::refreshPanels();
}

namespace sdk {
// Resets counters, flags and log for a new run, but leaves stored settings and open panels as they
// are.
void resetStandIn() {
    g_interstitials = 0;
    g_pages = 0;
    g_lastPage.clear();
    // Assigned in place, so GameEntry::Antiaddiction stays valid and both flags return to true.
    g_antiaddiction = AntiaddictionComponent{};
    clearLog();
    setLogOverlay(false);
}
}  // namespace sdk
