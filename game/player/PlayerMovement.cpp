#include "game/player/PlayerMovement.h"

#include <algorithm>
#include <cmath>

#include "engine/audio/AudioSource.h"
#include "engine/core/Log.h"
#include "engine/core/Time.h"
#include "engine/core/World.h"
#include "engine/input/Input.h"
#include "engine/math/Mathf.h"
#include "engine/math/Random.h"
#include "engine/physics/Collider.h"
#include "engine/physics/Collision.h"
#include "engine/physics/Rigidbody.h"
#include "engine/prefs/PreferenceStore.h"
#include "engine/render/ParticleSystem.h"
#include "engine/scene/Template.h"
#include "engine/ui/FixedJoystick.h"
#include "engine/ui/Slider.h"
#include "game/interaction/UIEvents.h"
#include "game/player/InputManager.h"
#include "game/player/Input_SlideOnImage.h"
#include "game/player/PauseLink.h"
#include "game/player/PlayerStats.h"
#include "game/player/RegisterAs.h"
#include "game/weapons/SoundManager.h"
#include "game/weapons/WeaponController.h"

using namespace engine;

namespace holvane {

using IM = InputManager;

NL_REGISTER(FootStepsAudio) {
    c.field("defaultStep", &FootStepsAudio::defaultStep)
        .field("grassStep", &FootStepsAudio::grassStep)
        .field("metalStep", &FootStepsAudio::metalStep)
        .field("mudStep", &FootStepsAudio::mudStep)
        .field("woodStep", &FootStepsAudio::woodStep);
}

NL_REGISTER_AS(PlayerMovement::Events, "PlayerMovementEvents") {
    using E = PlayerMovement::Events;
    c.field("OnMove", &E::OnMove)
        .field("OnJump", &E::OnJump)
        .field("OnLand", &E::OnLand)
        .field("OnCrouch", &E::OnCrouch)
        .field("OnStopCrouch", &E::OnStopCrouch)
        .field("OnSprint", &E::OnSprint)
        .field("OnSpawn", &E::OnSpawn)
        .field("OnSlide", &E::OnSlide)
        .field("OnStartWallRun", &E::OnStartWallRun)
        .field("OnStopWallRun", &E::OnStopWallRun)
        .field("OnWallBounce", &E::OnWallBounce)
        .field("OnStartDash", &E::OnStartDash)
        .field("OnDashing", &E::OnDashing)
        .field("OnEndDash", &E::OnEndDash);
}

NL_REGISTER_AS(PlayerMovement::Sounds, "PlayerMovementSounds") {
    c.field("jumpSFX", &PlayerMovement::Sounds::jumpSFX).field("landSFX", &PlayerMovement::Sounds::landSFX);
}

NL_REGISTER(PlayerMovement) {
    using P = PlayerMovement;
    registerEnum<P::CrouchCancelMethod>("CrouchCancelMethod", {{"Smooth", 0}, {"FullStop", 1}});
    registerEnum<P::DirectionalJumpMethod>("DirectionalJumpMethod",
                                           {{"None", 0}, {"InputBased", 1}, {"ForwardMovement", 2}});
    registerEnum<P::DashMethod>("DashMethod", {{"ForwardAlways", 0}, {"InputBased", 1}, {"Free", 2}});
    registerEnum<P::CancelWallRunMethod>("CancelWallRunMethod", {{"None", 0}, {"Timer", 1}});
    c.field("playerCam", &P::playerCam)
        .field("orientation", &P::orientation)
        .field("stats", &P::stats)
        .field("rb", &P::rb)
        .field("weapon", &P::weapon)
        .field("_Joystick", &P::_Joystick)
        .field("_Input_SlideOnImage", &P::_Input_SlideOnImage)
        .field("mainCam", &P::mainCam)
        .field("xRotation", &P::xRotation)
        .field("desiredX", &P::desiredX)
        .field("canRunBackwards", &P::canRunBackwards)
        .field("canRunWhileShooting", &P::canRunWhileShooting)
        .field("canJumpWhileCrouching", &P::canJumpWhileCrouching)
        .field("loseSpeedDeceleration", &P::loseSpeedDeceleration)
        .field("acceleration", &P::acceleration)
        .field("currentSpeed", &P::currentSpeed)
        .field("allowCrouch", &P::allowCrouch)
        .field("crouchCancelMethod", &P::crouchCancelMethod)
        .field("runSpeed", &P::runSpeed)
        .field("walkSpeed", &P::walkSpeed)
        .field("crouchSpeed", &P::crouchSpeed)
        .field("crouchTransitionSpeed", &P::crouchTransitionSpeed)
        .field("useSpeedLines", &P::useSpeedLines)
        .field("speedLines", &P::speedLines)
        .field("minSpeedToUseSpeedLines", &P::minSpeedToUseSpeedLines)
        .field("speedLinesAmount", &P::speedLinesAmount)
        .field("autoRun", &P::autoRun)
        .field("alternateSprint", &P::alternateSprint)
        .field("alternateCrouch", &P::alternateCrouch)
        .field("maxSpeedAllowed", &P::maxSpeedAllowed)
        .field("whatIsGround", &P::whatIsGround)
        .field("frictionForceAmount", &P::frictionForceAmount)
        .field("threshold", &P::threshold)
        .field("maxSlopeAngle", &P::maxSlopeAngle)
        .field("playerScale", &P::playerScale)
        .field("allowSliding", &P::allowSliding)
        .field("slideForce", &P::slideForce)
        .field("slideCounterMovement", &P::slideCounterMovement)
        .field("normalVector", &P::normalVector)
        .field("canJump", &P::canJump)
        .field("readyToJump", &P::readyToJump)
        .field("allowJump", &P::allowJump)
        .field("maxJumps", &P::maxJumps)
        .field("resetJumpsOnWallrun", &P::resetJumpsOnWallrun)
        .field("resetJumpsOnWallBounce", &P::resetJumpsOnWallBounce)
        .field("doubleJumpResetsFallDamage", &P::doubleJumpResetsFallDamage)
        .field("jumpCooldown", &P::jumpCooldown)
        .field("coyoteJumpTime", &P::coyoteJumpTime)
        .field("jumpForce", &P::jumpForce)
        .field("directionalJumpMethod", &P::directionalJumpMethod)
        .field("directionalJumpForce", &P::directionalJumpForce)
        .field("controlAirborne", &P::controlAirborne)
        .field("allowCrouchWhileJumping", &P::allowCrouchWhileJumping)
        .field("applyAimAssist", &P::applyAimAssist)
        .field("maximumDistanceToAssistAim", &P::maximumDistanceToAssistAim)
        .field("aimAssistSpeed", &P::aimAssistSpeed)
        .field("aimAssistSensitivity", &P::aimAssistSensitivity)
        .field("target", &P::target)
        .field("usesStamina", &P::usesStamina)
        .field("stamina", &P::stamina)
        .field("minStaminaRequiredToRun", &P::minStaminaRequiredToRun)
        .field("maxStamina", &P::maxStamina)
        .field("staminaRegenMultiplier", &P::staminaRegenMultiplier)
        .field("LoseStaminaWalking", &P::LoseStaminaWalking)
        .field("staminaLossOnJump", &P::staminaLossOnJump)
        .field("staminaLossOnSlide", &P::staminaLossOnSlide)
        .field("canRun", &P::canRun)
        .field("staminaSlider", &P::staminaSlider)
        .field("canWallRun", &P::canWallRun)
        .field("useGravity", &P::useGravity)
        .field("cancelWallRunMethod", &P::cancelWallRunMethod)
        .field("wallRunDuration", &P::wallRunDuration)
        .field("wallrunCameraTiltAmount", &P::wallrunCameraTiltAmount)
        .field("cameraTiltTransationSpeed", &P::cameraTiltTransationSpeed)
        .field("wallrunGravityCounterForce", &P::wallrunGravityCounterForce)
        .field("wallMinimumHeight", &P::wallMinimumHeight)
        .field("maxWallRunSpeed", &P::maxWallRunSpeed)
        .field("stopWallRunningImpulse", &P::stopWallRunningImpulse)
        .field("upwardsWallJumpForce", &P::upwardsWallJumpForce)
        .field("normalWallJumpForce", &P::normalWallJumpForce)
        .field("whatIsWallRunWall", &P::whatIsWallRunWall)
        .field("canWallBounce", &P::canWallBounce)
        .field("wallBounceForce", &P::wallBounceForce)
        .field("wallBounceUpwardsForce", &P::wallBounceUpwardsForce)
        .field("oppositeWallDetectionDistance", &P::oppositeWallDetectionDistance)
        .field("dashMethod", &P::dashMethod)
        .field("canDash", &P::canDash)
        .field("damageProtectionWhileDashing", &P::damageProtectionWhileDashing)
        .field("dashing", &P::dashing)
        .field("dashForce", &P::dashForce)
        .field("infiniteDashes", &P::infiniteDashes)
        .field("amountOfDashes", &P::amountOfDashes)
        .field("dashCooldown", &P::dashCooldown)
        .field("currentDashes", &P::currentDashes)
        .field("dashDuration", &P::dashDuration)
        .field("canShootWhileDashing", &P::canShootWhileDashing)
        .field("isCrouching", &P::isCrouching)
        .field("footsteps", &P::footsteps)
        .field("_audio", &P::_audio)
        .field("footstepVolume", &P::footstepVolume)
        .field("footstepSpeed", &P::footstepSpeed)
        .field("stepTimer", &P::stepTimer)
        .field("events", &P::events)
        .field("sensitivityX", &P::sensitivityX)
        .field("sensitivityY", &P::sensitivityY)
        .field("controllerSensitivityX", &P::controllerSensitivityX)
        .field("controllerSensitivityY", &P::controllerSensitivityY)
        .field("aimingSensitivityMultiplier", &P::aimingSensitivityMultiplier)
        .field("mouseDegreesPerPixel", &P::mouseDegreesPerPixel)
        .field("respawnDepth", &P::respawnDepth)
        .field("killHeight", &P::killHeight)
        .field("lastSafePosition", &P::lastSafePosition)
        .field("normalFOV", &P::normalFOV)
        .field("runningFOV", &P::runningFOV)
        .field("wallrunningFOV", &P::wallrunningFOV)
        .field("fovToAddOnDash", &P::fovToAddOnDash)
        .field("fadeInFOVAmount", &P::fadeInFOVAmount)
        .field("fadeOutFOVAmount", &P::fadeOutFOVAmount)
        .field("sounds", &P::sounds)
        .field("jumpCount", &P::jumpCount)
        .field("hasJumped", &P::hasJumped)
        .field("coyoteTimer", &P::coyoteTimer)
        .field("canCoyote", &P::canCoyote)
        .field("wallRunRotation", &P::wallRunRotation)
        .field("cancellingGrounded", &P::cancellingGrounded)
        .field("floorAngle", &P::floorAngle)
        .field("grounded", &P::grounded)
        .field("crouchScale", &P::crouchScale)
        .field("wallNormal", &P::wallNormal)
        .field("wallDirection", &P::wallDirection)
        .field("wallRunTimer", &P::wallRunTimer)
        .field("wallRunning", &P::wallRunning)
        .field("wallLeft", &P::wallLeft)
        .field("wallRight", &P::wallRight)
        .field("wallOpposite", &P::wallOpposite)
        .op("ResetJump", &P::ResetJump)
        .op("StopGrounded", &P::StopGrounded)
        .op("RegainDash", static_cast<void (P::*)()>(&P::RegainDash))
        .op("ResetStamina", &P::ResetStamina)
        .op("sensitivity", &P::sensitivity)
        .op("Jump", &P::Jump)
        .op("StartCrouch", &P::StartCrouch)
        .op("StopCrouch", &P::StopCrouch);
}

// ---- The held weapon, read by name: the weapon record's class comes with the weapons ----

namespace {
const Asset* heldRecord(const WeaponController* w) { return w ? w->weapon.get() : nullptr; }

template <class T>
bool readField(const Asset* a, std::string_view name, T& out) {
    if (!a) return false;
    const FieldInfo* f = a->classInfo().findField(name);
    if (!f) return false;
    const TypeInfo* t = f->type;
    void* p = f->ptr(const_cast<Asset*>(a));
    if constexpr (std::is_same_v<T, bool>) {
        if (t->kind != TypeKind::Bool) return false;
        out = *static_cast<bool*>(p);
    } else {
        if (t->kind == TypeKind::Float) out = static_cast<T>(*static_cast<float*>(p));
        else if (t->kind == TypeKind::Int) out = static_cast<T>(*static_cast<int*>(p));
        else return false;
    }
    return true;
}
}  // namespace

bool PlayerMovement::weaponHeld() const { return heldRecord(weapon.get()) != nullptr; }
bool PlayerMovement::weaponAiming() const { return weapon && weapon->isAiming; }

float PlayerMovement::weaponWeightMultiplier() const {
    float v = 1;
    if (!readField(heldRecord(weapon.get()), "weightMultiplier", v)) return 1;
    // A weightless record would divide the push by zero: treat it as no extra weight.
    return v > 0 ? v : 1;
}
bool PlayerMovement::weaponSetsAimingSpeed() const {
    bool v = false;
    return readField(heldRecord(weapon.get()), "setMovementSpeedWhileAiming", v) && v;
}
float PlayerMovement::weaponAimingSpeed() const {
    float v = 0;
    readField(heldRecord(weapon.get()), "movementSpeedWhileAiming", v);
    return v;
}
float PlayerMovement::weaponBulletRange() const {
    float v = 40;
    if (!readField(heldRecord(weapon.get()), "bulletRange", v)) return 40;
    return v;
}

float PlayerMovement::joystickHorizontal() const { return _Joystick ? _Joystick->horizontal() : 0.f; }
float PlayerMovement::joystickVertical() const { return _Joystick ? _Joystick->vertical() : 0.f; }

// ---- Lifecycle ----

void PlayerMovement::onCreate() {
    if (!IM::inputManager) {
        if (auto t = loadTemplate("InputManager")) instantiate(*t);
    }
    rb = getComponent<Rigidbody>();
    _audio = getComponent<AudioSource>();
    weapon = getComponent<WeaponController>();
    stats = getComponent<PlayerStats>();
}

void PlayerMovement::onFirstFrame() {
    playerScale = transform().localScale();
    canRun = canJump = true;
    jumpCount = maxJumps;
    if (canDash && !infiniteDashes) {
        UIEvents::onInitializeDashUI(amountOfDashes);
        currentDashes = amountOfDashes;
    }
    stamina = maxStamina;
    // The stored look sensitivity applies from the start, whether or not a slider is shown.
    sensitivity(prefs().getFloat("currentSensitivity", kDefaultLookSensitivity));
    lastSafePosition = transform().position();
    computeKillHeight();
    events.OnSpawn.invoke();
}

void PlayerMovement::computeKillHeight() {
    // Below the lowest solid ground of the level nothing can catch the player again.
    float lowest = transform().position().y;
    for (Collider* c : world().findObjectsOfType<Collider>()) {
        if (c->isTrigger || c->attachedRigidbody() == rb.get()) continue;
        if ((whatIsGround & (1 << c->sceneObject().layer())) == 0) continue;
        lowest = std::min(lowest, c->bounds().min().y);
    }
    killHeight = lowest - respawnDepth;
    killHeightKnown_ = true;
}

bool PlayerMovement::floorBelow() const {
    // Floor under the middle of the body, not just under the rim of its base.
    const Collider* body = getComponent<Collider>();
    float above = body ? transform().position().y - body->bounds().min().y : 1.f;
    return physics::raycast(Ray(transform().position(), Vector3::down()), above + 0.3f, whatIsGround);
}

bool PlayerMovement::Respawn() {
    // (The first physics steps come before the first frame has measured the level.)
    if (!killHeightKnown_ || transform().position().y >= killHeight) return false;
    Vector3 to = lastSafePosition + Vector3(0, 0.1f, 0);
    transform().setPosition(to);
    if (rb) {
        rb->setPosition(to);
        rb->setVelocity(Vector3::zero());
    }
    // The way down is forgiven: the fall did not end on a floor.
    if (stats) stats->height.reset();
    StopWallRun();
    log::info("fell out of the level: back at the last safe spot (" + std::to_string(to.x) + ", " +
              std::to_string(to.y) + ", " + std::to_string(to.z) + ")");
    return true;
}

void PlayerMovement::onPhysicsStep() {
    if (wallContactTimer_ > 0) wallContactTimer_ -= Time::deltaTime();
    if (Respawn()) return;
    // A safe spot is floor the player has stood on for a moment (not a ledge brushed in passing).
    if (grounded && !hasJumped && !wallRunning && floorBelow()) {
        safeTimer_ += Time::deltaTime();
        if (safeTimer_ >= 0.3f) lastSafePosition = transform().position();
    } else {
        safeTimer_ = 0;
    }
    if (rb) {
        Vector3 v = rb->velocity();
        if (v.magnitude() > maxSpeedAllowed) rb->setVelocity(v.normalized() * maxSpeedAllowed);
    }
    // 1. Stamina.
    Stamina();
    // 2. Wall running, only with forward input.
    if (PlayerStats::Controllable && canWallRun) {
        CheckWalls();
        if (IM::yMovementActioned && (wallLeft || wallRight) && !grounded && CheckHeight() && rb &&
            rb->velocity().magnitude() > walkSpeed)
            WallRun();
        else
            StopWallRun();
    }
    stopAtSurfaces();
}

void PlayerMovement::addPush(const Vector3& force) {
    if (!rb) return;
    rb->addForce(force);
    pendingPush_ += force * (Time::fixedDeltaTime() / std::max(rb->mass, 1e-6f));
}

void PlayerMovement::stopAtSurfaces() {
    // The physics finds a contact only a few centimetres ahead: a body coming at a wall or a
    // ceiling at jump speed would sink a tenth of a metre into it before the contact holds it
    // (and through a thin one at a dash). So the body's three spheres (feet, middle, head)
    // are swept along this step's motion, and the speed towards what they meet is cut to
    // what just reaches it.
    Vector3 push = pendingPush_;
    pendingPush_ = Vector3::zero();
    const Collider* body = getComponent<Collider>();
    if (!rb || !body || rb->isKinematic) return;
    float dt = Time::fixedDeltaTime();
    Vector3 v = rb->velocity() + push;
    Bounds b = body->bounds();
    float r = std::min(b.extents.x, b.extents.z);
    float half = std::max(0.f, b.extents.y - r);
    // (The transform may show a blend of the last two steps; the body is where the physics has it.)
    Vector3 centre = rb->position() + (b.center - transform().position());
    if (r <= 0) return;
    const float skin = 0.01f;
    int mask = ~(1 << sceneObject().layer());
    // A cut can turn the motion onto something else (off a wall's end onto the floor): sweep again.
    for (int pass = 0; pass < 3; ++pass) {
        float speed = v.magnitude();
        if (speed * dt < 0.02f) break;
        Vector3 dir = v / speed;
        bool cut = false;
        for (float dy : {-half, 0.f, half}) {
            RaycastHit h;
            if (!physics::sphereCast(centre + Vector3(0, dy, 0), r - skin, dir, h, speed * dt + skin, mask,
                                     QueryTriggers::Ignore))
                continue;
            if (h.rigidbody && !h.rigidbody->isKinematic) continue;  // loose things are pushed, not walls
            float towards = -Vector3::dot(v, h.normal);
            // The gap to the surface, measured along its normal.
            float gap = h.distance * -Vector3::dot(dir, h.normal);
            float allowed = std::max(0.f, gap - skin) / dt;
            if (towards <= allowed) continue;
            Vector3 less = h.normal * (towards - allowed);
            v += less;
            rb->setVelocity(rb->velocity() + less);
            cut = true;
            break;
        }
        if (!cut) break;
    }
}

void PlayerMovement::onFrame() {
    // 1. A wall ahead?
    if (canWallBounce) CheckOppositeWall();
    // 2. Bounce off it with the jump press, once: the press lasts until a physics step, and
    // above the physics rate several frames see it.
    if (!IM::jumping) bouncedThisPress_ = false;
    if (IM::jumping && !bouncedThisPress_ && wallOpposite && canWallBounce && PlayerStats::Controllable &&
        CheckHeight()) {
        bouncedThisPress_ = true;
        WallBounce();
        log::info("跳跃");
    }
}

// ---- Walking ----

void PlayerMovement::Movement(bool move) {
    if (!rb || !orientation) return;
    float dt = Time::deltaTime();
    // 1. Extra gravity.
    addPush(Vector3(0, -10, 0) * dt);
    // 2-3. Brake against the movement relative to the view.
    Vector2 rel = FindVelRelativeToLook();
    FrictionForce(IM::x, IM::y, rel);
    // 4. Past the speed limit the input no longer pushes that way. In the air and while
    // crouched the joystick, which is what actually pushes, is held to the same limit:
    // there the ground's speed cap does not act, and it would otherwise gain speed without end.
    if ((IM::x > 0 && rel.x > currentSpeed) || (IM::x < 0 && rel.x < -currentSpeed)) IM::x = 0;
    if ((IM::y > 0 && rel.y > currentSpeed) || (IM::y < 0 && rel.y < -currentSpeed)) IM::y = 0;
    float joyH = joystickHorizontal(), joyV = joystickVertical();
    if (!grounded || (IM::crouching && allowCrouch)) {
        if ((joyH > 0 && rel.x > currentSpeed) || (joyH < 0 && rel.x < -currentSpeed)) joyH = 0;
        if ((joyV > 0 && rel.y > currentSpeed) || (joyV < 0 && rel.y < -currentSpeed)) joyV = 0;
    }
    // 5. Control in the air, weapon weight.
    float air = grounded ? 1.f : controlAirborne;
    float weight = weaponWeightMultiplier();
    // 6. Settle tiny drift on the floor. Never in the air: against a wall the push's
    // friction keeps the fall that slow, and zeroing it every frame would hang the player there.
    if (grounded && rb->velocity().sqrMagnitude() < 0.02f) rb->setVelocity(Vector3::zero());
    // 7. The walking force comes from the on-screen joystick.
    if (move) {
        Vector3 push = orientation->forward() * joyV * acceleration * dt * air * air / weight +
                       orientation->right() * joyH * acceleration * dt * air / weight;
        // Coming down in the air, a push into a wall only presses the body against it, and
        // the wall's friction then holds it up: that part of the push is dropped. (Rising, it
        // still carries the player onto a ledge.)
        if (!grounded && wallContactTimer_ > 0 && rb->velocity().y <= 0) {
            float into = Vector3::dot(push, wallContactNormal_);
            if (into < 0) push -= wallContactNormal_ * into;
        }
        addPush(push);
    } else if (grounded) {
        rb->setVelocity(Vector3::zero());
    }
}

Vector2 PlayerMovement::FindVelRelativeToLook() const {
    if (!rb || !orientation) return {};
    Vector3 v = rb->velocity();
    float look = orientation->eulerAngles().y;
    float moveAngle = std::atan2(v.x, v.z) * mathf::Rad2Deg;
    float u = mathf::deltaAngle(look, moveAngle);
    float mag = v.magnitude();
    return {mag * std::cos((90.f - u) * mathf::Deg2Rad), mag * std::cos(u * mathf::Deg2Rad)};
}

void PlayerMovement::FrictionForce(float x, float y, Vector2 mag) {
    // 1. Only on the ground, and not during a jump.
    if (!grounded || IM::jumping || hasJumped) return;
    float dt = Time::deltaTime();
    Vector3 v = rb->velocity();
    // 2. Sliding: a gentle brake along the slide.
    if (IM::crouching && allowCrouch) {
        addPush(-v.normalized() * acceleration * dt * slideCounterMovement);
        // The crouched walk keeps to the crouch speed; only a slide may run faster, and it
        // slows down under the brake until it is a walk again.
        float h = std::sqrt(v.x * v.x + v.z * v.z);
        if (h <= currentSpeed) sliding_ = false;
        else if (!sliding_) rb->setVelocity(Vector3(v.x / h * currentSpeed, v.y, v.z / h * currentSpeed));
        return;
    }
    // 3. Sideways.
    if ((std::fabs(mag.x) > threshold && std::fabs(x) < 0.05f) || (x > 0 && mag.x < -threshold) ||
        (x < 0 && mag.x > threshold))
        addPush(orientation->right() * acceleration * dt * -mag.x * frictionForceAmount);
    // 4. Forward.
    if ((std::fabs(mag.y) > threshold && std::fabs(y) < 0.05f) || (y > 0 && mag.y < -threshold) ||
        (y < 0 && mag.y > threshold))
        addPush(orientation->forward() * acceleration * dt * -mag.y * frictionForceAmount);
    // 5. Standing on a slope: hold still. The joystick counts as input here: on a phone
    // x and y stay 0, and the hold would otherwise brake every walk up a ramp or over a seam.
    bool joystickIdle = std::fabs(joystickHorizontal()) < 0.05f && std::fabs(joystickVertical()) < 0.05f;
    if (std::fabs(x) < 0.05f && std::fabs(y) < 0.05f && joystickIdle && grounded && floorAngle > 0)
        addPush(-(v * acceleration) * dt);
    // 6. Speed cap on the ground plane.
    v = rb->velocity();
    if (std::sqrt(v.x * v.x + v.z * v.z) > currentSpeed) {
        Vector3 u = v.normalized();
        rb->setVelocity(Vector3(u.x * currentSpeed, v.y, u.z * currentSpeed));
    }
}

void PlayerMovement::HandleVelocities() {
    // 1.
    HandleSpeedLines();
    if (isCrouching) return;
    float dt = Time::deltaTime();
    // 2. Aiming speed.
    if (weaponHeld() && weaponAiming() && weaponSetsAimingSpeed()) {
        currentSpeed = weaponAimingSpeed();
        return;
    }
    Vector3 v = rb ? rb->velocity() : Vector3::zero();
    if (!(IM::sprinting || autoRun) || !canRun) {
        // 3. Walking.
        currentSpeed = walkSpeed;
    } else if ((!canRunBackwards && IM::y < 0) || (!canRunWhileShooting && IM::shooting && weaponHeld())) {
        // 4. Running not allowed now: ease back to walking.
        currentSpeed = mathf::moveTowards(currentSpeed, walkSpeed, dt * loseSpeedDeceleration);
    } else {
        // 5. Running.
        Vector3 fwd = orientation ? orientation->forward() : transform().forward();
        if ((canRunBackwards || Vector3::dot(fwd, v) > 0) && (canRunWhileShooting || !IM::shooting))
            currentSpeed = runSpeed;
    }
    // 6. Standing still walks.
    if (v.sqrMagnitude() < 1e-4f) currentSpeed = walkSpeed;
}

bool PlayerMovement::pointerLooking() {
    // The mouse turns the view only while it is taken for looking; otherwise it is a
    // pointer. The motion of the frame that took it brought the pointer to the click.
    const InputSystem* in = InputSystem::current();
    bool captured = in && in->pointerCaptured();
    std::uint64_t frame = Time::frameCount();
    if (captured && !wasCaptured_) captureFrame_ = frame;
    wasCaptured_ = captured;
    return captured && frame > captureFrame_;
}

void PlayerMovement::Look() {
    // 1.
    float mult = weaponAiming() ? IM::aimingSensitivityMultiplier : 1.f;
    float sign = IM::invertedAxis ? -1.f : 1.f;
    float dt = Time::deltaTime();
    // The look-sensitivity setting scales every device alike; at its default the stick and
    // the slide pad turn by their own numbers.
    float settingX = IM::sensitivity_x / kDefaultLookSensitivity;
    float settingY = IM::sensitivity_y / kDefaultLookSensitivity;
    // 2. The mouse turns by pixels moved, the right stick by time held: neither depends on
    // the frame rate (mouse and stick y are up; a positive pitch looks down).
    Vector2 mouse = pointerLooking() ? Vector2(IM::mousex, IM::mousey) : Vector2::zero();
    float yaw = mult * sign *
                (mouse.x * mouseDegreesPerPixel * IM::sensitivity_x +
                 IM::controllerx * IM::controllerSensitivityX * settingX * dt);
    float pitch = mult * (-mouse.y * mouseDegreesPerPixel * IM::sensitivity_y +
                          IM::controllery * IM::controllerSensitivityY * settingY * dt);
    // 3-4. A finger on the slide pad turns by its delta each frame.
    Vector2 pad = _Input_SlideOnImage ? _Input_SlideOnImage->m_delta : Vector2::zero();
    yaw += pad.x * 30.f * dt * settingX;
    pitch += pad.y * -30.f * dt * settingY;
    if (playerCam && yaw != 0) playerCam->rotate(Vector3::up(), yaw, Space::Self);
    if (mainCam && pitch != 0) mainCam->rotate(Vector3::right(), pitch, Space::Self);
    // 5. The movement basis follows the view.
    desiredX = playerCam ? playerCam->localEulerAngles().y : 0.f;
    if (orientation) orientation->setLocalRotation(Quaternion::euler(0, desiredX, 0));
}

// ---- Ground ----

bool PlayerMovement::IsFloor(Vector3 v) const {
    if (v.sqrMagnitude() == 0) return maxSlopeAngle > 0;
    // Strictly below the limit; a slope built at exactly the limit reads a hair under it
    // in single precision, and must still not count.
    return Vector3::angle(Vector3::up(), v) < maxSlopeAngle - 1e-3f;
}

float PlayerMovement::FloorAngle(Vector3 v) const {
    if (v.sqrMagnitude() == 0) return 0;
    float a = Vector3::angle(Vector3::up(), v);
    // Contact normals on a flat floor wobble by a few thousandths of a degree; that is no
    // slope (the slope brake would otherwise hold the player nearly still).
    return a < 0.05f ? 0.f : a;
}

void PlayerMovement::onContactEnter(const Collision& c) { groundContact(c); }
void PlayerMovement::onContactStay(const Collision& c) { groundContact(c); }

void PlayerMovement::groundContact(const Collision& c) {
    if (!c.collider) return;
    SceneObject& other = c.collider->sceneObject();
    // Touching a wall (any steep face), for the air push.
    for (const ContactPoint& cp : c.contacts)
        if (std::fabs(cp.normal.y) < 0.5f && cp.normal.sqrMagnitude() > 0.5f) {
            wallContactNormal_ = Vector3(cp.normal.x, 0, cp.normal.z).normalized();
            wallContactTimer_ = 0.05f;
        }
    if (other.compareTag("Weapons")) {
        if (auto* mine = getComponent<Collider>()) physics::ignoreCollision(*c.collider, *mine);
    }
    // 1. Ground layers only.
    if ((whatIsGround & (1 << other.layer())) == 0) return;
    // 2. Floor contacts keep the player grounded.
    for (const ContactPoint& cp : c.contacts) {
        Vector3 n = cp.normal;
        if (IsFloor(n)) {
            if (!grounded) {
                playSound(sounds.landSFX);
                events.OnLand.invoke();
                hasJumped = false;
                jumpCount = maxJumps;
            }
            grounded = true;
            cancellingGrounded = false;
            normalVector = n;
            cancelInvoke("StopGrounded");
        }
        floorAngle = FloorAngle(n);
    }
    // 3. Airborne three frame times after the last floor contact.
    if (!cancellingGrounded) {
        cancellingGrounded = true;
        invoke("StopGrounded", 3.f * Time::deltaTime());
    }
}

void PlayerMovement::StopGrounded() {
    grounded = false;
    coyoteTimer = coyoteJumpTime;
}

void PlayerMovement::HandleCoyoteJump() {
    if (!grounded) coyoteTimer -= Time::deltaTime();
    else coyoteTimer = 0;
    if (!hasJumped) canCoyote = coyoteTimer > 0 && readyToJump;
}

// ---- Jump, crouch ----

void PlayerMovement::Jump() {
    // 1.
    if (!allowJump || !rb) return;
    // 2.
    readyToJump = false;
    jumpCount -= 1;
    hasJumped = true;
    // 3. An air jump forgives the fall so far.
    if (doubleJumpResetsFallDamage && stats) stats->height = transform().position().y;
    if (wallRunning) {
        // 4. Off the wall.
        Vector3 v = rb->velocity();
        rb->setVelocity(Vector3(v.x, 0, v.z));
        addPush(transform().up() * upwardsWallJumpForce);
        rb->addForce(wallNormal * normalWallJumpForce, ForceMode::Impulse);
    } else {
        // 5. Up, and away from the floor.
        addPush(Vector3(0, jumpForce * 1.5f, 0));
        addPush(normalVector * jumpForce * 0.5f);
        if (!grounded && directionalJumpMethod != DirectionalJumpMethod::None && maxJumps > 1 && !wallOpposite &&
            orientation) {
            if (Vector3::dot(rb->velocity(), Vector3(IM::x, 0, IM::y)) > 0.5f) rb->setVelocity(rb->velocity() * 0.5f);
            if (directionalJumpMethod == DirectionalJumpMethod::InputBased) {
                rb->addForce(orientation->right() * IM::x * directionalJumpForce, ForceMode::Impulse);
                rb->addForce(orientation->forward() * IM::y * directionalJumpForce, ForceMode::Impulse);
            } else if (directionalJumpMethod == DirectionalJumpMethod::ForwardMovement) {
                rb->addForce(orientation->forward() * std::fabs(IM::y) * directionalJumpForce,
                             ForceMode::VelocityChange);
            }
        }
        // A jump while falling cancels the fall; a jump while rising fast halves the rise.
        Vector3 v = rb->velocity();
        if (v.y < 0.5f) rb->setVelocity(Vector3(v.x, 0, v.z));
        else if (v.y > 0) rb->setVelocity(Vector3(v.x, v.y / 2, v.z));
    }
    // 6.
    if (usesStamina) stamina -= staminaLossOnJump;
    // 7.
    playSound(sounds.jumpSFX);
    invoke("ResetJump", jumpCooldown);
}

void PlayerMovement::ResetJump() { readyToJump = true; }

void PlayerMovement::StartCrouch() {
    if (!allowCrouch) return;
    isCrouching = true;
    if (crouchCancelMethod == CrouchCancelMethod::FullStop) currentSpeed = crouchSpeed;
    float speed = rb ? rb->velocity().magnitude() : 0.f;
    // Walking speed is capped exactly and the floor's contact friction then takes a few
    // hundredths off before the speed is read here: walking counts.
    sliding_ = false;
    if (speed >= walkSpeed * 0.95f && grounded && allowSliding && !hasJumped) {
        sliding_ = true;
        events.OnSlide.invoke();
        if (rb && orientation) addPush(orientation->forward() * slideForce);
        if (usesStamina) stamina -= staminaLossOnSlide;
    }
}

void PlayerMovement::StopCrouch() {
    isCrouching = false;
    transform().setLocalScale(
        Vector3::moveTowards(transform().localScale(), playerScale, Time::deltaTime() * crouchTransitionSpeed));
}

// ---- Footsteps, speed lines, sound ----

void PlayerMovement::FootSteps() {
    if (!rb) return;
    float speed = rb->velocity().magnitude();
    // 1. Standing or airborne: the next step comes a full interval after moving again.
    if (!grounded || rb->velocity().sqrMagnitude() <= 0.1f) {
        stepTimer = 1 - footstepSpeed;
        return;
    }
    // 2.
    stepTimer -= Time::deltaTime() * speed / 15.f;
    if (stepTimer > 0) return;
    // 3.
    stepTimer = 1 - footstepSpeed;
    if (_audio) _audio->pitch = engine::random().range(0.7f, 1.3f);
    // 4. What is underfoot? The ray reaches from the camera to just below the feet,
    // wherever the floor is (a height measured from y = 0 would miss every floor below it).
    if (!playerCam) return;
    RaycastHit h;
    Vector3 from = playerCam->position();
    const Collider* body = getComponent<Collider>();
    float feet = body ? body->bounds().min().y : transform().position().y;
    if (!physics::raycast(Ray(from, Vector3::down()), h, from.y - feet + 0.25f, whatIsGround)) return;
    // 5. By ground layer.
    const std::vector<std::shared_ptr<AudioClip>>* list = nullptr;
    int layer = h.collider ? h.collider->sceneObject().layer() : -1;
    if (layer != lastStepLayer_) {
        lastStepLayer_ = layer;
        log::info("footsteps on " + world().layerName(layer) + " (layer " + std::to_string(layer) + ")");
    }
    switch (layer) {
    case 3: list = &footsteps.defaultStep; break;
    case 10: list = &footsteps.grassStep; break;
    case 11: list = &footsteps.metalStep; break;
    case 12: list = &footsteps.mudStep; break;
    case 13: list = &footsteps.woodStep; break;
    default: return;
    }
    if (list->empty() || !_audio) return;
    const auto& clip = (*list)[static_cast<std::size_t>(engine::random().range(0, static_cast<int>(list->size())))];
    if (clip) _audio->playOneShot(clip, footstepVolume);
}

void PlayerMovement::HandleSpeedLines() {
    if (!speedLines) return;
    if (!useSpeedLines || pause_link::isPaused()) {
        speedLines->stop();
        return;
    }
    Vector3 v = rb ? rb->velocity() : Vector3::zero();
    if (v.sqrMagnitude() > minSpeedToUseSpeedLines * minSpeedToUseSpeedLines) {
        if (!speedLines->isPlaying()) speedLines->play();
    } else {
        speedLines->stop();
    }
    speedLines->emissionRate = speedLinesAmount * (v.magnitude() > runSpeed ? 200.f : 70.f);
}

void PlayerMovement::playSound(const std::shared_ptr<AudioClip>& clip) {
    if (SoundManager::Instance) SoundManager::Instance->PlaySound(clip, 0, 0, false, 0);
}

// ---- Stamina ----

void PlayerMovement::Stamina() {
    // 1.
    if (!usesStamina || !PlayerStats::Controllable) return;
    if (stats && stats->isDead) return;
    float dt = Time::deltaTime();
    float entry = stamina;
    float s = stamina;
    // 2. Spent: no running or jumping until it comes back.
    if (s <= 0) {
        canRun = canJump = false;
        stamina = 0;
        s = 0;
    }
    // 3.
    if (s >= minStaminaRequiredToRun) canRun = canJump = true;
    // 4. Regenerate while walking (or standing, when walking costs too).
    if (s < maxStamina) {
        bool noInput = IM::x == 0 && IM::y == 0;
        if ((currentSpeed <= walkSpeed && !LoseStaminaWalking) ||
            (currentSpeed < runSpeed && (!LoseStaminaWalking || noInput)))
            stamina += dt * staminaRegenMultiplier;
    }
    // 5. Running costs one per second.
    if (currentSpeed == runSpeed && canRun && !wallRunning) stamina -= dt;
    // 6. Walking costs a share of that.
    if (currentSpeed < runSpeed && LoseStaminaWalking && (IM::x != 0 || IM::y != 0))
        stamina -= dt * (walkSpeed / runSpeed);
    // 7. Display.
    if (!staminaSlider) {
        log::warning("REMEMBER: You forgot to attach your StaminaSlider UI Component, so it won´t be shown.");
        return;
    }
    if (stamina != entry) staminaSlider->sceneObject().setActive(true);
    else staminaSlider->setMaxValue(maxStamina);
    staminaSlider->setValue(stamina);
}

void PlayerMovement::ResetStamina() { stamina = maxStamina; }

void PlayerMovement::sensitivity(float newValue) {
    sensitivityX = newValue;
    sensitivityY = newValue;
}

// ---- Wall running ----

void PlayerMovement::CheckWalls() {
    if (!orientation) return;
    Vector3 p = transform().position();
    wallLeft = physics::raycast(Ray(p, -orientation->right()), wallLeftHit, 0.8f, whatIsWallRunWall);
    wallRight = physics::raycast(Ray(p, orientation->right()), wallRightHit, 0.8f, whatIsWallRunWall);
}

bool PlayerMovement::CheckHeight() {
    // The floor is ground, not wall: without the ground layers the probe never sees it and
    // every wall would be run along from a standing start.
    return !physics::raycast(Ray(transform().position(), Vector3::down()), wallMinimumHeight,
                             whatIsWallRunWall | whatIsGround);
}

void PlayerMovement::CheckOppositeWall() {
    if (!orientation) return;
    wallOpposite = physics::raycast(Ray(transform().position(), orientation->forward()), wallOppositeHit,
                                    oppositeWallDetectionDistance, whatIsWallRunWall);
}

void PlayerMovement::WallRun() {
    if (!rb || !orientation) return;
    float dt = Time::deltaTime();
    // 1.
    wallNormal = wallRight ? wallRightHit.normal : wallLeftHit.normal;
    // 2. Along the wall, on the side the player faces.
    wallDirection = Vector3::cross(wallNormal, transform().up()).normalized() * 10.f;
    Vector3 fwd = orientation->forward();
    if ((fwd - wallDirection).magnitude() > (fwd + wallDirection).magnitude()) wallDirection = -wallDirection;
    // 3. Timed runs push off the wall when the time is up.
    if (cancelWallRunMethod == CancelWallRunMethod::Timer) {
        wallRunTimer -= dt;
        if (wallRunTimer <= 0) {
            rb->addForce(wallNormal * stopWallRunningImpulse, ForceMode::Impulse);
            StopWallRun();
        }
    }
    // 4.
    if (!wallRunning) StartWallRunning();
    // 5.
    rb->useGravity = useGravity;
    if (useGravity && rb->velocity().y < 0) addPush(transform().up() * wallrunGravityCounterForce);
    // 6.
    Vector3 v = rb->velocity();
    if (v.magnitude() > maxWallRunSpeed) rb->setVelocity(v.normalized() * maxWallRunSpeed);
    // 7. Hold on to the wall unless steering away from it.
    if (!((wallRight && IM::x < 0) || (wallLeft && IM::x > 0))) addPush(wallNormal * -100.f);
    // 8.
    addPush(wallDirection);
}

void PlayerMovement::StartWallRunning() {
    wallRunning = true;
    wallRunTimer = wallRunDuration;
    events.OnStartWallRun.invoke();
    if (rb) {
        Vector3 v = rb->velocity();
        rb->setVelocity(Vector3(v.x, 0, v.z));
        rb->addForce(wallDirection, ForceMode::Impulse);
    }
    if (resetJumpsOnWallrun) jumpCount = maxJumps;
}

void PlayerMovement::StopWallRun() {
    if (wallRunning) {
        events.OnStopWallRun.invoke();
        if (rb) rb->addForce(wallNormal * stopWallRunningImpulse, ForceMode::Impulse);
        if (resetJumpsOnWallrun) jumpCount = maxJumps - 1;
    }
    wallRunning = false;
    if (rb) rb->useGravity = true;
}

void PlayerMovement::WallBounce() {
    if (!rb || !orientation) return;
    if (resetJumpsOnWallBounce) jumpCount = maxJumps - 1;
    events.OnWallBounce.invoke();
    Vector3 r = Vector3::reflect(orientation->forward(), wallOppositeHit.normal);
    rb->addForce(r * wallBounceForce, ForceMode::VelocityChange);
    rb->addForce(transform().up() * wallBounceUpwardsForce, ForceMode::Impulse);
}

float PlayerMovement::OppositeVectors() const {
    if (!orientation) return 0;
    return Vector3::dot(orientation->forward(), wallOppositeHit.normal);
}

// ---- Dash charges ----

void PlayerMovement::RegainDash(const void* /*sender*/, int /*eventArgs*/) {
    invoke("RegainDash", dashCooldown);
    UIEvents::onDashUsed(currentDashes);
}

void PlayerMovement::RegainDash() {
    currentDashes += 1;
    UIEvents::onDashGained();
}

// ---- Aim assist ----

Transform* PlayerMovement::AimAssistHit() {
    if (!playerCam || playerCam->childCount() == 0) return nullptr;
    Transform* probe = playerCam->child(0);
    RaycastHit h;
    if (physics::sphereCast(probe->position(), aimAssistSensitivity, probe->forward(), h, weaponBulletRange()) &&
        h.transform && h.transform->compareTag("Enemy"))
        target = h.collider ? &h.collider->transform() : h.transform;
    else
        target = nullptr;
    return target.get();
}

}  // namespace holvane
