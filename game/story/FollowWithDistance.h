#pragma once
#include "engine/core/Behaviour.h"
#include "engine/core/Transform.h"

// Keeps its object `followDistance` from a target, on the side where it already is, at a
// fixed height.
class FollowWithDistance : public engine::Behaviour {
    NL_CLASS(FollowWithDistance, engine::Behaviour)
public:
    engine::Ref<engine::Transform> target;
    float followDistance = 5;
    float fixedYPosition = 0;

    void onFrame() override;
};

// Hovers around `distanceThreshold` from the player: backs off when closer, comes nearer
// otherwise.
class MoveAwayAndCloser : public engine::Behaviour {
    NL_CLASS(MoveAwayAndCloser, engine::Behaviour)
public:
    engine::Ref<engine::Transform> player;
    float moveSpeed = 5;
    float distanceThreshold = 5;

    void onFrame() override;
};
