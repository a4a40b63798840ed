#pragma once
// The bridge between a walking creature and its animation: every frame it hands the
// agent's speed to the animator's float "Speed" (the controller picks idle, walk or run
// from it); `Collapse` stops the creature's brain, its agent and, once the death clip has
// had `poseHold` seconds, its animator, so a ragdoll or a death pose is left alone. Bound
// in the scene data, for instance to a creature's death event.
#include "engine/core/Behaviour.h"

namespace engine {
class Animator;
class NavMeshAgent;
}  // namespace engine

namespace holvane {

class CreatureRig : public engine::Behaviour {
    NL_CLASS(CreatureRig, engine::Behaviour)
public:
    engine::Ref<engine::NavMeshAgent> navAgent;  // empty: the object's own
    engine::Ref<engine::Animator> animator;      // empty: the object's own
    // The animator stops this long after the collapse (s); 0: at once (a ragdoll).
    float poseHold = 1.2f;
    // Limb colliders wait switched off while it walks (crowds of creatures stay cheap);
    // the collapse switches every collider under it on, so a ragdoll lands on the floor.
    bool enableLimbColliders = false;

    void onFirstFrame() override;
    void onFrame() override;
    void Collapse();
    void StopAnimator();

private:
    bool collapsed_ = false;
};

}  // namespace holvane
