#include "game/player/PlayerBaseState.h"

#include "engine/core/Log.h"
#include "engine/core/SceneObject.h"
#include "engine/core/Time.h"
#include "engine/math/Mathf.h"
#include "engine/physics/Physics.h"
#include "engine/physics/Rigidbody.h"
#include "engine/render/Camera.h"
#include "game/player/InputManager.h"
#include "game/player/PlayerMovement.h"
#include "game/player/PlayerStates.h"
#include "game/player/PlayerStats.h"
#include "game/weapons/WeaponController.h"

using namespace engine;

namespace holvane {

using IM = InputManager;

// ---- Framework ----

void PlayerBaseState::SwitchState(std::unique_ptr<PlayerBaseState> newState) {
    ExitState();
    // A state entered by an earlier switch of this same update is left unseen; it still
    // leaves properly, or what it set on entering (the dash's damage protection) would
    // outlast it for good.
    if (PlayerBaseState* superseded = _ctx->CurrentState(); superseded && superseded != this)
        superseded->ExitState();
    PlayerBaseState* entered = newState.get();
    // Current before entering: a state that switches again while entering (the crouch
    // state with crouching disabled) must win over the one it replaces.
    _ctx->setCurrentState(std::move(newState));
    entered->EnterState();
}

void PlayerBaseState::SetSubState(PlayerBaseState* state) {
    _currentSubState = state;
    if (state) state->SetSuperState(this);
}

bool PlayerBaseState::mayJump(const PlayerMovement& p, bool acceptCoyote) const {
    bool onGround = p.grounded || (acceptCoyote && p.canCoyote);
    return p.readyToJump && IM::jumping &&
           ((p.canJump && onGround) || p.wallRunning || (p.jumpCount > 0 && p.maxJumps > 1 && p.canJump));
}

bool PlayerBaseState::mayDash(const PlayerMovement& p) const {
    return p.canDash && IM::dashing && (p.infiniteDashes || p.currentDashes > 0);
}

bool PlayerBaseState::CheckUnCrouch(PlayerMovement& p, bool& canUnCrouch) {
    if (!IM::crouching) {
        // 1. Crouch released: stand only under free space.
        int mask = p.weapon ? p.weapon->hitLayer : ~0;
        if (physics::raycast(p.transform().position(), Vector3::up(), 5.5f, mask)) {
            canUnCrouch = false;
            return false;
        }
        canUnCrouch = true;
    } else if (!canUnCrouch) {
        // 2. Still held: only a state that already saw free space keeps standing up.
        return false;
    }
    // 3. Stand up (a little more each frame).
    p.events.OnStopCrouch.invoke();
    p.StopCrouch();
    return true;
}

// ---- Default ----

void PlayerDefaultState::EnterState() {
    player = _ctx->getComponent<PlayerMovement>();
    stats = _ctx->getComponent<PlayerStats>();
}

void PlayerDefaultState::UpdateState() {
    // The first default state is entered on creation, possibly before the movement and
    // stats were added to the object.
    if (!player || !stats) EnterState();
    if (!player || !stats) return;
    HandleMovement();
    if (stats->controllable) {
        CheckSwitchState();
        if (player) CheckUnCrouch(*player, canUnCrouch);
    }
}

void PlayerDefaultState::HandleMovement() {
    PlayerMovement& p = *player;
    if (IM::x != 0 || IM::y != 0) p.events.OnMove.invoke();
    p.Movement(stats->controllable);
    if (stats->controllable) {
        p.Look();
        p.FootSteps();
        p.HandleVelocities();
        p.HandleCoyoteJump();
    }
}

void PlayerDefaultState::CheckSwitchState() {
    PlayerMovement& p = *player;
    // 1. Jump (from the ground or within coyote time).
    if (mayJump(p, true)) {
        SwitchState(_factory->Jump());
        log::info("切换跳跃");
    }
    // 2. Dash.
    if (mayDash(p)) SwitchState(_factory->Dash());
    // 3. Crouch.
    if (IM::crouchingDown && !p.wallRunning && p.allowCrouch && (p.grounded || p.allowCrouchWhileJumping))
        SwitchState(_factory->Crouch());
}

// ---- Jump ----

void PlayerJumpState::EnterState() {
    player = _ctx->getComponent<PlayerMovement>();
    stats = _ctx->getComponent<PlayerStats>();
    if (!player) return;
    player->events.OnJump.invoke();
    player->Jump();
}

void PlayerJumpState::UpdateState() {
    if (!player || !stats) return;
    CheckSwitchState();
    player->Movement(stats->controllable);
    player->Look();
    CheckUnCrouch(*player, canUnCrouch);
}

void PlayerJumpState::CheckSwitchState() {
    PlayerMovement& p = *player;
    // 1. Another jump in the air.
    if (mayJump(p, false)) SwitchState(_factory->Jump());
    // 2. Death (a far lower threshold than the crouch state's).
    if (stats->health <= -500) SwitchState(_factory->Die());
    // 3. Landed or on a wall.
    if (p.grounded || p.wallRunning) SwitchState(_factory->Default());
    // 4. Dash.
    if (mayDash(p)) SwitchState(_factory->Dash());
    // 5. Crouch in the air.
    if (IM::crouchingDown && !p.wallRunning && p.allowCrouch && p.allowCrouchWhileJumping)
        SwitchState(_factory->Crouch());
}

// ---- Crouch ----

void PlayerCrouchState::EnterState() {
    player = _ctx->getComponent<PlayerMovement>();
    stats = _ctx->getComponent<PlayerStats>();
    if (!player) return;
    if (!player->allowCrouch) {
        SwitchState(_factory->Default());
        return;
    }
    player->events.OnCrouch.invoke();
    player->StartCrouch();
}

void PlayerCrouchState::UpdateState() {
    if (!player || !stats) return;
    PlayerMovement& p = *player;
    if (IM::crouching) {
        float step = Time::deltaTime() * p.crouchTransitionSpeed * 1.5f;
        Transform& t = _ctx->transform();
        t.setLocalScale(Vector3::moveTowards(t.localScale(), p.crouchScale, step));
        if (p.crouchCancelMethod == PlayerMovement::CrouchCancelMethod::Smooth)
            p.currentSpeed = mathf::moveTowards(p.currentSpeed, p.crouchSpeed, step);
    }
    p.isCrouching = true;
    CheckSwitchState();
    p.Look();
}

void PlayerCrouchState::FixedUpdateState() {
    if (!player || !stats) return;
    player->Movement(stats->controllable);
    player->FootSteps();
    player->HandleSpeedLines();
}

void PlayerCrouchState::CheckSwitchState() {
    PlayerMovement& p = *player;
    // 1. Jump out of the crouch.
    if (p.readyToJump && IM::jumping && p.canJumpWhileCrouching &&
        ((p.canJump && p.grounded) || p.wallRunning || (p.jumpCount > 0 && p.maxJumps > 1 && p.canJump))) {
        SwitchState(_factory->Jump());
        log::info("跳跃");
    }
    // 2. Death.
    if (stats->health <= 0) SwitchState(_factory->Die());
    // 3. Dash.
    if (mayDash(p)) SwitchState(_factory->Dash());
    // 4. Standing up; fully stood up ends the crouch.
    bool stoodUp = CheckUnCrouch(p, canUnCrouch);
    if (stoodUp && (_ctx->transform().localScale() - p.playerScale).sqrMagnitude() < 1e-10f)
        SwitchState(_factory->Default());
}

// ---- Dash ----

namespace {
void spendCharge(PlayerMovement& p) { p.RegainDash(&p, 0); }
}  // namespace

void PlayerDashState::EnterState() {
    player = _ctx->getComponent<PlayerMovement>();
    rb = _ctx->getComponent<Rigidbody>();
    onDashNoInfinite = &spendCharge;
    if (!player) return;
    PlayerMovement& p = *player;
    dashTimer = p.dashDuration;
    p.dashing = true;
    // The press is spent: above the physics rate it would otherwise last into the next
    // frame and start a second dash.
    IM::dashing = false;
    if (rb) rb->useGravity = true;
    p.events.OnStartDash.invoke();
    if (p.weapon && p.weapon->mainCamera) p.weapon->mainCamera->fieldOfView += p.fovToAddOnDash;
    if (!p.infiniteDashes) {
        p.currentDashes -= 1;
        onDashNoInfinite(p);
    }
}

Vector3 PlayerDashState::dashDirection() const {
    const PlayerMovement& p = *player;
    Vector3 forward = p.orientation ? p.orientation->forward() : _ctx->transform().forward();
    switch (p.dashMethod) {
    case PlayerMovement::DashMethod::ForwardAlways:
        return forward;
    case PlayerMovement::DashMethod::InputBased: {
        if (input.x == 0 && input.z == 0) return forward;
        if (!p.playerCam) return forward;
        Vector3 f = p.playerCam->forward(), r = p.playerCam->right();
        f.y = 0;
        r.y = 0;
        // Not normalised on purpose: diagonal input dashes further.
        return f.normalized() * input.z + r.normalized() * input.x;
    }
    case PlayerMovement::DashMethod::Free:
        return p.playerCam ? p.playerCam->forward() : forward;
    }
    return forward;
}

void PlayerDashState::UpdateState() {
    if (!player) return;
    player->events.OnDashing.invoke();
    if (rb) rb->addForce(dashDirection() * player->dashForce * Time::deltaTime(), ForceMode::Impulse);
    CheckSwitchState();
}

void PlayerDashState::CheckSwitchState() {
    dashTimer -= Time::deltaTime();
    if (dashTimer <= 0 || !player->dashing) SwitchState(_factory->Default());
}

void PlayerDashState::ExitState() {
    if (!player) return;
    player->events.OnEndDash.invoke();
    player->dashing = false;
    if (rb) rb->useGravity = true;
}

// ---- Dead ----

void PlayerDeadState::EnterState() { log::info("Dead"); }

void PlayerDeadState::ExitState() {
    if (auto* body = _ctx->getComponent<Rigidbody>()) body->isKinematic = false;
}

}  // namespace holvane
