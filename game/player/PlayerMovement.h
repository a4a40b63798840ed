#pragma once
// The player's physical first-person body: a rigid capsule pushed by forces, braked by a
// hand-made counter-force, turned by the slide pad, with jumps, crouch and slide,
// footsteps by ground layer, speed lines, stamina, wall running, wall bounce and dash
// charges. The movement states decide which of these run each frame.
#include <cstdint>
#include <memory>
#include <vector>

#include "engine/core/Behaviour.h"
#include "engine/core/Event.h"
#include "engine/core/SceneObject.h"
#include "engine/physics/Physics.h"

namespace engine {
class Rigidbody;
class AudioSource;
class AudioClip;
class ParticleSystem;
class FixedJoystick;
class Slider;
}  // namespace engine

class Input_SlideOnImage;

namespace holvane {

class PlayerStats;
class WeaponController;

// Footstep clips per ground kind.
struct FootStepsAudio {
    NL_RECORD(FootStepsAudio)
    std::vector<std::shared_ptr<engine::AudioClip>> defaultStep, grassStep, metalStep, mudStep, woodStep;
};

class PlayerMovement : public engine::Behaviour {
    NL_CLASS(PlayerMovement, engine::Behaviour)
public:
    enum class CrouchCancelMethod { Smooth = 0, FullStop = 1 };
    enum class DirectionalJumpMethod { None = 0, InputBased = 1, ForwardMovement = 2 };
    enum class DashMethod { ForwardAlways = 0, InputBased = 1, Free = 2 };
    enum class CancelWallRunMethod { None = 0, Timer = 1 };

    struct Events {
        NL_RECORD(Events)
        engine::Event OnMove, OnJump, OnLand, OnCrouch, OnStopCrouch, OnSprint, OnSpawn, OnSlide,
            OnStartWallRun, OnStopWallRun, OnWallBounce, OnStartDash, OnDashing, OnEndDash;
    };
    struct Sounds {
        NL_RECORD(Sounds)
        std::shared_ptr<engine::AudioClip> jumpSFX, landSFX;
    };

    // References
    engine::Ref<engine::Transform> playerCam;    // carries the camera rig; turned by the slide pad
    engine::Ref<engine::Transform> orientation;  // its yaw is the movement basis
    engine::Ref<PlayerStats> stats;
    engine::Ref<engine::Rigidbody> rb;
    engine::Ref<WeaponController> weapon;
    engine::Ref<engine::FixedJoystick> _Joystick;
    engine::Ref<Input_SlideOnImage> _Input_SlideOnImage;
    engine::Ref<engine::Transform> mainCam;      // tilted up and down by the slide pad

    float xRotation = 0, desiredX = 0;
    bool canRunBackwards = false, canRunWhileShooting = false, canJumpWhileCrouching = false;
    float loseSpeedDeceleration = 0;  // m/s per second back to walking speed
    float acceleration = 4500;
    float currentSpeed = 20;
    bool allowCrouch = false;
    CrouchCancelMethod crouchCancelMethod = CrouchCancelMethod::Smooth;
    float runSpeed = 0, walkSpeed = 0, crouchSpeed = 0;
    float crouchTransitionSpeed = 0;  // scale units per second
    bool useSpeedLines = false;
    engine::Ref<engine::ParticleSystem> speedLines;
    float minSpeedToUseSpeedLines = 0;
    float speedLinesAmount = 1;
    bool autoRun = false, alternateSprint = false, alternateCrouch = false;
    float maxSpeedAllowed = 40;
    int whatIsGround = 0;  // layer mask
    float frictionForceAmount = 0.175f;
    float threshold = 0.01f;
    float maxSlopeAngle = 35;
    engine::Vector3 playerScale;
    bool allowSliding = false;
    float slideForce = 400;
    float slideCounterMovement = 0.2f;
    engine::Vector3 normalVector = engine::Vector3::up();
    bool canJump = true, readyToJump = true;
    bool allowJump = false;
    int maxJumps = 0;
    bool resetJumpsOnWallrun = false, resetJumpsOnWallBounce = false, doubleJumpResetsFallDamage = false;
    float jumpCooldown = 0.25f;
    float coyoteJumpTime = 0;
    float jumpForce = 550;
    DirectionalJumpMethod directionalJumpMethod = DirectionalJumpMethod::None;
    float directionalJumpForce = 0;
    float controlAirborne = 0.5f;
    bool allowCrouchWhileJumping = false;
    bool applyAimAssist = false;
    float maximumDistanceToAssistAim = 0, aimAssistSpeed = 0;
    float aimAssistSensitivity = 3;
    engine::RaycastHit hit{};
    engine::Ref<engine::Transform> target;

    // Stamina
    bool usesStamina = false;
    float stamina = 0;
    float minStaminaRequiredToRun = 0;
    float maxStamina = 0;
    float staminaRegenMultiplier = 0;
    bool LoseStaminaWalking = false;
    float staminaLossOnJump = 0, staminaLossOnSlide = 0;
    bool canRun = false;
    engine::Ref<engine::Slider> staminaSlider;

    // Wall run
    bool canWallRun = false, useGravity = false;
    CancelWallRunMethod cancelWallRunMethod = CancelWallRunMethod::None;
    float wallRunDuration = 0;
    float wallrunCameraTiltAmount = 0, cameraTiltTransationSpeed = 0;
    float wallrunGravityCounterForce = 0;
    float wallMinimumHeight = 0;
    float maxWallRunSpeed = 0;
    float stopWallRunningImpulse = 0;
    float upwardsWallJumpForce = 0, normalWallJumpForce = 0;
    int whatIsWallRunWall = 0;  // layer mask

