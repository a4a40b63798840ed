#pragma once
#include <string>

#include "engine/core/Behaviour.h"
#include "engine/core/Transform.h"

// Glides its object to the first object tagged `targetTag` when asked, then hides itself.
class SmoothMovement : public engine::Behaviour {
    NL_CLASS(SmoothMovement, engine::Behaviour)
public:
    std::string targetTag = "Target";
    float moveSpeed = 5;
    engine::Ref<engine::Transform> targetTransform;

    void onFirstFrame() override;
    void MoveTheObject();
    engine::Routine MoveToTarget();
};
