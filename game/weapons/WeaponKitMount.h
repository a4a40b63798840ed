#pragma once
// Puts the weapon state driver on a player that does not carry one yet (a player
// template built before the weapons), so the states find the controller, stats and
// movement on their own object as they expect.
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

    void onCreate() override;
};

}  // namespace holvane
