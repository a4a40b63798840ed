#pragma once
#include "engine/core/Behaviour.h"
#include "engine/core/SceneObject.h"

namespace engine {
class CanvasGroup;
}
namespace holvane {
class PlayerStats;
}

// The in-level pause menu: stops time, takes control from the player and fades its panel
// in; the kit's Pause action toggles it.
class PauseMenu : public engine::Behaviour {
    NL_CLASS(PauseMenu, engine::Behaviour)
public:
    static engine::Ref<PauseMenu> Instance;
    static bool isPaused;

    engine::Ref<engine::SceneObject> playerUI;
    engine::Ref<engine::SceneObject> Weapons;
    bool disablePlayerUIWhilePaused = false;
    bool disableWeapons = false;
    engine::Ref<holvane::PlayerStats> stats;  // filled in by the player's stats when they start
    engine::Ref<engine::CanvasGroup> menu;
    float fadeSpeed = 1;  // alpha per second of real time
    engine::Ref<engine::SceneObject> options;
    engine::Ref<engine::SceneObject> Controls;
    engine::Ref<engine::SceneObject> main;
    engine::Ref<engine::SceneObject> QuitMenu;
    engine::Ref<engine::SceneObject> MenuMenu;

    void onCreate() override;
    void onFirstFrame() override;
    void onFrame() override;
    void onDestroy() override;

    void TogglePause();
    void UnPause();
    void MainMenu();
    void QuitGame();
    // Sent by the platform when the app goes to the background (true) and comes back.
    void OnApplicationPause(bool paused);

private:
    void showPlayerParts(bool show);
    void grantControlBack();
};
