#pragma once
// Lags the held weapon behind the look input: a clamped offset and roll (Simple), or a
// turn about a pivot that springs back (PivotBased). Sits on one link of the weapon
// holder chain and moves only that link's local pose.
#include "engine/core/Behaviour.h"
#include "engine/math/Quaternion.h"
#include "engine/math/Vector.h"

namespace engine {
class Camera;
}

namespace holvane {

class WeaponController;

class WeaponSway : public engine::Behaviour {
    NL_CLASS(WeaponSway, engine::Behaviour)
public:
    enum class SwayMethod { Simple = 0, PivotBased = 1 };

    SwayMethod swayMethod = SwayMethod::Simple;
    float amount = 0.02f;
    float maxAmount = 0.06f;
    float smoothAmount = 6;
    float tiltAmount = 4;  // degrees per unit of sideways input
    float maxTiltAmount = 5;
    float smoothTiltAmount = 12;
    engine::Ref<WeaponController> player;
    engine::Vector3 initialPosition;
    engine::Quaternion initialRotation;
    float InputX = 0, InputY = 0;
    float playerMultiplier = 1;
    engine::Ref<engine::Transform> pivot;
    float swaySpeed = 0;
    engine::Vector2 swayMovementAmount;
    engine::Vector2 swayRotationAmount;  // degrees per second per unit of look input
    float swayTiltAmount = 0;            // not applied (see the cpp)
    engine::Ref<engine::Camera> cam;

    void onFirstFrame() override;
    void onFrame() override;

    void SimpleSway();
    void CalculateSway();
    void MoveSway();
    void TiltSway();
    void PivotSway();
    engine::Quaternion HandleSwayRotation();
    engine::Vector3 HandleSwayLocation();

    // The horizontal and vertical look input of this frame: the mouse, plus the slide
    // pad's drag, which turns the view on touch screens as the mouse does on desktop.
    static engine::Vector2 lookInput();

private:
    void (WeaponSway::*sway_)() = nullptr;
};

}  // namespace holvane
