#pragma once
#include "engine/core/Behaviour.h"
#include "engine/core/Transform.h"
#include "engine/render/LineRenderer.h"

// Keeps the object's line drawer on a straight two-point line between two transforms.
class LineEffect : public engine::Behaviour {
    NL_CLASS(LineEffect, engine::Behaviour)
public:
    engine::Ref<engine::Transform> startTransform;
    engine::Ref<engine::Transform> targetTransform;
    engine::Ref<engine::LineRenderer> lineRenderer;

    void onFirstFrame() override;
    void onFrame() override;
};
