/*
 * Draws the SDK's pages, advertisements and log on one canvas that is built on demand and kept
 * across scene loads. The sdk functions that draw first ask ensure() for the canvas, then open a
 * panel on it or refresh it. An opened panel runs on its own until Close destroys it. The log
 * lines and the list of open interstitials live outside the canvas, so they survive its loss.
 */
#include "game/sdk/SdkCanvas.h"

#include <algorithm>
#include <cmath>
#include <optional>
#include <vector>

#include "engine/core/Log.h"
#include "engine/core/Time.h"
#include "engine/core/World.h"
#include "engine/platform/LoadingScreen.h"
#include "engine/scene/Template.h"
#include "engine/ui/Text.h"
#include "game/publisher/PublisherSettings.h"
#include "game/sdk/GameEntry.h"

using namespace engine;

namespace {
Ref<SdkCanvas> g_canvas;
std::vector<Ref<SceneObject>> g_interstitials;  // open ones (destroyed ones read as empty)
std::optional<bool> g_overlayAsked;    // --log-overlay
std::optional<bool> g_overlaySetting;  // publisher.json, read once
std::deque<std::string> g_log;
constexpr std::size_t kLogLines = 6;
}  // namespace

NL_REGISTER(SdkCanvas) {
    c.field("loadingPanel", &SdkCanvas::loadingPanel)
        .field("canvasLog", &SdkCanvas::canvasLog)
        .field("logText", &SdkCanvas::logText)
        .field("pageRoot", &SdkCanvas::pageRoot);
}

void SdkCanvas::onCreate() {
    // A canvas created while another is registered does not displace it here; ensure() makes that
    // decision itself.
    if (!g_canvas) g_canvas = this;
    refresh();
}

void SdkCanvas::onDestroy() {
    // Only the registered canvas clears the reference, so destroying an old one cannot unregister
    // its successor.
    if (g_canvas == this) g_canvas.reset();
}

SdkCanvas* SdkCanvas::existing() {
    SdkCanvas* c = g_canvas.get();
    World* w = World::currentOrNull();
    // Being alive is not enough: a canvas from another world, or one already due for destruction,
    // would take new panels down with it.
    return c && w && &c->world() == w && !c->destroyRequested() ? c : nullptr;
}

SdkCanvas* SdkCanvas::ensure() {
    if (SdkCanvas* c = existing()) return c;
    World* w = World::currentOrNull();
    if (!w) return nullptr;
    auto t = loadTemplate("SdkCanvas");
    if (!t) return nullptr;
    SceneObject* o = instantiate(*t);
    if (!o) return nullptr;
    w->dontDestroyOnLoad(*o);
    auto* c = o->getComponent<SdkCanvas>();
    if (!c) {
        log::error("SDK: template SdkCanvas has no SdkCanvas component");
        // Without this, each later call would leave one more persistent object behind, because
        // ensure() would find no canvas and try again.
        w->destroy(*o);
        return nullptr;
    }
    // Also replaces a stale canvas that onCreate left registered but existing() turned down.
    g_canvas = c;
    c->refresh();
    return c;
}

void SdkCanvas::refresh() {
    updatePanels();
    showLog();
}

void SdkCanvas::onFrame() { updatePanels(); }

void SdkCanvas::updatePanels() {
    // The panel needs both the SDK's flag and a loading screen in progress. onFrame checks again
    // because loading can end without any SDK call.
    const bool loadingShown = GameEntry::Antiaddiction->loadingPanelShown() && loading::active();
    // Runs every frame, so setActive is called only when the state really changes.
    if (loadingPanel && loadingPanel->activeSelf() != loadingShown) loadingPanel->setActive(loadingShown);
    const bool logShown = sdk::logOverlay();
    if (canvasLog && canvasLog->activeSelf() != logShown) canvasLog->setActive(logShown);
}

