#pragma once
#include "engine/anim/Animator.h"
#include "engine/core/Behaviour.h"
#include "engine/core/SceneObject.h"

// Swaps the player for the microscope's view rig and back, behind a short screen fade.
class MicroscopeManager : public engine::Behaviour {
    NL_CLASS(MicroscopeManager, engine::Behaviour)
public:
    engine::Ref<engine::SceneObject> Microscope;     // the view rig: camera, slide, overlay
    engine::Ref<engine::SceneObject> Player;
    engine::Ref<engine::SceneObject> MicroscopeObj;  // the microscope standing in the room
    engine::Ref<engine::Animator> ani;               // full-screen fade with the trigger "Fade"

    void ActivateMicroscope();
    void DeactivateMicroscope();

private:
    engine::Routine Enter();
    engine::Routine Leave();
};
