/*
 * Plays the timed sequence of ending 4, from the Shot() operation to the loading of the credits
 * scene. Shot() starts the routine only if EndingsContoller::begin() allows it.
 */
#include "game/story/ShotEnding.h"

#include "engine/anim/Animator.h"
#include "engine/core/World.h"
#include "game/shell/SceneRefs.h"
#include "game/story/EndingsContoller.h"

using namespace engine;

NL_REGISTER(ShotEnding) {
    c.field("targetAnimator", &ShotEnding::targetAnimator)
        .field("animationTriggerName", &ShotEnding::animationTriggerName)
        .field("ShotEndingText", &ShotEnding::ShotEndingText)
        .field("Factory", &ShotEnding::Factory)
        .field("Hallway", &ShotEnding::Hallway)
        .field("Hazmat", &ShotEnding::Hazmat)
        .op("Shot", &ShotEnding::Shot);
}

void ShotEnding::Shot() {
    if (EndingsContoller::begin(*this)) startRoutine(TriggerAnimationAfterDelay(3));
}

// Times add up from the start of the routine: with a delay of 3 the hallway replaces the factory
// at 3 s, the hazmat object appears at 9 s, text and animation follow at 11.8 s, and the credits
// load at 21.8 s.
Routine ShotEnding::TriggerAnimationAfterDelay(float delay) {
    // 1.
    co_await seconds(delay);
    // 2.
    shell::setActive(Factory, false, *this, "Factory");
    shell::setActive(Hallway, true, *this, "Hallway");
    co_await seconds(6.f);
    // 3.
    shell::setActive(Hazmat, true, *this, "Hazmat");
    co_await seconds(2.8f);
    // 4.
    shell::setActive(ShotEndingText, true, *this, "ShotEndingText");
    if (targetAnimator) targetAnimator->setTrigger(animationTriggerName);
    else shell::missingReference(*this, "targetAnimator");
    EndingsContoller::record(4);
    co_await seconds(10.f);
    // 5.
    world().loadScene("Credits");
}
