/*
 * Makes one smaller RGBA8 image from another by averaging small boxes of pixels. Colour flagged as
 * sRGB goes through two lookup tables, decoded to linear light before the sum and encoded again
 * after the division, while other colour and alpha are averaged as bytes. A whole chain comes from
 * feeding each result back in with the returned sizes until both are 1.
 */
#include "engine/render/MipChain.h"

#include <algorithm>
#include <array>
#include <cmath>

namespace engine {

namespace {
struct SrgbTables {
    std::array<float, 256> toLinear{};
    // Near black one stored step spans about 1.24 entries (4095 / 255 / 12.92), so rounding to the
    // nearest entry is off by at most 0.4 of a step and a flat colour keeps its value. A much
    // smaller table would merge dark shades.
    std::array<std::uint8_t, 4096> toStored{};
    SrgbTables() {
        for (int i = 0; i < 256; ++i) {
            float c = static_cast<float>(i) / 255.f;
            toLinear[static_cast<std::size_t>(i)] = c <= 0.04045f ? c / 12.92f : std::pow((c + 0.055f) / 1.055f, 2.4f);
        }
        for (int i = 0; i < 4096; ++i) {
            float l = static_cast<float>(i) / 4095.f;
            float c = l <= 0.0031308f ? l * 12.92f : 1.055f * std::pow(l, 1.f / 2.4f) - 0.055f;
            toStored[static_cast<std::size_t>(i)] = static_cast<std::uint8_t>(std::lround(std::clamp(c, 0.f, 1.f) * 255.f));
        }
    }
};

const SrgbTables& srgb() {
    static const SrgbTables t;
    return t;
}
}  // namespace

std::vector<std::uint8_t> halveRgba8(const std::uint8_t* pixels, int width, int height, bool sRGB, int& outWidth,
                                     int& outHeight) {
    outWidth = std::max(1, width / 2);
    outHeight = std::max(1, height / 2);
    std::vector<std::uint8_t> out(static_cast<std::size_t>(outWidth) * static_cast<std::size_t>(outHeight) * 4);
    // Bad input still gives a zeroed image of the reported size, so both outputs are set on every
    // path.
    if (!pixels || width <= 0 || height <= 0) return out;
    const SrgbTables* t = sRGB ? &srgb() : nullptr;
    // An odd side's last row or column is left out, as a 2 x 2 box of a halved side covers it.
    int sx = width > 1 ? 2 : 1, sy = height > 1 ? 2 : 1;
    float n = static_cast<float>(sx * sy);
    for (int y = 0; y < outHeight; ++y)
        for (int x = 0; x < outWidth; ++x) {
            float sum[4] = {0, 0, 0, 0};
            for (int dy = 0; dy < sy; ++dy)
                for (int dx = 0; dx < sx; ++dx) {
                    const std::uint8_t* p =
                        pixels + (static_cast<std::size_t>(y * sy + dy) * static_cast<std::size_t>(width) +
                                  static_cast<std::size_t>(x * sx + dx)) * 4;
                    for (int c = 0; c < 3; ++c) sum[c] += t ? t->toLinear[p[c]] : static_cast<float>(p[c]);
                    sum[3] += static_cast<float>(p[3]);
                }
            std::uint8_t* o = out.data() + (static_cast<std::size_t>(y) * static_cast<std::size_t>(outWidth) +
                                            static_cast<std::size_t>(x)) * 4;
            for (int c = 0; c < 3; ++c) {
                float v = sum[c] / n;
                // Two black and two white pixels average 0.5 in light, which picks entry 2048 and
                // stores 188; averaging the bytes would store 128.
                o[c] = t ? t->toStored[static_cast<std::size_t>(std::lround(std::clamp(v, 0.f, 1.f) * 4095.f))]
                         : static_cast<std::uint8_t>(std::lround(v));
            }
            o[3] = static_cast<std::uint8_t>(std::lround(sum[3] / n));
        }
    return out;
}

}  // namespace engine
