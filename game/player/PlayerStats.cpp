/*
 * Keeps the player's health, shield and control switch, and reports changes through its events and
 * UIEvents. Damage drains the shield before the health, while healing reaches the shield only once
 * the health is full. Each frame publishes the control switch, checks for death and then measures
 * falls, which feed back into Damage. The level name written by SaveLevel is the one loadLevel
 * reads.
 */
#include "game/player/PlayerStats.h"

#include <algorithm>
#include <cmath>

#include "engine/core/SceneObject.h"
#include "engine/core/World.h"
#include "engine/physics/Collider.h"
#include "engine/physics/Physics.h"
#include "engine/prefs/PreferenceStore.h"
#include "game/interaction/UIEvents.h"
#include "game/player/PauseLink.h"
#include "game/player/PlayerMovement.h"
#include "game/player/RegisterAs.h"

using namespace engine;

namespace holvane {

NL_REGISTER_AS(PlayerStats::Events, "PlayerStatsEvents") {
    c.field("OnDeath", &PlayerStats::Events::OnDeath)
        .field("OnDamage", &PlayerStats::Events::OnDamage)
        .field("OnHeal", &PlayerStats::Events::OnHeal);
}

NL_REGISTER(PlayerStats) {
    c.field("health", &PlayerStats::health)
        .field("shield", &PlayerStats::shield)
        .field("maxHealth", &PlayerStats::maxHealth)
        .field("maxShield", &PlayerStats::maxShield)
        .field("damageMultiplier", &PlayerStats::damageMultiplier)
        .field("healMultiplier", &PlayerStats::healMultiplier)
        .field("takesFallDamage", &PlayerStats::takesFallDamage)
        .field("minimumHeightDifferenceToApplyDamage", &PlayerStats::minimumHeightDifferenceToApplyDamage)
        .field("fallDamageMultiplier", &PlayerStats::fallDamageMultiplier)
        .field("isDead", &PlayerStats::isDead)
        .field("player", &PlayerStats::player)
        .field("events", &PlayerStats::events)
        .field("controllable", &PlayerStats::controllable)
        .op("Damage", &PlayerStats::Damage)
        .op("Heal", &PlayerStats::Heal)
        .op("Revive", &PlayerStats::Revive)
        .op("Die", &PlayerStats::Die)
        .op("LoseControl", &PlayerStats::LoseControl)
        .op("GrantControl", &PlayerStats::GrantControl)
        .op("ToggleControl", &PlayerStats::ToggleControl)
        .op("CheckIfCanGrantControl", &PlayerStats::CheckIfCanGrantControl)
        .op("SaveLevel", &PlayerStats::SaveLevel)
        .op("loadLevel", &PlayerStats::loadLevel)
        .op("ResetSpecificGameData", &PlayerStats::ResetSpecificGameData);
}

// Health, shield and both multipliers set before this point are overwritten; only the two maxima
// carry through. The movement component fetched here is what the fall and dash checks rely on.
void PlayerStats::onFirstFrame() {
    stats = this;
    player = getComponent<PlayerMovement>();
    pause_link::giveStats(this);
    damageMultiplier = healMultiplier = 1;
    health = maxHealth;
    shield = maxShield;
    UIEvents::basicHealthUISetUp(maxHealth, maxShield, maxHealth, maxShield);
    controllable = true;
}

void PlayerStats::onFrame() {
    // 1. Publish control for everyone else.
    Controllable = controllable;
    // 2. Death, raised again every frame while the health stays at or below 0.
    if (health <= 0) {
        // Controllable was copied above, so readers of the static see this loss from the next
        // frame's copy on. Since the test repeats, control granted while health is at or below 0
        // does not last.
        controllable = false;
        events.OnDeath.invoke();
    }
    // 3. Falls.
    if (takesFallDamage) fallDamage();
}

// Tracks the peak while airborne and charges the drop on landing. With a peak of 10, a sunken y of
// 1.7 and a resting height of 2, the drop is 8; a threshold of 5 and a multiplier of 2 then give
// 16 damage.
void PlayerStats::fallDamage() {
    if (!player) return;
    float y = transform().position().y;
    if (!player->grounded) {
        // An empty height means no peak has been recorded for this fall yet, so the first airborne
        // frame sets it.
        if (!height || y > *height) height = y;
        return;
    }
    if (height && *height > y) {
        // A landing body sinks into the floor for a few steps before the contacts push it
        // back out; the fall ends at the height it comes to rest at, not at the deepest point.
        float drop = *height - std::max(y, restingHeight());
        // The threshold only decides whether the fall hurts: the whole drop is charged, not just
        // the part above it. Damage may still ignore it during a protected dash.
        if (drop > minimumHeightDifferenceToApplyDamage) Damage(drop * fallDamageMultiplier);
        // Without the reset, the same landing would be charged again on the next grounded frame.
        height.reset();
    }
}

// Estimates the body's height once its feet are on the ground: the ground point below plus the
// distance from feet to position. Without a collider, a movement component or a ground hit it
// falls back to the current height.
float PlayerStats::restingHeight() const {
    float y = transform().position().y;
    const Collider* body = getComponent<Collider>();
    if (!body || !player) return y;
    float above = y - body->bounds().min().y;  // from the feet up to the body's position
    RaycastHit h;
    // The ray starts at the body's position, so it still finds ground that the feet have sunk
    // into, and it reaches 0.5 below them.
    if (!physics::raycast(Ray(transform().position(), Vector3::down()), h, above + 0.5f, player->whatIsGround))
        return y;
    return h.point.y + above;
}

void PlayerStats::Damage(float _damage) {
    // Returns before OnDamage, so a protected dash raises no event and leaves the display alone.
    if (player && player->canDash && player->dashing && player->damageProtectionWhileDashing) return;
    events.OnDamage.invoke();
    // A negative damage hurts as much as a positive one.
    float d = std::fabs(_damage);
    // The shield absorbs what it can and the health takes the rest: 30 damage against a shield of
    // 20 and a health of 100 leaves 0 and 90. Health is not clamped and may go below 0, which
    // onFrame counts as death.
    if (d > shield) {
        health -= d - shield;
        shield = 0;
    } else {
        shield -= d;
    }
    UIEvents::onHealthChanged(health, shield, true);
}

// With a shield, only the shield is tested. Damage empties it before touching health and Heal
// fills it only after health, so through those two a full shield goes with full health.
bool PlayerStats::isFull() const { return maxShield != 0 ? shield == maxShield : health == maxHealth; }

void PlayerStats::Heal(float healAmount_) {
    if (isFull()) return;
    events.OnHeal.invoke();
    float a = std::fabs(healMultiplier * healAmount_);
    if (health + a > maxHealth) {
        float h0 = health;
        health = maxHealth;
        if (maxShield != 0) shield = std::min(maxShield, a + (maxHealth - h0) + shield);
    } else {
        health += a;
    }
    UIEvents::onHealthChanged(health, shield, false);
}

void PlayerStats::Revive() {
    isDead = false;
    controllable = true;
    transform().setPosition(Vector3(0, 1, 0));
}

void PlayerStats::Die() {}

void PlayerStats::LoseControl() { controllable = false; }

void PlayerStats::GrantControl() { controllable = true; }

void PlayerStats::ToggleControl() { controllable = !controllable; }

// The guarded form of GrantControl: control stays as it is while the game is paused or the player
// is marked dead.
void PlayerStats::CheckIfCanGrantControl() {
    if (pause_link::isPaused() || isDead) return;
    controllable = true;
}

void PlayerStats::SaveLevel(int /*levelNumber*/) {
    // Must use the same key as loadLevel, which falls back to "Level1" when nothing was saved.
    prefs().setString("CurrentScene", world().activeScene().name);
    prefs().save();
}

void PlayerStats::loadLevel() {
    (void)prefs().getInt("LevelNumber", 1);
    world().loadScene(prefs().getString("CurrentScene", "Level1"));
}

void PlayerStats::ResetSpecificGameData() { prefs().deleteKey("LevelNumber"); }

}  // namespace holvane
