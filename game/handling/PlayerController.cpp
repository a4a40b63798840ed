/*
 * Drives a first-person player. Each frame it tests for ground, gathers input from keys, mouse,
 * touch, joystick and gamepad into a few shared values, then turns the view, picks the speed for
 * walking or sprinting and moves the character controller. Look input from all devices is summed
 * in mouse units, so that look() can treat it as one. Other code can place or turn the player,
 * freeze it or change the camera background.
 */
#include "game/handling/PlayerController.h"

#include <cmath>

#include "engine/core/SceneObject.h"
#include "engine/core/Time.h"
#include "engine/core/World.h"
#include "engine/input/Input.h"
#include "engine/math/Mathf.h"
#include "engine/physics/CharacterController.h"
#include "engine/physics/Physics.h"
#include "engine/render/Camera.h"
#include "engine/ui/FixedJoystick.h"
#include "engine/ui/UiSystem.h"

using namespace engine;

engine::Delegate<> PlayerController::OnPlayerEnterPortal;

NL_REGISTER(PlayerController) {
    using P = PlayerController;
    registerEnum<P::Mods>("Mods", {{"None", 0}, {"Default", 1}, {"Sprint", 2}});
    c.field("playerCamera", &P::playerCamera)
        .field("mouseSensitivity", &P::mouseSensitivity)
        .field("minPitch", &P::minPitch)
        .field("maxPitch", &P::maxPitch)
        .field("yaw", &P::yaw)
        .field("pitch", &P::pitch)
        .field("defaultSpeed", &P::defaultSpeed)
        .field("smoothMoveTime", &P::smoothMoveTime)
        .field("groundMask", &P::groundMask)
        .field("gravity", &P::gravity)
        .field("canJump", &P::canJump)
        .field("defaultJumpHeight", &P::defaultJumpHeight)
        .field("canSprint", &P::canSprint)
        .field("sprintSpeed", &P::sprintSpeed)
        .field("sprintJumpHeight", &P::sprintJumpHeight)
        .field("currentMod", &P::currentMod)
        .field("FreezCamera", &P::FreezCamera)
        .field("FreezMovement", &P::FreezMovement)
        .field("joystick", &P::joystick)
        .field("gamepadLookSpeed", &P::gamepadLookSpeed)
        .field("touchLookScale", &P::touchLookScale)
        .field("capturePointer", &P::capturePointer)
        .op("SetEnable", static_cast<void (P::*)(bool)>(&P::SetEnable))
        .op("SetDisable", &P::SetDisable)
        .op("SetCameraBackgroundOnSkyBox", &P::SetCameraBackgroundOnSkyBox);
}

void PlayerController::onCreate() { controller = sceneObject().getComponent<CharacterController>(); }

void PlayerController::onEnable() {
    if (auto* in = InputSystem::current(); in && capturePointer && in->mousePresent) in->setPointerCaptured(true);
}

void PlayerController::onDisable() {
    if (world().tearingDown()) return;
    if (auto* in = InputSystem::current(); in && capturePointer) in->setPointerCaptured(false);
}

void PlayerController::onFirstFrame() {
    if (currentMod != Mods::Default) SetMode(Mods::Default);
    yaw = transform().eulerAngles().y;
    if (playerCamera) {
        // Angles are read as 0 to 360, but the pitch limits need a signed value: 350 becomes -10.
        float x = playerCamera->transform().localEulerAngles().x;
        pitch = x > 180 ? x - 360 : x;
    }
}

void PlayerController::onFrame() {
    // Paused: the pointer belongs to the menu.
    if (Time::timeScale() == 0) return;
    // The order matters: look() and SetMode use the input just read, and move() needs the ground
    // test, the new heading and the speed of the chosen mode.
    groundTest();
    readInput();
    look();
    SetMode(canSprint && inputSprint ? Mods::Sprint : Mods::Default);
    if (!FreezMovement) move();
}

void PlayerController::groundTest() {
    if (!controller) return;
    // The sphere is a tenth narrower than the controller, so walls at its sides do not count as
    // ground, and it reaches 0.2 below the feet. With radius 0.5 and height 2, r is 0.45 and the
    // centre lies 0.75 below the middle, so the lowest point is at 1.2.
    float r = controller->radius * 0.9f;
    Bounds b = controller->bounds();
    Vector3 centre = b.center - Vector3(0, b.extents.y - r + 0.2f, 0);
    isGrounded = physics::checkSphere(centre, r, groundMask, QueryTriggers::Ignore);
}

