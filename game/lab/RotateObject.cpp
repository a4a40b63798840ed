#include "game/lab/RotateObject.h"

#include "engine/core/Transform.h"
#include "engine/input/Input.h"

using namespace engine;

NL_REGISTER(RotateObject) { c.op("Rotate", &RotateObject::Rotate); }

void RotateObject::onFrame() {
    if (Input::getKeyDown(Key::D) || Input::getKeyDown(Key::RightArrow)) Rotate(30);
    else if (Input::getKeyDown(Key::A) || Input::getKeyDown(Key::LeftArrow)) Rotate(-30);
}

void RotateObject::Rotate(float angle) { transform().rotate(Vector3::up(), angle, Space::Self); }
