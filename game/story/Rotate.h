#pragma once
#include "engine/core/Behaviour.h"
#include "engine/math/Vector.h"

// Spins its object about its own axes at `RotationSpeed` degrees per second.
class Rotate : public engine::Behaviour {
    NL_CLASS(Rotate, engine::Behaviour)
public:
    engine::Vector3 RotationSpeed;

    void onFrame() override;
};

// Spins its object by `speed` degrees every frame: tied to the frame rate on purpose
// (old props were tuned that way).
class rotateCube : public engine::Behaviour {
    NL_CLASS(rotateCube, engine::Behaviour)
public:
    engine::Vector3 speed;

    void onFrame() override;
};
