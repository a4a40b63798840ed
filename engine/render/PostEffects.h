#pragma once
// Full-screen effects for the camera on this object or on its parent (so a settings switch
// can turn a child holding them on and off): exposure, vignette,
// a colour look, a retro video look and a wireframe view. Several on one camera combine
// (exposures multiply, the strongest vignette wins, retro settings take the strongest).
#include <memory>

#include "engine/core/Behaviour.h"
#include "engine/math/Color.h"

namespace engine {

class Material;

struct RetroLook {
    NL_RECORD(RetroLook)
    bool enabled = false;
    float scanlines = 0.5f;        // 0..1 darkness of the lines
    float scanlineCount = 240.f;   // lines over the screen height
    float noise = 0.15f;           // 0..1 video noise
    float chromaticShift = 1.5f;   // pixels between the red and blue images
    float colorBleed = 0.3f;       // 0..1 horizontal smear of colour
    float glitch = 0.f;            // 0..1 chance and size of torn lines
    float warp = 0.1f;             // 0..1 barrel (fisheye) warp of a curved tube
    int posterize = 0;             // colour levels per channel; 0: off (a palette look)
};

class PostEffects : public Behaviour {
    NL_CLASS(PostEffects, Behaviour)
public:
    // The brightness setting's "auto-exposure key value": scales the light reaching the
    // screen, 1 = unchanged.
    float exposureKeyValue = 1.f;
    float vignetteIntensity = 0.35f;      // 0: none; negative counts as none
    float vignetteSmoothness = 0.5f;      // 0 hard .. 1 soft
    Color vignetteColor = Color::black();
    // When set, its "_VignetteIntensity" and "_VignetteColor" drive the vignette (animated
    // by game code), overriding the two fields above.
    std::shared_ptr<Material> vignetteMaterial;
    float saturation = 1.f;               // 0 grey .. 1 unchanged .. 2 vivid
    float contrast = 1.f;                 // 1 unchanged
    Color tint = Color::white();
    RetroLook retro;
    bool wireframe = false;               // draw the scene as its edges

    // The vignette in force (after the material, clamped at 0).
    float effectiveVignetteIntensity() const;
    Color effectiveVignetteColor() const;
};

}  // namespace engine
