#pragma once
#include "engine/core/Behaviour.h"

// A specimen turned in 30° steps: D or right arrow one way, A or left arrow the other.
class RotateObject : public engine::Behaviour {
    NL_CLASS(RotateObject, engine::Behaviour)
public:
    void onFrame() override;
    void Rotate(float angle);  // degrees about its own up axis
};
