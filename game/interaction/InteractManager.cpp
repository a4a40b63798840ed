/*
 * Runs the player's interaction loop: a ray from the camera picks a target, holding the input
 * builds up progress, and enough progress uses the target. lookingAt links these steps; detection
 * sets or clears it, the input step reads it, and using the target clears it and pauses the loop
 * for interactInterval. The same loop turns the drop input into a weapon pick-up in the world,
 * while attachment drops arrive from the menu through UIEvents. Both drops build the pick-up first
 * and change the weapon only once that has worked.
 */
#include "game/interaction/InteractManager.h"

#include <string>
#include <typeinfo>

#include "engine/core/Log.h"
#include "engine/core/SceneObject.h"
#include "engine/core/Time.h"
#include "engine/core/Transform.h"
#include "engine/core/World.h"
#include "engine/physics/Collider.h"
#include "engine/physics/Physics.h"
#include "engine/render/Camera.h"
#include "engine/scene/Template.h"
#include "game/interaction/Interactable.h"
#include "game/interaction/UIEvents.h"
#include "game/player/InputManager.h"
#include "game/player/PlayerMovement.h"
#include "game/player/PlayerStats.h"
#include "game/player/RegisterAs.h"
#include "game/weapons/Attachment.h"
#include "game/weapons/WeaponController.h"
#include "game/weapons/WeaponIdentification.h"

