/*
 * Glides an object to a tagged target and then deactivates it. onFirstFrame() looks the target up,
 * and MoveTheObject() starts the stepping routine only when there is one.
 */
#include "game/story/SmoothMovement.h"

#include "engine/core/Log.h"
#include "engine/core/Time.h"
#include "engine/core/World.h"

using namespace engine;

NL_REGISTER(SmoothMovement) {
    c.field("targetTag", &SmoothMovement::targetTag)
        .field("moveSpeed", &SmoothMovement::moveSpeed)
        .field("targetTransform", &SmoothMovement::targetTransform)
        .op("MoveTheObject", &SmoothMovement::MoveTheObject);
}

void SmoothMovement::onFirstFrame() {
    // With no tagged object in the world, a targetTransform set in the scene data is kept.
    if (SceneObject* t = world().findWithTag(targetTag)) targetTransform = &t->transform();
}

void SmoothMovement::MoveTheObject() {
    if (targetTransform) startRoutine(MoveToTarget());
}

Routine SmoothMovement::MoveToTarget() {
    while (targetTransform) {
        // Read anew on each pass, so a moving target is followed.
        Vector3 goal = targetTransform->position();
        if (Vector3::distance(transform().position(), goal) <= 0.01f) {
            transform().setPosition(goal);
            log::info("Movement completed!");
            sceneObject().setActive(false);
            co_return;
        }
        transform().setPosition(Vector3::moveTowards(transform().position(), goal, moveSpeed * Time::deltaTime()));
        co_await nextFrame();
    }
}
