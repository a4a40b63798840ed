#pragma once
// The player's coins in this scene (not kept between runs), and the pick-ups that add them.
#include <memory>

#include "engine/core/Behaviour.h"

namespace engine {
class AudioClip;
}

namespace holvane {

class CoinManager : public engine::Behaviour {
    NL_CLASS(CoinManager, engine::Behaviour)
public:
    static inline engine::Ref<CoinManager> Instance;
    bool useCoins = true;  // whether priced boxes can be bought at all
    int coins = 0;

    void onCreate() override;
    void onFirstFrame() override;

    void AddCoins(int amount);
    void RemoveCoins(int amount);
    bool CheckIfEnoughCoins(int amount) const;
    bool CheckIfEnoughCoinsAndPurchase(int amount);
    void ResetCoins();
};

class Coin : public engine::Behaviour {
    NL_CLASS(Coin, engine::Behaviour)
public:
    int minCoins = 1, maxCoins = 2;  // max exclusive
    std::shared_ptr<engine::AudioClip> collectCoinSFX;

    void onTriggerEnter(engine::Collider& other) override;

private:
    bool collected_ = false;
};

}  // namespace holvane
