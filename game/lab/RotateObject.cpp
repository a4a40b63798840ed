/*
 * Turns a specimen by a fixed step per key press, not while the key is held.
 */
#include "game/lab/RotateObject.h"

#include "engine/core/Transform.h"
#include "engine/input/Input.h"
#include "game/lab/LabPointer.h"

using namespace engine;

NL_REGISTER(RotateObject) {
    c.field("station", &RotateObject::station).field("reach", &RotateObject::reach).op("Rotate", &RotateObject::Rotate);
}

void RotateObject::onFrame() {
    bool right = Input::getButtonDown("MoveRight") || Input::getKeyDown(Key::RightArrow);
    bool left = Input::getButtonDown("MoveLeft") || Input::getKeyDown(Key::LeftArrow);
    // Tested first, so the look check runs only in frames with a press.
    if (!right && !left) return;
    if (station && !lab::lookingAt(*station, reach)) return;
    // Right wins when both go down in the same frame.
    Rotate(right ? 30.f : -30.f);
}

void RotateObject::Rotate(float angle) { transform().rotate(Vector3::up(), angle, Space::Self); }
