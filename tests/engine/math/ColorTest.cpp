/*
 * Pins down how colours convert between hex text, bytes and floats, and how they add, scale, blend
 * and turn into hue, saturation and value. Parsed colours are mostly compared as Color32, where
 * exact equality is meaningful, and several checks go there and back to show that no byte value is
 * lost.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/math/Color.h"
#include "tests/engine/math/MathTestUtil.h"

namespace engine {
namespace {

TEST(Color, FromHexAcceptsTheFourForms) {
    struct Case { const char* text; Color32 expected; };
    // Six digits give an opaque colour; with eight, the last pair is alpha, so "#FF800080" ends in
    // 0x80 = 128.
    const std::vector<Case> cases = {
        {"#FF8000", {255, 128, 0, 255}}, {"ff8000", {255, 128, 0, 255}},   {"#Ff8000", {255, 128, 0, 255}},
        {"#FF800080", {255, 128, 0, 128}}, {"0a0B0c0D", {10, 11, 12, 13}}, {"#000000", {0, 0, 0, 255}},
        {"FFFFFF00", {255, 255, 255, 0}},
    };
    for (const auto& c : cases) {
        auto color = Color::fromHex(c.text);
        ASSERT_TRUE(color.has_value()) << c.text;
        EXPECT_EQ(Color32(*color), c.expected) << c.text;
    }
    EXPECT_EQ(*Color::fromHex("#FF0000"), Color::red());
}

TEST(Color, FromHexRejectsEverythingElse) {
    for (const char* bad : {"", "#", "FF80", "#FFF", "#FF8000F", "FF8000FFF", "#FF8000FF00", "GG0000", "#FF 000",
                            "##FF0000", "0xFF0000", "FF80-0", "#ff800g", " FF8000", "FF8000 ", "+F8000"})
        EXPECT_FALSE(Color::fromHex(bad).has_value()) << '"' << bad << '"';
    // The explicit length keeps the NUL inside the string, making it six characters long. The
    // literal is split because "\0000" would be read as one octal escape followed by a single 0.
    EXPECT_FALSE(Color::fromHex(std::string("FF\0" "000", 6)).has_value());
}

TEST(Color, ToHexRoundsAndClamps) {
    EXPECT_EQ(Color::red().toHex(), "FF0000");
    // 0.5 * 255 = 127.5 rounds up to 80 hex, and 0.25 * 255 = 63.75 rounds to 64, which is 40 hex.
    EXPECT_EQ(Color(1, 0.5f, 0, 0.25f).toHex(true), "FF800040");
    EXPECT_EQ(Color(2, -1, 0.5f).toHex(), "FF0080");
    EXPECT_EQ(Color(NAN, 0, 0).toHex(), "000000");
    for (const char* hex : {"1A2B3C", "FFFFFF", "000000", "7F7F7F"}) EXPECT_EQ(Color::fromHex(hex)->toHex(), hex);
    EXPECT_EQ(Color::fromHex("#12345678")->toHex(true), "12345678");
}

TEST(Color, ByteConversionRoundTripsEveryValue) {
    for (int i = 0; i < 256; ++i) {
        Color32 c{uint8_t(i), uint8_t(255 - i), uint8_t(i / 2), uint8_t(i)};
        EXPECT_EQ(Color32(c.toColor()), c) << i;
    }
}

TEST(Color, ArithmeticAndBlends) {
    EXPECT_EQ(Color::lerp(Color::black(), Color::white(), 2.f), Color::white());
    EXPECT_EQ(Color::lerp(Color::black(), Color::white(), 0.5f), Color(0.5f, 0.5f, 0.5f, 1));
    // Sums are not clamped: the two opaque alphas add up to 2.
    EXPECT_EQ(Color::red() + Color::green(), Color(1, 1, 0, 2));
    EXPECT_EQ(Color::white() * 0.5f, Color(0.5f, 0.5f, 0.5f, 0.5f));
    EXPECT_EQ(Color::white() * Color::cyan(), Color::cyan());
    EXPECT_FLOAT_EQ(Color::white().grayscale(), 1.f);
    EXPECT_EQ(Color::clear().a, 0.f);
    EXPECT_EQ(Color(0.1f, 0.2f, 0.3f, 0.4f).toVector4(), Vector4(0.1f, 0.2f, 0.3f, 0.4f));
    float h, s, v;
    Color::rgbToHsv(Color::yellow(), h, s, v);
    // Hue runs over 0..1 rather than degrees, so yellow at 60 of 360 is 1/6.
    EXPECT_NEAR(h, 1.f / 6.f, 1e-6f);
    EXPECT_EQ(Color::hsvToRgb(h, s, v), Color::yellow());
    EXPECT_EQ(Color::hsvToRgb(2.f / 3.f, 1, 1), Color::blue());
}

}  // namespace
}  // namespace engine
