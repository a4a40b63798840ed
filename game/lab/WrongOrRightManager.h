#pragma once
#include "engine/anim/Animator.h"
#include "engine/core/Behaviour.h"
#include "engine/core/SceneObject.h"

// The sorting station's verdict on organism number 7: a lamp for right, one for wrong, and
// an animation ("Reset") that puts the lamps back.
class WrongOrRightManager : public engine::Behaviour {
    NL_CLASS(WrongOrRightManager, engine::Behaviour)
public:
    engine::Ref<engine::SceneObject> CorrectButtonObj, WrongButtonObj;
    engine::Ref<engine::Animator> animator;

    void Organism7Correct();
    void Organism7Wrong();
    void CorrectButton();
    void WrongButton();
    void ResetIt();
};
