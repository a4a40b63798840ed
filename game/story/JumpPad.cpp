/*
 * Starts a routine for each player entry that pushes the body every frame, then overwrites its
 * velocity, so the pushes shape the motion but not the final speed.
 */
#include "game/story/JumpPad.h"

#include "engine/core/SceneObject.h"
#include "engine/core/Time.h"
#include "engine/math/Mathf.h"
#include "engine/physics/Collider.h"

using namespace engine;

NL_REGISTER(JumpPad) { c.field("jumpForce", &JumpPad::jumpForce).field("jumpDuration", &JumpPad::jumpDuration); }

void JumpPad::onTriggerEnter(Collider& other) {
    if (!other.sceneObject().compareTag("Player")) return;
    if (auto* body = other.sceneObject().getComponent<Rigidbody>()) startRoutine(ApplyJumpForce(body));
}

Routine JumpPad::ApplyJumpForce(Ref<Rigidbody> body) {
    // 1.
    const Vector3 entry = body->velocity();
    float elapsed = 0;
    // 2. a push growing from nothing (the entry step adds 0)
    while (elapsed < jumpDuration) {
        // The body may disappear during a wait, so it is tested on each resume.
        if (!body) co_return;
        // With the defaults, 0.25 s in gives a factor of 0.5 and a push of 250.
        body->addForce(Vector3::up() * (jumpForce * mathf::clamp01(elapsed / jumpDuration)), ForceMode::VelocityChange);
        elapsed += Time::deltaTime();
        co_await nextFrame();
    }
    // 3. the final upward speed
    if (body) body->setVelocity(entry + Vector3::up() * jumpForce);
}
