/*
 * Plays ending 3 as one timed chain: Fired() claims the ending, and the routine then triggers the
 * animation, shows the text, records the ending and loads the credits.
 */
#include "game/story/FiredEnding.h"

#include "engine/anim/Animator.h"
#include "engine/core/World.h"
#include "game/shell/SceneRefs.h"
#include "game/story/EndingsContoller.h"

using namespace engine;

NL_REGISTER(FiredEnding) {
    c.field("targetAnimator", &FiredEnding::targetAnimator)
        .field("animationTriggerName", &FiredEnding::animationTriggerName)
        .field("FiredEndingText", &FiredEnding::FiredEndingText)
        .op("Fired", &FiredEnding::Fired);
}

void FiredEnding::Fired() {
    if (EndingsContoller::begin(*this)) startRoutine(TriggerAnimationAfterDelay(8));
}

Routine FiredEnding::TriggerAnimationAfterDelay(float delay) {
    // 1.
    co_await seconds(delay);
    // 2.
    if (targetAnimator) targetAnimator->setTrigger(animationTriggerName);
    else shell::missingReference(*this, "targetAnimator");
    // A missing animator is reported but does not stop the chain. From Fired(), the text shows at
    // 9 s and the credits load at 19 s.
    co_await seconds(1.f);
    // 3.
    shell::setActive(FiredEndingText, true, *this, "FiredEndingText");
    EndingsContoller::record(3);
    co_await seconds(10.f);
    // 4.
    world().loadScene("Credits");
}