void PlayerController::readInput() {
    inputMove = {Input::getAxisRaw("Horizontal"), Input::getAxisRaw("Vertical")};
    // A held joystick replaces the axes rather than adding to them.
    if (joystick && joystick->held()) inputMove = joystick->direction();
    inputMouse = {Input::getAxisRaw("Mouse X"), Input::getAxisRaw("Mouse Y")};
    // Named buttons that follow the player's Run and Jump keys.
    inputSprint = Input::getButton("Sprint");
    inputJump = Input::getButton("Jump");
    auto& in = InputSystem::of(world());
    if (capturePointer && in.mousePresent) {
        // The pointer only turns the view while it is held in the window.
        if (in.pointerCaptured() && in.keyDown(Key::Escape)) in.setPointerCaptured(false);
        else if (!in.pointerCaptured() && in.mouseDown(MouseButton::Left)) in.setPointerCaptured(true);
        if (!in.pointerCaptured()) inputMouse = {};
    }
    auto* ui = UiSystem::current();
    for (int i = 0, n = Input::touchCount(); i < n; ++i) {
        Touch t = Input::touch(i);
        // Touches made from the mouse are already in the mouse axes. One that began on the
        // interface belongs to it, even after sliding off.
        if (t.fromMouse || (ui && ui->raycast(t.startPosition))) continue;
        inputMouse += Vector2(t.deltaPosition.x, -t.deltaPosition.y) * touchLookScale;
    }
    if (auto* pad = Gamepad::current()) {
        Vector2 stick = pad->rightStick();
        // look() multiplies by mouseSensitivity, so dividing here cancels it: a full stick at 120
        // degrees per second turns 2.4 degrees in a 0.02 s frame at any sensitivity. Zero would
        // divide by zero.
        if (stick != Vector2{} && mouseSensitivity > 0)
            inputMouse += Vector2(stick.x, stick.y) * (gamepadLookSpeed * Time::deltaTime() / mouseSensitivity);
        if (pad->buttonSouth().isPressed) inputJump = true;
    }
}

void PlayerController::look() {
    // The pointer jumps when the window gains focus; big motions in the first seconds are not looks.
    if (Time::unscaledTime() < 6 && inputMouse.sqrMagnitude() > 50) inputMouse = {};
    if (FreezCamera) return;
    yaw += inputMouse.x * mouseSensitivity;
    pitch = mathf::clamp(pitch - inputMouse.y * mouseSensitivity, minPitch, maxPitch);
    // The body takes only the yaw and the camera only the pitch, so looking up or down does not
    // tilt the walking direction.
    transform().setEulerAngles({0, yaw, 0});
    if (playerCamera) playerCamera->transform().setLocalEulerAngles({pitch, 0, 0});
}

void PlayerController::move() {
    Vector3 dir;
    if (inputMove.magnitude() > 1e-5f) {
        // Normalized, so a diagonal is no faster than straight ahead; a half-pushed joystick also
        // gives full speed.
        Vector2 m = inputMove.normalized();
        dir = transform().transformDirection({m.x, 0, m.y});
    }
    // Only the horizontal part of the result is kept: y is overwritten below, so jumps and falls
    // are not smoothed.
    velocity = mathf::smoothDamp(velocity, dir * currentSpeed, smoothV, smoothMoveTime, mathf::Infinity, Time::deltaTime());
    if (isGrounded) {
        // A small steady downward speed keeps the player on the ground over steps and slopes,
        // instead of letting the fall speed build up.
        if (verticalVelocity < 0) verticalVelocity = -2;
        // The take-off speed that just reaches the jump height: with gravity -9.81 and height 1 it
        // is about 4.43. Gravity must be negative for the root to exist. The limit of 1 stops a
        // second jump while the player rises but the ground sphere still touches.
        if (canJump && inputJump && verticalVelocity < 1) verticalVelocity = std::sqrt(currentJumpHeight * -2 * gravity);
    }
    verticalVelocity += gravity * Time::deltaTime();
    velocity.y = verticalVelocity;
    if (controller) controller->Move(velocity * Time::deltaTime());
}

void PlayerController::SetMode(Mods mod) {
    // Speed and jump height are copied only on a change of mode, so new values for the current
    // mode wait for the next change.
    if (mod == currentMod) return;
    switch (mod) {
        case Mods::Sprint: currentSpeed = sprintSpeed, currentJumpHeight = sprintJumpHeight; break;
        case Mods::Default: currentSpeed = defaultSpeed, currentJumpHeight = defaultJumpHeight; break;
        default: currentSpeed = 0, currentJumpHeight = 0; break;
    }
    currentMod = mod;
}

void PlayerController::SetPosition(Vector3 position) {
    // The controller is off while the transform is set, so this is a jump in place and not a move;
    // clearing the speeds lets the player arrive at rest.
    if (controller) controller->setEnabled(false);
    transform().setPosition(position);
    velocity = smoothV = {};
    verticalVelocity = 0;
    if (controller) controller->setEnabled(true);
}

void PlayerController::SetRotation(float rotX, float rotY) {
    // Drops look input already gathered, which would otherwise turn the new view. The pitch is not
    // limited here; the next look() does that.
    inputMouse = {};
    if (rotX > 180) rotX -= 360;
    pitch = rotX;
    if (playerCamera) playerCamera->transform().setLocalEulerAngles({rotX, 0, 0});
    yaw = rotY;
    transform().setEulerAngles({0, rotY, 0});
}

void PlayerController::SetCameraBackgroundOnSkyBox(float viewRange) {
    if (!playerCamera) return;
    playerCamera->clearFlags = Camera::ClearFlags::Skybox;
    playerCamera->farClipPlane = viewRange;
}

void PlayerController::SetCameraBackgroundOnSolidColor(Color color, float viewRange) {
    if (!playerCamera) return;
    playerCamera->farClipPlane = viewRange;
    playerCamera->clearFlags = Camera::ClearFlags::SolidColor;
    playerCamera->backgroundColor = color;
}

// Stops the player: the camera is frozen and this component switched off. SetDisable gives control
// back.
void PlayerController::SetEnable() {
    FreezCamera = true;
    setEnabled(false);
}

void PlayerController::SetDisable() {
    FreezCamera = false;
    setEnabled(true);
}

// True stops the player and false gives control back, matching the two methods above.
void PlayerController::SetEnable(bool enableState) {
    FreezCamera = enableState;
    setEnabled(!enableState);
}
