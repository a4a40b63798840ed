#pragma once
#include "engine/core/Behaviour.h"
#include "engine/physics/Physics.h"

// Looks along its object's forward axis; whatever carries an AlienEndingTrigger and is in
// sight starts ending 6 (again on every frame it stays in sight).
class CameraLookAtTrigger : public engine::Behaviour {
    NL_CLASS(CameraLookAtTrigger, engine::Behaviour)
public:
    float detectionDistance = 10;  // m
    int detectionLayer = engine::physics::DefaultRaycastLayers;

    void onFrame() override;
};
