#pragma once
// A light source: shines along its object's forward axis (spot, directional) or all round
// (point). Intensity multiplies the colour; range is where a point or spot light reaches 0.
#include "engine/core/Behaviour.h"
#include "engine/math/Color.h"

namespace engine {

class Light : public Behaviour {
    NL_CLASS(Light, Behaviour)
public:
    enum class Type { Point, Spot, Directional };

    Type type = Type::Point;  // "lightType" in scene data ("type" names the component)
    float intensity = 1.f;
    float range = 10.f;       // metres
    float spotAngle = 30.f;   // full cone angle, degrees
    Color color = Color::white();
    // One light casts shadows at a time (a spot or directional one: the flashlight, the key
    // light), when the quality level allows shadows.
    bool shadows = false;
    float shadowStrength = 1.f;  // 0..1

    void onEnable() override;
    void onDisable() override;
};

}  // namespace engine
