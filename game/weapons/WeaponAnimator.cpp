/*
 * Turns the player's speed and the weapon controller's flags into two animation bools on the
 * weapon in hand. Each physics step asks the controller for the current animator, notes which
 * parameters it has, and then sets walking and running from the movement or clears both. The
 * weapon controller also calls StopWalkAndRunMotion when a shot starts or a weapon is drawn; the
 * next physics step then decides afresh.
 */
#include "game/weapons/WeaponAnimator.h"

#include "engine/anim/Animator.h"
#include "engine/core/SceneObject.h"
#include "engine/physics/Rigidbody.h"
#include "game/player/InputManager.h"
#include "game/player/PlayerMovement.h"
#include "game/weapons/WeaponController.h"
#include "game/weapons/WeaponIdentification.h"

using namespace engine;

namespace holvane {

NL_REGISTER(WeaponAnimator) {
    c.field("player", &WeaponAnimator::player)
        .field("wc", &WeaponAnimator::wc)
        .field("interactManager", &WeaponAnimator::interactManager)
        .field("rb", &WeaponAnimator::rb)
        .op("StopWalkAndRunMotion", &WeaponAnimator::StopWalkAndRunMotion);
}

void WeaponAnimator::onFirstFrame() {
    player = getComponent<PlayerMovement>();
    wc = getComponent<WeaponController>();
    rb = getComponent<Rigidbody>();
    // Found by its registered class name, which spares this code the type itself; stays null when
    // the player has none.
    for (const auto& c : sceneObject().components())
        if (c->classInfo().name == "InteractManager") interactManager = static_cast<Behaviour*>(c.get());
}

void WeaponAnimator::StopWalkAndRunMotion() {
    Animator* a = wc ? wc->currentAnimator() : nullptr;
    if (!a || !a->controller) return;
    for (const char* p : {"inspect", "walking", "running"})
        if (a->controller->findParameter(p) >= 0) a->setBool(p, false);
}

void WeaponAnimator::onPhysicsStep() {
    if (!wc || !player) return;
    Animator* a = wc->currentAnimator();
    if (!a || !a->controller || !wc->id) return;
    // Weapons whose animation has no walk or run leave them alone (no warning per step).
    // The look-up is by name, so it is made once per controller.
    if (a->controller.get() != knownController_) {
        knownController_ = a->controller.get();
        hasWalk_ = a->controller->findParameter("walking") >= 0;
        hasRun_ = a->controller->findParameter("running") >= 0;
    }
    bool hasWalk = hasWalk_, hasRun = hasRun_;
    if (!hasWalk && !hasRun) return;
    PlayerMovement& p = *player;
    // Without a body the speed is 0, which fails the 0.1 test below and leaves both bools cleared.
    float v = rb ? rb->velocity().magnitude() : 0.f;
    auto set = [&](bool has, const char* n, bool on) {
        if (has) a->setBool(n, on);  // "set the trigger" and "clear the bool" on one parameter
    };
    // 1.
    if (!wc->reloading && !wc->shooting() && !p.isCrouching && p.grounded && v >= 0.1f && !wc->isAiming &&
        !a->isInState("Unholster") && !a->isInState("shot") && !a->isInState("Shoot")) {
        // With crouchSpeed 3 and runSpeed 10, a measured speed of 5 at currentSpeed 6 walks;
        // currentSpeed 10 runs instead. Inspecting stops only the walk.
        bool inspecting = InputManager::inspecting;
        set(hasWalk, "walking",
            v > p.crouchSpeed && !wc->shooting() && p.currentSpeed < p.runSpeed && p.grounded && !inspecting);
        set(hasRun, "running", p.currentSpeed >= p.runSpeed && p.grounded);
    } else {
        // 2.
        set(hasWalk, "walking", false);
        set(hasRun, "running", false);
    }
}

}  // namespace holvane
