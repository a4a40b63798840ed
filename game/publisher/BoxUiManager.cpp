/*
 * Holds the one shared box manager, which survives scene loads so that other scenes can reach it.
 * ShowBox goes through RunAdd, which opens the screen only after its checks pass. Messages from
 * the host arrive as strings and switch a single flag.
 */
#include "game/publisher/BoxUiManager.h"

#include "engine/core/Log.h"
#include "engine/core/World.h"
#include "game/publisher/LocalClock.h"
#include "game/publisher/RegionBlocking.h"

using namespace engine;

NL_REGISTER(BoxUiManager) {
    c.field("OpenboxForm", &BoxUiManager::OpenboxForm)
        .field("powerVal", &BoxUiManager::powerVal)
        .field("canShowAddThings", &BoxUiManager::canShowAddThings)
        .op("ShowBox", &BoxUiManager::ShowBox)
        .op("RunAdd", &BoxUiManager::RunAdd)
        .op("ReceiveArea", &BoxUiManager::ReceiveArea)
        .op("ReceiveInfo", &BoxUiManager::ReceiveInfo)
        .op("ShowPowerInfo", &BoxUiManager::ShowPowerInfo);
}

Ref<BoxUiManager> BoxUiManager::instance;

void BoxUiManager::onCreate() {
    if (!instance) instance = this;
    sceneObject().world().dontDestroyOnLoad(sceneObject());
}

void BoxUiManager::onFirstFrame() {
    // Hides the screen at the start, so opening it before the first frame would be undone here.
    if (OpenboxForm) OpenboxForm->setActive(false);
}

void BoxUiManager::ShowBox() { RunAdd(1); }

void BoxUiManager::RunAdd(int id) {
    // Without a region check in this run nothing was found blocked, so its default holds.
    const bool regionAllows = !RegionBlocking::ins || RegionBlocking::ins->IsCanShowAd;
    // IsExpired has to return true: the box stays shut until the fixed moment has passed. The id
    // must be 1, which is what ShowBox passes.
    if (!regionAllows || !IsExpired(2025, 1, 27, 19, 0, 0) || id != 1) return;
    if (!OpenboxForm) {
        log::warning("BoxUiManager: no open-box screen (OpenboxForm) assigned");
        return;
    }
    OpenboxForm->setActive(true);
}

bool BoxUiManager::IsExpired(int year, int mouth, int date, int hour, int minute, int second) const {
    return LocalClock::isLaterThan(year, mouth, date, hour, minute, second);
}

void BoxUiManager::ReceiveArea(std::string args) {
    log::info("收到的参数" + args);
    // Only these exact strings count; other text leaves the flag as it was.
    if (args == "NoAd") canShowAddThings = false;
    else if (args == "HaveAd") canShowAddThings = true;
}

void BoxUiManager::ReceiveInfo(std::string args) {
    log::info("回调参数：" + args);
    // Sets the same flag as ReceiveArea with different codes, "1" for off and "2" for on, so the
    // latest recognised message wins.
    if (args == "1") canShowAddThings = false;
    else if (args == "2") canShowAddThings = true;
}

void BoxUiManager::ShowPowerInfo() { log::info("展示体力信息"); }