    // Wall bounce
    bool canWallBounce = false;
    float wallBounceForce = 0, wallBounceUpwardsForce = 0;
    float oppositeWallDetectionDistance = 1;

    // Dash
    DashMethod dashMethod = DashMethod::ForwardAlways;
    bool canDash = false, damageProtectionWhileDashing = false, dashing = false;
    float dashForce = 0;
    bool infiniteDashes = false;
    int amountOfDashes = 3;
    float dashCooldown = 0;
    int currentDashes = 0;
    float dashDuration = 0;
    bool canShootWhileDashing = false;

    bool isCrouching = false;
    FootStepsAudio footsteps;
    engine::Ref<engine::AudioSource> _audio;
    float footstepVolume = 0, footstepSpeed = 0;
    float stepTimer = 0;
    Events events;
    float sensitivityX = 4, sensitivityY = 4;
    float controllerSensitivityX = 35, controllerSensitivityY = 35;
    float aimingSensitivityMultiplier = 0.4f;
    // Mouse look, degrees per pixel for each unit of look sensitivity.
    float mouseDegreesPerPixel = 0.02f;
    // The look-sensitivity setting's default ("currentSensitivity"): at it the slide pad and
    // the stick turn exactly by their own numbers.
    static constexpr float kDefaultLookSensitivity = 7;
    float normalFOV = 0, runningFOV = 0, wallrunningFOV = 0, fovToAddOnDash = 0, fadeInFOVAmount = 0,
          fadeOutFOVAmount = 0;
    Sounds sounds;
    int jumpCount = 0;
    bool hasJumped = false;
    float coyoteTimer = 0;
    bool canCoyote = false;
    float wallRunRotation = 0;
    bool cancellingGrounded = false;
    float floorAngle = 0;
    bool grounded = false;
    engine::Vector3 crouchScale{1, 0.5f, 1};

    // Wall probes and the current wall.
    engine::RaycastHit wallLeftHit{}, wallRightHit{}, wallOppositeHit{};
    engine::Vector3 wallNormal, wallDirection;
    float wallRunTimer = 0;
    bool wallRunning = false, wallLeft = false, wallRight = false, wallOpposite = false;

    // Falling out of the level: below `killHeight` (computed on the first frame,
    // `respawnDepth` below the lowest ground collider) the player is put back on the last
    // floor it stood on.
    float respawnDepth = 10;
    float killHeight = 0;
    engine::Vector3 lastSafePosition;

    // Lifecycle
    void onCreate() override;
    void onFirstFrame() override;
    void onPhysicsStep() override;
    void onFrame() override;
    void onContactEnter(const engine::Collision& c) override;
    void onContactStay(const engine::Collision& c) override;

    // Called by the movement states.
    void Movement(bool move);
    void Look();
    void FootSteps();
    void HandleVelocities();
    void HandleCoyoteJump();
    void HandleSpeedLines();
    void Jump();
    void StartCrouch();
    void StopCrouch();
    // Delayed calls by name.
    void ResetJump();
    void StopGrounded();
    void RegainDash();
    // A charge was spent: schedule its return and tell the display.
    void RegainDash(const void* sender, int eventArgs);

    void ResetStamina();
    void sensitivity(float newValue);
    engine::Transform* AimAssistHit();
    bool IsFloor(engine::Vector3 v) const;
    float FloorAngle(engine::Vector3 v) const;
    engine::Vector2 FindVelRelativeToLook() const;

    // Wall running, wall bounce, stamina.
    void StartWallRunning();
    void StopWallRun();
    void WallRun();
    void CheckWalls();
    bool CheckHeight();
    void CheckOppositeWall();
    void WallBounce();
    float OppositeVectors() const;
    void Stamina();

    // The held weapon's numbers that movement reads (1, false, 0, 40 without a weapon).
    float weaponWeightMultiplier() const;
    bool weaponSetsAimingSpeed() const;
    float weaponAimingSpeed() const;
    float weaponBulletRange() const;
    bool weaponHeld() const;
    bool weaponAiming() const;

    // The walking force's axes: the on-screen joystick (which also takes keys and sticks).
    float joystickHorizontal() const;
    float joystickVertical() const;

    // A fall below the level: back to the last safe spot. True when it happened.
    bool Respawn();

private:
    engine::Vector3 wallContactNormal_;  // flat normal of the last steep face touched, away from it
    float wallContactTimer_ = 0;         // s that contact still counts
    bool killHeightKnown_ = false;
    // What the forces added since the last physics step will add to the velocity: the body's
    // velocity shows them only after the step. All the player's forces go through addPush.
    engine::Vector3 pendingPush_;
    void addPush(const engine::Vector3& force);
    void stopAtSurfaces();
    bool bouncedThisPress_ = false;
    bool sliding_ = false;       // the crouch began with a slide that has not slowed to the crouch speed yet
    float safeTimer_ = 0;        // s grounded on floor since the last landing
    int lastStepLayer_ = -1;     // ground layer of the last footstep (logged when it changes)
    void computeKillHeight();
    bool floorBelow() const;
    bool wasCaptured_ = false;
    std::uint64_t captureFrame_ = 0;
    bool pointerLooking();
    void FrictionForce(float x, float y, engine::Vector2 mag);
    void groundContact(const engine::Collision& c);
    void playSound(const std::shared_ptr<engine::AudioClip>& clip);
};

}  // namespace holvane
