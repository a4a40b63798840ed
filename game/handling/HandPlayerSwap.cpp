/*
 * Hands the scene over between two player objects. An accepted request sets busy_ and starts a
 * routine that triggers the fade, waits swapDelay, then hides one object and shows the other at
 * the same place, facing the same way. busy_ turns further requests down until the routine reaches
 * its end. ToHand measures the kit body's height above the floor, and ToKit adds it back.
 * HandSwapVolume sends requests when a player enters its trigger.
 */
#include "game/handling/HandPlayerSwap.h"

#include "engine/core/Log.h"
#include "engine/physics/Collider.h"
#include "engine/physics/Physics.h"
#include "engine/physics/Rigidbody.h"
#include "engine/render/Camera.h"
#include "game/handling/PlayerController.h"
#include "game/handling/PlayerInteractions.h"
#include "game/player/PlayerMovement.h"

using namespace engine;

NL_REGISTER(HandPlayerSwap) {
    c.field("kitPlayer", &HandPlayerSwap::kitPlayer)
        .field("kitBody", &HandPlayerSwap::kitBody)
        .field("handPlayer", &HandPlayerSwap::handPlayer)
        .field("ani", &HandPlayerSwap::ani)
        .field("swapDelay", &HandPlayerSwap::swapDelay)
        .field("finished", &HandPlayerSwap::finished)
        .op("SwapToHand", &HandPlayerSwap::SwapToHand)
        .op("SwapToKit", &HandPlayerSwap::SwapToKit)
        .op("Finish", &HandPlayerSwap::Finish);
}

NL_REGISTER(HandSwapVolume) { c.field("swap", &HandSwapVolume::swap).field("toHand", &HandSwapVolume::toHand); }

bool HandPlayerSwap::handActive() const { return handPlayer && handPlayer->activeSelf(); }

void HandPlayerSwap::SwapToHand() {
    if (finished || busy_ || handActive()) return;
    if (!kitPlayer || !handPlayer) {
        log::warning(sceneObject().path() + ": HandPlayerSwap needs kitPlayer and handPlayer");
        return;
    }
    busy_ = true;
    startRoutine(ToHand());
}

void HandPlayerSwap::SwapToKit() {
    if (busy_ || !handActive() || !kitPlayer) return;
    busy_ = true;
    startRoutine(ToKit());
}

void HandPlayerSwap::Finish() {
    // Blocks SwapToHand from now on; SwapToKit does not test it, so setting it first does not stop
    // the swap requested next.
    finished = true;
    SwapToKit();
}

Routine HandPlayerSwap::ToHand() {
    // 1. fade the screen
    if (ani) ani->setTrigger("Fade");
    // 2. wait, under the fade
    co_await seconds(swapDelay);
    // 3. the hand body where the kit player stands, looking the same way
    Vector3 at = kitBody ? kitBody->position() : kitPlayer->transform().position();
    // Stays 0 if the kit player has no camera among its children.
    float yaw = 0;
    if (auto* cam = kitPlayer->getComponentInChildren<Camera>()) yaw = cam->transform().eulerAngles().y;
    RaycastHit floor;
    int mask = LayerMask::getMask({"Default", "Ground", "Wall"});
    Vector3 feet = at;
    // Looks up to 3 units down, past triggers. A body at height 2.0 over a floor at 1.1 puts the
    // feet at 1.1 and kitHeight_ at 0.9. Without a hit, the body's own position is used and the
    // earlier height stays.
    if (physics::raycast(at, Vector3::down(), floor, 3, mask, QueryTriggers::Ignore)) {
        feet = floor.point;
        kitHeight_ = at.y - feet.y;
    }
    kitPlayer->setActive(false);
    handPlayer->setActive(true);
    if (auto* pc = handPlayer->getComponent<PlayerController>()) {
        pc->SetPosition(feet);
        pc->SetRotation(0, yaw);
    } else {
        handPlayer->transform().setPosition(feet);
    }
    busy_ = false;
}

Routine HandPlayerSwap::ToKit() {
    // 1. fade the screen
    if (ani) ani->setTrigger("Fade");
    // 2. wait, under the fade
    co_await seconds(swapDelay);
    // 3. let go of what the hand holds, and the kit player back where the hand body stands
    if (auto* pi = handPlayer->getComponent<PlayerInteractions>()) pi->CheckHeldObjectOnTeleport();
    // Goes from the feet back up to the body: with the feet at 1.1 and a kitHeight_ of 0.9, the
    // kit body returns to 2.0.
    Vector3 at = handPlayer->transform().position() + Vector3(0, kitHeight_, 0);
    float yaw = handPlayer->transform().eulerAngles().y;
    handPlayer->setActive(false);
    kitPlayer->setActive(true);
    // The kit's view turns by its camera holder's yaw: it looks the way the hand body did.
    if (auto* move = kitPlayer->getComponentInChildren<holvane::PlayerMovement>(); move && move->playerCam) {
        // Pitch and roll keep the values the kit's view had; just the yaw is replaced.
        Vector3 e = move->playerCam->localEulerAngles();
        move->playerCam->setLocalEulerAngles({e.x, yaw, e.z});
    }
    if (kitBody) {
        kitBody->setPosition(at);
        if (auto* b = kitBody->sceneObject().getComponent<Rigidbody>()) {
            b->setPosition(at);
            b->setVelocity({});
        }
    }
    busy_ = false;
}

// The entering collider may sit on a child of the player, so its transform is tested against the
// player's hierarchy and other objects are ignored. Several colliders of one player may enter; the
// tests in the swap methods turn the repeats down.
void HandSwapVolume::onTriggerEnter(Collider& other) {
    HandPlayerSwap* s = swap.get();
    if (!s) return;
    Transform& t = other.sceneObject().transform();
    if (toHand) {
        if (s->kitPlayer && t.isChildOf(s->kitPlayer->transform())) s->SwapToHand();
    } else {
        if (s->handPlayer && t.isChildOf(s->handPlayer->transform())) s->SwapToKit();
    }
}
