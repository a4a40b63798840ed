/*
 * Keeps a coin count behind a single shared instance and lets pick-ups raise it. A Coin touched by
 * the player adds a random amount to the manager, then announces the new total through UIEvents
 * and removes itself. The manager's own add, remove and reset methods change the count without
 * announcing it, so that is left to the caller.
 */
#include "game/interaction/CoinManager.h"

#include <cstdlib>

#include "engine/audio/AudioClip.h"
#include "engine/core/Log.h"
#include "engine/core/SceneObject.h"
#include "engine/core/World.h"
#include "engine/math/Random.h"
#include "engine/physics/Collider.h"
#include "game/interaction/HudLink.h"
#include "game/interaction/UIEvents.h"
#include "game/weapons/SoundManager.h"

namespace holvane {

NL_REGISTER(CoinManager) {
    using C = holvane::CoinManager;
    c.field("useCoins", &C::useCoins)
        .field("coins", &C::coins)
        .op("AddCoins", &C::AddCoins)
        .op("RemoveCoins", &C::RemoveCoins)
        .op("ResetCoins", &C::ResetCoins);
}

NL_REGISTER(Coin) {
    c.field("minCoins", &holvane::Coin::minCoins)
        .field("maxCoins", &holvane::Coin::maxCoins)
       .field("collectCoinSFX", &holvane::Coin::collectCoinSFX);
}


void CoinManager::onCreate() {
    // The first manager created stays; a later one destroys its whole scene object, not just the
    // component.
    if (!Instance) Instance = this;
    else if (Instance.get() != this) world().destroy(sceneObject());
}

void CoinManager::onFirstFrame() { UIEvents::onCoinsChange.invoke(coins); }

void CoinManager::AddCoins(int amount) { coins += std::abs(amount); }
// The sign of amount is ignored and the count stops at zero: 3 coins less 5, or less -5, leaves 0.
void CoinManager::RemoveCoins(int amount) { coins = std::max(0, coins - std::abs(amount)); }
bool CoinManager::CheckIfEnoughCoins(int amount) const { return coins >= amount; }
bool CoinManager::CheckIfEnoughCoinsAndPurchase(int amount) {
    if (coins < amount) return false;
    RemoveCoins(amount);
    return true;
}
void CoinManager::ResetCoins() { coins = 0; }

void Coin::onTriggerEnter(engine::Collider& other) {
    if (collected_ || !other.compareTag("Player")) return;
    CoinManager* m = CoinManager::Instance.get();
    if (!m) {
        engine::log::warning(sceneObject().path() + ": Coin: no CoinManager in the scene; the coin stays");
        return;
    }
    // Blocks a second payout if another trigger contact arrives before the destroy below takes
    // effect.
    collected_ = true;
    m->AddCoins(engine::random().range(minCoins, maxCoins));
    hud::coinsPanel();
    UIEvents::onCoinsChange.invoke(m->coins);
    if (SoundManager::Instance) SoundManager::Instance->PlaySound(collectCoinSFX, 0, 1, false, 0);
    world().destroy(sceneObject());
}

}  // namespace holvane
