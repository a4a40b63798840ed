#pragma once
#include <string>

#include "engine/anim/Animator.h"
#include "engine/core/Behaviour.h"

// Fire an animation trigger: when the player walks into a volume (every time, or once), or
// ten seconds after the first frame.
class TriggerAnimation : public engine::Behaviour {
    NL_CLASS(TriggerAnimation, engine::Behaviour)
public:
    engine::Ref<engine::Animator> animator;
    std::string triggerName = "PlayAnimation";

    void onTriggerEnter(engine::Collider& other) override;
};

class TriggerAnimationTwo : public engine::Behaviour {
    NL_CLASS(TriggerAnimationTwo, engine::Behaviour)
public:
    engine::Ref<engine::Animator> animator;
    std::string triggerName = "PlayAnimation";

    void onTriggerEnter(engine::Collider& other) override;
};

class TriggerAnimationThree : public engine::Behaviour {
    NL_CLASS(TriggerAnimationThree, engine::Behaviour)
public:
    engine::Ref<engine::Animator> animator;
    std::string triggerName = "PlayAnimation";

    void onFirstFrame() override;
    void Ani();
};
