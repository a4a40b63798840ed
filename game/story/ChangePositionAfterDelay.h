#pragma once
#include "engine/anim/Animator.h"
#include "engine/core/Behaviour.h"
#include "engine/core/SceneObject.h"
#include "engine/core/Transform.h"

// The spoon scene: the spoon is taken from the table, and putting it back fades out to
// "Level1".
class ChangePositionAfterDelay : public engine::Behaviour {
    NL_CLASS(ChangePositionAfterDelay, engine::Behaviour)
public:
    engine::Ref<engine::SceneObject> objectToMove;
    engine::Ref<engine::Transform> newPositionTransform;
    float delay = 1;
    engine::Ref<engine::SceneObject> Spoon;
    engine::Ref<engine::SceneObject> SpoonOnTable;
    engine::Ref<engine::SceneObject> SpoonOnTableTwo;
    engine::Ref<engine::Animator> ani;
    engine::Vector3 originalPosition;

    void Eat();
    void StopEat();
    engine::Routine ChangePosition();
    engine::Routine ReturnToOriginalPosition();
};
