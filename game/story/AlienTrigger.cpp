/*
 * Plays the tank breakout as one fixed timeline of prop swaps. Both ops start a routine that leads
 * to escape(), where the flag picks the sound and decides whether the glass falls. The waits add
 * up to 2.5 s, and the props are left in their final state with no step that resets them.
 */
#include "game/story/AlienTrigger.h"

using namespace engine;

NL_REGISTER(AlienTrigger) {
    c.field("AlienObject", &AlienTrigger::AlienObject)
        .field("AlienOnCam", &AlienTrigger::AlienOnCam)
        .field("Glass", &AlienTrigger::Glass)
        .field("GlassFallen", &AlienTrigger::GlassFallen)
        .field("Buttons", &AlienTrigger::Buttons)
        .field("ButtonsOff", &AlienTrigger::ButtonsOff)
        .field("ButtonsCover", &AlienTrigger::ButtonsCover)
        .field("ButtonsCoverOff", &AlienTrigger::ButtonsCoverOff)
        .field("VentCover", &AlienTrigger::VentCover)
        .field("VentCoverFallen", &AlienTrigger::VentCoverFallen)
        .field("MicroTrigger", &AlienTrigger::MicroTrigger)
        .field("MicroAlienTrigger", &AlienTrigger::MicroAlienTrigger)
        .field("AlienWithGlassSound", &AlienTrigger::AlienWithGlassSound)
        .field("AlienWithoutGlassSound", &AlienTrigger::AlienWithoutGlassSound)
        .op("AlienTriggerWithGlass", &AlienTrigger::AlienTriggerWithGlass)
        .op("AlienTriggerWithoutGlass", &AlienTrigger::AlienTriggerWithoutGlass);
}

namespace {
// An unset reference is passed over silently, so a scene can leave out a prop without stopping the
// sequence.
void show(const Ref<SceneObject>& o, bool on) {
    if (o) o->setActive(on);
}
}  // namespace

void AlienTrigger::AlienTriggerWithGlass() { startRoutine(Alien()); }
void AlienTrigger::AlienTriggerWithoutGlass() { startRoutine(AlienNoGlass()); }

// Neither wrapper is a coroutine itself; each just hands back the routine that escape() creates.
Routine AlienTrigger::Alien() { return escape(true); }
Routine AlienTrigger::AlienNoGlass() { return escape(false); }

// The flag is taken by value, so it is kept in the coroutine's frame and can still be read after
// each wait.
Routine AlienTrigger::escape(bool withGlass) {
    // 1. a beat before anything moves
    co_await seconds(0.1f);
    // 2. the controls die and the escape sound starts
    show(Buttons, false);
    show(ButtonsCoverOff, true);
    show(ButtonsCover, false);
    show(ButtonsOff, true);
    show(withGlass ? AlienWithGlassSound : AlienWithoutGlassSound, true);
    co_await seconds(0.4f);
    // 3. the alien is out (and the glass down, in that variant)
    show(AlienObject, false);
    show(AlienOnCam, true);
    // Without the flag, Glass and GlassFallen keep the state the scene gave them.
    if (withGlass) {
        show(Glass, false);
        show(GlassFallen, true);
    }
    // The on-camera alien is up from 0.5 s to 2.5 s after the start.
    co_await seconds(2.f);
    // 4. it is gone through the vent; the microscope trigger takes over
    show(AlienOnCam, false);
    show(MicroAlienTrigger, false);
    show(MicroTrigger, true);
    show(VentCover, false);
    show(VentCoverFallen, true);
}
