#pragma once
// The story weapons read the basic input layer's named buttons ("Fire1", "reload", the
// scroll axis, the number keys). The touch screen's on-screen buttons of the same names
// and the gamepad's shoulder buttons count as the same inputs.
#include "engine/math/Vector.h"

namespace story_input {

bool fireDown();
bool fireUp();
bool fireHeld();
bool reloadHeld();
// The scroll axis, plus one step per press of the gamepad's right shoulder or the touch
// button "SwitchWeapon", minus one per press of the left shoulder.
float scroll();
// The top-row digit key k (1..9) went down this frame.
bool digitDown(int k);

}  // namespace story_input
