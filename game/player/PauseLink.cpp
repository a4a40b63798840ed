/*
 * Forwards the player's pause requests to the level's menu instance; without one, handing over
 * stats and toggling do nothing.
 */
#include "game/player/PauseLink.h"

#include "game/player/PlayerStats.h"
#include "game/shell/PauseMenu.h"

namespace holvane::pause_link {

bool isPaused() { return PauseMenu::isPaused; }

void giveStats(PlayerStats* stats) {
    if (PauseMenu* m = PauseMenu::Instance.get()) m->stats = stats;
}

void togglePause() {
    if (PauseMenu* m = PauseMenu::Instance.get()) m->TogglePause();
}

}  // namespace holvane::pause_link
