/*
 * Starts a routine on the first frame that waits 3.5 s, then calls LoadMainMenu, which is also
 * registered as an operation.
 */
#include "game/shell/Credits.h"

#include "engine/core/World.h"

using namespace engine;

NL_REGISTER(Credits) { c.op("LoadMainMenu", &Credits::LoadMainMenu); }

void Credits::onFirstFrame() { startRoutine(BackToMenu()); }

Routine Credits::BackToMenu() {
    co_await seconds(3.5f);
    LoadMainMenu();
}

void Credits::LoadMainMenu() { world().loadScene("MainMenu"); }
