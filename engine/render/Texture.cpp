#include "engine/platform/Files.h"
#include "engine/render/Texture.h"

#include <stb_image.h>
#include <stb_image_write.h>

#include <algorithm>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <limits>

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

namespace {
constexpr int kMaxSide = 16384;
constexpr long long kMaxPixels = 8192LL * 8192;

// Walks the chunk list: the image library sizes its buffers by each chunk's stated length
// before it reads the chunk, so a damaged length would have it ask for gigabytes.
bool pngChunksFit(const std::uint8_t* d, std::size_t n, std::string& error) {
    std::size_t pos = 8;
    while (pos + 12 <= n) {
        std::uint32_t len = (std::uint32_t(d[pos]) << 24) | (d[pos + 1] << 16) | (d[pos + 2] << 8) | d[pos + 3];
        if (len > n - pos - 12) {
            error = "damaged PNG: a chunk runs past the end of the file";
            return false;
        }
        if (std::memcmp(d + pos + 4, "IEND", 4) == 0) return true;
        pos += 12 + len;
    }
    error = "damaged PNG: the file ends before its last chunk";
    return false;
}
}  // namespace

std::shared_ptr<Texture> Texture::fromEncoded(const std::uint8_t* data, std::size_t size, std::string& error) {
    int w = 0, h = 0, n = 0;
    // Textures are PNG files. The image library also reads other formats by content, and
    // some of its readers crash on damaged input, so nothing else reaches it.
    static const std::uint8_t kPng[8] = {0x89, 'P', 'N', 'G', '\r', '\n', 0x1a, '\n'};
    if (size < sizeof kPng || std::memcmp(data, kPng, sizeof kPng) != 0) {
        error = "not a PNG file";
        return nullptr;
    }
    if (size > static_cast<std::size_t>(std::numeric_limits<int>::max())) {
        error = "the file is too large";
        return nullptr;
    }
    if (!pngChunksFit(data, size, error)) return nullptr;
    // The header's size is checked before decoding: a damaged one must not ask for gigabytes.
    if (stbi_info_from_memory(data, static_cast<int>(size), &w, &h, &n) &&
        (w > kMaxSide || h > kMaxSide || static_cast<long long>(w) * h > kMaxPixels)) {
        error = std::to_string(w) + "x" + std::to_string(h) + " pixels is larger than a texture may be";
        return nullptr;
    }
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
    std::error_code ec;
    if (std::filesystem::is_directory(file, ec)) {
        error = file + ": is a folder, not an image file";
        return nullptr;
    }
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
