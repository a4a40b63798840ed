/*
 * Runs the held weapon as a state machine driven by the static input flags and the shared weapon
 * controller. The default state is the hub: it handles the inventory, then tests melee,
 * inspection, fire and reload in that order and switches on the first that applies; the other
 * states act through the controller and return to it. States fetch their component references in
 * EnterState, so that must run before their first update. Reload, melee and inspection start on
 * entry, while a trigger pull happens on exit from the shooting state.
 */
#include "game/weapons/WeaponBaseState.h"

#include <string>

#include "engine/core/Log.h"
#include "engine/core/SceneObject.h"
#include "engine/core/Time.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/UiSystem.h"
#include "game/interaction/InteractManager.h"
#include "game/interaction/UIEvents.h"
#include "game/player/InputManager.h"
#include "game/player/PlayerMovement.h"
#include "game/player/PlayerStats.h"
#include "game/weapons/SoundManager.h"
#include "game/weapons/WeaponController.h"
#include "game/weapons/WeaponIdentification.h"
#include "game/weapons/WeaponStates.h"

using namespace engine;

namespace holvane {

using IM = InputManager;

// The order is exit, enter, hand-over, so the new state's EnterState runs while the context still
// holds the old one. Callers go on reading their own members after this returns, so
// setCurrentState must keep the outgoing state alive until its update has finished.
void WeaponBaseState::SwitchState(std::unique_ptr<WeaponBaseState> newState) {
    ExitState();
    WeaponBaseState* entered = newState.get();
    entered->EnterState();
    _ctx->setCurrentState(std::move(newState));
}

void WeaponBaseState::SetSubState(WeaponBaseState* state) {
    _currentSubState = state;
    if (state) state->SetSuperState(this);
}

// Called frame after frame, since Aim and StopAim each ease the weapon by only one step. While the
// input is held, a record that forbids aiming gets neither call.
void WeaponBaseState::CheckAim(WeaponController& c) {
    if (IM::aiming && c.weapon && c.weapon->allowAim) c.Aim();
    if (!IM::aiming) c.StopAim();
}

// ------------------------------------------------------------------ default

void WeaponDefaultState::EnterState() {
    controller = _ctx->getComponent<WeaponController>();
    stats = _ctx->getComponent<PlayerStats>();
    movement = _ctx->getComponent<PlayerMovement>();
    holdProgress = 0;
    holdingEmpty = false;
}

// The inventory comes first, because it may change or clear the weapon that the later checks read.
// Melee is tested before the weapon check and so works with an empty hand. Aiming is still updated
// in a frame that switched state; the flashlight is not.
void WeaponDefaultState::UpdateState() {
    if (!controller || !stats || !stats->controllable) return;
    WeaponController& c = *controller;
    c.HandleInventory();
    // The frame's checks stop at the first switch, so a state entered here is never
    // replaced in the same frame without its exit.
    if (IM::melee && c.canMelee && c.CanMelee) {
        SwitchState(_factory->Melee());
        return;
    }
    if (!c.weapon || !c.id) return;
    bool switched = CheckSwitchState();
    CheckAim(c);
    if (!switched && c.id && c.id->flashlight && IM::toggleFlashLight) c.ToggleFlashLight();
}

bool WeaponDefaultState::CheckSwitchState() {
    WeaponController& c = *controller;
    // 1. Inspect. Without an interaction manager on the player nothing forbids it.
    CanvasGroup* panel = _ctx->inspectionUI.get();
    InteractManager* interact = _ctx->getComponent<InteractManager>();
    // A visible inspection panel, with alpha above 0, blocks a new inspection.
    if (IM::inspecting && (!panel || panel->alpha <= 0) && (!interact || interact->canInspect)) {
        SwitchState(_factory->Inspect());
        return true;
    }
    // 2.
    if (checkFire(c)) return true;
    // 3.
    checkEmptyClick(c);
    // 4.
    return checkReload(c);
}

bool WeaponDefaultState::checkFire(WeaponController& c) {
    // A player without the movement component is not blocked by this.
    bool dashingBlocks = movement && movement->dashing && !movement->canShootWhileDashing;
    if (!c.canShoot || c.id->bulletsLeftInMagazine <= 0 || c.selectingWeapon || dashingBlocks ||
        !c.weaponUsable())
        return false;
    float dt = Time::deltaTime();
    switch (c.weapon->shootMethod) {
        case ShootingMethod::Press:
            // holding stays up until the controller's onFrame sees the input released, which makes
            // one press one shot.
            if (IM::shooting && !c.holding) {
                c.holding = true;
                SwitchState(_factory->Shoot());
                return true;
            }
            return false;
        case ShootingMethod::PressAndHold:
            if (IM::shooting) {
                SwitchState(_factory->Shoot());
                return true;
            }
            return false;
        case ShootingMethod::HoldAndRelease:
            if (!IM::shooting) {
                // At a holdProgressSpeed of 50 the charge passes 100 only after a little more than
                // 2 seconds; letting go earlier drops it to 0 without a shot.
                bool fire = holdProgress > 100;
                holdProgress = 0;
                if (fire) {
                    SwitchState(_factory->Shoot());
                    return true;
                }
                return false;
            }
            log::info("holdProgress " + std::to_string(holdProgress));
            holdProgress += dt * c.weapon->holdProgressSpeed;
            c.holding = true;
            return false;
        case ShootingMethod::HoldUntilReady:
            if (!IM::shooting) {
                holdProgress = 0;
                return false;
            }
            holdProgress += dt * c.weapon->holdProgressSpeed;
            // Fires while the input is still held. No reset is needed here, because EnterState
            // zeroes the charge on the way back to default.
            if (holdProgress > 100) {
                SwitchState(_factory->Shoot());
                return true;
            }
            return false;
    }
    return false;
}

void WeaponDefaultState::checkEmptyClick(WeaponController& c) {
    const auto& clip = c.weapon->audioSFX.emptyMagShoot;
    if (!clip) return;
    // Two brakes apply: holdingEmpty wants a release between clicks, and noBulletIndicator wants
    // its time to run out, 1 second for the two hold methods and fireRate for the others.
    if (c.id->bulletsLeftInMagazine <= 0 && IM::shooting && noBulletIndicator <= 0 && !holdingEmpty) {
        if (SoundManager* sm = SoundManager::Instance.get()) sm->PlaySound(clip, 0, 0.15f, true, 0);
        ShootingMethod m = c.weapon->shootMethod;
        noBulletIndicator =
            m == ShootingMethod::HoldAndRelease || m == ShootingMethod::HoldUntilReady ? 1.f : c.weapon->fireRate;
        holdingEmpty = true;
    }
    if (noBulletIndicator > 0) noBulletIndicator -= Time::deltaTime();
    if (!IM::shooting) holdingEmpty = false;
}

bool WeaponDefaultState::checkReload(WeaponController& c) {
    const Weapon_SO& w = *c.weapon;
    WeaponIdentification& id = *c.id;
    if (w.infiniteBullets) return false;
    bool go = false;
    // Heat alone decides for overheat weapons. A magazine weapon takes this branch too while
    // shooting() is true, so neither the reload input nor an empty magazine is looked at until
    // that clears.
    if (w.reloadStyle == ReloadingStyle::Overheat || c.shooting()) {
        go = id.heatRatio >= 1;
    } else {
        bool notMelee = w.shootStyle != ShootStyle::Melee;
        // With 12 of 30 rounds loaded and 0 in reserve this is false, which rules out a manual and
        // an automatic reload alike.
        bool room = id.bulletsLeftInMagazine < id.magazineSize && id.totalBullets > 0;
        bool manual = IM::reloading && notMelee && room;
        bool automatic = id.bulletsLeftInMagazine <= 0 && c.autoReload && notMelee && room;
        go = manual || automatic;
    }
    if (go) SwitchState(_factory->Reload());
    return go;
}

// ------------------------------------------------------------------ shooting

void WeaponShootingState::EnterState() {
    controller = _ctx->getComponent<WeaponController>();
    stats = _ctx->getComponent<PlayerStats>();
}

void WeaponShootingState::UpdateState() {
    if (!controller || !controller->weapon) return;
    CheckSwitchState();
    if (stats && stats->controllable) CheckAim(*controller);
}

bool WeaponShootingState::CheckSwitchState() {
    WeaponController& c = *controller;
    // With a weapon in hand this state lasts a single update. The reload test below then runs on
    // the same, already replaced object, and can put a reload in place of the new default state at
    // once unless shooting() is true.
    SwitchState(_factory->Default());  // its exit performs the trigger pull
    if (c.weapon && !c.weapon->infiniteBullets && IM::reloading && stats && stats->controllable && !c.shooting())
        SwitchState(_factory->Reload());
    return true;
}

// One trigger pull per accepted fire input: leaving again toward a reload in the same
// update does not pull a second time.
void WeaponShootingState::ExitState() {
    if (pulled_ || !controller) return;
    pulled_ = true;
    // UnHolster picks performShootStyle to match the weapon's shoot style; it can be null until a
    // weapon has been drawn.
    if (controller->performShootStyle) (controller.get()->*controller->performShootStyle)();
}

// ------------------------------------------------------------------ reload

void WeaponReloadState::EnterState() {
    controller = _ctx->getComponent<WeaponController>();
    stats = _ctx->getComponent<PlayerStats>();
    if (controller) controller->StartReload();
}

void WeaponReloadState::UpdateState() {
    if (!controller) return;
    CheckSwitchState();
    if (stats && stats->controllable) {
        // Returning here keeps an aim that is already up; Aim itself is not called during a
        // reload.
        if (IM::aiming && controller->weapon && controller->weapon->allowAimingIfReloading) return;
        controller->StopAim();
    }
}

bool WeaponReloadState::CheckSwitchState() {
    // The magazine reload raises reloading and lowers it when done. An overheat reload does not
    // raise it, so this state ends on its first update and canShoot holds the fire back during the
    // cooling.
    if (controller->reloading) return false;
    SwitchState(_factory->Default());
    return true;
}

// ------------------------------------------------------------------ melee

void MeleeState::EnterState() {
    controller = _ctx->getComponent<WeaponController>();
    timer = 0;
    if (controller) controller->SecondaryMeleeAttack();
}

void MeleeState::UpdateState() {
    if (!controller) return;
    controller->StopAim();
    CheckSwitchState();
}

bool MeleeState::CheckSwitchState() {
    timer += Time::deltaTime();
    // With a delay of 0.2 and a duration of 0.5 the blow is due at 0.2 s and the state ends at
    // about 0.7 s, when ExitState calls FinishMelee.
    if (timer < controller->meleeDuration + controller->meleeDelay) return false;
    SwitchState(_factory->Default());
    return true;
}

void MeleeState::ExitState() {
    if (controller) controller->FinishMelee();
}

// ------------------------------------------------------------------ inspect

void WeaponInspectState::EnterState() {
    player = _ctx->getComponent<PlayerMovement>();
    controller = _ctx->getComponent<WeaponController>();
    stats = _ctx->getComponent<PlayerStats>();
    interact = _ctx->getComponent<InteractManager>();
    if (controller) controller->InitializeInspection();
    timer = 0;
    if (!interact) return;
    interact->inspecting = true;
    if (interact->realtimeAttachmentCustomization) {
        IM::menuNavigation = true;
        if (CanvasGroup* panel = _ctx->inspectionUI.get()) {
            panel->sceneObject().setActive(true);
            panel->alpha = 0;
        }
        interact->GenerateInspectionUI();
    }
}

void WeaponInspectState::UpdateState() {
    // The player stands still while fitting attachments.
    if (interact && interact->realtimeAttachmentCustomization && stats) stats->controllable = false;
    if (timer <= 1) timer += Time::deltaTime();
    if (controller) controller->StopAim();
    CheckSwitchState();
}

bool WeaponInspectState::CheckSwitchState() {
    // The inspection lasts at least one second, so the input that opened it does not close it if
    // it is still set in the next frames.
    if (timer < 1) return false;
    // The comparison is exact: currentSpeed must have been set to runSpeed itself to count as
    // running.
    bool running = player && player->currentSpeed == player->runSpeed;
    // A click on the attachment menu is not the fire input that ends the inspection.
    UiSystem* ui = UiSystem::current();
    bool firing = IM::shooting && !(ui && ui->isPointerOverWidget());
    if (!IM::inspecting && !firing && !running) return false;
    SwitchState(_factory->Default());
    return true;
}

void WeaponInspectState::ExitState() {
    if (interact) interact->inspecting = false;
    IM::menuNavigation = false;
    if (controller) controller->DisableInspection();
    // Control taken away in UpdateState is not simply set back; CheckIfCanGrantControl decides
    // about it.
    if (stats) stats->CheckIfCanGrantControl();
    UIEvents::onEnableAttachmentUI(nullptr);
}

}  // namespace holvane
