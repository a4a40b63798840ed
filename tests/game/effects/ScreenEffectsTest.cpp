/*
 * Checks a vignette that is drawn into a sprite's texture and one that is animated through a
 * material value. For the first, every output pixel is compared with the blend worked out again
 * here; for the second, frames are counted and the value is read back from the material. The
 * picture and the material are assigned after the scene is built, so they must be in place before
 * the first step, when the components use them.
 */
#include <gtest/gtest.h>

#include <algorithm>

#include "engine/render/Material.h"
#include "engine/render/SpriteRenderer.h"
#include "engine/render/Texture.h"
#include "game/effects/VignetteEffect.h"
#include "tests/game/story/KitTestHelpers.h"

using namespace engine;

namespace {
// A 20 x 10 picture with a different colour in every pixel.
std::shared_ptr<Texture> picture() {
    // Red runs from 0 to 1 along x and green from 0 to 1 along y, so a shifted or flipped pixel
    // shows up as a wrong colour.
    auto t = std::make_shared<Texture>(20, 10);
    for (int y = 0; y < 10; ++y)
        for (int x = 0; x < 20; ++x) t->setPixel(x, y, Color(x / 19.f, y / 9.f, 0.5f, 1));
    return t;
}
}  // namespace

TEST(VignetteEffect, IntensityZeroKeepsThePictureIntensityTwoFillsBeyondHalfTheHalfDiagonal) {
    for (float intensity : {0.f, 1.f, 2.f}) {
        test::TestWorld tw;
        ASSERT_TRUE(tw.build(R"({"name": "Poster", "components": [{"type": "SpriteRenderer"}, {"type": "VignetteEffect"}]})"));
        auto* v = tw.get<VignetteEffect>("Poster");
        v->sourceTexture = picture();
        v->vignetteColor = Color(1, 0, 0, 1);
        v->vignetteIntensity = intensity;
        tw.step();
        ASSERT_TRUE(v->vignetteTexture);
        const Texture& out = *v->vignetteTexture;
        ASSERT_EQ(out.width(), 20);
        ASSERT_EQ(out.height(), 10);
        EXPECT_FALSE(out.mipmaps);
        SCOPED_TRACE(intensity);
        // Distances are scaled by the half diagonal, about 11.18. With intensity 1 only the
        // bottom-left pixel is at distance 1 and takes the full vignette colour; with intensity 2
        // that happens from about 5.59 pixels out.
        const float halfDiagonal = std::sqrt(10.f * 10.f + 5.f * 5.f);
        for (int y = 0; y < 10; ++y)
            for (int x = 0; x < 20; ++x) {
                // Distances count from the bottom-left pixel, as texture coordinates do.
                float dist = Vector2::distance({float(x), float(9 - y)}, {10, 5}) / halfDiagonal;
                Color got = out.getPixel(x, y), src = v->sourceTexture->getPixel(x, y);
                float t = std::clamp(1 - dist * intensity, 0.f, 1.f);
                Color want = v->vignetteColor + (src - v->vignetteColor) * t;
                // The tolerance is half a step of an 8-bit channel, which is what rounding to
                // whole levels can cost.
                for (int ch = 0; ch < 4; ++ch) EXPECT_NEAR(got[ch], want[ch], 0.5f / 255) << x << "," << y;
                if (intensity == 0) {
                    EXPECT_EQ(Color32(got), Color32(src)) << x << "," << y;
                } else if (dist * intensity >= 1) {
                    EXPECT_EQ(Color32(got), Color32(255, 0, 0)) << x << "," << y;
                }
            }
        auto* sr = tw.get<SpriteRenderer>("Poster");
        ASSERT_TRUE(sr->sprite);
        EXPECT_EQ(sr->sprite->texture, v->vignetteTexture);
        EXPECT_EQ(sr->sprite->rect, Vector4(0, 0, 20, 10));
        EXPECT_EQ(sr->sprite->pivot, Vector2(0.5f, 0.5f));
    }
}

TEST(VignetteEffect, MissingSourceLogsAndLeavesTheSprite) {
    test::TestWorld tw;
    ASSERT_TRUE(tw.build(R"({"name": "Poster", "components": [{"type": "SpriteRenderer"}, {"type": "VignetteEffect"}]})"));
    tw.step();
    EXPECT_TRUE(tw.log().contains("Source Texture is not set!"));
    EXPECT_FALSE(tw.get<SpriteRenderer>("Poster")->sprite);
    EXPECT_FALSE(tw.get<VignetteEffect>("Poster")->vignetteTexture);
}

TEST(VignetteAnimator, DefaultsGoFromMinus3To2In5SecondsThenSwitchOff) {
    test::TestWorld tw;
    ASSERT_TRUE(tw.build(R"({"name": "Cam", "components": [{"type": "VignetteAnimator"}]})"));
    auto* a = tw.get<VignetteAnimator>("Cam");
    auto mat = std::make_shared<Material>();
    a->vignetteMaterial = mat;
    struct Row {
        int frames;
        float value;
        bool enabled;
    };
    // Frames of 0.25 s; the first frame sets -3 and then already steps once.
    for (Row r : {Row{1, -2.75f, true}, Row{9, -0.5f, true}, Row{9, 1.75f, true}, Row{1, 2.f, false}, Row{5, 2.f, false}}) {
        // Going from -3 to 2 in 5 s is 1 per second, or 0.25 per frame. The counts add up over the
        // rows: after 1, 10, 19 and 20 frames the value is -2.75, -0.5, 1.75 and 2, and the last 5
        // frames find it switched off.
        tw.frames(r.frames, 0.25f);
        EXPECT_FLOAT_EQ(mat->getFloat("_VignetteIntensity"), r.value);
        EXPECT_EQ(a->enabled(), r.enabled);
    }
    // Enabled again: already at its end, it sets the target once more and switches off.
    mat->setFloat("_VignetteIntensity", 0);
    // The 0 written just before is what shows that the target is really set again.
    a->setEnabled(true);
    tw.step(0.25f);
    EXPECT_FLOAT_EQ(mat->getFloat("_VignetteIntensity"), 2.f);
    EXPECT_FALSE(a->enabled());
}
