#pragma once
#include "engine/core/Behaviour.h"
#include "engine/core/Transform.h"

// Keeps this object on another's position and rotation, after every frame step. The lab
// hangs the player's click and gaze rays (PlayerAim, RaycastHandler) and the carried
// plant container on the view this way, beside a player template that has no slot for
// them.
class FollowView : public engine::Behaviour {
    NL_CLASS(FollowView, engine::Behaviour)
public:
    engine::Ref<engine::Transform> target;

    void onFirstFrame() override { follow(); }
    void onAfterFrame() override { follow(); }

private:
    void follow();
};
