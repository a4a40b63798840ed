/*
 * On creation, copies its own scene settings into an InteractManager that it adds to the player
 * object. This happens once, in onCreate, so later changes to the fields here do not reach the
 * manager.
 */
#include "game/weapons/InteractionKitMount.h"

#include "engine/core/Log.h"
#include "engine/core/SceneObject.h"
#include "engine/scene/Template.h"
#include "game/interaction/InteractManager.h"

using namespace engine;

namespace holvane {

NL_REGISTER(InteractionKitMount) {
    using M = InteractionKitMount;
    c.field("player", &M::player)
        .field("mask", &M::mask)
        .field("canDrop", &M::canDrop)
        .field("weaponGenericPickeable", &M::weaponGenericPickeable)
        .field("attachmentGenericPickeable", &M::attachmentGenericPickeable)
        .field("detectInteractionDistance", &M::detectInteractionDistance)
        .field("droppingDistance", &M::droppingDistance)
        .field("progressRequiredToInteract", &M::progressRequiredToInteract)
        .field("canInspect", &M::canInspect)
        .field("realtimeAttachmentCustomization", &M::realtimeAttachmentCustomization);
}

void InteractionKitMount::onCreate() {
    if (!player) {
        // The path in the message tells which scene object lacks its player reference; no manager
        // is added then.
        log::error(sceneObject().path() + ": InteractionKitMount.player: not set");
        return;
    }
    // Because an existing manager ends the work here, a second mount on the same player changes
    // nothing.
    if (player->getComponent<InteractManager>()) return;
    InteractManager* m = player->addComponent<InteractManager>();
    if (!m) return;
    // A setting added to this class needs a line here as well as in the registration, or the
    // manager keeps its own default.
    m->mask = mask;
    m->canDrop = canDrop;
    m->weaponGenericPickeable = weaponGenericPickeable;
    m->attachmentGenericPickeable = attachmentGenericPickeable;
    m->detectInteractionDistance = detectInteractionDistance;
    m->droppingDistance = droppingDistance;
    m->progressRequiredToInteract = progressRequiredToInteract;
    m->canInspect = canInspect;
    m->realtimeAttachmentCustomization = realtimeAttachmentCustomization;
}

}  // namespace holvane
