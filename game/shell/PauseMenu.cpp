#include "game/shell/PauseMenu.h"

#include <algorithm>

#include "engine/core/Time.h"
#include "engine/core/World.h"
#include "engine/input/Input.h"
#include "engine/platform/Application.h"
#include "engine/ui/Canvas.h"
#include "game/player/PlayerStats.h"
#include "game/sdk/GameEntry.h"

using namespace engine;

engine::Ref<PauseMenu> PauseMenu::Instance;
bool PauseMenu::isPaused = false;

NL_REGISTER(PauseMenu) {
    c.field("playerUI", &PauseMenu::playerUI)
        .field("Weapons", &PauseMenu::Weapons)
        .field("disablePlayerUIWhilePaused", &PauseMenu::disablePlayerUIWhilePaused)
        .field("disableWeapons", &PauseMenu::disableWeapons)
        .field("stats", &PauseMenu::stats)
        .field("menu", &PauseMenu::menu)
        .field("fadeSpeed", &PauseMenu::fadeSpeed)
        .field("options", &PauseMenu::options)
        .field("Controls", &PauseMenu::Controls)
        .field("main", &PauseMenu::main)
        .field("QuitMenu", &PauseMenu::QuitMenu)
        .field("MenuMenu", &PauseMenu::MenuMenu)
        .op("TogglePause", &PauseMenu::TogglePause)
        .op("UnPause", &PauseMenu::UnPause)
        .op("MainMenu", &PauseMenu::MainMenu)
        .op("QuitGame", &PauseMenu::QuitGame)
        .op("OnApplicationPause", &PauseMenu::OnApplicationPause);
}

namespace {
void show(const Ref<SceneObject>& o, bool on) {
    if (o) o->setActive(on);
}
}  // namespace

void PauseMenu::onCreate() {
    if (Instance && Instance != this) world().destroy(*this);
    else Instance = this;
    isPaused = false;
    if (menu) {
        menu->sceneObject().setActive(false);
        menu->alpha = 0;
    }
}

void PauseMenu::onFirstFrame() { isPaused = false; }

void PauseMenu::onDestroy() {
    // However the level is left, a paused clock (or the pause itself) must not follow the
    // player out of it: a scene without a pause menu would never unpause.
    if (Instance != this) return;
    if (isPaused) Time::setTimeScale(1);
    isPaused = false;
}

void PauseMenu::showPlayerParts(bool on) {
    if (!on) {
        if (disablePlayerUIWhilePaused) show(playerUI, false);
        if (disableWeapons) show(Weapons, false);
        return;
    }
    show(playerUI, true);
    show(Weapons, true);
}

void PauseMenu::grantControlBack() {
    if (stats) stats->CheckIfCanGrantControl();
}

namespace {
// The publisher's interstitial opens with the pause panel; until it is closed the game stays
// paused under it and the pause menu takes no input.
bool advertisementOnScreen() { return AdComponent::interstitialShowing(); }
}  // namespace

void PauseMenu::TogglePause() {
    if (isPaused && advertisementOnScreen()) return;
    isPaused = !isPaused;
    if (isPaused) {
        showPlayerParts(false);
    } else {
        grantControlBack();
        showPlayerParts(true);
    }
}

void PauseMenu::onFrame() {
    // The panel fades on real time: with the clock stopped, scaled frame time is 0.
    float dt = Time::unscaledDeltaTime();
    if (isPaused) {
        Time::setTimeScale(0);
        if (stats) stats->LoseControl();
        if (menu) {
            if (!menu->sceneObject().activeSelf()) {
                menu->sceneObject().setActive(true);
                menu->alpha = 0;
            }
            if (menu->alpha < 1) menu->alpha = std::min(1.f, menu->alpha + dt * fadeSpeed);
        }
        showPlayerParts(false);
    } else {
        Time::setTimeScale(1);
        if (menu) {
            menu->alpha = std::max(0.f, menu->alpha - dt * fadeSpeed);
            if (menu->alpha <= 0 && menu->sceneObject().activeSelf()) menu->sceneObject().setActive(false);
        }
    }
    if (Input::getKeyDown(Key::Escape) && !advertisementOnScreen()) {
        show(options, false);
        show(Controls, false);
        show(QuitMenu, false);
        show(MenuMenu, false);
        show(main, true);
    }
}

void PauseMenu::UnPause() {
    if (isPaused && advertisementOnScreen()) return;
    isPaused = false;
    grantControlBack();
    showPlayerParts(true);
    Time::setTimeScale(1);
}

void PauseMenu::MainMenu() {
    // The menu's delays run on scaled time: leave with the clock running again.
    isPaused = false;
    Time::setTimeScale(1);
    world().loadScene("MainMenu");
}

void PauseMenu::QuitGame() { Application::quit(); }

void PauseMenu::OnApplicationPause(bool paused) {
    // A player coming back to the game finds it waiting under the pause menu, not running.
    if (!paused || isPaused || Instance != this) return;
    TogglePause();
    Time::setTimeScale(0);
}
