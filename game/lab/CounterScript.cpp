/*
 * Raises one event for each of the counts one to three; later counts are only logged, and the
 * first also starts a delayed sound.
 */
#include "game/lab/CounterScript.h"

#include "engine/core/Log.h"
#include "game/lab/LabPointer.h"

using namespace engine;

NL_REGISTER(CounterScript) {
    c.field("count", &CounterScript::count)
        .field("onCountOne", &CounterScript::onCountOne)
        .field("onCounttwo", &CounterScript::onCounttwo)
        .field("onCountThree", &CounterScript::onCountThree)
        .field("Sound", &CounterScript::Sound)
        .op("IncrementCount", &CounterScript::IncrementCount);
}

void CounterScript::IncrementCount() {
    // 1. count
    ++count;
    log::info("Current Count: " + std::to_string(count));
    // 2.-4. each check reads the count afresh: a reaction may have counted again
    if (count == 3) {
        log::info("Count reached 3, triggering another function!");
        onCountThree.invoke();
    }
    // Checking from three downwards stops a double reaction: if onCountOne counts again, the inner
    // call raises onCounttwo at 2, and the outer call is already past this check.
    if (count == 2) onCounttwo.invoke();
    if (count == 1) {
        onCountOne.invoke();
        startRoutine(ShowSoundLater());
    }
}

Routine CounterScript::ShowSoundLater() {
    co_await seconds(2.f);
    lab::setShown(Sound, true);
}
