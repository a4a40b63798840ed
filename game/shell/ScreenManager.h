#pragma once
#include "engine/core/Behaviour.h"

// A full-screen switch that takes effect at once.
class ScreenManager : public engine::Behaviour {
    NL_CLASS(ScreenManager, engine::Behaviour)
public:
    void SetFullscreen(bool isFullscreen);
};
