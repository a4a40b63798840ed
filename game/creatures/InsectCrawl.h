#pragma once
// An insect that crawls from waypoint to waypoint over walls and ceilings, without a
// navigation mesh: it moves keeping its orientation, then turns in place to the
// waypoint's. It ignores the player and physics.
#include <vector>

#include "engine/core/Behaviour.h"
#include "engine/core/Transform.h"

class InsectCrawl : public engine::Behaviour {
    NL_CLASS(InsectCrawl, engine::Behaviour)
public:
    std::vector<engine::Ref<engine::Transform>> waypoints;
    float speed = 2;          // m/s
    float rotationSpeed = 2;  // degrees/s
    int currentWaypointIndex = 0;
    bool isMoving = true;
    bool isRotating = false;

    void onFirstFrame() override;
    void onFrame() override;

private:
    bool warned_ = false;
};
