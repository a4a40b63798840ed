/*
 * StartElevator starts a routine that waits 8 s, then shows the door and the scientist in that
 * order.
 */
#include "game/shell/StartScript.h"

#include "engine/core/World.h"
#include "game/shell/SceneRefs.h"

using namespace engine;

NL_REGISTER(StartScript) {
    c.field("Door4", &StartScript::Door4)
        .field("Scientist", &StartScript::Scientist)
        .op("StartElevator", &StartScript::StartElevator);
}

void StartScript::StartElevator() { startRoutine(Elevator()); }

Routine StartScript::Elevator() {
    co_await seconds(8.f);
    if (!shell::setActive(Door4, true, *this, "Door4")) co_return;
    if (!shell::setActive(Scientist, true, *this, "Scientist")) co_return;
    // Reached only when both references were set; after a logged error this object stays in the
    // scene.
    world().destroy(sceneObject());
}
