#pragma once
// The kit door: the interact input opens, closes or rattles it; the pivot swings away
// from the side the player pushed from.
#include <memory>
#include <string>

#include "engine/math/Quaternion.h"
#include "game/interaction/Interactable.h"

namespace engine {
class AudioClip;
}

namespace holvane {

class PlayerMovement;

class DoorInteractable : public Interactable {
    NL_CLASS(DoorInteractable, Interactable)
public:
    std::string openInteractionText, closeInteractionText, lockedInteractionText;
    bool isLocked = false;
    engine::Ref<engine::Transform> doorPivot;
    float openedDoorRotation = 90;
    float speed = 2;
    std::shared_ptr<engine::AudioClip> openDoorSFX, closeDoorSFX, lockedDoorSFX;
    bool isOpened = false;
    engine::Quaternion closedRot;
    engine::Ref<PlayerMovement> pl;
    int side = 1;

    void onFirstFrame() override;
    void onFrame() override;
    void Interact() override;
    void Lock() { isLocked = true; }
    void UnLock() { isLocked = false; interactText = isOpened ? closeInteractionText : openInteractionText; }
    void ToggleLock() { isLocked = !isLocked; }

private:
    void play(const std::shared_ptr<engine::AudioClip>& clip);
};

}  // namespace holvane
