#pragma once
// A failing lamp: the light on this object (and the glow of a lamp mesh, if given) wavers
// with smooth noise and now and then drops out for a moment. For ambience in scene data;
// scripted fades and blinks are game behaviours.
#include "engine/core/Behaviour.h"
#include "engine/core/Object.h"

namespace engine {

class Light;
class Renderable;

class LightFlicker : public Behaviour {
    NL_CLASS(LightFlicker, Behaviour)
public:
    float baseIntensity = -1.f;      // < 0: the light's intensity on the first frame
    float flicker = 0.25f;           // 0..1 of the base the noise takes away
    float speed = 6.f;               // noise cycles per second
    float dropoutsPerMinute = 6.f;   // short blackouts
    float dropoutDuration = 0.12f;   // seconds
    Ref<Renderable> glow;            // its "_Emission" follows the light

    void onFirstFrame() override;
    void onFrame() override;

private:
    Light* light_ = nullptr;
    float glowBase_ = 1.f;
    float seed_ = 0, t_ = 0, dropout_ = 0;
};

}  // namespace engine
