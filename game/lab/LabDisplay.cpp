/*
 * Draws a text label into a texture on the CPU and puts that texture on the object's mesh
 * material. Enabling marks the screen dirty and asks for a paint at load end; after each frame the
 * label is compared with what was last painted, and only a difference leads to repaint. A repaint
 * fills the background, blends the glyphs over it, and applies the finished pixels once.
 */
#include "game/lab/LabDisplay.h"

#include <algorithm>
#include <cmath>

#include "engine/core/SceneObject.h"
#include "engine/core/World.h"
#include "engine/render/MeshRenderer.h"
#include "engine/ui/Text.h"

using namespace engine;

NL_REGISTER(LabDisplay) {
    c.field("resolution", &LabDisplay::resolution)
        .field("background", &LabDisplay::background)
        .field("padding", &LabDisplay::padding)
        .field("brightness", &LabDisplay::brightness)
        .op("Repaint", &LabDisplay::repaint);
}

void LabDisplay::onEnable() {
    dirty_ = true;
    // Painted under the loading bar; the first frame repaints only what its own code changes.
    world().atLoadEnd(*this, [this] {
        if (dirty_) repaint();
    });
}

void LabDisplay::onAfterFrame() {
    auto* label = getComponent<Text>();
    if (!label) return;
    // Compares text, font size and text colour only. Code that changes the background, padding,
    // alignment or wrapping alone must call repaint itself.
    if (dirty_ || label->shownText() != painted_ || label->fontSize != paintedSize_ || !(label->color == paintedColor_)) repaint();
}

namespace {
// Clamps, then rounds to nearest: 0.5 gives 127.5 + 0.5 = 128, and 1.2 is held at 255 instead of
// overflowing the byte.
std::uint8_t toByte(float v) { return static_cast<std::uint8_t>(std::clamp(v, 0.f, 1.f) * 255.f + 0.5f); }
}  // namespace

void LabDisplay::repaint() {
    dirty_ = false;
    auto* label = getComponent<Text>();
    auto* screen = getComponent<MeshRenderer>();
    int w = std::max(8, static_cast<int>(resolution.x)), h = std::max(8, static_cast<int>(resolution.y));
    // The texture is reused while its size stays the same, so the material keeps pointing at it; a
    // new size makes a new texture, which is attached at the end.
    if (!texture_ || texture_->width() != w || texture_->height() != h) {
        texture_ = std::make_shared<Texture>(w, h);
        texture_->mipmaps = false;
        texture_->wrap = Texture::Wrap::Clamp;
    }
    auto& px = texture_->pixels();
    for (int i = 0; i < w * h; ++i) {
        px[i * 4 + 0] = toByte(background.r);
        px[i * 4 + 1] = toByte(background.g);
        px[i * 4 + 2] = toByte(background.b);
        px[i * 4 + 3] = 255;
    }
    if (label) {
        painted_ = label->shownText();  // in the player's language
        paintedSize_ = label->fontSize;
        paintedColor_ = label->color;
        Font& font = label->usedFont();
        TextSettings s;
        s.fontSize = static_cast<float>(label->fontSize);
        // Padding is taken off both sides: the default 256 by 64 with padding 6 leaves 244 by 52
        // for text.
        s.width = w - 2 * padding;
        s.height = h - 2 * padding;
        s.alignment = label->alignment;
        s.wrap = label->horizontalOverflow == Text::HorizontalOverflow::Wrap;
        s.lineSpacing = label->lineSpacing;
        s.richText = label->supportRichText;
        s.color = label->color;
        TextLayout layout = layoutText(font, painted_, s);
        // Rasterise first: adding glyphs may grow the atlas.
        for (auto& g : layout.glyphs) font.glyph(g.codepoint, label->fontSize);
        // Fetched after the loop above, so it refers to the atlas as it stands with every needed
        // glyph in it.
        const Texture& atlas = *font.atlas();
        const auto& apx = atlas.pixels();
        for (auto& lg : layout.glyphs) {
            Font::Glyph g = font.glyph(lg.codepoint, label->fontSize);
            if (!g.valid || g.w == 0) continue;
            int ox = static_cast<int>(std::lround(padding + lg.position.x + g.offsetX));
            int oy = static_cast<int>(std::lround(padding + lg.position.y + g.offsetY));
            for (int y = 0; y < g.h; ++y) {
                int ty = oy + y;
                if (ty < 0 || ty >= h) continue;
                for (int x = 0; x < g.w; ++x) {
                    int tx = ox + x;
                    // Without this cut a pixel at tx = w would land at the start of the next row.
                    if (tx < 0 || tx >= w) continue;
                    // The glyph's coverage is read from the atlas alpha and scaled by the text's
                    // own alpha: 204 / 255 * 0.5 gives 0.4.
                    float a = apx[(static_cast<std::size_t>(g.y + y) * atlas.width() + g.x + x) * 4 + 3] / 255.f * lg.color.a;
                    if (a <= 0) continue;
                    std::uint8_t* d = &px[(static_cast<std::size_t>(ty) * w + tx) * 4];
                    // Mixes text over what is already there: a stored 51 (0.2) under red 1 with a
                    // = 0.5 becomes 0.6, stored as 153.
                    d[0] = toByte(d[0] / 255.f * (1 - a) + lg.color.r * a);
                    d[1] = toByte(d[1] / 255.f * (1 - a) + lg.color.g * a);
                    d[2] = toByte(d[2] / 255.f * (1 - a) + lg.color.b * a);
                }
            }
        }
    }
    texture_->apply();
    if (screen) {
        Material& m = screen->material();
        // Runs only when the material does not yet hold this texture. Later repaints change pixels
        // alone, so `brightness` is read just here.
        if (m.texture != texture_) {
            m.texture = texture_;
            m.shader = "Unlit";
            m.color = Color(brightness, brightness, brightness, 1);
            ++m.version;
        }
    }
}
