/*
 * Runs practice targets that go down and come back after timeToRevive. Both kinds follow one cycle
 * on top of EnemyHealth: Damage passes hits to the base while the target is up, Die marks it down,
 * fires OnDeath and schedules Revive, and Revive clears the mark and refills health and shield.
 * One kind shows its state through animations, bars and a compass mark; the other switches its
 * children off and on and moves while it is up.
 */
#include "game/creatures/TrainingTarget.h"

#include "engine/anim/Animator.h"
#include "engine/audio/AudioClip.h"
#include "engine/core/SceneObject.h"
#include "engine/core/Time.h"
#include "engine/core/World.h"
#include "engine/ui/Slider.h"
#include "game/interaction/Compass.h"
#include "game/interaction/UIEvents.h"
#include "game/weapons/SoundManager.h"

using namespace engine;

namespace holvane {

NL_REGISTER(TrainingTarget) {
    c.field("timeToRevive", &TrainingTarget::timeToRevive)
        .field("isDead", &TrainingTarget::isDead)
        .op("Damage", &TrainingTarget::Damage)
        .op("Die", &TrainingTarget::Die)
        .op("Revive", &TrainingTarget::Revive);
}

NL_REGISTER(CircularTargetEnemy) {
    using C = CircularTargetEnemy;
    c.field("movementDirection", &C::movementDirection)
        .field("directionDuration", &C::directionDuration)
        .field("speed", &C::speed)
        .field("timeToRevive", &C::timeToRevive)
        .field("movementDir", &C::movementDir)
        .field("movementTimer", &C::movementTimer)
        .field("isDead", &C::isDead)
        .op("Damage", &C::Damage)
        .op("Die", &C::Die)
        .op("Revive", &C::Revive);
}

namespace {

void playState(const Component& on, const char* state) {
    if (auto* a = on.getComponent<Animator>()) a->play(state);
}

void showBars(EnemyHealth& e, bool on) {
    if (e.healthSlider) e.healthSlider->sceneObject().setActive(on);
    if (e.shieldSlider) e.shieldSlider->sceneObject().setActive(on);
}

// Looks on the parent object, not the target's own; null when the target has no parent.
CompassElement* parentElement(const Component& c) {
    Transform* p = c.transform().parent();
    return p ? p->sceneObject().getComponent<CompassElement>() : nullptr;
}

// Switches the direct children only; the object that carries the target's own component is left as
// it is.
void setChildrenActive(Transform& t, bool on) {
    for (Transform* child : t.children()) child->sceneObject().setActive(on);
}

}  // namespace

// ---------------------------------------------------------------- training target

void TrainingTarget::Damage(float damage) {
    // A target that is down takes no hits, so nothing is subtracted and no hit animation starts
    // before Revive.
    if (isDead) return;
    EnemyHealth::Damage(damage);
    playState(*this, "Target_Hit");
}

void TrainingTarget::Die() {
    if (isDead) return;
    // Set before OnDeath fires: a listener that calls Die or Damage again returns at once, and
    // only one Revive is scheduled per fall.
    isDead = true;
    events.OnDeath.invoke();
    invoke("Revive", timeToRevive);
    showBars(*this, false);
    if (showKillFeed) UIEvents::onEnemyKilled(sceneObject().name());
    if (CompassElement* e = parentElement(*this)) e->Remove();
    playState(*this, "Target_Die");
    if (SoundManager::Instance && dieSFX) SoundManager::Instance->startRoutine(SoundManager::Instance->Play(dieSFX, 0, 0, false, 0));
}

void TrainingTarget::Revive() {
    isDead = false;
    playState(*this, "Target_Revive");
    health = maxHealth;
    shield = maxShield;
    showBars(*this, true);
    if (CompassElement* e = parentElement(*this)) e->Add();
}

// ---------------------------------------------------------------- circular target

void CircularTargetEnemy::onFirstFrame() {
    EnemyHealth::onFirstFrame();
    // movementDir is the working copy that gets flipped; movementDirection keeps the configured
    // value.
    movementDir = movementDirection;
    movementTimer = directionDuration;
}

void CircularTargetEnemy::onFrame() {
    EnemyHealth::onFrame();
    // While down, the target stays put and its timer stands still, so after Revive it finishes the
    // leg it had begun.
    if (isDead) return;
    float dt = Time::deltaTime();
    Vector3 at = transform().position();
    // The local direction is turned into world space and used as a goal just ahead. The step is
    // speed * dt, 0.02 m at speed 1 and a 0.02 s frame, and cannot pass that goal.
    transform().setPosition(Vector3::moveTowards(at, at + transform().transformDirection(movementDir), speed * dt));
    movementTimer -= dt;
    if (movementTimer <= 0) {
        // At the default 1 m/s and 2 s, each leg is about 2 m out, then 2 m back.
        movementDir = -movementDir;
        movementTimer = directionDuration;
    }
}

void CircularTargetEnemy::Damage(float damage) {
    if (isDead) return;
    EnemyHealth::Damage(damage);
}

void CircularTargetEnemy::Die() {
    if (isDead) return;
    isDead = true;
    events.OnDeath.invoke();
    setChildrenActive(transform(), false);
    if (SoundManager::Instance && dieSFX) SoundManager::Instance->PlaySound(dieSFX, 0, 0, false, 0);
    invoke("Revive", timeToRevive);
}

void CircularTargetEnemy::Revive() {
    isDead = false;
    health = maxHealth;
    shield = maxShield;
    setChildrenActive(transform(), true);
}

}  // namespace holvane
