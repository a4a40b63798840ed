#pragma once
// The pick-ups' direct calls on the HUD (its coin and experience flashes, its level
// read-out), made by operation name so a scene without a HUD simply skips them.
namespace holvane::hud {

void coinsPanel();  // UpdateCoinsPanel
void xpPanel();     // UpdateXPPanel
void addXP();       // UpdateXP, while the HUD is enabled

}  // namespace holvane::hud
