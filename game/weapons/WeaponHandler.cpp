/*
 * Two trigger operations look up the object tagged "WeaponHolder" each time they fire and ask its
 * WeaponSwitcher to add the knife or the pistol.
 */
#include "game/weapons/WeaponHandler.h"

#include "engine/core/SceneObject.h"
#include "engine/core/World.h"
#include "game/weapons/WeaponSwitcher.h"

using namespace engine;

NL_REGISTER(WeaponHandler) {
    c.op("TriggerKnife", &WeaponHandler::TriggerKnife).op("TriggerPistol", &WeaponHandler::TriggerPistol);
}

namespace {
// Null stands for a missing holder as well as a missing switcher, so callers need one test.
WeaponSwitcher* holderSwitcher(World& w) {
    SceneObject* holder = w.findWithTag("WeaponHolder");
    return holder ? holder->getComponent<WeaponSwitcher>() : nullptr;
}
}  // namespace

void WeaponHandler::TriggerKnife() {
    if (auto* s = holderSwitcher(world())) s->AddKnife();
}

void WeaponHandler::TriggerPistol() {
    if (auto* s = holderSwitcher(world())) s->AddPistol();
}
