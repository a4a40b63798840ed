/*
 * Runs the alien's pass through the room as one timed routine: props are swapped at 1 s, the power
 * goes at 14 s and the door is triggered at 24 s. PowerOff is also open to other callers, and
 * TriggerPowerOff uses it to cut the power when the player enters its volume, apart from the
 * routine's timing.
 */
#include "game/story/AlienCrawlingAround.h"

#include "engine/physics/Collider.h"

using namespace engine;

NL_REGISTER(AlienCrawlingAround) {
    c.field("objectsToDeactivate", &AlienCrawlingAround::objectsToDeactivate)
        .field("objectsToActivate", &AlienCrawlingAround::objectsToActivate)
        .field("LampOn", &AlienCrawlingAround::LampOn)
        .field("LampOff", &AlienCrawlingAround::LampOff)
        .field("RoofLampOn", &AlienCrawlingAround::RoofLampOn)
        .field("RoofLampOff", &AlienCrawlingAround::RoofLampOff)
        .field("Screen1", &AlienCrawlingAround::Screen1)
        .field("Screen2", &AlienCrawlingAround::Screen2)
        .field("Screen3", &AlienCrawlingAround::Screen3)
        .field("BlackLifeformScreen", &AlienCrawlingAround::BlackLifeformScreen)
        .field("Door5", &AlienCrawlingAround::Door5)
        .op("AlienActivate", &AlienCrawlingAround::AlienActivate)
        .op("PowerOff", &AlienCrawlingAround::PowerOff);
}

namespace {
// Lets a scene leave out some props: an unset reference is skipped and the others still change.
void show(const Ref<SceneObject>& o, bool on) {
    if (o) o->setActive(on);
}
}  // namespace

void AlienCrawlingAround::AlienActivate() { startRoutine(TriggerAlien()); }

// Sets fixed states instead of toggling, so it does not matter whether the routine or the trigger
// volume gets here first.
void AlienCrawlingAround::PowerOff() {
    show(LampOff, true);
    show(LampOn, false);
    show(RoofLampOff, true);
    show(RoofLampOn, false);
    show(Screen1, false);
    show(Screen2, false);
    show(Screen3, false);
    show(BlackLifeformScreen, true);
}

Routine AlienCrawlingAround::TriggerAlien() {
    // 1.
    co_await seconds(1.f);
    // 2. the room changes as the alien passes through it
    for (auto& o : objectsToDeactivate) show(o, false);
    // Runs after the hiding loop, so an object in both lists ends up shown.
    for (auto& o : objectsToActivate) show(o, true);
    co_await seconds(13.f);
    // 3. the power fails (14 s after the call)
    PowerOff();
    co_await seconds(10.f);
    // 4. door 5 opens (24 s after the call)
    if (Door5) Door5->setTrigger("Door");
}

NL_REGISTER(TriggerPowerOff) { c.field("alienScript", &TriggerPowerOff::alienScript); }

void TriggerPowerOff::onTriggerEnter(Collider& other) {
    // Other colliders are ignored, and so is the player while no alienScript is set.
    if (other.sceneObject().compareTag("Player") && alienScript) alienScript->PowerOff();
}
