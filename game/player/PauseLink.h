#pragma once
// The few places the player touches the level's pause menu, kept in one file.
namespace holvane {
class PlayerStats;
}

namespace holvane::pause_link {

// The pause menu is showing (false when the level has none).
bool isPaused();
// Hands the player's stats to the pause menu, if there is one.
void giveStats(PlayerStats* stats);
// The pause action: opens or closes the pause menu.
void togglePause();

}  // namespace holvane::pause_link
