/*
 * Turns font files into measured, drawable text. A Font is an ordered chain of TrueType faces read
 * through stb_truetype; faceFor() picks the first face that has a character, and advances, kerning
 * and bitmaps follow that choice. layoutText() decodes UTF-8, splits colour tags into runs, then
 * wraps, truncates and aligns using em metrics times the font size, so it never touches the atlas.
 * glyph() rasterises on demand into a shared atlas and caches by size and character. A full atlas
 * empties that cache, so glyphs must be asked for again rather than kept.
 */
#include "engine/platform/Files.h"
#include "engine/ui/Font.h"

#include <fontconfig/fontconfig.h>
#include <stb_truetype.h>

#include <algorithm>
#include <cmath>
#include <cstring>
#include <fstream>
#include <optional>
#include <unordered_map>

#include "engine/core/Log.h"
#include "engine/render/Texture.h"

namespace engine {

// ------------------------------------------------------------------ faces

namespace {

// One loaded face. info points into data, so data must stay unchanged for as long as the face is
// used; fonts share faces by shared_ptr instead of copying them. Vertical metrics are in em, with
// y up, hence the negative descent.
struct Face {
    std::string file;
    int index = 0;
    std::vector<unsigned char> data;
    stbtt_fontinfo info{};
    float emScale = 1;  // font units -> em
    float ascent = 0.8f, descent = -0.2f, gap = 0;
    mutable std::unordered_map<std::uint32_t, int> glyphIndex;

    // Glyph 0 is TrueType's "missing" glyph. It is cached like any other result, so a character
    // the face lacks is searched for only once.
    int glyphFor(std::uint32_t cp) const {
        auto it = glyphIndex.find(cp);
        if (it != glyphIndex.end()) return it->second;
        int g = stbtt_FindGlyphIndex(&info, static_cast<int>(cp));
        glyphIndex.emplace(cp, g);
        return g;
    }
};

std::shared_ptr<Face> loadFace(const std::string& file, int index, std::string& error) {
    std::string bytes;
    if (!files::read(file, bytes, error)) return nullptr;
    auto f = std::make_shared<Face>();
    f->file = file;
    f->index = index;
    f->data.assign(bytes.begin(), bytes.end());
    // The offset is -1 when the file has no face with this index, for example face 1 of a plain
    // single-face file.
    int offset = f->data.empty() ? -1 : stbtt_GetFontOffsetForIndex(f->data.data(), index);
    if (offset < 0 || !stbtt_InitFont(&f->info, f->data.data(), offset)) {
        error = file + ": not a TrueType font (face " + std::to_string(index) + ")";
        return nullptr;
    }
    f->emScale = stbtt_ScaleForMappingEmToPixels(&f->info, 1.f);
    int a, d, g;
    stbtt_GetFontVMetrics(&f->info, &a, &d, &g);
    // Font units become em: in a face with 1000 units per em, an ascent of 880 is stored as 0.88.
    // Callers multiply by the font size.
    f->ascent = a * f->emScale;
    f->descent = d * f->emScale;
    f->gap = g * f->emScale;
    return f;
}

// A face fontconfig picks for a pattern ("sans-serif:lang=zh-cn").
bool fontconfigMatch(const char* pattern, std::string& file, int& index) {
    if (!FcInit()) return false;
    FcPattern* pat = FcNameParse(reinterpret_cast<const FcChar8*>(pattern));
    if (!pat) return false;
    // Fontconfig expects both substitutions to be applied to the pattern before FcFontMatch; they
    // bring in the configured rules and fill in unset properties.
    FcConfigSubstitute(nullptr, pat, FcMatchPattern);
    FcDefaultSubstitute(pat);
    FcResult result;
    FcPattern* match = FcFontMatch(nullptr, pat, &result);
    bool ok = false;
    if (match) {
        FcChar8* f = nullptr;
        int i = 0;
        if (FcPatternGetString(match, FC_FILE, 0, &f) == FcResultMatch && f) {
            // The string belongs to match, so it is copied before the pattern is destroyed.
            file = reinterpret_cast<const char*>(f);
            if (FcPatternGetInteger(match, FC_INDEX, 0, &i) != FcResultMatch) i = 0;
            index = i;
            ok = true;
        }
        FcPatternDestroy(match);
    }
    FcPatternDestroy(pat);
    return ok;
}

// The system chain: a Chinese face first (it has Latin too), then the sans-serif face for
// whatever it lacks; the packaged files when fontconfig finds nothing.
const std::vector<std::shared_ptr<Face>>& systemFaces() {
    // Built once, on first use, and shared by all fonts; fonts installed later are not seen until
    // the program restarts.
    static const std::vector<std::shared_ptr<Face>> faces = [] {
        std::vector<std::shared_ptr<Face>> v;
        std::vector<std::pair<std::string, int>> wanted;
        std::string file;
        int index = 0;
        if (fontconfigMatch("sans-serif:lang=zh-cn", file, index)) wanted.emplace_back(file, index);
        if (fontconfigMatch("sans-serif", file, index)) wanted.emplace_back(file, index);
        // The two fixed paths are added even when fontconfig answered. Being last, they serve only
        // characters that the earlier faces lack.
        wanted.emplace_back("/usr/share/fonts/truetype/wqy/wqy-microhei.ttc", 0);
        wanted.emplace_back("/usr/share/fonts/truetype/dejavu/DejaVuSans.ttf", 0);
        for (auto& w : wanted) {
            const auto& [f, i] = w;
            // Both queries may return the same face, and either may name a packaged file. File and
            // index together identify a face, since a collection holds several in one file.
            bool dup = std::any_of(v.begin(), v.end(), [&](auto& x) { return x->file == w.first && x->index == w.second; });
            if (dup) continue;
            std::string error;
            // A candidate that cannot be loaded is skipped and its error dropped; only an empty
            // chain is worth a warning.
            if (auto face = loadFace(f, i, error)) v.push_back(face);
        }
        if (v.empty()) log::warning("no font found (install fonts-wqy-microhei): text is laid out but not drawn");
        return v;
    }();
    return faces;
}

}  // namespace

// State behind a Font: the face chain, the character-to-face cache, and the atlas with its cached
// glyphs. The atlas is filled in rows from left to right; penX and penY mark the next free corner
// and rowHeight the tallest glyph in the current row.
struct Font::Impl {
    std::vector<std::shared_ptr<Face>> faces;
    // Holds -1 for characters no face has. The answers depend on faces, so the chain must be
    // complete before the first lookup.
    mutable std::unordered_map<std::uint32_t, int> faceOf;
    std::unordered_map<std::uint64_t, Glyph> glyphs;
    std::shared_ptr<Texture> atlas;
    int penX = 1, penY = 1, rowHeight = 0;

