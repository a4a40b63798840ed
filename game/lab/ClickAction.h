#pragma once
#include "engine/core/Behaviour.h"
#include "engine/core/Event.h"
#include "engine/core/SceneObject.h"
#include "engine/render/Camera.h"
#include "game/lab/LabPointer.h"

// A clickable object: while the pointer is over its collider `hoverOverObject` shows, and
// a press of the primary pointer raises `onClick`.
class ClickAction : public engine::Behaviour {
    NL_CLASS(ClickAction, engine::Behaviour)
public:
    engine::Ref<engine::Camera> raycastCamera;
    engine::Ref<engine::SceneObject> hoverOverObject;
    engine::Event onClick;

    void onFrame() override;
    void OnCursorOverTrigger();
    void OnCursorNotOverTrigger();
    // The kit prompt's use: `onClick`, unless the click that used it is still held.
    void Use();

private:
    lab::ClickLatch latch_;
};
