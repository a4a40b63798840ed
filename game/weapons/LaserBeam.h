#pragma once
// The beam of a laser attachment: a line from the emitter to the first thing in front of
// it (or to its reach), redrawn every frame while the laser is fitted and shown.
#include "engine/core/Behaviour.h"

namespace holvane {

class LaserBeam : public engine::Behaviour {
    NL_CLASS(LaserBeam, engine::Behaviour)
public:
    float range = 40;  // m
    int hitLayer = -1;  // layer mask the beam stops on

    void onAfterFrame() override;
};

}  // namespace holvane
