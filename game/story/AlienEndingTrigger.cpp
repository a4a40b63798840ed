/*
 * Plays ending 6 in two strands that run side by side. The routine handles the timed steps up to
 * the credits, while onFrame moves the creature towards the camera; startMoving is the flag that
 * links them, raised by the routine and lowered on arrival.
 */
#include "game/story/AlienEndingTrigger.h"

#include "engine/anim/Animator.h"
#include "engine/core/Time.h"
#include "engine/core/World.h"
#include "engine/physics/Rigidbody.h"
#include "game/shell/SceneRefs.h"
#include "game/story/EndingsContoller.h"

using namespace engine;

NL_REGISTER(AlienEndingTrigger) {
    c.field("targetAnimator", &AlienEndingTrigger::targetAnimator)
        .field("animationTriggerName", &AlienEndingTrigger::animationTriggerName)
        .field("MutateEndingText", &AlienEndingTrigger::MutateEndingText)
        .field("Player", &AlienEndingTrigger::Player)
        .field("AlienCreature", &AlienEndingTrigger::AlienCreature)
        .field("CameraTransform", &AlienEndingTrigger::CameraTransform)
        .field("moveSpeed", &AlienEndingTrigger::moveSpeed)
        .field("startMoving", &AlienEndingTrigger::startMoving)
        .field("FlickerLight", &AlienEndingTrigger::FlickerLight)
        .op("Mutate", &AlienEndingTrigger::Mutate);
}

void AlienEndingTrigger::Mutate() {
    // Nothing starts unless EndingsContoller::begin returns true.
    if (EndingsContoller::begin(*this)) startRoutine(TriggerMutate());
}

Routine AlienEndingTrigger::TriggerMutate() {
    // 1.
    startMoving = true;
    if (targetAnimator) targetAnimator->setTrigger(animationTriggerName);
    else shell::missingReference(*this, "targetAnimator");
    // A kinematic body is no longer driven by forces or gravity.
    if (Player) Player->isKinematic = true;
    co_await seconds(1.f);
    // 2.
    shell::setActive(FlickerLight, false, *this, "FlickerLight");
    co_await seconds(2.f);
    // 3.
    shell::setActive(MutateEndingText, true, *this, "MutateEndingText");
    // The ending is recorded once its text is due, 3 s in, and not when the sequence starts.
    EndingsContoller::record(6);
    // The credits load 16 s after the start (1 + 2 + 13).
    co_await seconds(13.f);
    // 4.
    world().loadScene("Credits");
}

void AlienEndingTrigger::onFrame() {
    if (!startMoving || !AlienCreature || !CameraTransform) return;
    Transform& creature = AlienCreature->transform();
    // Read anew each frame, so the creature follows a camera that moves.
    Vector3 target = CameraTransform->position();
    // Position only: the creature's turn is its animation's business.
    creature.setPosition(Vector3::moveTowards(creature.position(), target, moveSpeed * Time::deltaTime()));
    // Within 0.1 units the chase ends, and the creature stays put even if the camera moves off
    // again.
    if (Vector3::distance(creature.position(), target) < 0.1f) startMoving = false;
}
