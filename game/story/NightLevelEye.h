#pragma once
#include "engine/core/Behaviour.h"

// Rides on the scene's main camera: on its first frame the object is parented to the main
// camera with no offset, so look triggers on it (CameraLookAtTrigger) see what the player
// sees, even when the camera lives inside a template the scene cannot add components to.
class NightLevelEye : public engine::Behaviour {
    NL_CLASS(NightLevelEye, engine::Behaviour)
public:
    void onFirstFrame() override;
};
