/*
 * Drives the player's camera through four behaviours, each acting on its own object: one layers
 * tilt, head bob and breathing, one leans while crouching, one eases the field of view with
 * movement, and one carries its object along with the head. The first two remember a local rest
 * pose and ease back to it. MoveCamera acts twice per frame: it copies the head's position first,
 * then corrects only the drawn pose once the frame steps are done.
 */
#include "game/player/CameraEffects.h"

#include <cmath>

#include "engine/core/SceneObject.h"
#include "engine/core/Time.h"
#include "engine/core/World.h"
#include "engine/math/Mathf.h"
#include "engine/physics/Rigidbody.h"
#include "engine/prefs/PreferenceStore.h"
#include "engine/render/Camera.h"
#include "engine/render/RenderScene.h"
#include "game/player/InputManager.h"
#include "game/player/PlayerMovement.h"
#include "game/player/PlayerStats.h"
#include "game/weapons/WeaponController.h"

using namespace engine;

namespace holvane {

using IM = InputManager;

NL_REGISTER(CameraEffects) {
    c.field("player", &CameraEffects::player)
        .field("playerBody", &CameraEffects::playerBody)
        .field("tiltSpeed", &CameraEffects::tiltSpeed)
        .field("tiltAmount", &CameraEffects::tiltAmount)
        .field("headBobAmplitude", &CameraEffects::headBobAmplitude)
        .field("headBobFrequency", &CameraEffects::headBobFrequency)
        .field("breathingAmplitude", &CameraEffects::breathingAmplitude)
        .field("breathingFrequency", &CameraEffects::breathingFrequency)
        .field("applyBreathingRotation", &CameraEffects::applyBreathingRotation);
}

void CameraEffects::onCreate() {
    // The rest pose, taken before the frame step has moved anything.
    origPos = transform().localPosition();
    origRot = transform().localRotation();
}

void CameraEffects::onFrame() {
    // Losing control freezes the camera in its current pose; it isn't eased back to rest.
    if (!PlayerStats::Controllable || !player) return;
    Transform& t = transform();
    float dt = Time::deltaTime();
    // Tilt with the movement input.
    if (player->currentSpeed != 0) {
        // Normalising drops the input's strength, so a diagonal tilts no further in total than a
        // single direction: two inputs of 1 give about 0.71 per axis, times tiltAmount.
        Vector3 d = Vector3(IM::y, 0, -IM::x).normalized();
        Quaternion target = Quaternion::euler(d * tiltAmount);
        t.setLocalRotation(Quaternion::lerp(t.localRotation(), target, dt * tiltSpeed));
    }
    float time = Time::timeSinceLevelLoad();
    float speed = playerBody ? playerBody->velocity().magnitude() : 0.f;
    // Head bob while walking; back to rest otherwise.
    if (speed < player->walkSpeed || IM::jumping) {
        // Capped at 1, so a frame longer than 0.5 s lands on the rest pose and doesn't pass it.
        float k = std::min(1.f, 2.f * dt);
        t.setLocalPosition(Vector3::lerp(t.localPosition(), origPos, k));
        t.setLocalRotation(Quaternion::lerp(t.localRotation(), origRot, k));
    } else {
        Vector3 p = t.position();
        // The steps add to the current pose; the easing in the other branch is what brings the
        // camera back to rest. With an amplitude of 4 and the sine at 1, a step is 4 / 400 = 0.01.
        p.y += headBobAmplitude * std::sin(time * headBobFrequency) / 400.f;
        t.setPosition(p);
        t.rotate(Vector3::right(), headBobAmplitude * std::cos(time * headBobFrequency) / 100.f, Space::Self);
    }
    // Breathing, always.
    Vector3 p = t.position();
    // The position was read again after the bob, so breathing adds to it and doesn't replace it.
    p.y += breathingAmplitude * std::sin(time * breathingFrequency) / 400.f;
    t.setPosition(p);
    if (applyBreathingRotation)
        t.rotate(Vector3::right(), breathingAmplitude * std::cos(time * breathingFrequency) / 100.f, Space::Self);
}

NL_REGISTER(CrouchTilt) {
    c.field("tiltRot", &CrouchTilt::tiltRot)
        .field("tiltPosOffset", &CrouchTilt::tiltPosOffset)
        .field("tiltSpeed", &CrouchTilt::tiltSpeed)
        .field("player", &CrouchTilt::player)
        .field("wp", &CrouchTilt::wp)
        .field("crouching", &CrouchTilt::crouching);
}

// A tagged player replaces whatever player and wp were set to. If no player results, onFrame just
// keeps easing to the rest pose.
void CrouchTilt::onFirstFrame() {
    if (SceneObject* p = world().findWithTag("Player")) {
        player = p->getComponent<PlayerMovement>();
        wp = p->getComponent<WeaponController>();
    }
    origRot = transform().localRotation();
    origPos = transform().localPosition();
}

void CrouchTilt::onFrame() {
    Transform& t = transform();
    float k = Time::deltaTime() * tiltSpeed;
    Vector3 targetPos;
    // 1. Standing, or aiming: no lean.
    if (!player || !player->isCrouching || (wp && wp->isAiming)) {
        crouching = false;
        t.setLocalRotation(Quaternion::lerp(t.localRotation(), origRot, k));
        targetPos = origPos;
    } else {
        // 2. Lean while crouching.
        crouching = true;
        t.setLocalRotation(Quaternion::lerp(t.localRotation(), Quaternion::euler(tiltRot), k));
        // Offset from the rest position, not the current one, so the target stays fixed and the
        // lean can't build up.
        targetPos = origPos + tiltPosOffset;
    }
    // 3.
    t.setLocalPosition(Vector3::lerp(t.localPosition(), targetPos, mathf::clamp01(k)));
}

NL_REGISTER(CameraFOVManager) {
    c.field("player", &CameraFOVManager::player)
        .field("baseFOV", &CameraFOVManager::baseFOV)
        .field("cam", &CameraFOVManager::cam)
        .field("movement", &CameraFOVManager::movement)
        .field("weapon", &CameraFOVManager::weapon);
}

// Runs on the first frame and on later enables, so a changed preference takes effect when this is
// enabled again. A missing one counts as 80.
void CameraFOVManager::setUp() {
    cam = getComponent<Camera>();
    if (player) {
        movement = player->getComponent<PlayerMovement>();
        weapon = player->getComponent<WeaponController>();
    }
    baseFOV = prefs().getFloat("FOVvalue", 80);
}

void CameraFOVManager::onEnable() {
    // The first enabling is left to onFirstFrame.
    if (started()) setUp();
}

void CameraFOVManager::onFirstFrame() { setUp(); }

void CameraFOVManager::onFrame() {
    if (!cam || !movement) return;
    float speed = player ? player->velocity().magnitude() : 0.f;
    float target = baseFOV;
    // Wall running is tested first, so its angle wins over the running one. Running also needs a
    // body that really moves: pushing against a wall at running speed keeps the base angle.
    if (movement->wallRunning && movement->canWallRun) target = movement->wallrunningFOV;
    else if (movement->currentSpeed > movement->walkSpeed && speed > 0.2f) target = movement->runningFOV;
    // Closes a share of the remaining gap each frame: from 80 towards 90, with a fade amount of 5
    // and a 0.02 s frame, the share is 0.1 and the result 81. The clamp keeps a long frame from
    // overshooting.
    cam->fieldOfView += (target - cam->fieldOfView) * mathf::clamp01(Time::deltaTime() * movement->fadeInFOVAmount);
}

NL_REGISTER(MoveCamera) { c.field("head", &MoveCamera::head); }

void MoveCamera::onFrame() {
    if (head) transform().setPosition(head->position());
}

void MoveCamera::onAfterFrame() {
    // After every frame step, so the turn the look gave the holder this frame is drawn
    // this frame: only the position follows the body's drawn pose, never the view.
    if (!head) return;
    // The cached body is looked up again only when it is gone or the head no longer hangs below
    // it.
    if (!body_ || !head->isChildOf(body_->transform())) body_ = head->sceneObject().getComponentInParent<Rigidbody>();
    Rigidbody* b = body_.get();
    if (!b) return;
    Transform& bt = b->transform();
    Vector3 simPos = bt.position(), drawnPos = b->drawnPosition();
    Quaternion simRot = bt.rotation(), drawnRot = b->drawnRotation();
    // With both poses equal there is nothing to correct.
    if (drawnPos == simPos && drawnRot == simRot) return;
    // The inverse simulated rotation turns the head's offset into the body's own frame, and the
    // drawn pose carries it back out. Unrotated, with the body simulated at x = 10 but drawn at
    // 9.8 and the head at 10.1, the head is drawn at 9.9.
    Vector3 headDrawn = drawnPos + drawnRot * (simRot.inverse() * (head->position() - simPos));
    Transform& t = transform();
    // Shifts this object by the head's displacement, -0.2 in that example, and passes its own
    // rotation through unchanged.
    if (auto* rs = RenderScene::find(world()))
        rs->setDrawPose(t, t.position() + (headDrawn - head->position()), t.rotation());
}

}  // namespace holvane
