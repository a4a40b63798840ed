#pragma once
// What the lab devices share: the primary pointer (the left mouse button or a finger) and
// showing or hiding objects that may be unset.
#include "engine/core/Object.h"
#include "engine/core/SceneObject.h"
#include "engine/math/Vector.h"

namespace lab {

// The left mouse button or a real finger went down / up in this frame.
bool pointerPressed();
bool pointerReleased();
// Where the pointer points, in screen pixels: the centre of the screen while the mouse is
// captured for looking (the pointer position then wanders off screen), else the newest
// finger, else the mouse.
engine::Vector2 pointerPosition();

// Shows or hides an object; an unset (or destroyed) one is skipped.
inline void setShown(const engine::Ref<engine::SceneObject>& o, bool on) {
    if (o) o->setActive(on);
}

}  // namespace lab
