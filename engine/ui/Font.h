#pragma once
// Fonts for interface text: TrueType faces (stb_truetype) with a fallback chain, so one
// string can mix Latin and Chinese. The default font is found through fontconfig: a face
// for Chinese (by language), then the system's sans-serif face for anything it lacks.
// Sizes are em sizes: a 20-unit font is 20 units from em square edge to edge, so a Chinese
// ideograph advances by about 20 units.
//
// Glyphs are rasterised on demand at the pixel size they are drawn at, into one atlas
// texture per font (white, coverage in alpha).
#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "engine/core/Asset.h"
#include "engine/math/Color.h"
#include "engine/math/Vector.h"

namespace engine {

class Texture;

class Font : public Asset {
    NL_CLASS(Font, Asset)
public:
    Font();
    ~Font() override;

    // The system chain (fontconfig); shared. Never null: without any font file it lays out
    // with plain boxes and logs one warning.
    static std::shared_ptr<Font> defaultFont();
    // A face from a file (.ttf, .otf, or .ttc with a face index); the default chain follows
    // it for glyphs it lacks. Null with `error` on failure.
    static std::shared_ptr<Font> fromFile(const std::string& file, int faceIndex, std::string& error);

    // Metrics in units of the em size (multiply by the font size).
    float advance(std::uint32_t codepoint) const;
    float kerning(std::uint32_t a, std::uint32_t b) const;
    float ascent() const;      // above the baseline, > 0
    float descent() const;     // below the baseline, < 0
    float lineHeight() const;  // ascent - descent + line gap
    // Which face of the chain draws this character (-1: none; drawn as a box).
    int faceFor(std::uint32_t codepoint) const;
    int faceCount() const;
    const std::string& faceFile(int face) const;

    // A glyph in the atlas at a pixel size: its place in the atlas and its offset from the
    // pen position on the baseline (pixels, y down). Zero size for blanks.
    struct Glyph {
        int x = 0, y = 0, w = 0, h = 0;  // atlas pixels
        float offsetX = 0, offsetY = 0;
        bool valid = false;
    };
    Glyph glyph(std::uint32_t codepoint, int pixelSize);
    const std::shared_ptr<Texture>& atlas();

    struct Impl;

private:
    std::unique_ptr<Impl> impl_;
};

enum class TextAnchor { UpperLeft, UpperCenter, UpperRight, MiddleLeft, MiddleCenter, MiddleRight, LowerLeft, LowerCenter, LowerRight };

struct TextSettings {
    float fontSize = 14;        // em size, canvas units
    float width = 0;            // box width (wrapping); canvas units
    float height = 0;           // box height (alignment, truncation)
    TextAnchor alignment = TextAnchor::UpperLeft;
    bool wrap = true;           // false: lines overflow the box horizontally
    bool truncate = false;      // true: lines that do not fit the box's height are dropped
    float lineSpacing = 1;
    bool richText = true;       // <color=#RRGGBB> ... </color>, <b>, <i>
    Color color = Color::white();
};

struct LaidGlyph {
    std::uint32_t codepoint = 0;
    Vector2 position;  // pen position on the baseline, from the box's top left, y down
    float advance = 0;
    Color color;
    int face = 0;
};

struct TextLine {
    int first = 0, count = 0;  // glyph range
    float width = 0;
    float baseline = 0;        // from the box's top, y down
};

struct TextLayout {
    std::vector<LaidGlyph> glyphs;
    std::vector<TextLine> lines;
    float width = 0;   // widest line
    float height = 0;  // all lines
};

// Colour spans of rich text: the visible text with each character's colour.
struct TextRun {
    std::string text;
    Color color;
};
std::vector<TextRun> parseRichText(std::string_view text, const Color& base);

TextLayout layoutText(const Font& font, std::string_view text, const TextSettings& s);

// UTF-8 to code points; malformed bytes become U+FFFD.
std::vector<std::uint32_t> decodeUtf8(std::string_view s);

}  // namespace engine
