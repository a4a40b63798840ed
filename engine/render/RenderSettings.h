#pragma once
// The scene's ambient light, fog and sky. One per scene; Parts call the static API, which
// reads and writes the current world's settings (the scene's component when it has one).
#include "engine/core/Behaviour.h"
#include "engine/math/Color.h"

namespace engine {

enum class FogMode { Linear, Exponential, ExponentialSquared };

struct RenderEnvironment {
    Color ambientColor{0.05f, 0.055f, 0.065f, 1.f};
    float ambientIntensity = 1.f;
    bool fog = false;
    FogMode fogMode = FogMode::Exponential;
    Color fogColor{0.02f, 0.025f, 0.03f, 1.f};
    float fogDensity = 0.05f;          // exponential modes, per metre
    float fogStartDistance = 0.f;      // linear mode, metres
    float fogEndDistance = 60.f;
    Color skyTopColor{0.01f, 0.012f, 0.02f, 1.f};
    Color skyHorizonColor{0.035f, 0.04f, 0.05f, 1.f};
    Color skyGroundColor{0.015f, 0.015f, 0.015f, 1.f};
};

class RenderSettings : public Behaviour, public RenderEnvironment {
    NL_CLASS(RenderSettings, Behaviour)
public:
    void onEnable() override;
    void onDisable() override;

    // The settings in force in the current world (defaults when there is no world).
    static RenderEnvironment& current();
    static Color ambientLight() { return current().ambientColor; }
    static void setAmbientLight(const Color& c) { current().ambientColor = c; }
    static bool fogEnabled() { return current().fog; }
    static void setFog(bool on) { current().fog = on; }
    static Color fogColorNow() { return current().fogColor; }
    static void setFogColor(const Color& c) { current().fogColor = c; }
    static float fogDensityNow() { return current().fogDensity; }
    static void setFogDensity(float d) { current().fogDensity = d; }
};

}  // namespace engine
