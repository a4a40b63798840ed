/*
 * Turns an attachment lying in the world into one fitted on the weapon in hand. The identifier
 * supplies the prompt text, icon and model, applied on the first frame or, for a dropped item, in
 * Drop. Interact first has CompatibleAttachment look the identifier up in the held weapon's lists;
 * a match is fitted and the pickup used up, while a refusal leaves it lying there.
 */
#include "game/weapons/AttachmentPickeable.h"

#include "engine/core/Log.h"
#include "engine/core/SceneObject.h"
#include "engine/render/Sprite.h"
#include "engine/scene/Template.h"
#include "engine/ui/Image.h"
#include "game/weapons/Attachment.h"
#include "game/weapons/WeaponController.h"
#include "game/weapons/WeaponIdentification.h"
#include "game/weapons/WeaponPickeable.h"

using namespace engine;

namespace holvane {

NL_REGISTER(AttachmentPickeable) {
    c.field("attachmentIdentifier", &AttachmentPickeable::attachmentIdentifier)
        .field("attachmentID", &AttachmentPickeable::attachmentID)
        .field("atc", &AttachmentPickeable::atc);
}

void AttachmentPickeable::onFirstFrame() {
    Pickeable::onFirstFrame();
    // A dropped item gets its visuals from Drop instead.
    if (!dropped) GetVisuals();
}

void AttachmentPickeable::GetVisuals() {
    if (!attachmentIdentifier) {
        log::error(
            "Attachment Identifier not set-up! Please assign a proper attachment identifier to your existing "
            "attachments, otherwise the system won´t work properly.");
        return;
    }
    interactText = attachmentIdentifier->attachmentName;
    if (image) image->sprite = attachmentIdentifier->attachmentIcon;
    if (attachmentIdentifier->pickUpGraphics) replaceModel(attachmentIdentifier->pickUpGraphics, true);
}

void AttachmentPickeable::Drop(WeaponController* wcon, Transform* orientation) {
    Pickeable::Drop(wcon, orientation);
    // The identifier must be set before Drop is called, because the text, icon and model are read
    // from it here.
    GetVisuals();
}

// The held copy's lists are the in-hand template's, copied with it.
bool AttachmentPickeable::CompatibleAttachment(WeaponController& wCon) {
    if (!wCon.id || !attachmentIdentifier) return false;
    auto [a, n] = WeaponPickeable::GetAttachmentID(attachmentIdentifier.get(), *wCon.id);
    if (!a) return false;
    // Written only on a match, so a refusal leaves the previous index and reference untouched.
    attachmentID = n;
    atc = a;
    return true;
}

void AttachmentPickeable::Interact() {
    WeaponController* wc = playerController();
    if (!wc || !wc->weapon || !wc->id) return;
    if (!CompatibleAttachment(*wc)) {
        // Logged once per refusing weapon record: repeated tries with the same weapon stay quiet
        // until another one refuses.
        if (attachmentIdentifier && saidNoFit_ != wc->weapon.get()) {
            saidNoFit_ = wc->weapon.get();
            log::info(sceneObject().path() + ": " + attachmentIdentifier->attachmentName + " does not fit the " +
                      wc->weapon->_name + "; it stays");
        }
        return;
    }
    // Both arguments were filled in by the successful CompatibleAttachment call above.
    wc->AssignNewAttachment(atc.get(), attachmentID);
    wc->UnHolster(&wc->id->sceneObject(), true);
    Pickeable::Interact();
    pickedUp();
}

}  // namespace holvane
