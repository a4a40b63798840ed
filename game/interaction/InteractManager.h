#pragma once
// On the player: finds what the view rests on within reach, has the HUD show its prompt,
// times how long the interact input is held and uses the target once the hold is long
// enough. Also throws the weapon in hand (and attachments taken off it) into the world.
#include <memory>

#include "engine/core/Behaviour.h"
#include "engine/core/Event.h"

namespace engine {
class Camera;
class Template;
}  // namespace engine

namespace holvane {

class Interactable;
class PlayerMovement;
class WeaponController;
class Attachment;
class AttachmentIdentifier_SO;
class Barrel;
class Scope;
class Stock;
class Grip;
class Magazine;
class Flashlight;
class Laser;

// What a dropped weapon's template carries: it takes over the weapon in hand.
class IWeaponPickeable {
public:
    virtual ~IWeaponPickeable() = default;
    virtual void Drop(WeaponController* wcon, engine::Transform* orientation) = 0;
    virtual void SetPickeableAttachments(Barrel* b, Scope* sc, Stock* st, Grip* gr, Magazine* mag, Flashlight* fl,
                                         Laser* ls) = 0;
};

// What a dropped attachment's template carries.
class IAttachmentPickeable {
public:
    virtual ~IAttachmentPickeable() = default;
    virtual void SetAttachmentIdentifier(std::shared_ptr<AttachmentIdentifier_SO> id) = 0;
    virtual void Drop(WeaponController* wcon, engine::Transform* orientation) = 0;
};

class InteractManager : public engine::Behaviour {
    NL_CLASS(InteractManager, engine::Behaviour)
public:
    struct Events {
        NL_RECORD(Events)
        engine::Event OnFinishedInteraction;
    };

    engine::Ref<engine::Camera> mainCamera;
    engine::Ref<engine::Transform> orientation;
    engine::Ref<PlayerMovement> playerMovement;
    int mask = 0;  // layer mask of the interactables
    engine::Ref<engine::SceneObject> lookingAt;
    bool canDrop = false;
    std::shared_ptr<engine::Template> weaponGenericPickeable;
    std::shared_ptr<engine::Template> attachmentGenericPickeable;
    float detectInteractionDistance = 0;
    float droppingDistance = 0;
    float progressRequiredToInteract = 0;
    float progressElapsed = -0.01f;
    bool alreadyInteracted = false;
    float interactInterval = 0.4f;
    bool canInspect = false;
    bool realtimeAttachmentCustomization = false;
    bool displayCurrentAttachmentsOnly = false;
    bool inspecting = false;
    Events events;
    engine::Ref<WeaponController> wcon;

    void onFirstFrame() override;
    void onEnable() override;
    void onDisable() override;
    void onFrame() override;

    void DetectPickeable();
    void DetectInput();
    void HandleDrop();
    void EnableInteractionUI(Interactable* interactable);
    void DisableLookingAtInteractable();
    void DisableInteractionUI();
    void PerformInteraction();
    void ResetInteractTimer() { alreadyInteracted = false; }
    void GenerateInspectionUI();
    void DropAttachment(Attachment* atc, bool enableDefault);

    // Rebuilds the attachment menu after an attachment drop; the HUD (or a scene's own
    // menu) sets it when enabled.
    static inline void (*rebuildInspectionUI)(WeaponController*) = [](WeaponController*) {};

private:
    engine::Transform* dropPoint(engine::Vector3& pos) const;
    int attachmentSub_ = 0;
    bool reportedNoWeaponPickup_ = false;
};

}  // namespace holvane
