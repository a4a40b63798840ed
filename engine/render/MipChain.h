#pragma once
// Mip levels made on the CPU. A software rasteriser generates mipmaps with a draw, which
// waits for every picture in flight: a texture made mid-frame (an icon, new glyphs) would
// stall the frame on the one before it.
#include <cstdint>
#include <vector>

namespace engine {

// The next level of an RGBA8 image: each side halved (rounded down, at least 1), each
// pixel the mean of the 2 x 2 (or 2 x 1) it covers. sRGB colour is averaged as light, not as
// stored values; alpha always as stored.
std::vector<std::uint8_t> halveRgba8(const std::uint8_t* pixels, int width, int height, bool sRGB, int& outWidth,
                                     int& outHeight);

}  // namespace engine
