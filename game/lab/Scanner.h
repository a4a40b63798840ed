#pragma once
#include <vector>

#include "engine/core/Behaviour.h"
#include "engine/core/SceneObject.h"

// The plant scanner's switchboard: its animation and the scene's events call these to lock
// and free the start button, offer the grabber button, and show and clear the results.
class Scanner : public engine::Behaviour {
    NL_CLASS(Scanner, engine::Behaviour)
public:
    engine::Ref<engine::SceneObject> ReadyButton, PressedButton, ButtonCollider, GrabberButtonCollider;
    std::vector<engine::Ref<engine::SceneObject>> HolderText;    // on the device
    std::vector<engine::Ref<engine::SceneObject>> ComputerText;  // on the computer screen
    std::vector<engine::Ref<engine::SceneObject>> grabPlantObjects;

    void ButtonPressed();
    void ReadyScanner();
    void ReadyGrabber();
    void DeactivateGrabber();
    void ActivateHolderText();
    void DeactivateHolderText();
    void DisableAllGrabPlantObjects();
    void EnableAllGrabPlantObjects();

private:
    engine::Routine HideTexts();
};
