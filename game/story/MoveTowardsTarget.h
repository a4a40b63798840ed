#pragma once
#include "engine/core/Behaviour.h"
#include "engine/core/Transform.h"

// Glides its object to a target at a steady speed and stays there.
class MoveTowardsTarget : public engine::Behaviour {
    NL_CLASS(MoveTowardsTarget, engine::Behaviour)
public:
    engine::Ref<engine::Transform> target;
    float speed = 5;

    void onFrame() override;
};

// Keeps its object upright and turned towards a target about the vertical axis.
class LookAtTarget : public engine::Behaviour {
    NL_CLASS(LookAtTarget, engine::Behaviour)
public:
    engine::Ref<engine::Transform> target;

    void onFrame() override;
};
