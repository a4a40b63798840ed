/*
 * Shifts the held weapon against the look input each frame, by one of two routes chosen on the
 * first frame and kept in the member pointer sway_. The simple route turns the input into InputX
 * and InputY, then eases the link toward its captured rest pose plus an offset and roll. The pivot
 * route turns the link about a point, then eases it back toward an unrotated pose near its
 * parent's origin. Changing swayMethod after the first frame has no effect.
 */
#include "game/weapons/WeaponSway.h"

#include "engine/core/SceneObject.h"
#include "engine/core/Time.h"
#include "engine/core/World.h"
#include "engine/math/Mathf.h"
#include "engine/render/Camera.h"
#include "game/player/InputManager.h"
#include "game/player/Input_SlideOnImage.h"
#include "game/player/PlayerMovement.h"
#include "game/player/PlayerStats.h"
#include "game/weapons/WeaponController.h"

using namespace engine;

namespace holvane {

using IM = InputManager;

NL_REGISTER(WeaponSway) {
    using W = WeaponSway;
    registerEnum<W::SwayMethod>("SwayMethod", {{"Simple", 0}, {"PivotBased", 1}});
    c.field("swayMethod", &W::swayMethod)
        .field("amount", &W::amount)
        .field("maxAmount", &W::maxAmount)
        .field("smoothAmount", &W::smoothAmount)
        .field("tiltAmount", &W::tiltAmount)
        .field("maxTiltAmount", &W::maxTiltAmount)
        .field("smoothTiltAmount", &W::smoothTiltAmount)
        .field("player", &W::player)
        .field("InputX", &W::InputX)
        .field("InputY", &W::InputY)
        .field("playerMultiplier", &W::playerMultiplier)
        .field("pivot", &W::pivot)
        .field("swaySpeed", &W::swaySpeed)
        .field("swayMovementAmount", &W::swayMovementAmount)
        .field("swayRotationAmount", &W::swayRotationAmount)
        .field("swayTiltAmount", &W::swayTiltAmount)
        .field("cam", &W::cam);
}

// With no input manager, player or slide pad, the result is the mouse alone. Controller axes are
// not included; CalculateSway adds them itself.
Vector2 WeaponSway::lookInput() {
    Vector2 v(IM::mousex, IM::mousey);
    if (InputManager* im = IM::inputManager.get())
        if (PlayerMovement* p = im->player.get())
            if (Input_SlideOnImage* pad = p->_Input_SlideOnImage.get()) v = v + pad->m_delta;
    return v;
}

void WeaponSway::onFirstFrame() {
    cam = Camera::main();
    // Pivot mode returns before the rest pose and player are taken, because its handlers use
    // neither.
    if (swayMethod == SwayMethod::PivotBased) {
        sway_ = &WeaponSway::PivotSway;
        return;
    }
    initialPosition = transform().localPosition();
    initialRotation = transform().localRotation();
    if (SceneObject* p = world().findWithTag("Player")) player = p->getComponent<WeaponController>();
    sway_ = &WeaponSway::SimpleSway;
}

void WeaponSway::onFrame() {
    // sway_ is null until onFirstFrame has run. While Controllable is false the weapon keeps its
    // last pose.
    if (PlayerStats::Controllable && sway_) (this->*sway_)();
}

void WeaponSway::SimpleSway() {
    CalculateSway();
    MoveSway();
    TiltSway();
}

// 1.
void WeaponSway::CalculateSway() {
    Vector2 look = lookInput();
    // The minus signs make the weapon trail the view: a mouse x of 10 gives InputX -1.
    InputX = -look.x / 10 - 5 * IM::controllerx;
    InputY = -look.y / 10 - 2 * IM::controllery;
    playerMultiplier = player && player->isAiming ? 5.f : 1.f;
}

// 2. Aiming shrinks the sway five-fold and makes it five times stiffer.
void WeaponSway::MoveSway() {
    // With the default amounts, InputX -1 gives an x offset of -0.02. Dividing after the clamp
    // means that aiming also cuts the x limit, from 0.06 to 0.012.
    Vector3 target = initialPosition + Vector3(mathf::clamp(InputX * amount, -maxAmount, maxAmount) / playerMultiplier,
                                               mathf::clamp(amount * InputY, -1.f, 1.f) / playerMultiplier, 0);
    float k = mathf::clamp01(Time::deltaTime() * smoothAmount * playerMultiplier);
    transform().setLocalPosition(Vector3::lerp(transform().localPosition(), target, k));
}

// 3.
void WeaponSway::TiltSway() {
    float roll = mathf::clamp(InputX * tiltAmount, -maxTiltAmount, maxTiltAmount) / playerMultiplier;
    // The roll starts from initialRotation, not the current rotation, so it cannot build up over
    // frames.
    Quaternion target = Quaternion::angleAxis(roll, Vector3::forward()) * initialRotation;
    transform().setLocalRotation(Quaternion::lerp(transform().localRotation(), target,
                                                  Time::deltaTime() * smoothTiltAmount * playerMultiplier));
}

void WeaponSway::PivotSway() {
    // Rotation goes first: rotateAround can also move the link, and HandleSwayLocation must start
    // from that moved position.
    transform().setLocalRotation(HandleSwayRotation());
    transform().setLocalPosition(HandleSwayLocation());
}

// A roll of mousex × swayTiltAmount is not applied: the turn about the pivot already
// leans the weapon, and a roll on top made it wobble at high frame rates.
Quaternion WeaponSway::HandleSwayRotation() {
    float dt = Time::deltaTime();
    Vector2 look = lookInput();
    Vector3 r = cam ? cam->transform().right() : Vector3::right();
    // Flattening the camera's right vector keeps the pitch axis level; if almost nothing is left,
    // world right replaces it.
    r.y = 0;
    r = r.sqrMagnitude() > 1e-8f ? r.normalized() : Vector3::right();
    Vector3 p = pivot ? pivot->position() : transform().position();
    transform().rotateAround(p, Vector3::up(), dt * swayRotationAmount.x * -look.x);
    transform().rotateAround(p, r, look.y * dt * swayRotationAmount.y);
    return Quaternion::lerp(transform().localRotation(), Quaternion::identity(), dt * swaySpeed);
}

Vector3 WeaponSway::HandleSwayLocation() {
    Vector2 look = lookInput();
    // A look.x of 10 with a swayMovementAmount.x of 2 gives a target x of -0.2.
    Vector3 target(-look.x * swayMovementAmount.x / 100, look.y * swayMovementAmount.y / 100, 0);
    return Vector3::lerp(transform().localPosition(), target, mathf::clamp01(Time::deltaTime() * swaySpeed));
}

}  // namespace holvane
