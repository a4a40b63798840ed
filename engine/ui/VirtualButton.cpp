/*
 * Counts the pointers holding an on-screen control, so that the first press and the last release
 * become one on and one off, passed on as a virtual button, a key event or both.
 */
#include "engine/ui/VirtualButton.h"

#include "engine/core/Log.h"
#include "engine/input/Input.h"
#include "engine/input/VirtualInput.h"

namespace engine {

void VirtualButton::set(bool on) {
    if (!buttonName.empty()) VirtualInput::setButton(buttonName, on);
    if (!key.empty()) {
        Key k = keyFromName(key);
        if (k == Key::None) {
            log::error(sceneObject().path() + ": VirtualButton: unknown key \"" + key + "\"");
            return;
        }
        InputEvent e;
        e.type = on ? InputEvent::Type::KeyDown : InputEvent::Type::KeyUp;
        e.key = k;
        e.fromTouchControls = true;
        InputSystem::of(world()).feed(e);
    }
}

void VirtualButton::onPointerDown(const PointerEventData&) {
    if (++presses_ == 1) set(true);
}

void VirtualButton::onPointerUp(const PointerEventData&) {
    // A release may follow onDisable, which zeroes the count; going to -1 here would keep the next
    // press from reaching 1.
    if (presses_ == 0) return;
    if (--presses_ == 0) set(false);
}

void VirtualButton::onDisable() {
    if (presses_ > 0) {
        presses_ = 0;
        set(false);
    }
    UiElement::onDisable();
}

NL_REGISTER(VirtualButton) { c.field("buttonName", &VirtualButton::buttonName).field("key", &VirtualButton::key); }

}  // namespace engine
