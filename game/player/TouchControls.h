#pragma once
// Shows the on-screen joystick and buttons when they are what the player plays with: on a
// phone always; on desktop from the first touch of the screen until the next key, mouse
// or gamepad use (or always, with the "ShowTouchControls" setting at 1). While the pause
// menu is open they are hidden. Hidden controls let the pointer through; the joystick's
// key and stick fallbacks keep working under them.
#include "engine/core/Behaviour.h"

namespace engine {
class CanvasGroup;
struct InputEvent;
}  // namespace engine

namespace holvane {

class TouchControls : public engine::Behaviour {
    NL_CLASS(TouchControls, engine::Behaviour)
public:
    bool alwaysShow = false;  // a phone layout; also set by the setting
    // The player's own display beside the controls (the stamina bar): shown on every
    // device, hidden only while the pause menu is open.
    engine::Ref<engine::CanvasGroup> hud;

    // Whether the last device used was a touch screen (kept across levels).
    static bool touchInUse;
    bool shown() const { return shown_; }

    void onEnable() override;
    void onDisable() override;
    void onFrame() override;

private:
    void seen(const engine::InputEvent& e);
    void apply(bool show);
    engine::Ref<engine::CanvasGroup> group_;
    bool hooked_ = false;
    bool shown_ = true;
};

}  // namespace holvane
