/*
 * Runs a pick-up's cycle of use and refill. Contact with the player calls Interact, where the
 * derived class decides whether to apply its effect and mark the pick-up used. From then on
 * onFrame either destroys it or counts its timer down and fills the image.
 */
#include "game/player/PowerUp.h"

#include "engine/core/SceneObject.h"
#include "engine/core/Time.h"
#include "engine/core/World.h"
#include "engine/physics/Collider.h"
#include "engine/ui/Image.h"
#include "game/player/PlayerStats.h"

using namespace engine;

namespace holvane {

NL_REGISTER(PowerUp) {
    c.field("reappears", &PowerUp::reappears)
        .field("reappearTime", &PowerUp::reappearTime)
        .field("Timer", &PowerUp::Timer)
        .field("used", &PowerUp::used)
        .field("timer", &PowerUp::timer);
}

void PowerUp::onFrame() {
    // 1. A one-off pick-up is gone once used.
    if (!reappears && used) {
        world().destroy(sceneObject());
        return;
    }
    // 2.
    if (!used) {
        if (Timer) Timer->sceneObject().setActive(false);
    } else {
        if (Timer) Timer->sceneObject().setActive(true);
        timer -= Time::deltaTime();
    }
    // 3. The fill shows how far it has come back.
    if (Timer && Timer->sceneObject().activeInHierarchy()) {
        // With a reappearTime of 10 and 4 s left the fill is 0.6. A time of 0 would divide by
        // zero, so it shows as full instead.
        Timer->setFillAmount(reappearTime > 0 ? (reappearTime - timer) / reappearTime : 1.f);
        if (timer <= 0) used = false;
    }
}

void PowerUp::onTriggerStay(Collider& other) {
    // Tested for as long as the contact lasts, so a player already standing inside can take it as
    // soon as it is usable again.
    if (used || !other.compareTag("Player")) return;
    if (auto* stats = other.getComponentInParent<PlayerStats>()) Interact(*stats);
}

NL_REGISTER(Healthpack) { c.field("healAmount", &Healthpack::healAmount); }

void Healthpack::Interact(PlayerStats& stats) {
    // A full player leaves the pack unused, so it stays available for later.
    if (stats.isFull()) return;
    used = true;
    timer = reappearTime;
    stats.Heal(healAmount);
}

}  // namespace holvane
