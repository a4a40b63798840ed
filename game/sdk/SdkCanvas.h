#pragma once
// What the SDK stand-in puts on screen: one persistent canvas (template "SdkCanvas") with
// its loading panel and on-screen log, and the pages and advertisements it opens on top
// (templates "SdkPage" and "SdkInterstitial").
#include <deque>
#include <string>
#include <string_view>

#include "engine/core/Behaviour.h"
#include "engine/core/SceneObject.h"

namespace engine {
class Text;
}

// The SDK's canvas: created in the running world on first need and kept across loads.
class SdkCanvas : public engine::Behaviour {
    NL_CLASS(SdkCanvas, engine::Behaviour)
public:
    engine::Ref<engine::SceneObject> loadingPanel;
    engine::Ref<engine::SceneObject> canvasLog;
    engine::Ref<engine::Text> logText;
    engine::Ref<engine::Transform> pageRoot;  // where pages and advertisements go; the canvas when unset

    void onCreate() override;
    void onFrame() override;
    void onDestroy() override;

    // The canvas of the running world, or null when there is no world (or it cannot be built).
    static SdkCanvas* ensure();
    // The canvas if it exists already.
    static SdkCanvas* existing();

    void refresh();
    // The loading panel only while a scene loads and the game has not hidden it; the log
    // only when the diagnostic overlay is asked for (see sdk::setLogOverlay).
    void updatePanels();
    void showLog();
    engine::SceneObject* open(std::string_view templateName);
};

// A page or advertisement: a title, a text, a close button; closes itself after
// `autoCloseSeconds` of real time when that is above 0 (advertisements do).
class SdkPanel : public engine::Behaviour {
    NL_CLASS(SdkPanel, engine::Behaviour)
public:
    engine::Ref<engine::Text> title;
    engine::Ref<engine::Text> body;
    engine::Ref<engine::Text> countdown;  // "closes in N s" on advertisements
    float autoCloseSeconds = 0;

    void onEnable() override;
    void onFrame() override;
    void Close();

private:
    float openedAt_ = 0;
};

namespace sdk {
void showPage(std::string_view title, std::string_view text);
void showInterstitial();
bool interstitialOpen();
void refreshPanels();
// Lines of the SDK's on-screen log (the newest last, a few kept).
void logLine(std::string_view text);
const std::deque<std::string>& logLines();
void clearLog();
// The on-screen log is a diagnostic: drawn only with --log-overlay (this switch) or the
// "sdkLogOverlay" setting of assets/publisher.json; then it shows even after the game's
// CanvasLogEnable(false).
void setLogOverlay(bool on);
bool logOverlay();
// Counters and panel states back to a fresh run (tests).
void resetStandIn();
}  // namespace sdk
