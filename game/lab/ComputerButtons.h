#pragma once
#include "engine/core/Behaviour.h"
#include "engine/core/SceneObject.h"

// The computer's power buttons: one set shows while it is on, the other while it is off.
class ComputerButtons : public engine::Behaviour {
    NL_CLASS(ComputerButtons, engine::Behaviour)
public:
    engine::Ref<engine::SceneObject> OffButtons, OnButtons;

    void On();
    void Off();
};
