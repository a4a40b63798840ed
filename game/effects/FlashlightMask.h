#pragma once
#include <memory>

#include "engine/audio/AudioSource.h"
#include "engine/core/Behaviour.h"
#include "engine/core/SceneObject.h"

// The F key (or the player's flashlight control) turns a light object on and off with a
// click. `Toggle()` does the same for an on-screen button, so they never disagree.
class FlashlightMask : public engine::Behaviour {
    NL_CLASS(FlashlightMask, engine::Behaviour)
public:
    engine::Ref<engine::SceneObject> Light;
    engine::Ref<engine::AudioSource> src;
    std::shared_ptr<engine::AudioClip> Sound1;
    bool isFlashlightOn = false;

    void onFrame() override;
    void TurnOnFlashlight();
    void TurnOffFlashlight();
    void PlaySpund();
    void Toggle();
};
