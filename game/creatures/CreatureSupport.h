#pragma once
// What the walking creatures share: the checks that keep a creature idle, with one log
// line, when the scene gave it nothing to walk on, and the release of ragdoll limbs.
#include <string>
#include <vector>

#include "engine/core/Object.h"
#include "engine/math/Vector.h"

namespace engine {
class Behaviour;
class NavMeshAgent;
class SceneObject;
}  // namespace engine

namespace holvane {

class CreatureNav {
public:
    // True when the creature may steer its agent this frame. False while the agent is
    // missing or not (yet) placed on a navigation mesh. Each of these, and a destination
    // off the mesh, is logged once for the owner.
    bool ready(engine::Behaviour& owner, engine::NavMeshAgent* agent, float dt);
    // Sets the destination when the agent is ready.
    void go(engine::Behaviour& owner, engine::NavMeshAgent* agent, const engine::Vector3& to);

private:
    void warnOffMesh(engine::Behaviour& owner);
    float unplaced_ = 0;  // s the agent has waited for a mesh
    bool warnedAgent_ = false, warnedMesh_ = false, warnedTarget_ = false;
    bool asked_ = false;
};

// Makes the limbs' rigid bodies dynamic. A limb without a body is reported and skipped.
// False (logged once through `warned`) when the list holds no limb at all.
bool releaseLimbs(const engine::Behaviour& owner, const std::vector<engine::Ref<engine::SceneObject>>& limbs,
                  bool& warned);

// The object tagged `tag`, or null.
engine::SceneObject* findTagged(engine::Behaviour& owner, const std::string& tag);

}  // namespace holvane
