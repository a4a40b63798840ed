#pragma once
// A flat 60 x 60 m yard with a navigation mesh, a player (a bare transform tagged
// "Player") and one creature, for the creature behaviour tests.
#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "engine/anim/Animator.h"
#include "engine/anim/AnimatorController.h"
#include "engine/core/SceneObject.h"
#include "engine/nav/NavMeshAgent.h"
#include "tests/support/TestWorld.h"

namespace creaturetest {

// Parameters only, no transitions: a trigger stays set until the test reads and resets it.
inline std::shared_ptr<engine::AnimatorController> paramsOnly() {
    std::string error;
    auto c = engine::AnimatorController::parse(
        R"({"parameters": [{"name": "Attack", "type": "Trigger"}, {"name": "Idle", "type": "Trigger"},
            {"name": "Run", "type": "Trigger"}, {"name": "Walk", "type": "Trigger"}, {"name": "Sprint", "type": "Trigger"},
            {"name": "Follow", "type": "Bool"}],
            "layers": [{"name": "Base", "entry": "Idle", "states": [{"name": "Idle"}]}]})",
        "test", error);
    EXPECT_TRUE(c) << error;
    return c;
}

struct Yard {
    engine::test::TestWorld tw;
    engine::SceneObject* player = nullptr;
    engine::SceneObject* creature = nullptr;
    engine::NavMeshAgent* agent = nullptr;
    engine::Animator* animator = nullptr;

    // `components`: the creature's behaviour entries (JSON objects, comma separated);
    // it also gets an agent and an animator. `yaw` turns it (0 faces +z).
    Yard(const std::string& components, engine::Vector3 at = {0, 0, 0}, float yaw = 0, float stopping = 0.5f,
         const std::string& extraObjects = "") {
        std::string json = R"({"objects": [
          {"name": "Floor", "position": [0, -0.25, 0], "components": [{"type": "NavMeshGeometry", "size": [60, 0.5, 60]}]},
          {"name": "Player", "id": "player", "tag": "Player", "position": [0, 0, 25]},
          {"name": "Creature", "position": [)" + std::to_string(at.x) + "," + std::to_string(at.y) + "," +
                           std::to_string(at.z) + "], \"rotation\": [0," + std::to_string(yaw) +
                           R"(,0], "components": [{"type": "NavMeshAgent", "speed": 3.5, "acceleration": 40, "updateRotation": false, "stoppingDistance": )" +
                           std::to_string(stopping) + R"(}, {"type": "Animator"}, )" + components + "]}" +
                           extraObjects + "]}";
        EXPECT_TRUE(tw.build(json));
        player = tw.find("Player");
        creature = tw.find("Creature");
        agent = creature->getComponent<engine::NavMeshAgent>();
        animator = creature->getComponent<engine::Animator>();
        animator->controller = paramsOnly();
    }
    void putPlayer(engine::Vector3 p) { player->transform().setPosition(p); }
    // Reads a trigger and clears it.
    bool fired(const char* trigger) {
        bool on = animator->getBool(trigger);
        animator->resetTrigger(trigger);
        return on;
    }
};

}  // namespace creaturetest
