#pragma once
#include "engine/core/Behaviour.h"
#include "engine/core/SceneObject.h"

// The looks of the microscope's switches, flipped by its animation and the scene's events.
class MicroscopeActivate : public engine::Behaviour {
    NL_CLASS(MicroscopeActivate, engine::Behaviour)
public:
    engine::Ref<engine::SceneObject> ReadyButton, PressedButton;
    engine::Ref<engine::SceneObject> ButtonColliderUp, ButtonColliderDown;
    engine::Ref<engine::SceneObject> MicroscopeTrigger;  // using it starts the microscope view

    void ButtonPressed();
    void ReadyMicro();
    void ReadyUP();
    void ReadyDown();
    void ActivateTrigger();
    void DeactivateTrigger();
};
