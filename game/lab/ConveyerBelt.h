#pragma once
#include "engine/core/Behaviour.h"
#include "engine/core/SceneObject.h"

// The conveyor's start button: locked (pressed look, no collider) while the belt runs.
class ConveyerBelt : public engine::Behaviour {
    NL_CLASS(ConveyerBelt, engine::Behaviour)
public:
    engine::Ref<engine::SceneObject> ButtonPressed, ButtonReady, ButtonCollider;

    void MoveObjects();
    void ReadyMoveObjects();
};
