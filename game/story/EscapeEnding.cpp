/*
 * Runs the two parts of ending 5, both behind the same claim. ElevatorDown() swaps the
 * surroundings for the hallway, and Escape() plays the fade, the text and the credits. The claim
 * belongs to the instance, so a ride down does not block a later Escape() on the same one.
 */
#include "game/story/EscapeEnding.h"

#include "engine/core/World.h"
#include "game/shell/SceneRefs.h"
#include "game/story/EndingsContoller.h"

using namespace engine;

NL_REGISTER(EscapeEnding) {
    c.field("EscapeEndingText", &EscapeEnding::EscapeEndingText)
        .field("WhiteFade", &EscapeEnding::WhiteFade)
        .field("Hallway", &EscapeEnding::Hallway)
        .field("objectsToDeactivate", &EscapeEnding::objectsToDeactivate)
        .op("Escape", &EscapeEnding::Escape)
        .op("ElevatorDown", &EscapeEnding::ElevatorDown);
}

// The ride down is part of ending 5: once another ending runs, the car stays.
void EscapeEnding::Escape() {
    if (EndingsContoller::begin(*this)) startRoutine(TriggerEscape(3));
}
void EscapeEnding::ElevatorDown() {
    if (EndingsContoller::begin(*this)) startRoutine(EleDown());
}

Routine EscapeEnding::TriggerEscape(float delay) {
    // 1.
    co_await seconds(2.f);
    // 2.
    shell::setActive(WhiteFade, true, *this, "WhiteFade");
    // Escape() passes 3, which puts the text at 5 s and the credits at 15 s.
    co_await seconds(delay);
    // 3.
    shell::setActive(EscapeEndingText, true, *this, "EscapeEndingText");
    EndingsContoller::record(5);
    co_await seconds(10.f);
    // 4.
    world().loadScene("Credits");
}

Routine EscapeEnding::EleDown() {
    co_await seconds(3.f);
    // Empty entries are skipped; no wait separates this loop from the hallway, so both change in
    // the same frame.
    for (auto& o : objectsToDeactivate)
        if (o) o->setActive(false);
    shell::setActive(Hallway, true, *this, "Hallway");
}
