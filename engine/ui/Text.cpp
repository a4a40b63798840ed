/*
 * Turns a label's words into laid-out glyphs and textured quads. shownText resolves the string
 * table and key names, cached lays those words out for one set of settings, and paint hands the
 * result to the painter glyph by glyph. Both steps keep their last result in mutable members, so
 * the const measuring methods can fill them too; the reference each returns shows new content
 * after the next recomputation. Measuring works in canvas units, and paint divides its pixel
 * rectangle by the painter's scale to reach the same units.
 */
#include "engine/ui/Text.h"

#include <cmath>

#include "engine/core/Log.h"
#include "engine/core/SceneObject.h"
#include "engine/input/InputActions.h"
#include "engine/render/Texture.h"
#include "engine/ui/Layout.h"
#include "engine/ui/Strings.h"

namespace engine {

// A label without its own font dereferences the default chain unchecked, so that chain has to
// exist before such a label is measured or painted.
Font& Text::usedFont() const { return font ? *font : *Font::defaultFont(); }

namespace {
// Help texts name keys; after a rebinding they name the player's.
std::string withBoundKeys(std::string s) {
    // "{key:GameControls/Interacting|E}" becomes "F" when the lookup names F, and "E" when it
    // returns nothing. Without a bar, substr takes everything up to the brace, and an empty name
    // simply removes the marker.
    static constexpr std::string_view open = "{key:";
    for (std::size_t at = s.find(open); at != std::string::npos; at = s.find(open, at)) {
        std::size_t end = s.find('}', at);
        // A marker that is never closed ends the search; the rest of the text stays as written.
        if (end == std::string::npos) break;
        std::string_view inside = std::string_view(s).substr(at + open.size(), end - at - open.size());
        std::size_t bar = inside.find('|');
        std::string name = keyboardControlName(inside.substr(0, bar));
        if (name.empty() && bar != std::string_view::npos) name = std::string(inside.substr(bar + 1));
        // inside is a view into s, so the name had to be copied out before this changes the
        // string.
        s.replace(at, end + 1 - at, name);
        // Steps past the inserted name, so a marker inside it is not expanded again and the loop
        // always moves forward.
        at += name.size();
    }
    return s;
}
}  // namespace

const std::string& Text::shownText() const {
    // text and key are public and can be written without setText, so both are compared by value
    // rather than relying on a changed flag.
    std::uint64_t gen = strings::generation(), bindings = bindingOverridesVersion();
    if (shown_.generation != gen || shown_.bindings != bindings || shown_.text != text || shown_.key != key) {
        // Sits inside the recomputation, so the warning for a missing key appears once per change
        // and not at every frame.
        shown_.value = key.empty() ? strings::display(text) : strings::trOr(key, text);
        if (!key.empty() && !strings::hasKey(key))
            log::warning("Text on " + sceneObject().path() + ": no string \"" + key + "\"; its text is shown");
        // Runs after the lookup, so translated texts can carry key markers as well as authored
        // ones.
        if (shown_.value.find("{key:") != std::string::npos) shown_.value = withBoundKeys(std::move(shown_.value));
        shown_.generation = gen;
        shown_.bindings = bindings;
        shown_.text = text;
        shown_.key = key;
    }
    return shown_.value;
}

TextLayout Text::layoutForWidth(float width) const {
    TextSettings s;
    s.fontSize = static_cast<float>(fontSize);
    s.width = width;
    // A text that sets its own height is measured, not fitted (and the layout asks this
    // while computing that height).
    if (!fitHeight) {
        auto node = ui::layout::nodeOf(sceneObject());
        s.height = node.max.y - node.min.y;
    }
    s.alignment = alignment;
    s.wrap = horizontalOverflow == HorizontalOverflow::Wrap;
    // Truncation cuts at the rectangle's height; with fitHeight that height follows the text, so
    // there is nothing to cut at.
    s.truncate = verticalOverflow == VerticalOverflow::Truncate && !fitHeight;
    s.lineSpacing = lineSpacing;
    s.richText = supportRichText;
    s.color = color;
    return cached(s);
}

const TextLayout& Text::cached(const TextSettings& s) const {
    // Long texts (the consent text) are measured several times a frame: keep the last result.
    Font* f = &usedFont();
    const std::string& words = shownText();
    // Sizes match within 0.001, so rounding noise in the rectangle does not force a new layout.
    // There is one slot: a call with other settings, such as preferredWidth, replaces what paint
    // stored.
    bool same = cache_.valid && cache_.font == f && cache_.text == words && cache_.s.fontSize == s.fontSize &&
                std::fabs(cache_.s.width - s.width) < 1e-3f && std::fabs(cache_.s.height - s.height) < 1e-3f && cache_.s.alignment == s.alignment &&
                cache_.s.wrap == s.wrap && cache_.s.truncate == s.truncate && cache_.s.lineSpacing == s.lineSpacing &&
                cache_.s.richText == s.richText && cache_.s.color == s.color;
    if (!same) {
        cache_.layout = layoutText(*f, words, s);
        cache_.s = s;
        cache_.text = words;
        cache_.font = f;
        cache_.valid = true;
    }
    return cache_.layout;
}

TextLayout Text::layout() const {
    auto node = ui::layout::nodeOf(sceneObject());
    return layoutForWidth(node.max.x - node.min.x);
}

float Text::preferredWidth() const {
    // Measures without wrapping and without a rectangle, so the result does not depend on the
    // label's current size.
    TextSettings s;
    s.fontSize = static_cast<float>(fontSize);
    s.wrap = false;
    s.richText = supportRichText;
    s.lineSpacing = lineSpacing;
    return cached(s).width;
}

float Text::preferredHeight() const {
    auto node = ui::layout::nodeOf(sceneObject());
    TextSettings s;
    s.fontSize = static_cast<float>(fontSize);
    s.width = node.max.x - node.min.x;
    s.wrap = horizontalOverflow == HorizontalOverflow::Wrap;
    s.richText = supportRichText;
    s.lineSpacing = lineSpacing;
    return cached(s).height;
}

void Text::paint(ui::Painter& p, const Rect& px) {
    // The scale is a divisor below, hence the check for zero.
    if ((text.empty() && key.empty()) || p.pixelScale <= 0) return;
    float k = p.pixelScale;
    TextSettings s;
    s.fontSize = static_cast<float>(fontSize);
    s.width = px.width / k;
    s.height = fitHeight ? 0 : px.height / k;
    s.alignment = alignment;
    s.wrap = horizontalOverflow == HorizontalOverflow::Wrap;
    s.truncate = verticalOverflow == VerticalOverflow::Truncate && !fitHeight;
    s.lineSpacing = lineSpacing;
    s.richText = supportRichText;
    s.color = color;
    Font& f = usedFont();
    const TextLayout& l = cached(s);
    // Glyphs are rasterised at the size they show at, so text stays sharp at any scale.
    int pixelSize = std::max(1, static_cast<int>(std::lround(fontSize * k)));
    // Lines below the clip rectangle (long scrolled texts) cost nothing.
    float clipBottom = p.clip.yMax(), clipTop = p.clip.y;
    for (auto& g : l.glyphs) {
        // From canvas units to pixels: with the rectangle at y 100, a glyph at 20 and a scale of
        // 1.5, the baseline is 130.
        float baseline = px.y + g.position.y * k;
        // One glyph size is left on both sides of the baseline: at size 20 and a clip bottom of
        // 500, a baseline at 519 is drawn and one at 521 is skipped.
        if (baseline - pixelSize > clipBottom || baseline + pixelSize < clipTop) continue;
        Font::Glyph gl = f.glyph(g.codepoint, pixelSize);
        if (!gl.valid || gl.w == 0) continue;
        const auto& atlas = f.atlas();
        float aw = static_cast<float>(atlas->width()), ah = static_cast<float>(atlas->height());
        // Whole-pixel corners with the bitmap's own size map one texel to one pixel.
        Vector2 mn(std::round(px.x + g.position.x * k + gl.offsetX), std::round(baseline + gl.offsetY));
        Vector2 mx = mn + Vector2(static_cast<float>(gl.w), static_cast<float>(gl.h));
        // g.color already carries this text's colour (or a rich-text span's).
        p.quad(mn, mx, {gl.x / aw, gl.y / ah}, {(gl.x + gl.w) / aw, (gl.y + gl.h) / ah}, g.color, atlas);
    }
}

NL_REGISTER(Text) {
    registerEnum<TextAnchor>("TextAnchor", {{"UpperLeft", 0}, {"UpperCenter", 1}, {"UpperRight", 2},
                                             {"MiddleLeft", 3}, {"MiddleCenter", 4}, {"MiddleRight", 5},
                                             {"LowerLeft", 6}, {"LowerCenter", 7}, {"LowerRight", 8}});
    // The numbers follow the order of the enumerators in the class; reordering those means
    // changing these.
    registerEnum<Text::HorizontalOverflow>("HorizontalOverflow", {{"Wrap", 0}, {"Overflow", 1}});
    registerEnum<Text::VerticalOverflow>("VerticalOverflow", {{"Truncate", 0}, {"Overflow", 1}});
    c.field("text", &Text::text)
        .field("key", &Text::key)
        .field("font", &Text::font)
        .field("fontSize", &Text::fontSize)
        .field("alignment", &Text::alignment)
        .field("horizontalOverflow", &Text::horizontalOverflow)
        .field("verticalOverflow", &Text::verticalOverflow)
        .field("lineSpacing", &Text::lineSpacing)
        .field("supportRichText", &Text::supportRichText)
        .field("fitHeight", &Text::fitHeight)
        .op("SetText", &Text::setText);
}

}  // namespace engine
