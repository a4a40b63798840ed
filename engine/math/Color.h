/*
 * Defines a float colour for arithmetic and a byte colour for compact storage, with explicit
 * conversions both ways. Color does not clamp its components, so sums and products may leave 0..1;
 * the limit is applied on conversion to Color32, which toHex also uses. Arithmetic treats alpha
 * like the other three components, so code that wants to keep a given opacity has to set it again
 * afterwards.
 */
#pragma once
// Linear float colours (components nominally 0..1) and their 8-bit form.
#include <cstdint>
#include <iosfwd>
#include <optional>
#include <string>
#include <string_view>

#include "engine/math/Vector.h"

namespace engine {

// Color32's constructor names Color before its definition; a reference to the incomplete type is
// enough there.
struct Color;

struct Color32 {
    uint8_t r = 0, g = 0, b = 0, a = 255;

    constexpr Color32() = default;
    constexpr Color32(uint8_t r_, uint8_t g_, uint8_t b_, uint8_t a_ = 255) : r(r_), g(g_), b(b_), a(a_) {}
    // Clamps to 0..1 and rounds to the nearest step.
    explicit Color32(const Color& c);
    // Divides by 255, so byte 255 becomes exactly 1, and converting the result back restores the
    // same bytes.
    Color toColor() const;

    constexpr bool operator==(const Color32& o) const { return r == o.r && g == o.g && b == o.b && a == o.a; }
    constexpr bool operator!=(const Color32& o) const { return !(*this == o); }
};

struct Color {
    float r = 0, g = 0, b = 0, a = 1;

    constexpr Color() = default;
    constexpr Color(float r_, float g_, float b_, float a_ = 1) : r(r_), g(g_), b(b_), a(a_) {}
    // Explicit, like the reverse conversion, so a change between float and byte form is visible
    // where it happens.
    explicit Color(Color32 c) : Color(c.toColor()) {}

    static constexpr Color white() { return {1, 1, 1, 1}; }
    static constexpr Color black() { return {0, 0, 0, 1}; }
    static constexpr Color red() { return {1, 0, 0, 1}; }
    static constexpr Color green() { return {0, 1, 0, 1}; }
    static constexpr Color blue() { return {0, 0, 1, 1}; }
    static constexpr Color yellow() { return {1, 1, 0, 1}; }
    static constexpr Color cyan() { return {0, 1, 1, 1}; }
    static constexpr Color magenta() { return {1, 0, 1, 1}; }
    static constexpr Color gray() { return {0.5f, 0.5f, 0.5f, 1}; }
    static constexpr Color grey() { return gray(); }
    static constexpr Color clear() { return {0, 0, 0, 0}; }

    constexpr Color operator+(Color o) const { return {r + o.r, g + o.g, b + o.b, a + o.a}; }
    constexpr Color operator-(Color o) const { return {r - o.r, g - o.g, b - o.b, a - o.a}; }
    constexpr Color operator*(Color o) const { return {r * o.r, g * o.g, b * o.b, a * o.a}; }
    // Alpha scales too: white() * 0.5f is (0.5, 0.5, 0.5, 0.5). Follow with withAlpha(1) to darken
    // without fading.
    constexpr Color operator*(float s) const { return {r * s, g * s, b * s, a * s}; }
    constexpr Color operator/(float s) const { return {r / s, g / s, b / s, a / s}; }
    constexpr Color& operator+=(Color o) { return *this = *this + o; }
    constexpr Color& operator-=(Color o) { return *this = *this - o; }
    constexpr Color& operator*=(Color o) { return *this = *this * o; }
    constexpr Color& operator*=(float s) { return *this = *this * s; }
    // Exact, like the vectors.
    constexpr bool operator==(const Color& o) const { return r == o.r && g == o.g && b == o.b && a == o.a; }
    constexpr bool operator!=(const Color& o) const { return !(*this == o); }

    float& operator[](int i);
    // Reuses the switch and its out_of_range exception. The cast does not modify the object,
    // because the reference is only read and the value is returned as a copy.
    float operator[](int i) const { return const_cast<Color&>(*this)[i]; }

    // Outside 0..1 this extrapolates: a component going from 0.2 to 0.6 reaches 0.8 at t = 1.5. At
    // t = 1 rounding can leave a tiny difference from b.
    static constexpr Color lerpUnclamped(Color a, Color b, float t) { return a + (b - a) * t; }
    static constexpr Color lerp(Color a, Color b, float t) {
        return lerpUnclamped(a, b, t < 0 ? 0.f : (t > 1 ? 1.f : t));
    }

    // "#RRGGBB", "RRGGBB", "#RRGGBBAA" or "RRGGBBAA", any case; anything else is nullopt.
    static std::optional<Color> fromHex(std::string_view text);
    // "RRGGBB" (or "RRGGBBAA"), upper case, no '#'; components clamped to 0..1.
    std::string toHex(bool withAlpha = false) const;

    // Perceived brightness (Rec. 601 weights).
    constexpr float grayscale() const { return 0.299f * r + 0.587f * g + 0.114f * b; }
    // Alpha takes no part, so rgbToHsv gets its value from the colour channels alone.
    constexpr float maxColorComponent() const {
        float m = r > g ? r : g;
        return m > b ? m : b;
    }
    constexpr Vector4 toVector4() const { return {r, g, b, a}; }
    static constexpr Color fromVector4(Vector4 v) { return {v.x, v.y, v.z, v.w}; }
    constexpr Color withAlpha(float alpha) const { return {r, g, b, alpha}; }

    // Hue, saturation and value all 0..1; hue wraps.
    static Color hsvToRgb(float h, float s, float v);
    // Greys have no hue and report h = 0, s = 0, so a hue does not survive a trip through grey.
    // Alpha is dropped, and hsvToRgb returns an opaque colour.
    static void rgbToHsv(Color c, float& h, float& s, float& v);
};

// Lets the scalar stand on the left, as in 0.5f * c.
constexpr Color operator*(float s, Color c) { return c * s; }

std::ostream& operator<<(std::ostream& os, const Color& c);

}  // namespace engine
