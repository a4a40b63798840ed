#pragma once
// The display-event hub: raisers never hold the HUD, the HUD subscribes while enabled.
// Raising an event nobody listens to does nothing.
#include <string>

#include "engine/core/Delegate.h"

namespace engine {
class SceneObject;
}

namespace holvane {

class WeaponController;
class Weapon_SO;
class Attachment;

class UIEvents {
public:
    static inline engine::Delegate<float, float, bool> onHealthChanged;             // health, shield, damaged
    static inline engine::Delegate<float, float, float, float> basicHealthUISetUp;  // health, shield, max health, max shield
    static inline engine::Delegate<> forbiddenInteraction;
    static inline engine::Delegate<> disableInteractionUI;
    static inline engine::Delegate<> onFinishInteractionProgress;
    static inline engine::Delegate<> onDashGained;
    static inline engine::Delegate<> onEnemyHit;
    static inline engine::Delegate<> disableWeaponUI;
    static inline engine::Delegate<> enableWeaponDisplay;
    static inline engine::Delegate<float> onInteractionProgressChanged;
    static inline engine::Delegate<float> onHeatRatioChanged;
    static inline engine::Delegate<const std::string&> allowedInteraction;          // prompt text
    static inline engine::Delegate<const std::string&> onEnemyKilled;               // name
    static inline engine::Delegate<WeaponController*> onGenerateInspectionUI;
    static inline engine::Delegate<int> onInitializeDashUI;                         // number of dashes
    static inline engine::Delegate<int> onDashUsed;                                 // dashes left
    static inline engine::Delegate<int, int, bool, bool> onBulletsChanged;          // bullets, magazine, reload hint, low-ammo hint
    static inline engine::Delegate<int> onUnholsteringWeapon;                       // slot
    static inline engine::Delegate<bool, bool> onDetectReloadMethod;                // bullet counters, overheat bar
    static inline engine::Delegate<const Weapon_SO*> setWeaponDisplay;
    static inline engine::Delegate<engine::SceneObject*> onEnableAttachmentUI;      // null: close the menu
    static inline engine::Delegate<Attachment*, bool> onAttachmentUIElementClicked;
    static inline engine::Delegate<Attachment*, int> onAttachmentUIElementClickedNewAttachment;
    static inline engine::Delegate<int> onCoinsChange;                              // coin total

    // Drops every subscriber of every event (a fresh run, tests).
    static void clearAll();
};

}  // namespace holvane
