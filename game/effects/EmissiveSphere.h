#pragma once
#include "engine/core/Behaviour.h"
#include "engine/math/Vector.h"

// A glowing sphere that drifts from where it was created to that point plus
// `TargetPosOffset` in `TravelDuration` seconds, jumps back and drifts again, forever.
class EmissiveSphere : public engine::Behaviour {
    NL_CLASS(EmissiveSphere, engine::Behaviour)
public:
    engine::Vector3 TargetPosOffset;
    float TravelDuration = 0;
    engine::Vector3 initialPos;
    float travelTimer = 0;

    void onCreate() override;
    void onFrame() override;
};