    // Reserves w by h pixels and returns their corner, keeping one empty pixel around each glyph
    // so that bilinear filtering does not pick up a neighbour. May enlarge or restart the atlas,
    // so references to its pixels must be taken afterwards.
    bool place(int w, int h, int& x, int& y) {
        if (!atlas) {
            atlas = std::make_shared<Texture>(512, 512);
            atlas->filter = Texture::Filter::Bilinear;
            atlas->wrap = Texture::Wrap::Clamp;
        }
        for (;;) {
            int W = atlas->width(), H = atlas->height();
            // The width never grows, so a glyph wider than 510 pixels in the 512-wide atlas can
            // never fit.
            if (w + 2 > W) return false;
            // With penX at 500, a glyph 20 wide would end past 512, so a new row starts below the
            // tallest glyph of this one.
            if (penX + w + 1 > W) {
                penX = 1;
                penY += rowHeight + 1;
                rowHeight = 0;
            }
            if (penY + h + 1 <= H) {
                x = penX;
                y = penY;
                penX += w + 1;
                rowHeight = std::max(rowHeight, h);
                return true;
            }
            // The height doubles from 512 through 1024 to 2048; after that the atlas is reused
            // from the top.
            if (H >= 2048) {
                // Full: start over; text asks again for what it shows.
                glyphs.clear();
                atlas->resize(W, H);
                penX = penY = 1;
                rowHeight = 0;
                if (h + 2 > H) return false;
                continue;
            }
            // Taller atlas, same rows: existing glyphs keep their pixels.
            std::vector<std::uint8_t> old = atlas->pixels();
            atlas->resize(W, H * 2);
            // With the width unchanged, the old buffer is a prefix of the new one: row 10 starts
            // at byte 20480 in both. Glyph pixel positions stay right, but uv values worked out
            // from the old height do not.
            std::memcpy(atlas->pixels().data(), old.data(), old.size());
        }
    }
};

Font::Font() : impl_(std::make_unique<Impl>()) {}
Font::~Font() = default;

std::shared_ptr<Font> Font::defaultFont() {
    static std::shared_ptr<Font> f = [] {
        auto font = std::make_shared<Font>();
        font->impl_->faces = systemFaces();
        return font;
    }();
    return f;
}

std::shared_ptr<Font> Font::fromFile(const std::string& file, int faceIndex, std::string& error) {
    auto face = loadFace(file, faceIndex, error);
    if (!face) return nullptr;
    auto font = std::make_shared<Font>();
    font->impl_->faces.push_back(face);
    // The system faces follow the requested one, so characters it lacks are still drawn.
    for (auto& f : systemFaces()) font->impl_->faces.push_back(f);
    return font;
}

int Font::faceCount() const { return static_cast<int>(impl_->faces.size()); }
const std::string& Font::faceFile(int face) const {
    static const std::string none;
    return face >= 0 && face < faceCount() ? impl_->faces[face]->file : none;
}

// The first face in chain order wins, and the result is cached, -1 included.
int Font::faceFor(std::uint32_t cp) const {
    auto it = impl_->faceOf.find(cp);
    if (it != impl_->faceOf.end()) return it->second;
    int found = -1;
    for (int i = 0; i < faceCount() && found < 0; ++i)
        if (impl_->faces[i]->glyphFor(cp) != 0) found = i;
    impl_->faceOf.emplace(cp, found);
    return found;
}

float Font::advance(std::uint32_t cp) const {
    int f = faceFor(cp);
    // Without a face the text still gets a plausible width, so layout works on a machine with no
    // fonts.
    if (f < 0) return cp == ' ' ? 0.3f : 0.5f;
    const Face& face = *impl_->faces[f];
    int adv, lsb;
    stbtt_GetGlyphHMetrics(&face.info, face.glyphFor(cp), &adv, &lsb);
    return adv * face.emScale;
}

float Font::kerning(std::uint32_t a, std::uint32_t b) const {
    int fa = faceFor(a), fb = faceFor(b);
    // Glyph indices mean something only within their own face, so a pair from two faces has no
    // kerning.
    if (fa < 0 || fa != fb) return 0;
    const Face& face = *impl_->faces[fa];
    return stbtt_GetGlyphKernAdvance(&face.info, face.glyphFor(a), face.glyphFor(b)) * face.emScale;
}

float Font::ascent() const { return impl_->faces.empty() ? 0.8f : impl_->faces[0]->ascent; }
float Font::descent() const { return impl_->faces.empty() ? -0.2f : impl_->faces[0]->descent; }
// Only the first face counts, so lines keep the same height when some characters come from a
// fallback face. descent is negative, so subtracting it adds: 0.8 - (-0.2) + 0 gives 1.0.
float Font::lineHeight() const {
    if (impl_->faces.empty()) return 1.2f;
    const Face& f = *impl_->faces[0];
    return f.ascent - f.descent + f.gap;
}

Font::Glyph Font::glyph(std::uint32_t cp, int pixelSize) {
    pixelSize = std::clamp(pixelSize, 1, 512);
    // Size in the high 32 bits, character in the low ones: 'A' at 32 pixels is 0x2000000041.
    std::uint64_t key = (static_cast<std::uint64_t>(pixelSize) << 32) | cp;
    if (auto it = impl_->glyphs.find(key); it != impl_->glyphs.end()) return it->second;
    Glyph g;
    int f = faceFor(cp);
    if (f < 0) return g;
    const Face& face = *impl_->faces[f];
    int gi = face.glyphFor(cp);
    float scale = stbtt_ScaleForMappingEmToPixels(&face.info, static_cast<float>(pixelSize));
    int x0, y0, x1, y1;
    // The box is relative to the pen on the baseline with y down, so y0 is negative for the part
    // above the baseline.
    stbtt_GetGlyphBitmapBox(&face.info, gi, scale, scale, &x0, &y0, &x1, &y1);
    g.valid = true;
    g.offsetX = static_cast<float>(x0);
    g.offsetY = static_cast<float>(y0);
    int w = x1 - x0, h = y1 - y0;
    // A space has an empty box: it is valid, takes no atlas room and keeps zero size.
    if (w > 0 && h > 0) {
        int ax, ay;
        if (!impl_->place(w, h, ax, ay)) return Glyph{};
        std::vector<unsigned char> bitmap(static_cast<std::size_t>(w) * h);
        stbtt_MakeGlyphBitmap(&face.info, bitmap.data(), w, h, w, scale, scale, gi);
        // Taken after place(), which may have resized the pixel buffer.
        auto& px = impl_->atlas->pixels();
        int W = impl_->atlas->width();
        for (int y = 0; y < h; ++y)
            for (int x = 0; x < w; ++x) {
                std::size_t o = (static_cast<std::size_t>(ay + y) * W + (ax + x)) * 4;
                // White with the coverage in alpha: the quad's colour multiplies the texture, so
                // one bitmap serves every text colour.
                px[o] = px[o + 1] = px[o + 2] = 255;
                px[o + 3] = bitmap[static_cast<std::size_t>(y) * w + x];
            }
        impl_->atlas->apply();
        g.x = ax;
        g.y = ay;
        g.w = w;
        g.h = h;
    }
    // Stored only after place(), which may clear this map; an earlier entry would be lost.
    impl_->glyphs.emplace(key, g);
    return g;
}

const std::shared_ptr<Texture>& Font::atlas() {
    if (!impl_->atlas) {
        int x, y;
        // Reserving a single pixel is enough to create the atlas, so callers never get null.
        impl_->place(1, 1, x, y);
    }
    return impl_->atlas;
}

NL_REGISTER(Font) {}

namespace {
// Registers the loader during static initialisation, before main() runs; the constant exists only
// for that effect.
[[maybe_unused]] const bool g_fontLoader = [] {
    assets::registerLoader(Font::staticClass(), [](const std::filesystem::path& file, std::string& error) -> std::shared_ptr<Asset> {
        // "fonts/x.ttc#1" picks face 1 of a collection.
        std::string path = file.string();
        int index = 0;
        if (auto hash = path.rfind('#'); hash != std::string::npos) {
            index = std::atoi(path.c_str() + hash + 1);
            path = path.substr(0, hash);
        }
        return Font::fromFile(path, index, error);
    });
    return true;
}();
}  // namespace

// ------------------------------------------------------------------ text

std::vector<std::uint32_t> decodeUtf8(std::string_view s) {
    std::vector<std::uint32_t> out;
    // The byte count is an upper bound, as each character takes at least one byte.
    out.reserve(s.size());
    std::size_t i = 0;
    while (i < s.size()) {
        unsigned char c = static_cast<unsigned char>(s[i]);
        if (c < 0x80) {
            out.push_back(c);
            ++i;
            continue;
        }
        // n is the number of continuation bytes, each adding 6 bits. E4 B8 AD starts with 4,
        // becomes 0x138, then 0x4E2D.
        int n;
        std::uint32_t cp;
        if ((c >> 5) == 6) n = 1, cp = c & 0x1F;
        else if ((c >> 4) == 14) n = 2, cp = c & 0x0F;
        else if ((c >> 3) == 30) n = 3, cp = c & 0x07;
        else {
            out.push_back(0xFFFD);
            ++i;
            continue;
        }
        bool ok = i + n < s.size();
        for (int k = 1; ok && k <= n; ++k) {
            unsigned char cc = static_cast<unsigned char>(s[i + k]);
            if ((cc >> 6) != 2) ok = false;
            else cp = (cp << 6) | (cc & 0x3F);
        }
        if (!ok) {
            // A broken or cut-off sequence costs one byte and yields U+FFFD; decoding resumes at
            // the very next byte, so valid text after it survives.
            out.push_back(0xFFFD);
            ++i;
            continue;
        }
        out.push_back(cp);
        i += n + 1;
    }
    return out;
}

namespace {

std::optional<Color> namedColor(std::string_view v) {
    static const std::pair<const char*, Color> names[] = {
        {"white", Color::white()}, {"black", Color::black()}, {"red", Color::red()},         {"green", Color::green()},
        {"blue", Color::blue()},   {"yellow", Color::yellow()}, {"cyan", Color::cyan()},     {"magenta", Color::magenta()},
        {"grey", Color::grey()},   {"gray", Color::gray()},   {"orange", Color(1, 0.647f, 0)}};
    for (auto& [n, c] : names)
        if (v == n) return c;
    // Anything that is not a listed name is tried as a hex colour; no result means the tag is not
    // a colour.
    return Color::fromHex(v);
}

}  // namespace

std::vector<TextRun> parseRichText(std::string_view text, const Color& base) {
    std::vector<TextRun> runs;
    // The base colour sits at the bottom and is never popped, so a stray closing tag is dropped
    // without effect.
    std::vector<Color> stack{base};
    std::string current;
    auto flush = [&] {
        if (current.empty()) return;
        // Neighbouring pieces of one colour are joined, so a dropped tag such as <b> does not
        // split a run.
        if (!runs.empty() && runs.back().color == stack.back()) runs.back().text += current;
        else runs.push_back({current, stack.back()});
        current.clear();
    };
    std::size_t i = 0;
    while (i < text.size()) {
        if (text[i] == '<') {
            std::size_t close = text.find('>', i);
            if (close != std::string_view::npos) {
                std::string_view tag = text.substr(i + 1, close - i - 1);
                bool known = true;
                if (tag.rfind("color=", 0) == 0) {
                    std::string_view v = tag.substr(6);
                    if (v.size() >= 2 && (v.front() == '"' || v.front() == '\'')) v = v.substr(1, v.size() - 2);
                    if (auto c = namedColor(v)) {
                        // Text gathered so far belongs to the old colour, so it is flushed before
                        // the stack changes.
                        flush();
                        stack.push_back(*c);
                    } else {
                        known = false;
                    }
                } else if (tag == "/color") {
                    flush();
                    if (stack.size() > 1) stack.pop_back();
                } else if (tag == "b" || tag == "/b" || tag == "i" || tag == "/i" || tag == "/size" || tag.rfind("size=", 0) == 0) {
                    // Weight, slant and size changes are not drawn; the tags are dropped.
                } else {
                    known = false;
                }
                if (known) {
                    i = close + 1;
                    continue;
                }
            }
        }
        // An unknown tag or an unclosed '<' is shown as typed: only the '<' is taken here, and
        // scanning goes on right after it.
        current.push_back(text[i]);
        ++i;
    }
    flush();
    return runs;
}

namespace {

bool isCjk(std::uint32_t c) {
    return (c >= 0x2E80 && c <= 0x9FFF) || (c >= 0xAC00 && c <= 0xD7AF) || (c >= 0xF900 && c <= 0xFAFF) ||
           (c >= 0xFE30 && c <= 0xFE4F) || (c >= 0xFF00 && c <= 0xFFEF) || (c >= 0x20000 && c <= 0x2FFFF);
}

// Punctuation that never starts a line.
bool noBreakBefore(std::uint32_t c) {
    static const std::uint32_t set[] = {',', '.', ';', ':', '!', '?', ')', ']', '}', 0x3001, 0x3002, 0xFF0C, 0xFF0E,
                                        0xFF1B, 0xFF1A, 0xFF01, 0xFF1F, 0xFF09, 0x300D, 0x300F, 0x3011, 0x300B, 0x3009};
    return std::find(std::begin(set), std::end(set), c) != std::end(set);
}

// Tells whether a line may start at glyph k. Spaces stay at the end of the line before. The test
// for a preceding space comes before the punctuation one, so a mark after a space may start a
// line. CJK text may break between any two characters otherwise.
bool canBreakBefore(const std::vector<LaidGlyph>& g, std::size_t k) {
    if (k == 0 || k >= g.size()) return false;
    std::uint32_t prev = g[k - 1].codepoint, cur = g[k].codepoint;
    if (cur == ' ') return false;
    if (prev == ' ' || prev == '\t') return true;
    if (noBreakBefore(cur)) return false;
    return isCjk(cur) || isCjk(prev);
}

}  // namespace

TextLayout layoutText(const Font& font, std::string_view text, const TextSettings& s) {
    TextLayout out;
    std::vector<LaidGlyph> all;
    // Flattens all runs into one glyph list, so wrapping and kerning work across colour changes.
    // '\r' is dropped, which makes "\r\n" a single break.
    auto add = [&](std::string_view t, const Color& c) {
        for (std::uint32_t cp : decodeUtf8(t)) {
            if (cp == '\r') continue;
            LaidGlyph g;
            g.codepoint = cp == '\t' ? ' ' : cp;
            g.color = c;
            g.face = cp == '\n' ? 0 : font.faceFor(g.codepoint);
            g.advance = cp == '\n' ? 0 : font.advance(g.codepoint) * s.fontSize;
            all.push_back(g);
        }
    };
    if (s.richText)
        for (auto& r : parseRichText(text, s.color)) add(r.text, r.color);
    else
        add(text, s.color);

    const bool wrap = s.wrap && s.width > 0;
    std::size_t i = 0;
    // The bound includes all.size(), so empty text still produces one empty line.
    while (i <= all.size()) {
        // One line from glyph i.
        TextLine line;
        line.first = static_cast<int>(out.glyphs.size());
        float pen = 0;
        std::size_t start = i;
        std::size_t end = i;  // exclusive
        // A value beyond all.size() means the text is used up; exactly all.size() means a line
        // break was its last character.
        std::size_t next = all.size() + 1;
        for (std::size_t k = i; k <= all.size(); ++k) {
            if (k == all.size()) {
                end = k;
                next = k + 1;
                break;
            }
            const LaidGlyph& g = all[k];
            if (g.codepoint == '\n') {
                end = k;
                next = k + 1;
                break;
            }
            float kern = k > start ? font.kerning(all[k - 1].codepoint, g.codepoint) * s.fontSize : 0;
            // Spaces may hang over the edge, and the first glyph of a line is always accepted, so
            // even a width below one glyph makes progress. With advances of 10 and width 50, "aaa
            // bbb" overflows at the second b; stepping back finds the break after the space,
            // giving "aaa " and "bbb".
            if (wrap && k > start && g.codepoint != ' ' && pen + kern + g.advance > s.width + 1e-3f) {
                std::size_t b = k;
                while (b > start && !canBreakBefore(all, b)) --b;
                if (b == start) b = k;  // one long word: cut it where it overflows
                end = b;
                next = b;
                // The next line does not start with the spaces that ended this one.
                while (next < all.size() && all[next].codepoint == ' ') ++next;
                break;
            }
            pen += kern + g.advance;
        }
        // Place [start, end).
        pen = 0;
        float visible = 0;
        for (std::size_t k = start; k < end; ++k) {
            LaidGlyph g = all[k];
            // Kerning is counted exactly as in the measuring pass, none for a line's first glyph,
            // so the placed width agrees with the wrap decision.
            float kern = k > start ? font.kerning(all[k - 1].codepoint, g.codepoint) * s.fontSize : 0;
            pen += kern;
            g.position = {pen, 0};
            pen += g.advance;
            // Trailing spaces do not count towards the width, so centred and right-aligned lines
            // are not pushed off by them.
            if (g.codepoint != ' ') visible = pen;
            out.glyphs.push_back(g);
        }
        line.count = static_cast<int>(out.glyphs.size()) - line.first;
        line.width = visible;
        out.lines.push_back(line);
        if (next > all.size()) break;
        i = next;
        if (i == all.size()) {
            // Text ending in a line break ends with an empty line.
            if (!all.empty() && all.back().codepoint == '\n') {
                TextLine empty;
                empty.first = static_cast<int>(out.glyphs.size());
                out.lines.push_back(empty);
            }
            break;
        }
    }

    float lineHeight = font.lineHeight() * s.fontSize * s.lineSpacing;
    float ascent = font.ascent() * s.fontSize;
    std::size_t keep = out.lines.size();
    if (s.truncate && s.height > 0) {
        // Keeps only lines that fit whole: at line height 20 and height 50 two remain. If not even
        // one fits, nothing is left.
        keep = 0;
        while (keep < out.lines.size() && (keep + 1) * lineHeight <= s.height + 1e-3f) ++keep;
        if (keep < out.lines.size()) {
            // Glyphs are stored in line order, so cutting after the last kept line removes exactly
            // those of the dropped lines.
            int cut = keep ? out.lines[keep - 1].first + out.lines[keep - 1].count : 0;
            out.glyphs.resize(cut);
            out.lines.resize(keep);
        }
    }
    out.height = out.lines.size() * lineHeight;
    // Alignment is a 3 by 3 grid numbered row by row: 5 gives column 2 and row 1, the right edge
    // at middle height.
    int col = static_cast<int>(s.alignment) % 3, row = static_cast<int>(s.alignment) / 3;
    // Text taller than the box overflows evenly when centred: height 60 in a box of 40 starts at
    // -10.
    float top = row == 0 ? 0 : row == 1 ? (s.height - out.height) * 0.5f : s.height - out.height;
    for (std::size_t l = 0; l < out.lines.size(); ++l) {
        TextLine& line = out.lines[l];
        line.baseline = top + ascent + l * lineHeight;
        float x = col == 0 ? 0 : col == 1 ? (s.width - line.width) * 0.5f : s.width - line.width;
        for (int k = line.first; k < line.first + line.count; ++k) {
            // Positions so far are offsets from the line's start; here they become positions in
            // the box, with y on the baseline.
            out.glyphs[k].position.x += x;
            out.glyphs[k].position.y = line.baseline;
        }
        out.width = std::max(out.width, line.width);
    }
    return out;
}

}  // namespace engine
