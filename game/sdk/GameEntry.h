#pragma once
// The publisher SDK stand-in: the one static entry the game reaches the SDK through.
// The real SDK's pages and panels are replaced by simple full-screen panels of our own,
// built under a persistent SDK canvas the first time something needs to be shown.
#include <string>
#include <string_view>

class AdComponent {
public:
    // Pages: a full-screen panel with a title, a text and a close button.
    void PrivacyPolicy();
    void ContactCustomerService();
    void MoreWonderful();
    // A full-screen "advertisement" the player closes, or that closes itself.
    void ShowInterstitialAd();

    // What has been asked for in this run (also when nothing could be shown).
    static int interstitialsShown();
    // Whether an interstitial is on screen now: the game stays paused under it.
    static bool interstitialShowing();
    static int pagesShown();
    static const std::string& lastPage();  // "PrivacyPolicy", "ContactCustomerService", "MoreWonderful"
    // Seconds of real time after which an interstitial closes itself.
    static constexpr float interstitialSeconds = 5.f;
};

class SettingComponent {
public:
    // Kept in the SDK's own persistent store, apart from the game's preferences.
    bool GetBool(std::string_view key, bool defaultValue);
    void SetBool(std::string_view key, bool value);
};

class AntiaddictionComponent {
public:
    void ShowLoadingPanel(bool show);
    void CanvasLogEnable(bool enable);
    // What the SDK would show now (true until the game hides them).
    bool loadingPanelShown() const { return loadingPanel_; }
    bool canvasLogShown() const { return canvasLog_; }

private:
    bool loadingPanel_ = true;
    bool canvasLog_ = true;
};

struct GameEntry {
    // Never null: the stand-in's components exist for the whole run.
    static AdComponent* Ad;
    static SettingComponent* Setting;
    static AntiaddictionComponent* Antiaddiction;
};
