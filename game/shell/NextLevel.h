#pragma once
#include "engine/core/Behaviour.h"

// A button (or story event) that moves on to "Level1".
class NextLevel : public engine::Behaviour {
    NL_CLASS(NextLevel, engine::Behaviour)
public:
    void OnButtonPress();
    void LoadLevel1();
};
