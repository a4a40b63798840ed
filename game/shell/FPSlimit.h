#pragma once
#include "engine/core/Behaviour.h"

// Caps the frame rate at 60 when its scene starts.
class FPSlimit : public engine::Behaviour {
    NL_CLASS(FPSlimit, engine::Behaviour)
public:
    void onFirstFrame() override;
};
