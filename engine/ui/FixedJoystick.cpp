/*
 * Turns one finger, or else the keys and the gamepad stick, into a direction of length at most 1.
 * The pointer handlers write input_ while a finger owns the joystick, and uiUpdate() writes it
 * otherwise. Both pass through shape(), and uiRefresh() moves the handle to match.
 */
#include "engine/ui/FixedJoystick.h"

#include "engine/input/Input.h"
#include "engine/ui/RectTransform.h"

namespace engine {

// The unused axis is dropped before measuring, so it cannot help a pull out of the dead zone.
// Values past the dead zone are not rescaled; longer ones are normalised, (3, 4) becoming (0.6,
// 0.8).
Vector2 FixedJoystick::shape(Vector2 v) const {
    if (axisOptions == AxisOptions::Horizontal) v.y = 0;
    if (axisOptions == AxisOptions::Vertical) v.x = 0;
    float m = v.magnitude();
    if (m <= deadZone || m == 0) return {};
    return m > 1 ? v / m : v;
}

void FixedJoystick::fromPointer(Vector2 px) {
    auto* rt = getComponent<RectTransform>();
    if (!rt) return;
    Rect r = rt->rect();
    if (r.width <= 0 || r.height <= 0) return;
    Vector2 c = r.center();
    // y up, as the axes read.
    input_ = shape({(px.x - c.x) / (r.width * 0.5f), -(px.y - c.y) / (r.height * 0.5f)});
}

void FixedJoystick::onPointerDown(const PointerEventData& e) {
    // The first finger keeps the joystick until it lifts; others are ignored.
    if (pointer_ != kNone) return;
    pointer_ = e.pointerId;
    fromPointer(e.position);
}

void FixedJoystick::onDrag(const PointerEventData& e) {
    if (e.pointerId == pointer_) fromPointer(e.position);
}

void FixedJoystick::onPointerUp(const PointerEventData& e) {
    if (e.pointerId != pointer_) return;
    pointer_ = kNone;
    input_ = {};
}

void FixedJoystick::onDisable() {
    // A finger left recorded here would make onPointerDown() refuse the next one and uiUpdate()
    // skip the fallbacks.
    pointer_ = kNone;
    input_ = {};
    UiElement::onDisable();
}

void FixedJoystick::uiUpdate() {
    if (pointer_ != kNone) return;
    auto* in = InputSystem::current();
    if (!in) return;
    if (in->joystickOverride) {
        input_ = shape(in->joystickValue);
        return;
    }
    Vector2 v;
    if (keyboardFallback) {
        auto held = [&](Key a, Key b) { return in->keyHeld(a) || in->keyHeld(b) ? 1.f : 0.f; };
        v = {held(Key::D, Key::RightArrow) - held(Key::A, Key::LeftArrow), held(Key::W, Key::UpArrow) - held(Key::S, Key::DownArrow)};
    }
    if (gamepadFallback) {
        int p = in->currentPad();
        if (p >= 0) {
            Vector2 stick = in->gamepadHandle(p)->leftStick();
            // The stronger device wins instead of both adding up; on a tie the keyboard stays. Two
            // keys give (1, 1), which shape() brings to about (0.71, 0.71).
            if (stick.sqrMagnitude() > v.sqrMagnitude()) v = stick;
        }
    }
    input_ = shape(v);
}

void FixedJoystick::uiRefresh() {
    RectTransform* h = handle.get();
    auto* rt = getComponent<RectTransform>();
    if (!h || !rt) return;
    Vector2 radius = rt->size() * 0.5f;
    // For a background 200 wide, input 0.5 and handleRange 0.8 shift the handle 40 units.
    h->anchoredPosition = input_ * radius * handleRange;
}

NL_REGISTER(FixedJoystick) {
    // The numbers repeat the enumerators' order, so a change to the enum must be made here too.
    registerEnum<FixedJoystick::AxisOptions>("AxisOptions", {{"Both", 0}, {"Horizontal", 1}, {"Vertical", 2}});
    c.field("handleRange", &FixedJoystick::handleRange)
        .field("deadZone", &FixedJoystick::deadZone)
        .field("axisOptions", &FixedJoystick::axisOptions)
        .field("handle", &FixedJoystick::handle)
        .field("keyboardFallback", &FixedJoystick::keyboardFallback)
        .field("gamepadFallback", &FixedJoystick::gamepadFallback);
}

}  // namespace engine
