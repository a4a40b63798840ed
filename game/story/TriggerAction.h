#pragma once
#include "engine/core/Behaviour.h"
#include "engine/core/SceneObject.h"
#include "engine/render/Camera.h"

// Hover highlight: shows `HoverOverObject` while the pointer is over this object's collider.
class TriggerAction : public engine::Behaviour {
    NL_CLASS(TriggerAction, engine::Behaviour)
public:
    engine::Ref<engine::Camera> raycastCamera;
    engine::Ref<engine::SceneObject> HoverOverObject;

    void onFrame() override;
    void OnCursorOverTrigger();
    void OnCursorNotOverTrigger();
};
