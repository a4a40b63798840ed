#pragma once
#include "engine/core/Behaviour.h"
#include "engine/core/SceneObject.h"

// Frees or locks the station buttons of the microscope, grabber and scanner together.
class Buttons : public engine::Behaviour {
    NL_CLASS(Buttons, engine::Behaviour)
public:
    engine::Ref<engine::SceneObject> MicroscopeButton, GrabberButton, ScannerButton;

    void ActivateButtons();
    void DeactivateButtons();
};
