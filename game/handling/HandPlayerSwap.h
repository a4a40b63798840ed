#pragma once
#include "engine/anim/Animator.h"
#include "engine/core/Behaviour.h"
#include "engine/core/SceneObject.h"
#include "engine/core/Transform.h"

// Swaps the kit player for the hand-cursor body where the kit player stands, and back,
// behind a short screen fade (as the microscope does). Once finished it swaps no more.
class HandPlayerSwap : public engine::Behaviour {
    NL_CLASS(HandPlayerSwap, engine::Behaviour)
public:
    engine::Ref<engine::SceneObject> kitPlayer;  // shown and hidden whole
    engine::Ref<engine::Transform> kitBody;      // the kit's moving body, under kitPlayer
    engine::Ref<engine::SceneObject> handPlayer;
    engine::Ref<engine::Animator> ani;           // full-screen fade with the trigger "Fade"
    float swapDelay = 0.5f;                      // s under the fade
    bool finished = false;

    bool handActive() const;
    void SwapToHand();
    void SwapToKit();
    // The puzzle is done: back to the kit player for good.
    void Finish();

private:
    engine::Routine ToHand();
    engine::Routine ToKit();
    bool busy_ = false;
    float kitHeight_ = 1.0f;  // kit body centre above the floor
};

// A trigger volume that swaps: the kit player walking in gets the hand body (`toHand`), or
// the hand body walking in gets the kit player back.
class HandSwapVolume : public engine::Behaviour {
    NL_CLASS(HandSwapVolume, engine::Behaviour)
public:
    engine::Ref<HandPlayerSwap> swap;
    bool toHand = true;

    void onTriggerEnter(engine::Collider& other) override;
};
