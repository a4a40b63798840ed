/*
 * Two separate vignettes. VignetteEffect computes a tinted copy of a picture pixel by pixel and
 * hands it to the sprite renderer; VignetteAnimator touches no pixels and drives one material
 * value from frame to frame. The animator's elapsedTime runs up to animationDuration, where it
 * disables itself; Pulse rewinds the time and enables it again.
 */
#include "game/effects/VignetteEffect.h"

#include "engine/core/Log.h"
#include "engine/core/SceneObject.h"
#include "engine/core/Time.h"
#include "engine/math/Mathf.h"
#include "engine/render/Sprite.h"
#include "engine/render/SpriteRenderer.h"

using namespace engine;

NL_REGISTER(VignetteEffect) {
    c.field("sourceTexture", &VignetteEffect::sourceTexture)
        .field("vignetteColor", &VignetteEffect::vignetteColor)
        .field("vignetteIntensity", &VignetteEffect::vignetteIntensity)
        .field("vignetteTexture", &VignetteEffect::vignetteTexture)
        .op("ApplyVignetteEffect", &VignetteEffect::ApplyVignetteEffect);
}

void VignetteEffect::onFirstFrame() { ApplyVignetteEffect(); }

// Reads sourceTexture and writes to a new texture, so calling it again after changing the colour
// or intensity does not stack one vignette on another.
void VignetteEffect::ApplyVignetteEffect() {
    if (!sourceTexture) {
        log::error("Source Texture is not set!");
        return;
    }
    const int w = sourceTexture->width(), h = sourceTexture->height();
    auto tex = std::make_shared<Texture>(w, h);
    tex->mipmaps = false;
    const Vector2 centre{w / 2.f, h / 2.f};
    const float d = centre.magnitude();  // half the diagonal
    // x, y count from the bottom-left pixel, as texture coordinates do; our rows are stored
    // top first, hence the flipped row. The distance is therefore the same on every platform.
    for (int y = 0; y < h; ++y) {
        const int row = h - 1 - y;
        for (int x = 0; x < w; ++x) {
            Color p = sourceTexture->getPixel(x, row);
            float dist = d > 0 ? Vector2::distance({static_cast<float>(x), static_cast<float>(y)}, centre) / d : 0.f;
            // t is the share of the picture's own colour that stays. With intensity 1 it is 1 at
            // the centre, 0.5 halfway to pixel (0, 0) and 0 at that corner; with intensity 2 it is
            // already 0 halfway.
            float t = mathf::clamp01(1.f - dist * vignetteIntensity);
            tex->setPixel(x, row, vignetteColor + (p - vignetteColor) * t);
        }
    }
    tex->apply();
    vignetteTexture = tex;
    if (auto* sr = getComponent<SpriteRenderer>())
        sr->sprite = Sprite::create(tex, {0, 0, static_cast<float>(w), static_cast<float>(h)}, {0.5f, 0.5f});
}

NL_REGISTER(VignetteAnimator) {
    c.field("vignetteMaterial", &VignetteAnimator::vignetteMaterial)
        .field("animationDuration", &VignetteAnimator::animationDuration)
        .field("elapsedTime", &VignetteAnimator::elapsedTime)
        .field("startIntensity", &VignetteAnimator::startIntensity)
        .field("targetIntensity", &VignetteAnimator::targetIntensity)
        .op("Pulse", &VignetteAnimator::Pulse);
}

void VignetteAnimator::onFirstFrame() {
    if (vignetteMaterial) vignetteMaterial->setFloat("_VignetteIntensity", startIntensity);
}

void VignetteAnimator::onFrame() {
    if (!vignetteMaterial) return;
    elapsedTime += Time::deltaTime();
    // A duration of zero or less counts as finished, which also avoids dividing by zero. With the
    // defaults, 1 s of 5 gives t = 0.2 and an intensity of -3 + 0.2 * 5 = -2.
    float t = animationDuration > 0 ? mathf::clamp01(elapsedTime / animationDuration) : 1.f;
    vignetteMaterial->setFloat("_VignetteIntensity", startIntensity + t * (targetIntensity - startIntensity));
    if (elapsedTime >= animationDuration) {
        vignetteMaterial->setFloat("_VignetteIntensity", targetIntensity);
        setEnabled(false);
    }
}

void VignetteAnimator::Pulse(float peak) {
    // The peak replaces startIntensity lastingly, because onFrame interpolates from that field.
    startIntensity = peak;
    elapsedTime = 0;
    if (vignetteMaterial) vignetteMaterial->setFloat("_VignetteIntensity", peak);
    setEnabled(true);
}
