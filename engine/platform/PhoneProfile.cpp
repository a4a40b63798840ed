#include "engine/platform/PhoneProfile.h"

#include <algorithm>
#include <cmath>

#include "engine/input/Input.h"

namespace engine::phone {

SafeInsets cutoutInsets(int width, int height) {
    SafeInsets s;
    if (width <= height) return s;  // held upright the cut-out is at the top: not simulated
    // A punch-hole camera with its status band: about 4.5 % of the long side (108 px at 2400).
    s.left = static_cast<int>(std::lround(width * 0.045));
    return s;
}

DisplayOptions displayOptions(int width, int height) {
    DisplayOptions o;
    o.width = width;
    o.height = height;
    o.gles = true;
    o.mouseAsTouch = true;
    o.safeInsets = cutoutInsets(width, height);
    return o;
}

void enable(int width, int height) {
    Application::setPhoneProfile(true);
    auto& s = platform::screenState();
    if (s.displayOpen) return;
    s.width = std::max(1, width);
    s.height = std::max(1, height);
    s.safeInsets = cutoutInsets(width, height);
}

void configureInput(InputSystem& input) {
    input.mousePresent = false;
    input.simulateTouchWithMouse = false;
}

}  // namespace engine::phone
