// A frame of the player's HUD with every panel showing: health and shield with a flash,
// the prompt with its hold progress, three dash charges, the weapon panel with its
// counters, hints, heat bar, icon and a full inventory strip, three kill-feed lines, a hit
// marker, coins and the crosshair; the events of a busy frame are raised each time.
#include <benchmark/benchmark.h>

#include <filesystem>
#include <memory>

#include "engine/core/Log.h"
#include "engine/core/SceneObject.h"
#include "engine/core/World.h"
#include "engine/platform/Application.h"
#include "engine/prefs/PreferenceStore.h"
#include "engine/scene/SceneLoader.h"
#include "engine/scene/Template.h"
#include "engine/ui/Canvas.h"
#include "game/interaction/UIController.h"
#include "game/interaction/UIEvents.h"

namespace {

using namespace engine;
using namespace holvane;

void BM_HudFrameWithEveryPanel(benchmark::State& state) {
    log::setEchoToStderr(false);
    auto dir = std::filesystem::temp_directory_path() / "nightlab-hud-bench";
    std::filesystem::create_directories(dir);
    openPreferenceStores(dir);
    Screen::setResolution(1920, 1080, false);
    UIEvents::clearAll();
    auto world = std::make_unique<World>();
    World& w = *world;
    auto r = sceneio::buildSceneText(w, R"({"objects": [{"template": "PlayerHUD"}]})", "bench");
    if (!r.ok()) {
        state.SkipWithError(r.errors.front().c_str());
        return;
    }
    for (SceneObject* o : r.roots) w.goLive(*o);
    w.step(1.f / 60.f);
    auto* ui = w.find("PlayerHUD")->getComponent<UIController>();
    auto slot = loadTemplate("InventoryUISlot");
    for (int i = 0; i < 6; ++i) instantiate(*slot, &ui->inventoryContainer->transform());
    ui->inventoryContainer->alpha = 1;
    UIEvents::basicHealthUISetUp(100, 50, 100, 50);
    UIEvents::onInitializeDashUI(3);
    UIEvents::onDetectReloadMethod(true, true);
    UIEvents::enableWeaponDisplay();
    UIEvents::allowedInteraction("Hold to open the locker");
    int frame = 0;
    for (auto _ : state) {
        float k = static_cast<float>(frame % 60) / 60.f;
        UIEvents::onHealthChanged(100 - 40 * k, 50 * k, frame % 2 == 0);
        UIEvents::onBulletsChanged(30 - frame % 30, 120, false, frame % 30 > 22);
        UIEvents::onHeatRatioChanged(k);
        UIEvents::onInteractionProgressChanged(k);
        UIEvents::onCoinsChange(frame);
        // Kill-feed lines and hit markers come and go; keep three lines and one marker up.
        if (frame % 60 == 0)
            for (int i = 0; i < 3; ++i) UIEvents::onEnemyKilled("Infected");
        if (frame % 10 == 0) UIEvents::onEnemyHit();
        ui->inventoryContainer->alpha = 1;
        w.step(1.f / 60.f);
        ++frame;
    }
    world.reset();
    UIEvents::clearAll();
    closePreferenceStores();
}
BENCHMARK(BM_HudFrameWithEveryPanel)->Unit(benchmark::kMicrosecond);

}  // namespace
