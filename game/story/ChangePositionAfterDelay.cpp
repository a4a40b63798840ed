/*
 * Moves an object to a new place and back around the spoon scene. Eat() notes the position, then
 * moves the object and swaps the spoon props after a delay; StopEat() fades, requests the level
 * load and restores the object. The two share originalPosition, so Eat() has to come first for the
 * restored position to be the noted one.
 */
#include "game/story/ChangePositionAfterDelay.h"

#include "engine/core/World.h"
#include "engine/physics/Rigidbody.h"

using namespace engine;

NL_REGISTER(ChangePositionAfterDelay) {
    c.field("objectToMove", &ChangePositionAfterDelay::objectToMove)
        .field("newPositionTransform", &ChangePositionAfterDelay::newPositionTransform)
        .field("delay", &ChangePositionAfterDelay::delay)
        .field("Spoon", &ChangePositionAfterDelay::Spoon)
        .field("SpoonOnTable", &ChangePositionAfterDelay::SpoonOnTable)
        .field("SpoonOnTableTwo", &ChangePositionAfterDelay::SpoonOnTableTwo)
        .field("ani", &ChangePositionAfterDelay::ani)
        .field("originalPosition", &ChangePositionAfterDelay::originalPosition)
        .op("Eat", &ChangePositionAfterDelay::Eat)
        .op("StopEat", &ChangePositionAfterDelay::StopEat);
}

namespace {
void show(const Ref<SceneObject>& o, bool on) {
    if (o) o->setActive(on);
}
}  // namespace

void ChangePositionAfterDelay::Eat() {
    // Saved right away and not in the routine, so it is the place held before the delayed move.
    if (objectToMove) originalPosition = objectToMove->transform().position();
    startRoutine(ChangePosition());
}

void ChangePositionAfterDelay::StopEat() { startRoutine(ReturnToOriginalPosition()); }

Routine ChangePositionAfterDelay::ChangePosition() {
    co_await seconds(delay);
    // The move needs both references; the spoon props are swapped either way.
    if (objectToMove && newPositionTransform) objectToMove->transform().setPosition(newPositionTransform->position());
    show(Spoon, true);
    show(SpoonOnTable, false);
}

Routine ChangePositionAfterDelay::ReturnToOriginalPosition() {
    // 1.
    co_await seconds(2.f);
    // 2. fade out
    if (ani) ani->setTrigger("Fade");
    // Leaves the fade one second to play before the load is requested.
    co_await seconds(1.f);
    // 3. the load happens at the end of this frame, so the room is put back first and the
    //    new scene finds nothing half done
    world().loadScene("Level1");
    // The position is set before the body is released, so physics takes over from the restored
    // place.
    if (objectToMove) {
        objectToMove->transform().setPosition(originalPosition);
        if (auto* body = objectToMove->getComponent<Rigidbody>()) body->isKinematic = false;
    }
    show(Spoon, false);
    show(SpoonOnTableTwo, true);
}
