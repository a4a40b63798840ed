#pragma once
// The phone build's defaults, also run on desktop (`nightlab --phone`) so that everything a
// phone needs is played and tested here: an OpenGL ES 3.0 context, a 2400x1080 landscape
// surface with a camera cut-out on its left edge that the interface keeps clear of, touch
// only (the mouse is one finger; keys and pads still work) and the touch interface always
// shown. The back key is Escape everywhere; the lifecycle reaches Application.
#include "engine/platform/Display.h"

namespace engine {

class InputSystem;

namespace phone {
constexpr int kWidth = 2400, kHeight = 1080;
// The cut-out of a landscape phone held with its camera to the left, for this surface.
SafeInsets cutoutInsets(int width, int height);
// Display options for a phone surface of this size.
DisplayOptions displayOptions(int width = kWidth, int height = kHeight);
// Switches the profile on for the run: Application::phoneProfile(), and with no display
// open, the recorded screen size and insets (headless runs lay out like the phone).
void enable(int width = kWidth, int height = kHeight);
// No mouse: the platform turns it into a finger, so the input system reports none.
void configureInput(InputSystem& input);
}  // namespace phone

}  // namespace engine
