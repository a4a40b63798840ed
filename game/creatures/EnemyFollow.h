#pragma once
// A figure that patrols its waypoints and follows the player who comes within
// `followRange`; told to ignore the player, it goes back for good.
#include <vector>

#include "engine/core/Behaviour.h"
#include "engine/core/Transform.h"
#include "game/creatures/CreatureSupport.h"

namespace engine {
class NavMeshAgent;
}

class EnemyFollow : public engine::Behaviour {
    NL_CLASS(EnemyFollow, engine::Behaviour)
public:
    engine::Ref<engine::Transform> player;
    engine::Ref<engine::Transform> Starting;
    float stoppingDistance = 2;  // m: at or below it halts instead of following
    float followRange = 10;      // m
    std::vector<engine::Ref<engine::Transform>> waypoints;
    int currentWaypointIndex = 0;
    engine::Ref<engine::NavMeshAgent> navAgent;
    bool isIgnoringPlayer = false;

    void onFirstFrame() override;
    void onFrame() override;
    void IgnorePlayerAndReturnToStart();

private:
    void returnStep();
    // A route point, or null (missing entries are skipped as if not there).
    engine::Transform* waypoint(int index) const;
    holvane::CreatureNav nav_;
    bool started_ = false;
};