namespace holvane {

NL_REGISTER_AS(InteractManager::Events, "InteractManager.Events") {
    c.field("OnFinishedInteraction", &InteractManager::Events::OnFinishedInteraction);
}

NL_REGISTER(InteractManager) {
    using M = InteractManager;
    // PerformInteraction names ResetInteractTimer as a string, so a rename has to reach both
    // places.
    c.field("mainCamera", &M::mainCamera)
        .field("orientation", &M::orientation)
        .field("playerMovement", &M::playerMovement)
        .field("mask", &M::mask)
        .field("lookingAt", &M::lookingAt)
        .field("canDrop", &M::canDrop)
        .field("weaponGenericPickeable", &M::weaponGenericPickeable)
        .field("attachmentGenericPickeable", &M::attachmentGenericPickeable)
        .field("detectInteractionDistance", &M::detectInteractionDistance)
        .field("droppingDistance", &M::droppingDistance)
        .field("progressRequiredToInteract", &M::progressRequiredToInteract)
        .field("progressElapsed", &M::progressElapsed)
        .field("alreadyInteracted", &M::alreadyInteracted)
        .field("interactInterval", &M::interactInterval)
        .field("canInspect", &M::canInspect)
        .field("realtimeAttachmentCustomization", &M::realtimeAttachmentCustomization)
        .field("displayCurrentAttachmentsOnly", &M::displayCurrentAttachmentsOnly)
        .field("inspecting", &M::inspecting)
        .field("events", &M::events)
        .op("DetectPickeable", &M::DetectPickeable)
        .op("DetectInput", &M::DetectInput)
        .op("HandleDrop", &M::HandleDrop)
        .op("DisableLookingAtInteractable", &M::DisableLookingAtInteractable)
        .op("DisableInteractionUI", &M::DisableInteractionUI)
        .op("PerformInteraction", &M::PerformInteraction)
        .op("ResetInteractTimer", &M::ResetInteractTimer)
        .op("GenerateInspectionUI", &M::GenerateInspectionUI);
}

// Takes its partners from the player's own object. Without a PlayerMovement or WeaponController,
// the orientation or camera already set on this component stays in use.
void InteractManager::onFirstFrame() {
    wcon = getComponent<WeaponController>();
    playerMovement = getComponent<PlayerMovement>();
    if (playerMovement) orientation = playerMovement->orientation;
    if (wcon) mainCamera = wcon->mainCamera;
    if (progressRequiredToInteract <= 0)
        engine::log::warning(sceneObject().path() + ": InteractManager.progressRequiredToInteract is " +
                             std::to_string(progressRequiredToInteract) +
                             " (should be above 0); the interact input uses things at once");
}

void InteractManager::onEnable() {
    attachmentSub_ = UIEvents::onAttachmentUIElementClicked.add(
        [this](Attachment* atc, bool enableDefault) { DropAttachment(atc, enableDefault); }, this);
}

void InteractManager::onDisable() {
    // Every subscriber goes, not only this one.
    UIEvents::onAttachmentUIElementClicked.clear();
}

void InteractManager::onFrame() {
    // The pause after a use stops detection and dropping too, not just the interact input.
    if (alreadyInteracted || !PlayerStats::Controllable) return;
    DetectPickeable();
    DetectInput();
    HandleDrop();
}

void InteractManager::DetectPickeable() {
    if (!mainCamera) return;
    // 1. Walls and floors block the ray.
    int layers = mask | (playerMovement ? playerMovement->whatIsGround : 0);
    // 2.
    const engine::Transform& cam = mainCamera->transform();
    // Ground layers are part of the ray's mask, so a wall in front of an item is hit first and
    // hides it.
    engine::RaycastHit hit;
    if (!engine::physics::raycast(cam.position(), cam.forward(), hit, detectInteractionDistance, layers)) {
        // 3.
        DisableLookingAtInteractable();
        DisableInteractionUI();
        return;
    }
    // 4. A collider without an interactable keeps the current target.
    Interactable* target = hit.collider ? hit.collider->sceneObject().getComponent<Interactable>() : nullptr;
    EnableInteractionUI(target);
}

// Highlight and the prompt event run when the target changes, not on each frame it stays in view.
// A null target returns before anything is touched.
void InteractManager::EnableInteractionUI(Interactable* interactable) {
    if (!interactable) return;
    interactable->interactable = true;
    if (lookingAt.get() == &interactable->sceneObject()) return;
    lookingAt = &interactable->sceneObject();
    // Highlight comes before interactText is read, since an override may rewrite it, as Lootbox
    // does with its price. The result of promptUsable is not needed; the call is there for its
    // warning.
    interactable->Highlight();
    interactable->promptUsable();
    UIEvents::allowedInteraction(interactable->interactText);
}

void InteractManager::DisableLookingAtInteractable() {
    // The flag is cleared on the old target before the reference goes, as nothing else here
    // remembers which object it was.
    if (!lookingAt) return;
    if (auto* i = lookingAt->getComponent<Interactable>()) i->interactable = false;
    lookingAt = nullptr;
}

void InteractManager::DisableInteractionUI() {
    DisableLookingAtInteractable();
    UIEvents::disableInteractionUI();
}

void InteractManager::DetectInput() {
    // 1. A destroyed target reads as none.
    if (!lookingAt) {
        // Starting just below zero keeps the test in step 4 false while the input is up, even with
        // a requirement of 0.
        progressElapsed = -0.01f;
        return;
    }
    // Progress counts seconds held. With a requirement of 0.5 and frames of 0.1 s, the fifth held
    // frame reaches 0.49 and the sixth 0.59, which triggers the use; letting go starts over.
    if (InputManager::interacting) {
        // 2.
        progressElapsed += engine::Time::deltaTime();
        // Guards the division; a requirement of 0 has no fraction to report.
        if (progressRequiredToInteract > 0)
            UIEvents::onInteractionProgressChanged(progressElapsed / progressRequiredToInteract);
    } else {
        // 3.
        progressElapsed = -0.01f;
        UIEvents::onFinishInteractionProgress();
    }
    // 4.
    if (progressRequiredToInteract <= progressElapsed) PerformInteraction();
}

// Also registered as an operation, so it can be reached without DetectInput and has to cope with a
// missing target. The pause, the HUD events and OnFinishedInteraction follow even then.
void InteractManager::PerformInteraction() {
    // 1.
    progressElapsed = -0.01f;
    alreadyInteracted = true;
    // 2.
    Interactable* target = lookingAt ? lookingAt->getComponent<Interactable>() : nullptr;
    // The object may be gone, or may have lost its Interactable since it was targeted. Clearing
    // lookingAt further down makes the next detection treat the same object as new, so its prompt
    // is refreshed, for example from a door's open text to its close text.
    if (!target) {
        engine::log::error(sceneObject().path() + ": InteractManager: the target " +
                           (lookingAt ? lookingAt->path() : std::string("(destroyed)")) +
                           " has no holvane::Interactable");
    } else {
        target->Interact();
    }
    // 3.
    invoke("ResetInteractTimer", interactInterval);
    // 4.
    lookingAt = nullptr;
    // 5.
    UIEvents::disableInteractionUI();
    UIEvents::onFinishInteractionProgress();
    events.OnFinishedInteraction.invoke();
}

// Gives the point droppingDistance ahead through pos and returns the transform it was measured
// from, which callers also use for the pick-up's rotation and its Drop call.
engine::Transform* InteractManager::dropPoint(engine::Vector3& pos) const {
    engine::Transform* o = orientation.get();
    if (!o) o = &transform();
    pos = o->position() + o->forward() * droppingDistance;
    return o;
}

namespace {
// The pick-up interfaces are not engine components, so the search goes over the object's
// behaviours and cross-casts each to the interface. The first match wins; none gives null.
template <class I>
I* findOn(engine::SceneObject& obj) {
    for (auto* b : obj.getComponents<engine::Behaviour>())
        if (auto* i = dynamic_cast<I*>(b)) return i;
    return nullptr;
}
}  // namespace

void InteractManager::HandleDrop() {
    if (!InputManager::dropping || !wcon || !wcon->weapon || wcon->reloading || !canDrop) return;
    // Checked before the cast to size_t, which would turn a negative index into a huge one.
    if (wcon->currentWeapon < 0 || wcon->currentWeapon >= static_cast<int>(wcon->inventory.size())) return;
    WeaponIdentification* slot = wcon->inventory[static_cast<std::size_t>(wcon->currentWeapon)].get();
    if (!slot) return;
    if (!weaponGenericPickeable) {
        // Held, the drop input is seen every frame: say it once.
        if (!reportedNoWeaponPickup_)
            engine::log::error(sceneObject().path() + ": InteractManager.weaponGenericPickeable is not set; the weapon stays in hand");
        reportedNoWeaponPickup_ = true;
        return;
    }
    // 1., 2.
    engine::Vector3 pos;
    engine::Transform* o = dropPoint(pos);
    engine::SceneObject* copy = engine::instantiate(*weaponGenericPickeable, pos, o->rotation());
    auto* pick = copy ? findOn<IWeaponPickeable>(*copy) : nullptr;
    if (!pick) {
        engine::log::error(sceneObject().path() + ": InteractManager.weaponGenericPickeable is not a weapon pick-up");
        // The copy already stands in the world by now, so it has to be removed again; the weapon
        // stays in hand.
        if (copy) world().destroy(*copy);
        return;
    }
    // 3., 4.
    pick->Drop(wcon.get(), o);
    pick->SetPickeableAttachments(slot->barrel.get(), slot->scope.get(), slot->stock.get(), slot->grip.get(),
                                  slot->magazine.get(), slot->flashlight.get(), slot->laser.get());
    // 5.
    wcon->ReleaseCurrentWeapon();
}

void InteractManager::GenerateInspectionUI() { UIEvents::onGenerateInspectionUI(wcon.get()); }

// Works on the weapon in the current slot. atc tells which kind of attachment comes off;
// enableDefault tells whether the weapon's default of that kind takes its place.
void InteractManager::DropAttachment(Attachment* atc, bool enableDefault) {
    if (!atc || !wcon) return;
    if (wcon->currentWeapon < 0 || wcon->currentWeapon >= static_cast<int>(wcon->inventory.size())) return;
    WeaponIdentification* id = wcon->inventory[static_cast<std::size_t>(wcon->currentWeapon)].get();
    if (!id) return;
    // 1.
    if (!attachmentGenericPickeable) {
        engine::log::error(sceneObject().path() + ": InteractManager.attachmentGenericPickeable is not set");
        return;
    }
    engine::Vector3 pos;
    engine::Transform* o = dropPoint(pos);
    // Created and checked before the weapon is touched, so an unsuitable template leaves the
    // fitted attachment where it is.
    engine::SceneObject* copy = engine::instantiate(*attachmentGenericPickeable, pos, o->rotation());
    auto* pick = copy ? findOn<IAttachmentPickeable>(*copy) : nullptr;
    if (!pick) {
        engine::log::error(sceneObject().path() +
                           ": InteractManager.attachmentGenericPickeable is not an attachment pick-up");
        if (copy) world().destroy(*copy);
        return;
    }
    pick->SetAttachmentIdentifier(atc->attachmentIdentifier);
    pick->Drop(wcon.get(), o);
    // 2.-4. The fitted attachment of atc's kind gives way to the default (or to nothing).
    auto swap = [&](auto& fitted, auto& fallback) {
        using T = std::remove_pointer_t<decltype(fitted.get())>;
        // Run for the seven kinds below, but an exact type match lets at most one act. For a
        // Scope, the barrel call returns here and the scope call does the swap; a class derived
        // from Scope would match none.
        if (typeid(*atc) != typeid(T)) return;
        // Hide first, then show: if the fitted part is itself the default, this order leaves it
        // active.
        if (fitted) fitted->sceneObject().setActive(false);
        if (fallback && enableDefault) {
            fitted = fallback.get();
            fallback->sceneObject().setActive(true);
        } else {
            fitted = nullptr;
        }
    };
    DefaultAttachment& d = id->defaultAttachments;
    swap(id->barrel, d.defaultBarrel);
    swap(id->scope, d.defaultScope);
    swap(id->stock, d.defaultStock);
    swap(id->grip, d.defaultGrip);
    swap(id->magazine, d.defaultMagazine);
    swap(id->flashlight, d.defaultFlashlight);
    swap(id->laser, d.defaultLaser);
    // 5.
    if (wcon->id) wcon->id->GetMagazineSize();
    wcon->UnHolster(&id->sceneObject(), false);
    // 6.
    if (displayCurrentAttachmentsOnly) rebuildInspectionUI(wcon.get());
}

}  // namespace holvane
