// Levels made on the CPU: the right size, and the mean of what they cover.
#include <gtest/gtest.h>

#include <vector>

#include "engine/render/MipChain.h"

using namespace engine;

namespace {
std::vector<std::uint8_t> grey(std::initializer_list<int> values) {
    std::vector<std::uint8_t> px;
    for (int v : values) px.insert(px.end(), {std::uint8_t(v), std::uint8_t(v), std::uint8_t(v), std::uint8_t(v)});
    return px;
}
}  // namespace

TEST(MipChain, HalvesEachSideAndAveragesWhatEachPixelCovers) {
    struct Case {
        const char* what;
        int w, h;
        std::vector<std::uint8_t> in;
        bool sRGB;
        int outW, outH;
        std::vector<int> out;  // the red channel of each pixel (alpha is always averaged as stored)
    };
    const Case cases[] = {
        {"2 x 2 boxes", 4, 2, grey({0, 100, 10, 10, 200, 0, 30, 50}), false, 2, 1, {75, 25}},
        {"odd sides leave the last row and column out", 3, 3, grey({0, 40, 255, 80, 120, 255, 255, 255, 255}), false, 1, 1, {60}},
        {"a column halves downwards only", 1, 4, grey({0, 100, 10, 30}), false, 1, 2, {50, 20}},
        {"a row halves sideways only", 4, 1, grey({0, 100, 10, 30}), false, 2, 1, {50, 20}},
        {"sRGB: black and white average to half the light", 2, 1, grey({0, 255}), true, 1, 1, {188}},
        {"sRGB: equal values stay as they are", 2, 2, grey({77, 77, 77, 77}), true, 1, 1, {77}},
    };
    for (const Case& c : cases) {
        int w = 0, h = 0;
        auto out = halveRgba8(c.in.data(), c.w, c.h, c.sRGB, w, h);
        ASSERT_EQ(w, c.outW) << c.what;
        ASSERT_EQ(h, c.outH) << c.what;
        ASSERT_EQ(out.size(), c.out.size() * 4) << c.what;
        for (std::size_t i = 0; i < c.out.size(); ++i) EXPECT_EQ(out[i * 4], c.out[i]) << c.what << ", pixel " << i;
    }
    // Alpha is coverage, averaged as stored even in an sRGB image.
    int w = 0, h = 0;
    auto out = halveRgba8(grey({0, 255}).data(), 2, 1, true, w, h);
    EXPECT_EQ(out[3], 128);
}
