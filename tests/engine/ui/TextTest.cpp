/*
 * Checks text handling from raw bytes to drawn glyphs: UTF-8 decoding, colour tags split into
 * runs, line layout and the glyph atlas. The layout and atlas tests use the default font, so they
 * need an installed system font with Chinese glyphs and assert that first. Expected positions come
 * from the font size or the font's own metrics, not from figures tied to one typeface.
 */
#include <gtest/gtest.h>

#include "engine/ui/Font.h"

using namespace engine;

TEST(RichText, ColourTagsMakeSpans) {
    const Color base = Color::white();
    struct Case {
        const char* text;
        // Runs in reading order, with the tags themselves removed.
        std::vector<std::pair<std::string, std::string>> spans;  // text, colour hex
    };
    // The third case nests colours: z returns to the outer green after the inner blue closes, so
    // closing a tag restores the previous colour, not the base. The bold tag is dropped without
    // changing the colour. In the fifth case the bad opening tag stays as text, yet the closing
    // one still disappears and the whole remains a single run.
    const Case cases[] = {
        {"plain", {{"plain", "FFFFFF"}}},
        {"a<color=#FF0000>b</color>c", {{"a", "FFFFFF"}, {"b", "FF0000"}, {"c", "FFFFFF"}}},
        {"<color=#00FF00>x<color=#0000FF>y</color>z</color>", {{"x", "00FF00"}, {"y", "0000FF"}, {"z", "00FF00"}}},
        {"<color=red>r</color><b>bold</b>", {{"r", "FF0000"}, {"bold", "FFFFFF"}}},
        {"1 < 2 <color=#nothex>k</color>", {{"1 < 2 <color=#nothex>k", "FFFFFF"}}},  // not a tag: shown as written
        {"Min FPS: <color=#FFA500>30</color>\n", {{"Min FPS: ", "FFFFFF"}, {"30", "FFA500"}, {"\n", "FFFFFF"}}},
    };
    for (auto& c : cases) {
        auto runs = parseRichText(c.text, base);
        // The sizes must match before the loop, which indexes the expected spans by the run's
        // position.
        ASSERT_EQ(runs.size(), c.spans.size()) << c.text;
        for (std::size_t i = 0; i < runs.size(); ++i) {
            EXPECT_EQ(runs[i].text, c.spans[i].first) << c.text;
            EXPECT_EQ(runs[i].color.toHex(), c.spans[i].second) << c.text;
        }
    }
}

TEST(TextLayout, ChineseAdvancesByTheEmSizeThroughTheFallbackChain) {
    auto font = Font::defaultFont();
    ASSERT_GT(font->faceCount(), 0) << "no system font (fonts-wqy-microhei)";
    // faceFor gives the index of a face that has the character, and a negative value when none
    // does.
    int cjk = font->faceFor(U'你');
    ASSERT_GE(cjk, 0) << "no face draws Chinese";
    EXPECT_GE(font->faceFor('A'), 0);
    TextSettings s;
    s.fontSize = 20;
    TextLayout l = layoutText(*font, "你好世界", s);
    ASSERT_EQ(l.glyphs.size(), 4u);
    // An ideograph is as wide as the font size, so at size 20 the four start at 0, 20, 40 and 60
    // and the line ends at 80.
    for (int i = 0; i < 4; ++i) EXPECT_NEAR(l.glyphs[i].position.x, 20.f * i, 0.5f);
    EXPECT_NEAR(l.width, 80, 1);
    // Mixed text keeps each script's own advances, and the colour of its span.
    s.color = Color::white();
    TextLayout mixed = layoutText(*font, "Hi <color=#FF0000>你好</color>", s);
    // Tags take no glyphs: H, i, the space and two ideographs make five, so index 3 is the first
    // red one.
    ASSERT_EQ(mixed.glyphs.size(), 5u);
    EXPECT_LT(mixed.glyphs[1].advance, 15) << "Latin letters are narrower than ideographs";
    EXPECT_EQ(mixed.glyphs[3].color, Color::red());
    EXPECT_NEAR(mixed.glyphs[4].position.x - mixed.glyphs[3].position.x, 20, 0.5f);
}

