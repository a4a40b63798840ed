#pragma once
// Pixels on the CPU side (RGBA8, row 0 at the top), uploaded by the renderer when `version`
// changes. Loaded from PNG or made at run time (font atlases, generated tiles, render targets).
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "engine/core/Asset.h"
#include "engine/math/Color.h"

namespace engine {

class Texture : public Asset {
    NL_CLASS(Texture, Asset)
public:
    enum class Filter { Point, Bilinear };
    enum class Wrap { Repeat, Clamp };

    Texture() = default;
    Texture(int width, int height);
    int width() const { return width_; }
    int height() const { return height_; }
    void resize(int width, int height);  // clears to transparent black
    Color getPixel(int x, int y) const;
    void setPixel(int x, int y, const Color& c);
    std::vector<std::uint8_t>& pixels() { return pixels_; }  // edit, then apply()
    const std::vector<std::uint8_t>& pixels() const { return pixels_; }
    void apply() { ++version; }          // marks the pixels changed
    Filter filter = Filter::Bilinear;
    Wrap wrap = Wrap::Repeat;
    bool mipmaps = true;
    // Pixels are display colours (decoded to linear light for shading); false for data
    // such as masks and noise, which are read as they are.
    bool sRGB = true;
    bool isRenderTarget = false;         // drawn into by a camera (see Camera::targetTexture)
    std::uint64_t version = 1;
    std::uint32_t gpuHandle = 0;         // the renderer's GL name for it, for debugging only
    // Drops the GPU copy; the renderer makes it again when it next needs the texture
    // (for a render target: cleared, and drawn into from scratch).
    void release() { ++version; }
    // A render target of this size (RGBA8 colour with a depth buffer, no mipmaps).
    static std::shared_ptr<Texture> renderTarget(int width, int height);

    // PNG (and the other formats stb_image reads), expanded to RGBA8.
    static std::shared_ptr<Texture> loadPng(const std::string& file, std::string& error);
    static std::shared_ptr<Texture> fromEncoded(const std::uint8_t* data, std::size_t size, std::string& error);
    bool savePng(const std::string& file) const;

private:
    int width_ = 0, height_ = 0;
    std::vector<std::uint8_t> pixels_;
};

}  // namespace engine
