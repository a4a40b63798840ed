#pragma once
#include <vector>

#include "engine/audio/AudioSource.h"
#include "engine/core/Behaviour.h"

class RotatingObject;

// Starts and stops a station's turntables together, with one looping motor sound.
class RotateManager : public engine::Behaviour {
    NL_CLASS(RotateManager, engine::Behaviour)
public:
    std::vector<engine::Ref<RotatingObject>> rotatingObjects;
    engine::Ref<engine::AudioSource> rotateSound;

    void onFirstFrame() override;
    void StartAllRotations();
    void StopAllRotations();
};
