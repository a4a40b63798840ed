#pragma once
// The player's health and shield: damage through the damage interface, healing, fall
// damage, the switch that says whether the player may act, and the saved level name.
#include <optional>

#include "engine/core/Behaviour.h"
#include "engine/core/Event.h"
#include "game/weapons/IDamageable.h"

namespace holvane {

class PlayerMovement;

class PlayerStats : public engine::Behaviour, public IDamageable {
    NL_CLASS(PlayerStats, engine::Behaviour)
public:
    struct Events {
        NL_RECORD(Events)
        engine::Event OnDeath, OnDamage, OnHeal;
    };

    float health = 0;
    float shield = 0;
    float maxHealth = 0, maxShield = 0;  // a maximum shield of 0 means no shield
    float damageMultiplier = 1, healMultiplier = 1;
    bool takesFallDamage = false;
    float minimumHeightDifferenceToApplyDamage = 0;  // m
    float fallDamageMultiplier = 0;                  // damage per metre
    std::optional<float> height;                     // highest point since leaving the ground
    bool isDead = false;
    engine::Ref<PlayerMovement> player;
    engine::Ref<PlayerStats> stats;
    Events events;
    bool controllable = true;

    // Copy of the last running player's `controllable`, refreshed every frame.
    static inline bool Controllable = true;

    void onFirstFrame() override;
    void onFrame() override;

    void Damage(float _damage) override;
    void Heal(float healAmount_);
    void Revive();
    void Die();
    void LoseControl();
    void GrantControl();
    void ToggleControl();
    void CheckIfCanGrantControl();
    void SaveLevel(int levelNumber);
    void loadLevel();
    void ResetSpecificGameData();

    // Healing would do nothing: the shield is full (with a shield) or the health is.
    bool isFull() const;

private:
    void fallDamage();
    float restingHeight() const;
};

}  // namespace holvane
