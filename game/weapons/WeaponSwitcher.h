#pragma once
// On the weapon holder: the story weapons received so far, one of them shown. Number
// keys pick one, the scroll wheel steps through them (wrapping round); nothing switches
// while the pistol reloads.
#include <vector>

#include "engine/core/Behaviour.h"
#include "engine/core/Routine.h"
#include "engine/core/SceneObject.h"

namespace engine {
class Animator;
}

class WeaponSwitcher : public engine::Behaviour {
    NL_CLASS(WeaponSwitcher, engine::Behaviour)
public:
    std::vector<engine::Ref<engine::SceneObject>> weapons;
    int currentWeaponIndex = 0;
    bool isReloading = false;
    engine::Ref<engine::SceneObject> Inventory;
    engine::Ref<engine::SceneObject> Knife, Pistol;
    engine::Ref<engine::Animator> WeaponHoldAnimator;

    void onFirstFrame() override;
    void onFrame() override;
    void AddKnife();
    void AddPistol();
    void AddWeapon(engine::SceneObject* newWeapon);
    void StartReloading();
    void FinishReloading();

private:
    engine::Routine SwitchWeaponsRoutine(int newIndex);
    void switchTo(int index);
    void HideWeapon(engine::SceneObject* weapon);
    void ShowWeapon(engine::SceneObject* weapon);
};
