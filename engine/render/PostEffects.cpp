/*
 * Registers the settings of the camera effects under their field names and works out which
 * vignette applies. Plain fields hold the values, and an assigned material takes over the
 * vignette's intensity and colour. Read those two through the effective...() methods, since the
 * fields alone miss what the material says.
 */
#include "engine/render/PostEffects.h"

#include <algorithm>

#include "engine/render/Material.h"

namespace engine {

NL_REGISTER(RetroLook) {
    c.field("enabled", &RetroLook::enabled)
        .field("scanlines", &RetroLook::scanlines)
        .field("scanlineCount", &RetroLook::scanlineCount)
        .field("noise", &RetroLook::noise)
        .field("chromaticShift", &RetroLook::chromaticShift)
        .field("colorBleed", &RetroLook::colorBleed)
        .field("glitch", &RetroLook::glitch)
        .field("warp", &RetroLook::warp)
        .field("posterize", &RetroLook::posterize);
}

NL_REGISTER(PostEffects) {
    c.field("exposureKeyValue", &PostEffects::exposureKeyValue)
        .field("vignetteIntensity", &PostEffects::vignetteIntensity)
        .field("vignetteSmoothness", &PostEffects::vignetteSmoothness)
        .field("vignetteColor", &PostEffects::vignetteColor)
        .field("vignetteMaterial", &PostEffects::vignetteMaterial)
        .field("saturation", &PostEffects::saturation)
        .field("contrast", &PostEffects::contrast)
        .field("tint", &PostEffects::tint)
        .field("retro", &PostEffects::retro)
        .field("wireframe", &PostEffects::wireframe);
}

float PostEffects::effectiveVignetteIntensity() const {
    float v = vignetteMaterial ? vignetteMaterial->getFloat("_VignetteIntensity", vignetteIntensity) : vignetteIntensity;
    // Clamped after the choice, so a negative value from either source, say -0.2, becomes 0.
    return std::max(0.f, v);
}

Color PostEffects::effectiveVignetteColor() const {
    // The material is asked on each call with nothing cached, so a colour animated there shows up
    // at the next read.
    return vignetteMaterial ? vignetteMaterial->getColor("_VignetteColor", vignetteColor) : vignetteColor;
}

}  // namespace engine
