#pragma once
#include "engine/core/Behaviour.h"
#include "engine/core/Transform.h"

// The player's click ray: a press of the primary pointer presses the keypad key or opens
// the door ("DoorMesh") it lands on, seen from `headPos` (through the pressed spot when
// `headPos` carries the view's camera, else straight ahead), if the key or door stands
// within 3 m of this object.
class PlayerAim : public engine::Behaviour {
    NL_CLASS(PlayerAim, engine::Behaviour)
public:
    engine::Ref<engine::Transform> headPos;

    void onFrame() override;
};
