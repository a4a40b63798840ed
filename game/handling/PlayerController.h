#pragma once
#include "engine/core/Behaviour.h"
#include "engine/core/Delegate.h"
#include "engine/math/Color.h"
#include "engine/math/Vector.h"

namespace engine {
class Camera;
class CharacterController;
class FixedJoystick;
}  // namespace engine

// The hand-cursor player's walking and looking: a character controller moved by the
// movement axes, a mouse-look camera, sprint and jump.
class PlayerController : public engine::Behaviour {
    NL_CLASS(PlayerController, engine::Behaviour)
public:
    enum class Mods { None = 0, Default = 1, Sprint = 2 };

    engine::Ref<engine::Camera> playerCamera;
    float mouseSensitivity = 8;  // degrees per unit of pointer motion
    float minPitch = -90, maxPitch = 90;
    float yaw = 0, pitch = 0;
    float defaultSpeed = 5;      // m/s
    float smoothMoveTime = 0.1f;
    int groundMask = 0;
    float gravity = -18;         // m/s^2
    bool canJump = true;
    float defaultJumpHeight = 1.2f;
    bool canSprint = true;
    float sprintSpeed = 9;
    float sprintJumpHeight = 1.4f;
    bool inputJump = false, inputSprint = false;
    engine::Vector2 inputMove, inputMouse;
    bool isGrounded = false;
    Mods currentMod = Mods::None;
    float currentSpeed = 0, currentJumpHeight = 0;
    engine::Vector3 smoothV, velocity;
    float verticalVelocity = 0;
    engine::Ref<engine::CharacterController> controller;
    bool FreezCamera = false, FreezMovement = false;
    // Touch and mouse-only play: an on-screen stick that walks like the movement keys.
    engine::Ref<engine::FixedJoystick> joystick;
    // A finger dragged anywhere but on a widget turns the view: pointer-motion units per pixel.
    float touchLookScale = 0.1f;
    // Gamepad look, degrees per second at full right stick.
    float gamepadLookSpeed = 120;
    // Holds the pointer in the window while this body is played (Escape lets it go; a
    // click takes it again).
    bool capturePointer = true;

    static engine::Delegate<> OnPlayerEnterPortal;

    void onCreate() override;
    void onEnable() override;
    void onDisable() override;
    void onFirstFrame() override;
    void onFrame() override;

    void SetMode(Mods mod);
    void SetPosition(engine::Vector3 position);
    void SetRotation(float rotX, float rotY);
    void SetCameraBackgroundOnSkyBox(float viewRange);
    void SetCameraBackgroundOnSolidColor(engine::Color color, float viewRange);
    void SetEnable();
    void SetDisable();
    void SetEnable(bool enableState);

private:
    void groundTest();
    void readInput();
    void look();
    void move();
};
