#pragma once
// Named virtual buttons and axes of the touch controls: on-screen buttons set them while
// a finger holds them, scripts set them directly, game code queries them by name. Names
// are free ("W", "BtnBig", "R", "Jump"...); an unknown name reads as released / 0.
// "Down this frame" follows the input system's frames: a press set between two frames
// counts for the next one.
#include <string_view>

namespace engine {

struct VirtualInput {
    static void setButton(std::string_view name, bool held);
    static bool getButton(std::string_view name);
    static bool getButtonDown(std::string_view name);
    static bool getButtonUp(std::string_view name);

    static void setAxis(std::string_view name, float value);
    static float getAxis(std::string_view name);

    // The touch-gesture layer's switch for working beside the interface toolkit (on by
    // default). It is kept for the game to set and read: the on-screen controls here are
    // widgets themselves, so a finger always belongs to the topmost widget under it.
    static void setUICompatibility(bool on);
    static bool uiCompatibility();

    // Releases every button and zeroes every axis (tests; scene changes keep them).
    static void reset();
};

}  // namespace engine
