/*
 * Takes hits on a shield and then on health, and turns empty health into a death. Damage goes
 * through applyDamage, which changes the numbers at once and tells listeners, while onFrame lets
 * the bars glide after them and calls Die when health is used up. The base Die plays its effects
 * and destroys the object. Enemy overrides both entry points with a guard of its own and reduces
 * death to the OnDeath event.
 */
#include "game/creatures/EnemyHealth.h"

#include <cmath>
#include <cstdio>

#include "engine/anim/Animator.h"
#include "engine/audio/AudioClip.h"
#include "engine/core/SceneObject.h"
#include "engine/core/Time.h"
#include "engine/core/World.h"
#include "engine/math/Mathf.h"
#include "engine/math/Random.h"
#include "engine/scene/Template.h"
#include "engine/ui/Slider.h"
#include "engine/ui/Text.h"
#include "game/interaction/UIEvents.h"
#include "game/player/RegisterAs.h"
#include "game/weapons/SoundManager.h"

using namespace engine;

namespace holvane {

NL_REGISTER_AS(EnemyHealth::Events, "EnemyHealthEvents") {
    c.field("OnSpawn", &EnemyHealth::Events::OnSpawn)
        .field("OnShoot", &EnemyHealth::Events::OnShoot)
        .field("OnDamaged", &EnemyHealth::Events::OnDamaged)
        .field("OnDeath", &EnemyHealth::Events::OnDeath);
}

NL_REGISTER(EnemyHealth) {
    c.field("_name", &EnemyHealth::_name)
        .field("health", &EnemyHealth::health)
        .field("maxHealth", &EnemyHealth::maxHealth)
        .field("shield", &EnemyHealth::shield)
        .field("maxShield", &EnemyHealth::maxShield)
        .field("deathEffect", &EnemyHealth::deathEffect)
        .field("healthSlider", &EnemyHealth::healthSlider)
        .field("shieldSlider", &EnemyHealth::shieldSlider)
        .field("showUI", &EnemyHealth::showUI)
        .field("showKillFeed", &EnemyHealth::showKillFeed)
        .field("damagePopUp", &EnemyHealth::damagePopUp)
        .field("shieldColor", &EnemyHealth::shieldColor)
        .field("healthColor", &EnemyHealth::healthColor)
        .field("xVariation", &EnemyHealth::xVariation)
        .field("dieSFX", &EnemyHealth::dieSFX)
        .field("player", &EnemyHealth::player)
        .field("events", &EnemyHealth::events)
        .field("isDead", &EnemyHealth::isDead)
        .op("Damage", &EnemyHealth::Damage)
        .op("Die", &EnemyHealth::Die);
}

NL_REGISTER(Enemy) { c.op("Damage", &Enemy::Damage).op("Die", &Enemy::Die); }

namespace {
void playState(Slider* bar, const char* state) {
    if (!bar) return;
    if (auto* a = bar->getComponent<Animator>()) a->play(state);
}

// Whole numbers without decimals, anything else with one.
std::string popUpText(float d) {
    char buf[32];
    // 12 gives "12" and 7.46 gives "7.5". A value just under a whole number keeps its decimal, so
    // 11.97 shows as "12.0".
    std::snprintf(buf, sizeof buf, d == std::floor(d) ? "%.0f" : "%.1f", d);
    return buf;
}
}  // namespace

void EnemyHealth::onFirstFrame() {
    // Overwrites any health and shield set in the scene with the maximums. It has to come before
    // the first onFrame, because health starts at 0 and would count as dead there.
    health = maxHealth;
    shield = maxShield;
    events.OnSpawn.invoke();
    if (SceneObject* p = world().findWithTag("Player")) player = Ref<Transform>(&p->transform());
    if (healthSlider) healthSlider->setMaxValue(maxHealth);
    if (shieldSlider) shieldSlider->setMaxValue(maxShield);
    if (!showUI) {
        if (healthSlider) world().destroy(healthSlider->sceneObject());
        if (shieldSlider) world().destroy(shieldSlider->sceneObject());
    }
}

void EnemyHealth::onFrame() {
    float dt = Time::deltaTime();
    // 1. The bars catch up with the values.
    if (healthSlider)
        healthSlider->setValue(healthSlider->value + (health - healthSlider->value) * mathf::clamp(dt * 6, 0.f, 1.f));
    // Each frame closes a share of the remaining gap: 4 times the frame time here against 6 for
    // health, so the shield bar trails more. At 0.1 s the shares are 0.4 and 0.6. From 0.25 s
    // upward the clamp puts the shield bar exactly on its value instead of past it.
    if (shieldSlider)
        shieldSlider->setValue(shieldSlider->value + (shield - shieldSlider->value) * mathf::clamp(dt * 4, 0.f, 1.f));
    // 2. Death comes in the frame after the hit that emptied the health.
    if (health <= 0 && !isDead) Die();
}

// Kept apart from applyDamage so that Enemy can put its own check in front of the same hit
// handling.
void EnemyHealth::Damage(float _damage) { applyDamage(_damage); }

void EnemyHealth::applyDamage(float amount) {
    // 1. A negative amount hurts too.
    float d = std::fabs(amount);
    // 2. Shield first.
    if (d > shield) {
        // Only the part the shield can't cover reaches health: a hit of 50 on a shield of 30 takes
        // 20 from health and leaves the shield at 0. A hit of exactly 30 goes to the other branch
        // and leaves health alone. Health isn't clamped and can end below zero.
        health -= d - shield;
        shield = 0;
        playState(shieldSlider.get(), "UIDamageShieldEnemy");
        playState(healthSlider.get(), "UIDamageEnemy");
    } else {
        shield -= d;
        playState(shieldSlider.get(), "UIDamageShieldEnemy");
    }
    // 3. Tell the scene and the HUD.
    events.OnDamaged.invoke();
    UIEvents::onEnemyHit();
    // 4. The floating number.
    if (showUI && damagePopUp) {
        SceneObject* pop = instantiate(*damagePopUp, transform().position(), Quaternion::identity());
        if (pop) {
            // The number is written to a Text on the pop-up's first child; a template built
            // otherwise still appears, but with its own text.
            if (Transform* first = pop->transform().child(0))
                if (auto* t = first->sceneObject().getComponent<Text>()) t->setText(popUpText(d));
            Vector3 p = pop->transform().position();
            // A random sideways shift along world x, up to 0.3 m either way by default, keeps the
            // numbers of quick hits from stacking exactly.
            p.x += engine::random().range(-xVariation, xVariation);
            pop->transform().setPosition(p);
        }
    }
}

void EnemyHealth::Die() {
    // Set before the event, so listeners already see the creature as dead and onFrame doesn't call
    // in again.
    isDead = true;
    events.OnDeath.invoke();
    if (dieSFX && SoundManager::Instance) SoundManager::Instance->PlaySound(dieSFX, 0, 1, false, 0);
    if (showKillFeed) UIEvents::onEnemyKilled(_name);
    if (deathEffect) instantiate(*deathEffect, transform().position(), Quaternion::identity());
    // Comes last because the steps above still use this object's name, sound and position.
    world().destroy(sceneObject());
}

void Enemy::Damage(float damage) {
    // Tests Enemy's own flag, so hits after death change no values and raise no events or pop-ups.
    if (isDead) return;
    applyDamage(damage);
}

// Replaces the base death completely: no sound, kill feed or effect, and the object stays in the
// scene unless something listening to OnDeath removes it.
void Enemy::Die() {
    if (isDead) return;
    isDead = true;
    events.OnDeath.invoke();
}

}  // namespace holvane
