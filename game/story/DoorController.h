#pragma once
#include "engine/anim/Animator.h"
#include "engine/core/Behaviour.h"

// A door that opens and closes through its animation controller's "Open" trigger, unless
// it is locked by a password (the keypad unlocks it).
class DoorController : public engine::Behaviour {
    NL_CLASS(DoorController, engine::Behaviour)
public:
    bool lockedByPassword = false;
    engine::Ref<engine::Animator> anim;

    void OpenClose();
};
