#pragma once
#include "engine/core/Behaviour.h"
#include "game/lab/LabPointer.h"

// On a lab door's mesh: the kit's prompt opens or shuts the door through it, as a click on
// the mesh does (PlayerAim), but not again under the click that just used it.
class DoorHandle : public engine::Behaviour {
    NL_CLASS(DoorHandle, engine::Behaviour)
public:
    // PlayerAim's click on the mesh used the door.
    void Clicked() { latch_.clicked(); }
    // The prompt's use: the door's OpenClose.
    void Use();

private:
    lab::ClickLatch latch_;
};
