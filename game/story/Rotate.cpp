/*
 * Turns objects about their own axes, Rotate by frame time and rotateCube by a fixed step: at 60
 * frames a second, a speed of 1 gives 60 degrees.
 */
#include "game/story/Rotate.h"

#include "engine/core/Time.h"
#include "engine/core/Transform.h"

using namespace engine;

NL_REGISTER(Rotate) { c.field("RotationSpeed", &Rotate::RotationSpeed); }

void Rotate::onFrame() { transform().rotate(RotationSpeed * Time::deltaTime(), Space::Self); }

NL_REGISTER(rotateCube) { c.field("speed", &rotateCube::speed); }

void rotateCube::onFrame() { transform().rotate(speed, Space::Self); }
