#pragma once
// Fits the weapon motion into a player built before it: hangs the scene's motion chain
// (sway, bob, kick links) under the player's weapon holder, moves what the holder carried
// (the weapons) to the chain's last link, and gives the player its weapon animator.
#include "engine/core/Behaviour.h"

namespace holvane {

class WeaponMotionMount : public engine::Behaviour {
    NL_CLASS(WeaponMotionMount, engine::Behaviour)
public:
    engine::Ref<engine::Transform> holder;  // the link under the camera that aims and tilts
    engine::Ref<engine::Transform> chain;   // first link; each link's first child is the next
    engine::Ref<engine::SceneObject> player;

    void onCreate() override;
};

}  // namespace holvane
