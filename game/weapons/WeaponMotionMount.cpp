/*
 * Splices a chain of motion links between the weapon holder and the weapons it carries, once, on
 * creation. The player gets a WeaponAnimator only if it has a controller and no animator yet.
 */
#include "game/weapons/WeaponMotionMount.h"

#include <vector>

#include "engine/core/Log.h"
#include "engine/core/SceneObject.h"
#include "game/weapons/WeaponAnimator.h"
#include "game/weapons/WeaponController.h"

using namespace engine;

namespace holvane {

NL_REGISTER(WeaponMotionMount) {
    c.field("holder", &WeaponMotionMount::holder)
        .field("chain", &WeaponMotionMount::chain)
        .field("player", &WeaponMotionMount::player);
}

void WeaponMotionMount::onCreate() {
    if (!holder || !chain) {
        log::error(sceneObject().path() + ": WeaponMotionMount: " + (holder ? "chain" : "holder") + " not set");
        return;
    }
    Transform* last = chain.get();
    while (last->childCount() > 0) last = last->child(0);
    // The children are listed before the chain is hung, so the chain is not moved under its own
    // last link, and before any move, because reparenting changes the holder's indexes.
    std::vector<Transform*> carried;
    for (int i = 0; i < holder->childCount(); ++i) carried.push_back(holder->child(i));
    chain->setParent(holder.get(), false);
    for (Transform* t : carried) t->setParent(last, false);
    if (player && player->getComponent<WeaponController>() && !player->getComponent<WeaponAnimator>())
        player->addComponent<WeaponAnimator>();
}

}  // namespace holvane
