/*
 * Runs a timed routine from the first frame while onFrame polls for Escape on its own, both
 * leading to Level0.
 */
#include "game/shell/Intro.h"

#include "engine/core/World.h"
#include "engine/input/Input.h"
#include "game/shell/SceneRefs.h"

using namespace engine;

NL_REGISTER(Intro) { c.field("Titel", &Intro::Titel); }

void Intro::onFirstFrame() { startRoutine(Sequence()); }

Routine Intro::Sequence() {
    co_await seconds(1.f);
    // On failure the routine ends, so only Escape still loads the level.
    if (!shell::setActive(Titel, true, *this, "Titel")) co_return;
    co_await seconds(22.f);
    world().loadScene("Level0");
}

void Intro::onFrame() {
    if (Input::getKeyDown(Key::Escape)) world().loadScene("Level0");
}
