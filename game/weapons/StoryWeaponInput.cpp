/*
 * Merges the desktop input layer, the on-screen buttons and the gamepad into one answer per
 * action, polled on each call with no state kept.
 */
#include "game/weapons/StoryWeaponInput.h"

#include "engine/input/Input.h"
#include "engine/input/VirtualInput.h"

using namespace engine;

namespace story_input {

bool fireDown() { return Input::getButtonDown("Fire1") || VirtualInput::getButtonDown("Fire1"); }
bool fireUp() { return Input::getButtonUp("Fire1") || VirtualInput::getButtonUp("Fire1"); }
bool fireHeld() { return Input::getButton("Fire1") || VirtualInput::getButton("Fire1"); }
bool reloadHeld() { return Input::getButton("reload") || VirtualInput::getButton("reload"); }

float scroll() {
    float s = Input::getAxis("Mouse ScrollWheel");
    if (VirtualInput::getButtonDown("SwitchWeapon")) s += 1;
    // Both shoulders pressed in the same frame cancel out.
    if (Gamepad* pad = Gamepad::current()) {
        if (pad->button(GamepadButton::RightShoulder).wasPressedThisFrame) s += 1;
        if (pad->button(GamepadButton::LeftShoulder).wasPressedThisFrame) s -= 1;
    }
    return s;
}

bool digitDown(int k) {
    if (k < 1 || k > 9) return false;
    // Relies on the digit keys following Alpha0 in order: k = 3 gives Alpha0 + 3.
    return Input::getKeyDown(static_cast<Key>(static_cast<int>(Key::Alpha0) + k));
}

}  // namespace story_input
