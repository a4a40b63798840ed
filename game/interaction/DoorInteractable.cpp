/*
 * Swings a door between its closed pose and an opened angle, a little each frame, with a lock that
 * turns a use into a sound alone. Interact flips isOpened and settles prompt, sound and swing side
 * at once; onFrame then eases the pivot towards the pose those fields describe, so the movement
 * outlasts the input. onFirstFrame has to come first, as it records the rotation that closing
 * returns to.
 */
#include "game/interaction/DoorInteractable.h"

#include <algorithm>

#include "engine/audio/AudioClip.h"
#include "engine/core/Log.h"
#include "engine/core/SceneObject.h"
#include "engine/core/Time.h"
#include "engine/core/Transform.h"
#include "engine/core/World.h"
#include "game/player/PlayerMovement.h"
#include "game/weapons/SoundManager.h"

namespace holvane {

NL_REGISTER(DoorInteractable) {
    using D = DoorInteractable;
    c.field("openInteractionText", &D::openInteractionText)
        .field("closeInteractionText", &D::closeInteractionText)
        .field("lockedInteractionText", &D::lockedInteractionText)
        .field("isLocked", &D::isLocked)
        .field("doorPivot", &D::doorPivot)
        .field("openedDoorRotation", &D::openedDoorRotation)
        .field("speed", &D::speed)
        .field("openDoorSFX", &D::openDoorSFX)
        .field("closeDoorSFX", &D::closeDoorSFX)
        .field("lockedDoorSFX", &D::lockedDoorSFX)
        .field("isOpened", &D::isOpened)
        .field("side", &D::side)
        .op("Lock", &D::Lock)
        .op("UnLock", &D::UnLock)
        .op("ToggleLock", &D::ToggleLock);
}

void DoorInteractable::onFirstFrame() {
    Interactable::onFirstFrame();
    if (!doorPivot) doorPivot = &transform();
    // World-space pose at start-up, taken as the closed one whatever isOpened says; it has to
    // follow the pivot fallback above.
    closedRot = doorPivot->rotation();
    if (engine::SceneObject* p = world().findWithTag("Player")) pl = p->getComponent<PlayerMovement>();
    interactText = openInteractionText;
}

void DoorInteractable::onFrame() {
    if (isLocked) interactText = lockedInteractionText;
    if (!doorPivot) return;
    // A share of the remaining turn: speed 2 and a 0.02 s frame give 0.04, so the swing slows
    // towards its end. The clamp keeps a long frame from overshooting.
    float t = std::clamp(engine::Time::deltaTime() * speed, 0.f, 1.f);
    if (isOpened) {
        const engine::Quaternion& q = doorPivot->localRotation();
        engine::Quaternion open = engine::Quaternion::euler(q.x, openedDoorRotation * static_cast<float>(side), q.z);
        doorPivot->setLocalRotation(engine::Quaternion::lerp(q, open, t));
    } else {
        doorPivot->setRotation(engine::Quaternion::lerp(doorPivot->rotation(), closedRot, t));
    }
}

void DoorInteractable::Interact() {
    if (isLocked) {
        play(lockedDoorSFX);
        return;
    }
    isOpened = !isOpened;
    interactText = isOpened ? closeInteractionText : openInteractionText;
    play(isOpened ? openDoorSFX : closeDoorSFX);
    // Falls back from the movement's orientation to the player's transform, then to world forward,
    // so a side is chosen even without a player.
    engine::Vector3 facing = pl && pl->orientation ? pl->orientation->forward()
                                                   : (player ? player->forward() : engine::Vector3::forward());
    side = engine::Vector3::dot(transform().right(), facing) > 0 ? 1 : -1;
}

void DoorInteractable::play(const std::shared_ptr<engine::AudioClip>& clip) {
    if (clip && SoundManager::Instance) SoundManager::Instance->PlaySound(clip, 0, 0.1f, true, 0);
}

}  // namespace holvane
