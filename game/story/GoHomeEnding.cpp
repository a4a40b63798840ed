/*
 * Plays ending 1 as one timed chain: GoHome() claims the ending, and the routine then triggers the
 * animation, shows the text, records the ending and loads the credits.
 */
#include "game/story/GoHomeEnding.h"

#include "engine/anim/Animator.h"
#include "engine/core/World.h"
#include "game/shell/SceneRefs.h"
#include "game/story/EndingsContoller.h"

using namespace engine;

NL_REGISTER(GoHomeEnding) {
    c.field("targetAnimator", &GoHomeEnding::targetAnimator)
        .field("animationTriggerName", &GoHomeEnding::animationTriggerName)
        .field("GoHomeEndingText", &GoHomeEnding::GoHomeEndingText)
        .op("GoHome", &GoHomeEnding::GoHome);
}

void GoHomeEnding::GoHome() {
    if (EndingsContoller::begin(*this)) startRoutine(TriggerAnimationAfterDelay(5));
}

Routine GoHomeEnding::TriggerAnimationAfterDelay(float delay) {
    // 1.
    co_await seconds(delay);
    // 2.
    if (targetAnimator) targetAnimator->setTrigger(animationTriggerName);
    else shell::missingReference(*this, "targetAnimator");
    // Gives the animation 3 s before the text. From GoHome(), that is 8 s in, with the credits at
    // 18 s.
    co_await seconds(3.f);
    // 3.
    shell::setActive(GoHomeEndingText, true, *this, "GoHomeEndingText");
    EndingsContoller::record(1);
    co_await seconds(10.f);
    // 4.
    world().loadScene("Credits");
}
