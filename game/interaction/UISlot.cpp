/*
 * Keeps a slot's picture in step with its weapon by checking every frame, so code that changes the
 * weapon need not call the slot; the hit marker plays its sound once, on its first frame.
 */
#include "game/interaction/UISlot.h"

#include "engine/audio/AudioClip.h"
#include "engine/core/Transform.h"
#include "engine/render/Sprite.h"
#include "engine/ui/Image.h"
#include "game/weapons/SoundManager.h"
#include "game/weapons/Weapon_SO.h"

namespace holvane {

NL_REGISTER(UISlot) {
    c.field("slotId", &UISlot::id)  // "id" names objects in scene data
        .field("weapon", &UISlot::weapon)
        .field("image", &UISlot::image)
        .field("nullWeapon", &UISlot::nullWeapon)
        .op("GetImage", &UISlot::GetImage);
}

NL_REGISTER(Hitmarker) { c.field("crosshairSoundEffect", &Hitmarker::crosshairSoundEffect); }

void UISlot::onFirstFrame() {
    initScale = transform().localScale();
    // An image linked in the scene data wins; otherwise the one on this object is used.
    if (!image) image = getComponent<engine::Image>();
}

void UISlot::GetImage() {
    if (!image) return;
    const auto& want = weapon ? weapon->icon : nullWeapon;
    // GetImage runs every frame, so the sprite is set only when it differs from the wanted one.
    if (image->sprite != want) image->setSprite(want);
}

void Hitmarker::onFirstFrame() {
    if (crosshairSoundEffect && SoundManager::Instance)
        SoundManager::Instance->PlaySound(crosshairSoundEffect, 0.08f, 0.15f, true, 0);
}

}  // namespace holvane
