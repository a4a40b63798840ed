#pragma once
// What the lab devices share: the primary pointer (the left mouse button or a finger),
// where it presses in the world, and showing or hiding objects that may be unset.
//
// A press reaches the world where it lands: the centre of the screen while the mouse is
// captured for looking, the cursor when it is free, the finger's spot for a tap. Presses on
// the touch controls (the joystick, the on-screen buttons, any other widget) reach nothing
// in the world; the look pad lets taps through, while a finger dragging on it only looks.
#include "engine/core/Object.h"
#include "engine/core/SceneObject.h"
#include "engine/math/Vector.h"

namespace lab {

struct Press {
    bool down = false;       // a press reached the world in this frame
    engine::Vector2 at;      // where, in screen pixels (y down)
    bool freeCursor = false; // made with the mouse's free cursor
};

// This frame's press in the world: the left mouse button going down, or a finger lifted
// from a tap (quick, and where it went down) that did not start on a touch control. A
// finger that stays longer or wanders is looking, not pressing.
Press press();
bool pointerPressed();
// The left mouse button or a tapping finger went up in this frame.
bool pointerReleased();
// The left mouse button is down. The kit's interaction prompt takes a held left button as
// its hold too, so a device that a click has used waits for that button to go up before it
// takes the prompt's use: a slow click never uses it twice.
bool pointerHeld();

// What a device a click has used keeps until the prompt may use it: the click's button is up.
class ClickLatch {
public:
    void clicked() { held_ = true; }
    // Whether the prompt's use may go through now (and the latch is spent once it may).
    bool allowsPrompt() {
        if (held_ && pointerHeld()) return false;
        held_ = false;
        return true;
    }

private:
    bool held_ = false;
};
// Where the pointer points now, in screen pixels: this frame's press, else the centre of
// the screen while the mouse is captured, else a finger resting on the world, else the
// free cursor (the centre when there is no mouse).
engine::Vector2 pointerPosition();
// A device used this frame's press: a free cursor that the click captured for looking is
// handed back, so the next click with it uses a device too.
void keepCursorFree();

// How far a finger may wander and how long it may stay and still tap (pixels, seconds).
constexpr float kTapSlop = 16;
constexpr float kTapSeconds = 0.3f;

// Whether the player looks at `station` (a collider on it or under it, straight ahead of
// the main camera within `reach` metres).
bool lookingAt(const engine::SceneObject& station, float reach);

// Shows or hides an object; an unset (or destroyed) one is skipped.
inline void setShown(const engine::Ref<engine::SceneObject>& o, bool on) {
    if (o) o->setActive(on);
}

}  // namespace lab
