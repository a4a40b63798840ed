#pragma once
#include "engine/core/Behaviour.h"

class MicroscopeManager;

// On the microscope's view rig: R (or the on-screen "R") returns to the player;
// R is the reload key and follows the player's rebinding of it.
class DeactivateMicroscope : public engine::Behaviour {
    NL_CLASS(DeactivateMicroscope, engine::Behaviour)
public:
    engine::Ref<MicroscopeManager> microscopeManager;

    void onFrame() override;
};
