#pragma once
#include <vector>

#include "engine/core/Behaviour.h"
#include "engine/core/SceneObject.h"
#include "engine/core/Transform.h"

// The grabber arm: it picks up the glass cover (which then follows the arm) and puts it
// back, and its buttons change looks as the sequence goes.
class Grabber : public engine::Behaviour {
    NL_CLASS(Grabber, engine::Behaviour)
public:
    engine::Ref<engine::SceneObject> Glass;  // the cover the arm lifts
    engine::Ref<engine::SceneObject> GrabButton, ReleaseButton, PressedButton, ScannerButton, GreenButton;
    engine::Ref<engine::Transform> originalParent;  // the cover's parent on the first frame
    std::vector<engine::Ref<engine::SceneObject>> grabPlantObjects;

    void onFirstFrame() override;
    void ButtonPressed();
    void ReadyGrab();
    void ReadyRelease();
    void ScannerButtonActivate();
    void ScannerButtonDeactivate();
    void MakeGlassChild();
    void UnparentGlass();
    void EnableAllGrabPlantObjects();
    void DisableAllGrabPlantObjects();
};
