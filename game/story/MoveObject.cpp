/*
 * Moves and turns a target object onto a marker over many frames. MoveTheObject() starts the
 * MoveToTarget() routine, which takes one step per frame until it arrives, is cancelled or loses a
 * reference. isMoving is shared: the routine raises it, and onFrame() reads it to decide whether
 * Escape should stop the routines.
 */
#include "game/story/MoveObject.h"

#include "engine/core/Log.h"
#include "engine/core/Time.h"
#include "engine/input/Input.h"

using namespace engine;

NL_REGISTER(MoveObject) {
    c.field("targetObject", &MoveObject::targetObject)
        .field("targetPosition", &MoveObject::targetPosition)
        .field("moveSpeed", &MoveObject::moveSpeed)
        .field("rotateSpeed", &MoveObject::rotateSpeed)
        .field("isMoving", &MoveObject::isMoving)
        .op("MoveTheObject", &MoveObject::MoveTheObject);
}

void MoveObject::MoveTheObject() { startRoutine(MoveToTarget()); }

void MoveObject::onFrame() {
    // Escape also cancels from here, before the routines step, so the press logs once.
    if (isMoving && Input::getKeyDown(Key::Escape)) {
        isMoving = false;
        log::info("Movement canceled!");
        stopAllRoutines();
    }
}

Routine MoveObject::MoveToTarget() {
    if (!targetObject || !targetPosition) {
        log::warning("MoveObject on " + sceneObject().path() + ": targetObject or targetPosition is not assigned.");
        co_return;
    }
    // 1.
    isMoving = true;
    for (;;) {
        // Checked again on every pass, since either reference may have been cleared during the
        // wait.
        if (!targetObject || !targetPosition) {
            isMoving = false;
            co_return;
        }
        Transform& t = targetObject->transform();
        // 2. there: land exactly on the marker
        if (Vector3::distance(t.position(), targetPosition->position()) <= 0.01f &&
            Quaternion::angle(t.rotation(), targetPosition->rotation()) <= 0.01f) {
            isMoving = false;
            t.setPositionAndRotation(targetPosition->position(), targetPosition->rotation());
            log::info("Movement completed!");
            co_return;
        }
        // 3. cancelled: stay where it is
        if (Input::getKeyDown(Key::Escape) || Input::getKeyDown(Key::I) || Input::getKeyDown(Key::Tab)) {
            isMoving = false;
            log::info("Movement canceled!");
            co_return;
        }
        // 4. one step of moving and turning
        float dt = Time::deltaTime();
        // Position and rotation advance independently, and both must arrive. At the default
        // rotateSpeed a 90 degree turn takes 45 seconds, so isMoving can stay true long after the
        // object has reached the marker's position.
        t.setPosition(Vector3::moveTowards(t.position(), targetPosition->position(), moveSpeed * dt));
        t.setRotation(Quaternion::rotateTowards(t.rotation(), targetPosition->rotation(), rotateSpeed * dt));
        co_await nextFrame();
    }
}
