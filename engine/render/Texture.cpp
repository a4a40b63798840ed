#include "engine/platform/Files.h"
#include "engine/render/Texture.h"

#include <stb_image.h>
#include <stb_image_write.h>

#include <algorithm>
#include <cstring>
#include <fstream>
#include <iterator>

namespace engine {

NL_REGISTER(Texture) {}

Texture::Texture(int width, int height) { resize(width, height); }

void Texture::resize(int width, int height) {
    width_ = std::max(0, width);
    height_ = std::max(0, height);
    pixels_.assign(static_cast<std::size_t>(width_) * height_ * 4, 0);
    ++version;
}

// Reads clamp to the edge, like sampling a clamped texture; writes outside are dropped.
Color Texture::getPixel(int x, int y) const {
    if (width_ <= 0 || height_ <= 0) return Color::clear();
    x = std::clamp(x, 0, width_ - 1);
    y = std::clamp(y, 0, height_ - 1);
    const std::uint8_t* p = &pixels_[(static_cast<std::size_t>(y) * width_ + x) * 4];
    return Color32{p[0], p[1], p[2], p[3]}.toColor();
}

void Texture::setPixel(int x, int y, const Color& c) {
    if (x < 0 || y < 0 || x >= width_ || y >= height_) return;
    Color32 v(c);
    std::uint8_t* p = &pixels_[(static_cast<std::size_t>(y) * width_ + x) * 4];
    p[0] = v.r, p[1] = v.g, p[2] = v.b, p[3] = v.a;
}

std::shared_ptr<Texture> Texture::renderTarget(int width, int height) {
    auto t = std::make_shared<Texture>(width, height);
    t->isRenderTarget = true;
    t->mipmaps = false;
    t->wrap = Wrap::Clamp;
    return t;
}

std::shared_ptr<Texture> Texture::fromEncoded(const std::uint8_t* data, std::size_t size, std::string& error) {
    int w = 0, h = 0, n = 0;
    stbi_uc* px = stbi_load_from_memory(data, static_cast<int>(size), &w, &h, &n, 4);
    if (!px) {
        error = stbi_failure_reason() ? stbi_failure_reason() : "not an image";
        return nullptr;
    }
    auto t = std::make_shared<Texture>();
    t->width_ = w;
    t->height_ = h;
    t->pixels_.assign(px, px + static_cast<std::size_t>(w) * h * 4);
    stbi_image_free(px);
    return t;
}

std::shared_ptr<Texture> Texture::loadPng(const std::string& file, std::string& error) {
    std::string bytes;
    if (!files::read(file, bytes, error)) return nullptr;
    std::string why;
    auto t = fromEncoded(reinterpret_cast<const std::uint8_t*>(bytes.data()), bytes.size(), why);
    if (!t) error = file + ": " + why;
    return t;
}

bool Texture::savePng(const std::string& file) const {
    if (width_ <= 0 || height_ <= 0) return false;
    return stbi_write_png(file.c_str(), width_, height_, 4, pixels_.data(), width_ * 4) != 0;
}

namespace {
[[maybe_unused]] const bool g_textureLoader = [] {
    assets::registerLoader(Texture::staticClass(), [](const std::filesystem::path& file, std::string& error) -> std::shared_ptr<Asset> {
        return Texture::loadPng(file.string(), error);
    });
    return true;
}();
}  // namespace

}  // namespace engine
