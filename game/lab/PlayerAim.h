#pragma once
#include "engine/core/Behaviour.h"
#include "engine/core/Transform.h"

// The player's click ray: a press of the primary pointer presses the keypad key or opens
// the door ("DoorMesh") straight ahead of `headPos`, if it stands within 3 m of this object.
class PlayerAim : public engine::Behaviour {
    NL_CLASS(PlayerAim, engine::Behaviour)
public:
    engine::Ref<engine::Transform> headPos;

    void onFrame() override;
};
