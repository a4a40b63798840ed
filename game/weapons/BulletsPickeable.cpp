/*
 * Adds a pickup's rounds to the reserve of the weapon in hand and then uses the pickup up. Icon
 * and model are set on the first frame.
 */
#include "game/weapons/BulletsPickeable.h"

#include "engine/render/Sprite.h"
#include "engine/scene/Template.h"
#include "engine/ui/Image.h"
#include "game/weapons/WeaponController.h"
#include "game/weapons/WeaponIdentification.h"

using namespace engine;

namespace holvane {

NL_REGISTER(BulletsPickeable) {
    c.field("amountOfBullets", &BulletsPickeable::amountOfBullets)
        .field("bulletsIcon", &BulletsPickeable::bulletsIcon)
        .field("bulletsGraphics", &BulletsPickeable::bulletsGraphics)
        .field("currentBullets", &BulletsPickeable::currentBullets)
        .field("totalBullets", &BulletsPickeable::totalBullets);
}
NL_REGISTER(ShotgunBulletsPickeable) {}

void BulletsPickeable::onFirstFrame() {
    if (image) image->sprite = bulletsIcon;
    replaceModel(bulletsGraphics, false);
    Pickeable::onFirstFrame();
}

void BulletsPickeable::Interact() {
    WeaponController* wc = playerController();
    // Without a weapon in hand there is no reserve to fill, so the pickup stays.
    if (!wc || !wc->weapon || !wc->id) return;
    Pickeable::Interact();
    // A reserve of 30 and a pickup of 12 give 42.
    wc->id->totalBullets += amountOfBullets;
    pickedUp();
}

}  // namespace holvane
