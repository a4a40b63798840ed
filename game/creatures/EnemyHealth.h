#pragma once
// The kit's creature health: a shield that soaks damage first, then health; bars over the
// creature, a floating damage number, the HUD told about hits and kills. `Enemy` is the
// variant whose death is only an event: the scene decides what dying looks like.
#include <memory>
#include <string>

#include "engine/core/Behaviour.h"
#include "engine/core/Event.h"
#include "engine/core/Transform.h"
#include "engine/math/Color.h"
#include "game/weapons/IDamageable.h"

namespace engine {
class AudioClip;
class Slider;
class Template;
}  // namespace engine

namespace holvane {

class EnemyHealth : public engine::Behaviour, public IDamageable {
    NL_CLASS(EnemyHealth, engine::Behaviour)
public:
    struct Events {
        NL_RECORD(Events)
        engine::Event OnSpawn, OnShoot, OnDamaged, OnDeath;
    };

    std::string _name;
    float health = 0, maxHealth = 100;
    float shield = 0, maxShield = 0;
    std::shared_ptr<engine::Template> deathEffect;
    engine::Ref<engine::Slider> healthSlider, shieldSlider;
    bool showUI = true;
    bool showKillFeed = false;
    std::shared_ptr<engine::Template> damagePopUp;
    engine::Color shieldColor{0.3f, 0.6f, 1, 1}, healthColor{0.8f, 0.1f, 0.08f, 1};  // stored, not read
    float xVariation = 0.3f;  // m
    std::shared_ptr<engine::AudioClip> dieSFX;
    engine::Ref<engine::Transform> player;
    Events events;
    bool isDead = false;

    void onFirstFrame() override;
    void onFrame() override;
    void Damage(float _damage) override;
    virtual void Die();

protected:
    // The shared part of every hit: shield, health, bars, events, the pop-up.
    void applyDamage(float amount);
};

class Enemy : public EnemyHealth {
    NL_CLASS(Enemy, EnemyHealth)
public:
    // Its own flag, apart from the base one (which stays false, so the base keeps calling
    // Die every frame at zero health; this one makes the death happen once).
    bool isDead = false;

    void Damage(float damage) override;
    void Die() override;
};

}  // namespace holvane