TEST(TextLayout, WrapsAtSpacesAndBetweenIdeographsAndAligns) {
    auto font = Font::defaultFont();
    ASSERT_GE(font->faceFor(U'你'), 0);
    TextSettings s;
    s.fontSize = 20;
    s.width = 50;
    TextLayout cjk = layoutText(*font, "你好世界再见", s);
    // Two ideographs take 40 of the 50 units and a third would need 60, so six of them break into
    // three lines without any space in the text.
    ASSERT_EQ(cjk.lines.size(), 3u) << "two ideographs fit in 50 units";
    EXPECT_EQ(cjk.lines[1].count, 2);
    // Punctuation never starts a line.
    TextLayout punct = layoutText(*font, "你好。再见", s);
    // The full stop would be the third character and open line two. The character before it moves
    // down as well, so the line starts with that ideograph instead.
    EXPECT_EQ(punct.glyphs[punct.lines[1].first].codepoint, U'好');

    // advance is a fraction of the font size, hence the factor 20 to get layout units.
    s.width = font->advance('a') * 20 * 7;  // "aaa bbb" fits, "aaa bbb ccc" does not
    TextLayout words = layoutText(*font, "aaa bbb ccc", s);
    ASSERT_EQ(words.lines.size(), 2u);
    EXPECT_EQ(words.lines[0].count, 8) << "the breaking space stays at the end of the first line";
    EXPECT_EQ(words.glyphs[words.lines[1].first].codepoint, 'c');
    EXPECT_LT(words.lines[0].width, s.width + 0.01f);

    TextSettings t;
    t.fontSize = 10;
    t.width = 200;
    t.height = 100;
    t.alignment = TextAnchor::MiddleCenter;
    TextLayout mid = layoutText(*font, "x\ny", t);
    ASSERT_EQ(mid.lines.size(), 2u);
    float lineHeight = font->lineHeight() * 10;
    // Two lines are centred as one block: half of the height left over lies above them, and the
    // baseline sits one ascent below the top of the first line.
    EXPECT_NEAR(mid.lines[0].baseline, (100 - 2 * lineHeight) / 2 + font->ascent() * 10, 0.01f);
    EXPECT_NEAR(mid.glyphs[0].position.x, (200 - mid.lines[0].width) / 2, 0.01f);

    // Truncation drops the lines that do not fit the height.
    t.alignment = TextAnchor::UpperLeft;
    // Room for one and a half lines: the second line fits only in part and is dropped whole,
    // leaving one of three.
    t.height = lineHeight * 1.5f;
    t.truncate = true;
    EXPECT_EQ(layoutText(*font, "one\ntwo\nthree", t).lines.size(), 1u);
}

TEST(TextLayout, GlyphsRasteriseIntoTheAtlas) {
    auto font = Font::defaultFont();
    ASSERT_GE(font->faceFor(U'界'), 0);
    Font::Glyph g = font->glyph(U'界', 32);
    ASSERT_TRUE(g.valid);
    EXPECT_GT(g.w, 20);
    EXPECT_LT(g.offsetY, 0) << "it rises above the baseline";
    Font::Glyph again = font->glyph(U'界', 32);
    // Asking again for the same character and size gives the same place in the atlas, so it is not
    // stored twice.
    EXPECT_EQ(again.x, g.x);
    EXPECT_EQ(again.y, g.y);
    EXPECT_TRUE(font->glyph(' ', 32).valid);
    // A space is valid with zero width: there is nothing to draw, which differs from a missing
    // glyph.
    EXPECT_EQ(font->glyph(' ', 32).w, 0);
}

TEST(TextLayout, BrokenUtf8BecomesReplacementCharacters) {
    // The bytes E4 BD A0 form U+4F60. FF can't start a character and the last E4 lacks its two
    // following bytes, so each becomes U+FFFD while the letters around them survive. The literal
    // is split before b because b is a hex digit and would otherwise be read as part of the \xFF
    // escape.
    auto cps = decodeUtf8("a\xE4\xBD\xA0\xFF" "b\xE4");
    EXPECT_EQ(cps, (std::vector<std::uint32_t>{'a', 0x4F60, 0xFFFD, 'b', 0xFFFD}));
}
