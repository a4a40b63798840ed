/*
 * Empties the hub's static delegates in one call, so that handlers left over from an earlier run
 * do not answer the next raise.
 */
#include "game/interaction/UIEvents.h"

namespace holvane {

// The list is kept by hand: a delegate added to the header needs its own line here, or its
// subscribers outlive the reset.
void UIEvents::clearAll() {
    onHealthChanged.clear();
    basicHealthUISetUp.clear();
    forbiddenInteraction.clear();
    disableInteractionUI.clear();
    onFinishInteractionProgress.clear();
    onDashGained.clear();
    onEnemyHit.clear();
    disableWeaponUI.clear();
    enableWeaponDisplay.clear();
    onInteractionProgressChanged.clear();
    onHeatRatioChanged.clear();
    allowedInteraction.clear();
    onEnemyKilled.clear();
    onGenerateInspectionUI.clear();
    onInitializeDashUI.clear();
    onDashUsed.clear();
    onBulletsChanged.clear();
    onUnholsteringWeapon.clear();
    onDetectReloadMethod.clear();
    setWeaponDisplay.clear();
    onEnableAttachmentUI.clear();
    onAttachmentUIElementClicked.clear();
    onAttachmentUIElementClickedNewAttachment.clear();
    onCoinsChange.clear();
}

}  // namespace holvane
