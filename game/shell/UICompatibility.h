#pragma once
#include "engine/core/Behaviour.h"

// A settings switch that hands its value to the touch controls' interface-compatibility mode.
class UICompatibility : public engine::Behaviour {
    NL_CLASS(UICompatibility, engine::Behaviour)
public:
    void SetCompatibility(bool value);
};
