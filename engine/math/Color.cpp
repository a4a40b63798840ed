/*
 * Converts colours between floats, bytes, hex text and hue/saturation/value. Both hex directions
 * go through Color32, so text carries 8-bit precision, and toByte does the clamping and rounding
 * for them. The HSV pair works on the floats directly and leaves value unclamped.
 */
#include "engine/math/Color.h"

#include <cmath>
#include <ostream>
#include <stdexcept>

#include "engine/math/Mathf.h"

namespace engine {

namespace {

uint8_t toByte(float v) {
    // NaN reads as 0 rather than an arbitrary byte.
    if (!(v > 0.f)) return 0;
    if (v >= 1.f) return 255;
    // Rounds rather than truncates: 0.5 becomes 127.5 and then 128.
    return static_cast<uint8_t>(std::lround(v * 255.f));
}

int hexDigit(char c) {
    if (c >= '0' && c <= '9') return c - '0';
    if (c >= 'a' && c <= 'f') return c - 'a' + 10;
    if (c >= 'A' && c <= 'F') return c - 'A' + 10;
    return -1;
}

}  // namespace

Color32::Color32(const Color& c) : r(toByte(c.r)), g(toByte(c.g)), b(toByte(c.b)), a(toByte(c.a)) {}

Color Color32::toColor() const { return {r / 255.f, g / 255.f, b / 255.f, a / 255.f}; }

float& Color::operator[](int i) {
    switch (i) {
        case 0: return r;
        case 1: return g;
        case 2: return b;
        case 3: return a;
        default: throw std::out_of_range("colour index " + std::to_string(i) + " out of range 0..3");
    }
}

std::optional<Color> Color::fromHex(std::string_view text) {
    if (!text.empty() && text.front() == '#') text.remove_prefix(1);
    if (text.size() != 6 && text.size() != 8) return std::nullopt;
    // Alpha starts opaque, so six digits leave it at 255 and eight overwrite it.
    uint8_t bytes[4] = {0, 0, 0, 255};
    for (size_t i = 0; i < text.size(); i += 2) {
        int hi = hexDigit(text[i]), lo = hexDigit(text[i + 1]);
        if (hi < 0 || lo < 0) return std::nullopt;
        // Two digits make one byte: "8F" is 8 * 16 + 15 = 143.
        bytes[i / 2] = static_cast<uint8_t>(hi * 16 + lo);
    }
    return Color32{bytes[0], bytes[1], bytes[2], bytes[3]}.toColor();
}

std::string Color::toHex(bool withAlpha) const {
    static constexpr char digits[] = "0123456789ABCDEF";
    Color32 c(*this);
    uint8_t bytes[4] = {c.r, c.g, c.b, c.a};
    std::string out;
    for (int i = 0; i < (withAlpha ? 4 : 3); ++i) {
        out += digits[bytes[i] >> 4];
        out += digits[bytes[i] & 15];
    }
    return out;
}

Color Color::hsvToRgb(float h, float s, float v) {
    // Hue becomes 0..6, one unit per sector of the colour wheel. With s = 1 and v = 1, hue 0.5
    // gives sector 3 and f = 0, so p = 0, q = 1 and the result is cyan.
    h = mathf::repeat(h, 1.f) * 6.f;
    s = mathf::clamp01(s);
    int sector = static_cast<int>(h);
    float f = h - static_cast<float>(sector);
    float p = v * (1 - s), q = v * (1 - s * f), t = v * (1 - s * (1 - f));
    switch (sector) {
        case 0: return {v, t, p};
        case 1: return {q, v, p};
        case 2: return {p, v, t};
        case 3: return {p, q, v};
        case 4: return {t, p, v};
        default: return {v, p, q};
    }
}

void Color::rgbToHsv(Color c, float& h, float& s, float& v) {
    float mx = c.maxColorComponent();
    float mn = mathf::min(c.r, mathf::min(c.g, c.b));
    float d = mx - mn;
    v = mx;
    s = mx > 0 ? d / mx : 0.f;
    if (d <= 0) {
        h = 0;
        return;
    }
    // Exact comparison works because mx is a copy of one of the components.
    if (mx == c.r)
        h = (c.g - c.b) / d;
    else if (mx == c.g)
        h = 2 + (c.b - c.r) / d;
    else
        h = 4 + (c.r - c.g) / d;
    // Red with more blue than green gives a negative hue: (1, 0, 0.5) yields -0.5 / 6, which wraps
    // to about 0.917.
    h = mathf::repeat(h / 6.f, 1.f);
}

std::ostream& operator<<(std::ostream& os, const Color& c) {
    return os << "RGBA(" << c.r << ", " << c.g << ", " << c.b << ", " << c.a << ')';
}

}  // namespace engine
