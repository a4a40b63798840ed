#pragma once
// Puts the weapon state driver on a player that does not carry one yet (a player
// template built before the weapons), so the states find the controller, stats and
// movement on their own object as they expect; and hangs the scene's own in-view pieces
// (the quick-melee knife) under the player's camera, keeping their local pose.
#include <vector>

#include "engine/core/Behaviour.h"

namespace engine {
class CanvasGroup;
}

namespace holvane {

class WeaponKitMount : public engine::Behaviour {
    NL_CLASS(WeaponKitMount, engine::Behaviour)
public:
    engine::Ref<engine::SceneObject> player;  // the object with the WeaponController
    engine::Ref<engine::CanvasGroup> inspectionUI;
    engine::Ref<engine::Transform> camera;
    std::vector<engine::Ref<engine::SceneObject>> cameraChildren;

    void onCreate() override;
};

}  // namespace holvane