void SdkCanvas::showLog() {
    if (!logText) return;
    std::string all;
    // Joins the lines oldest first, with a break before every line but the first non-empty one.
    for (auto& l : g_log) all += (all.empty() ? "" : "\n") + l;
    logText->setText(all);
}

SceneObject* SdkCanvas::open(std::string_view templateName) {
    auto t = loadTemplate(templateName);
    if (!t) return nullptr;
    return instantiate(*t, pageRoot ? pageRoot.get() : &transform());
}

// ---------------------------------------------------------------- panels

NL_REGISTER(SdkPanel) {
    c.field("title", &SdkPanel::title)
        .field("body", &SdkPanel::body)
        .field("countdown", &SdkPanel::countdown)
        .field("autoCloseSeconds", &SdkPanel::autoCloseSeconds)
        .op("Close", &SdkPanel::Close);
}

// Uses the same unscaled clock as onFrame; mixing in scaled time would make the countdown wrong
// after a pause.
void SdkPanel::onEnable() { openedAt_ = Time::unscaledTime(); }

void SdkPanel::onFrame() {
    // Zero or less means no timer, so the panel waits for Close.
    if (autoCloseSeconds <= 0) return;
    // Real time: an advertisement also closes itself while the game is paused.
    float left = autoCloseSeconds - (Time::unscaledTime() - openedAt_);
    // Rounding up shows 5 with 4.2 seconds left and keeps 1 on screen through the last second; max
    // stops a late frame from showing a negative number.
    if (countdown) countdown->setText("广告 Ad · " + std::to_string(static_cast<int>(std::ceil(std::max(0.f, left)))) + " s");
    if (left <= 0) Close();
}

void SdkPanel::Close() { world().destroy(sceneObject()); }

// ---------------------------------------------------------------- the SDK's side

namespace sdk {

void showPage(std::string_view title, std::string_view text) {
    SdkCanvas* c = SdkCanvas::ensure();
    if (!c) return;
    SceneObject* page = c->open("SdkPage");
    auto* panel = page ? page->getComponent<SdkPanel>() : nullptr;
    // If the canvas, template or component is unavailable, the page is dropped without an error to
    // the caller.
    if (!panel) return;
    if (panel->title) panel->title->setText(std::string(title));
    if (panel->body) panel->body->setText(std::string(text));
}

void showInterstitial() {
    SdkCanvas* c = SdkCanvas::ensure();
    if (!c) return;
    // Remembered so that interstitialOpen can tell when the advertisement has gone.
    if (SceneObject* ad = c->open("SdkInterstitial")) g_interstitials.emplace_back(ad);
}

bool interstitialOpen() {
    // Closed panels are cleared out only when someone asks. One due for destruction already counts
    // as closed, and with several open the answer stays true until the last is gone.
    std::erase_if(g_interstitials, [](const Ref<SceneObject>& r) { return !r || r->destroyRequested(); });
    return !g_interstitials.empty();
}

void refreshPanels() {
    if (SdkCanvas* c = SdkCanvas::ensure()) c->refresh();
}

void logLine(std::string_view text) {
    // Stored before the canvas is looked for, so a line logged with no world still appears once a
    // canvas exists. A seventh line pushes out the oldest.
    g_log.emplace_back(text);
    while (g_log.size() > kLogLines) g_log.pop_front();
    // The SDK comes up with its first call: loading panel and on-screen log included.
    if (SdkCanvas* c = SdkCanvas::ensure()) c->showLog();
}

const std::deque<std::string>& logLines() { return g_log; }
void clearLog() { g_log.clear(); }

void setLogOverlay(bool on) { g_overlayAsked = on; }

bool logOverlay() {
    // Only a request for true settles it; after false, the file's setting decides.
    if (g_overlayAsked && *g_overlayAsked) return true;
    // Kept after the first read because updatePanels asks every frame, so a later edit of the file
    // has no effect in this run.
    if (!g_overlaySetting) g_overlaySetting = PublisherSettings::sdkLogOverlay();
    return *g_overlaySetting;
}

}  // namespace sdk
