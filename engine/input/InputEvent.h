#pragma once
// Device events in the engine's own terms. The platform layer turns window-system events
// into these; scripted runs and tests inject them directly.
#include <cstdint>
#include <string>
#include <string_view>

#include "engine/math/Vector.h"

namespace engine {

enum class Key : std::uint16_t {
    None,
    A, B, C, D, E, F, G, H, I, J, K, L, M, N, O, P, Q, R, S, T, U, V, W, X, Y, Z,
    Alpha0, Alpha1, Alpha2, Alpha3, Alpha4, Alpha5, Alpha6, Alpha7, Alpha8, Alpha9,
    Space, Return, Escape, Tab, Backspace, Delete, Insert, Home, End, PageUp, PageDown,
    UpArrow, DownArrow, LeftArrow, RightArrow,
    LeftShift, RightShift, LeftControl, RightControl, LeftAlt, RightAlt,
    F1, F2, F3, F4, F5, F6, F7, F8, F9, F10, F11, F12,
    Minus, Equals, LeftBracket, RightBracket, Semicolon, Quote, Comma, Period, Slash, Backslash, BackQuote,
    Keypad0, Keypad1, Keypad2, Keypad3, Keypad4, Keypad5, Keypad6, Keypad7, Keypad8, Keypad9, KeypadEnter,
    Count
};

// "a", "escape", "left shift", "up", "1", "f5"...; Key::None when unknown.
Key keyFromName(std::string_view name);
std::string_view keyName(Key k);
// The key's name in a control path of an action binding ("leftShift", "pageDown", "1",
// "slash"): keyFromName reads it back.
std::string keyControlName(Key k);
// For the player: "Space", "Left Shift", "W", "Page Down".
std::string keyDisplayName(Key k);

enum class MouseButton : std::uint8_t { Left, Right, Middle };

enum class GamepadButton : std::uint8_t {
    South, East, West, North, LeftShoulder, RightShoulder, Back, Start, LeftStick, RightStick,
    DpadUp, DpadDown, DpadLeft, DpadRight, Count
};
enum class GamepadAxis : std::uint8_t { LeftX, LeftY, RightX, RightY, LeftTrigger, RightTrigger, Count };

struct InputEvent {
    enum class Type : std::uint8_t {
        KeyDown, KeyUp, Text,
        MouseMove, MouseDown, MouseUp, MouseWheel,
        TouchDown, TouchMove, TouchUp,
        GamepadAdded, GamepadRemoved, GamepadDown, GamepadUp, GamepadAxisMoved,
        WindowResized, FocusLost, FocusGained, Quit,
        // The app's lifecycle on a phone: about to go to the background, back in front,
        // and the system running short of memory. The platform acts on these at once.
        AppBackground, AppForeground, AppLowMemory
    };
    Type type{};
    Key key = Key::None;
    MouseButton mouseButton = MouseButton::Left;
    GamepadButton gamepadButton = GamepadButton::South;
    GamepadAxis gamepadAxis = GamepadAxis::LeftX;
    int finger = 0;       // touch id
    int gamepad = 0;      // device index
    Vector2 position;     // pixels, top-left origin, y down (mouse, touch)
    Vector2 delta;        // mouse/touch movement in pixels; wheel: (x, y) notches, y > 0 away from the player
    float value = 0;      // gamepad axis -1..1 (y down is +1 as reported by the device; triggers 0..1)
    int width = 0, height = 0;  // WindowResized
    std::string text;     // Text (UTF-8)
    bool fromTouchControls = false;  // a key held by an on-screen button, not by a keyboard
};

}  // namespace engine
