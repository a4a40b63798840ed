#pragma once
#include "engine/core/Behaviour.h"
#include "engine/core/SceneObject.h"
#include "engine/core/Transform.h"

// Glides and turns an object onto a marker when asked; Escape, I or Tab cancels.
class MoveObject : public engine::Behaviour {
    NL_CLASS(MoveObject, engine::Behaviour)
public:
    engine::Ref<engine::SceneObject> targetObject;
    engine::Ref<engine::Transform> targetPosition;
    float moveSpeed = 5;
    float rotateSpeed = 2;  // degrees per second
    bool isMoving = false;

    void onFrame() override;
    void MoveTheObject();
    engine::Routine MoveToTarget();
};
