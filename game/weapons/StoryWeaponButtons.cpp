/*
 * Copies the visibility of the touch controls to a canvas group each frame. The group and, if
 * unset, the controls are looked up once on the first frame.
 */
#include "game/weapons/StoryWeaponButtons.h"

#include "engine/core/SceneObject.h"
#include "engine/core/World.h"
#include "engine/ui/Canvas.h"
#include "game/player/TouchControls.h"

using namespace engine;

namespace holvane {

NL_REGISTER(StoryWeaponButtons) { c.field("controls", &StoryWeaponButtons::controls); }

void StoryWeaponButtons::onFirstFrame() {
    group_ = Ref<CanvasGroup>(getComponent<CanvasGroup>());
    if (!controls) controls = Ref<TouchControls>(world().findObjectOfType<TouchControls>(true));
}

void StoryWeaponButtons::onFrame() {
    if (!group_) return;
    // Without the player's controls in the scene the buttons stay as they are.
    if (!controls) return;
    bool show = controls->shown() && controls->isActiveAndEnabled();
    group_->alpha = show ? 1.f : 0.f;
    // Alpha alone only hides the buttons; these two also keep them from taking touches while
    // unseen.
    group_->blocksRaycasts = show;
    group_->interactable = show;
}

}  // namespace holvane
